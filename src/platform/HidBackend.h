#pragma once
// The one seam to HID devices. Backends sit behind it (hidapi for real mice,
// and the simulated mouse); paths are plain texts and each backend recognises
// its own. Every call opens what it needs and closes it again, unless the
// caller keeps a handle open for a transfer.
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QObject;

struct HidCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

// One openable interface with its identity and the top-level collections it
// carries (a hidraw node may carry several).
struct HidInterface {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QList<HidCollection> collections;
};

// One entry per collection, as hidapi's hidraw backend lists them.
struct HidCollectionEntry {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

// Gathers the entries into one interface per path, in the order the paths
// first appear, each with its collections in listed order.
QList<HidInterface> GatherInterfaces(const QList<HidCollectionEntry>& entries);

// One open interface for a whole transfer: the same feature reports as the
// backend's per-call exchanges, without opening the device for each.
class HidHandle {
public:
    virtual ~HidHandle() = default;
    virtual bool SetFeature(std::span<const uint8_t> report) = 0;
    virtual bool GetFeature(std::span<uint8_t> report) = 0;
};

// A handle on one interface's input reports, for the listener thread.
class HidInputStream {
public:
    enum class Result { Report, Stopped, Disconnected, Failed };

    virtual ~HidInputStream() = default;
    // Blocks until a report arrives (its bytes are copied into `buffer`, the
    // rest of which is zeroed), until `stopFd` becomes readable, or until the
    // device goes away. Failed: the read went wrong but the device may still
    // be there.
    virtual Result Read(std::span<uint8_t> buffer, int stopFd) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    virtual bool OwnsPath(const QString& path) const = 0;
    // Present interfaces in the platform's order; empty when none or on error.
    virtual QList<HidInterface> Enumerate() = 0;
    // True when the interface can be opened now.
    virtual bool CanOpen(const QString& path) = 0;
    // Set-feature and get-feature of a whole report (byte 0 the report id).
    // False when the open or the request fails.
    virtual bool SetFeature(const QString& path, std::span<const uint8_t> report) = 0;
    virtual bool GetFeature(const QString& path, std::span<uint8_t> report) = 0;
    // A handle kept open for many exchanges; nullptr when the backend has
    // none to offer (its exchanges then open per call) or the open fails.
    virtual std::unique_ptr<HidHandle> Open(const QString& path)
    {
        static_cast<void>(path);
        return nullptr;
    }
    // nullptr when the interface cannot be opened for reading.
    virtual std::unique_ptr<HidInputStream> OpenInput(const QString& path) = 0;
    // Starts posting arrival and removal notices (platform/WindowMessage.h) to
    // `window`; the watcher lives as a child of `window`.
    virtual void WatchDevices(QObject* window) = 0;
};

// The backends in enumeration order; empty until installed. This layer
// knows none of them: the device link installs its set on first use.
const QList<HidBackend*>& HidBackends();
// Replaces the backends for the rest of the process; call before any device
// traffic (tests do, to make sure no real device is ever opened).
void InstallHidBackends(QList<std::shared_ptr<HidBackend>> backends);
bool HidBackendsInstalled();
// The backend that owns `path`, or nullptr.
HidBackend* HidBackendFor(const QString& path);
