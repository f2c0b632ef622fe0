#pragma once
// The mouse's HID interfaces: finding them, their identity, feature reports
// and device notices. No state: every call opens what it needs and closes it
// again; a device is named everywhere by its interface path (empty: none).
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "platform/HidBackend.h"

class QObject;

// Keeps `path` open for the exchanges of the calling thread while it lives
// (one handle for a whole transfer; what goes on the wire is the same).
// Without a handle from the backend, exchanges open per call as before.
class HidTransferScope {
public:
    explicit HidTransferScope(const QString& path);
    ~HidTransferScope();
    HidTransferScope(const HidTransferScope&) = delete;
    HidTransferScope& operator=(const HidTransferScope&) = delete;

private:
    const QString path_;
    std::unique_ptr<HidHandle> handle_;
};

// A snapshot of the present interfaces, in enumeration order.
using HidDeviceInfoSet = QList<HidInterface>;
HidDeviceInfoSet HidGetDeviceInfoSet();

// Sends the buffer (byte 0 the report id) as a feature report. False when the
// open or the request fails.
bool HidWriteFeature(const QString& path, const uint8_t* buffer, int length);
// Fills the buffer (byte 0 preset to the report id) from a feature report.
// False when the open or the request fails.
bool HidReadFeature(const QString& path, uint8_t* buffer, int length);

// Appends to `list` (when given) the path of every openable interface that
// matches; each criterion passes when it is -1 or equal. An interface is
// listed once even when several of its collections match. Returns the number
// of matches of this call; 0 on error.
int HidFindDevices(QStringList* list, int vendorId, int productId, int usagePage, int usage);

// The paths of present interfaces that match as in HidFindDevices but cannot
// be opened (no access to the node, or held exclusively by another program).
QStringList HidFindUnopenable(int vendorId, int productId, int usagePage, int usage);

// The path at `memberIndex` of the set; empty when there is none.
QString HidGetDevicePath(const HidDeviceInfoSet& deviceInfoSet, int memberIndex);

// Writes the identity of `path` into the given out parameters (each may be
// null): the usage page and usage of its keyboard collection (the one that
// takes commands) when it carries one, else of its first. False when the
// interface cannot be opened or is not present.
bool HidGetDeviceInfo(const QString& path, uint16_t* vendorId, uint16_t* productId, uint16_t* usagePage,
                      uint16_t* usage);

// True when the interface at `path` is present and one of its collections
// matches the criteria as in HidFindDevices. A hidraw node can carry several
// collections, so this is the test for an arrival notice.
bool HidMatchDevice(const QString& path, int vendorId, int productId, int usagePage, int usage);

// Opens the interface's input reports for a listener; nullptr when it cannot
// be opened.
std::unique_ptr<HidInputStream> HidOpenInput(const QString& path);

// Posts arrival (DBT_DEVICEARRIVAL) and removal (DBT_DEVICEREMOVECOMPLETE)
// notices as WM_DEVICECHANGE window messages to `window` for as long as it
// lives.
void HidRegisterDeviceNotify(QObject* window);
