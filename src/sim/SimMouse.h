#pragma once
// The simulated mouse: a model of the device's side of the HID link. It
// dispatches on the command byte, checks what the host sends (report id,
// lengths, the 0xAA 0x55 marker, parameters and padding, the access
// constant, the order of erase, blocks, verify and end, the poll requests of
// each handshake), keeps its configuration memory and a log of every
// exchange, and notes each departure from the protocol in `violations()`,
// the waits of the protocol among them (100 ms before the reply to a command,
// 2 ms after each block).
//
// Block mode: after the start of a write every set-feature is a data block.
// A host that gives up during the blocks leaves the mouse there, so the
// mouse leaves block mode by itself when no block has come for
// kBlockModePause, or at once on a memory-access request (its 32-bit
// constant cannot be mistaken for image bytes in practice).
// Thread-safe: the host's threads and the mouse's own side may call at once.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "device/ReportBytes.h"
#include "sim/SimFaults.h"

struct SimMouseConfig {
    QString name = QStringLiteral("korvo");
    bool altIdentity = false;
    uint16_t firmwareVersion = 0x0108;
    uint8_t readyValue = 1;
    std::chrono::microseconds latency{0};  // added to every exchange
    QByteArray image;  // the memory at power-on; empty: erased
};

// One exchange as the mouse saw it. Consecutive equal polls are merged.
struct SimLogEntry {
    enum class Kind { Command, Block, Get };
    Kind kind = Kind::Command;
    int interfaceIndex = 0;
    FeatureReport sent{};  // the request, or for Get the buffer as the host preset it
    FeatureReport answer{};  // Get only
    bool accepted = false;
    int repeat = 1;
};

class SimMouse {
public:
    static constexpr int kCommandInterface = 0;  // the keyboard collection
    static constexpr int kMouseInterface = 1;
    static constexpr int kInterfaceCount = 2;
    static constexpr uint8_t kInputReportId = 0x05;
    static constexpr std::chrono::milliseconds kBlockModePause{1000};
    // How much earlier than the protocol's waits a read may come.
    static constexpr std::chrono::microseconds kWaitTolerance{500};

    explicit SimMouse(SimMouseConfig config);
    ~SimMouse();
    SimMouse(const SimMouse&) = delete;
    SimMouse& operator=(const SimMouse&) = delete;

    QString name() const { return config_.name; }
    uint16_t vendorId() const;
    uint16_t productId() const;
    uint16_t usagePage(int interfaceIndex) const;
    uint16_t usage(int interfaceIndex) const;

    // The host's side. False where a real device would stall or be gone.
    bool SetFeature(int interfaceIndex, std::span<const uint8_t> report);
    bool GetFeature(int interfaceIndex, std::span<uint8_t> report);
    // A descriptor from which the interface's input reports can be read (a
    // packet socket, closed when the mouse is unplugged); -1 when unplugged.
    int OpenInput(int interfaceIndex);
    // Takes over a connected packet socket as a reader of input reports.
    void AddInputReader(int interfaceIndex, int fd);

    // The mouse's side.
    // A profile button: the active profile changes and an input report goes
    // to the host, unless it is lost on the way (the host then learns of the
    // switch only by asking).
    void SwitchProfile(int profile, bool reportLost = false);
    void Unplug();
    void Plug();
    bool InjectFault(const SimFault& fault);
    // Called with the new state after every plug or unplug, outside the lock.
    void SetPlugObserver(std::function<void(bool plugged)> observer);

    // State, for tests and for saving.
    bool plugged() const;
    QByteArray memory() const;
    int activeProfile() const;
    int dpiLevel() const;
    bool accessOpen() const;
    QList<uint8_t> applySignals() const;
    QList<uint8_t> recordingSignals() const;
    QList<SimLogEntry> log() const;
    QStringList violations() const;
    void ClearLog();
    // The log as lines of text: "command 02/0", "block 5", and for a
    // get-feature the reply's bytes 5..8 ("get 05/0 FB FB FB FB x3").
    QStringList LogText() const;

private:
    struct Pending {
        bool active = false;
        FeatureReport request{};
        uint8_t status = 0;
        std::array<uint8_t, 4> answer{};  // reply bytes 5..8 once done
        int replies = 0;  // get-features since the request
        bool lastBusy = false;
    };

    bool setLocked(int interfaceIndex, std::span<const uint8_t> report, bool& plugChanged);
    bool getLocked(int interfaceIndex, std::span<uint8_t> report, bool& plugChanged);
    bool takeBlock(std::span<const uint8_t> report, bool& plugChanged);
    bool leavesBlockMode(const FeatureReport& report) const;
    void checkWait(std::chrono::steady_clock::time_point since, std::chrono::microseconds wait, const QString& what);
    bool takeCommand(std::span<const uint8_t> report);
    bool readBlock(std::span<uint8_t> report, bool& plugChanged);
    bool checkParameters(const FeatureReport& request, int usedUpTo, bool rangeRequired);
    void prepare(const FeatureReport& request, uint8_t status, std::array<uint8_t, 4> answer);
    void unplugLocked();
    void resetSession();
    void logEntry(SimLogEntry entry);
    void violation(const QString& text);
    void notifyPlug(bool plugChanged);
    void sendInputReport(const InputReport& report);

    const SimMouseConfig config_;
    mutable std::mutex mutex_;
    std::function<void(bool)> plugObserver_;

    QByteArray memory_;
    bool plugged_ = true;
    int activeProfile_ = 0;
    int dpiLevel_ = 0;
    uint8_t readyValue_;
    QList<uint8_t> applySignals_;
    QList<uint8_t> recordingSignals_;

    // The memory session: access, erase, write, verify, end; or access, read.
    bool accessOpen_ = false;
    bool erased_ = false;
    bool writing_ = false;
    bool written_ = false;
    bool verified_ = false;
    int nextWriteBlock_ = 0;
    bool blockPolled_ = true;
    std::chrono::steady_clock::time_point lastBlockAt_{};
    std::chrono::steady_clock::time_point lastCommandAt_{};
    bool readFinished_ = false;
    uint16_t deviceSum_ = 0;
    bool reading_ = false;
    int nextReadBlock_ = 0;
    Pending pending_;

    // Faults.
    std::array<int, 256> busyLeft_{};
    std::array<bool, 256> stuck_{};
    std::array<bool, 256> wrongEcho_{};
    long long setCount_ = 0;
    long long getCount_ = 0;
    long long failSetAt_ = 0;
    long long failGetAt_ = 0;
    int unplugWriteBlock_ = -1;
    int unplugReadBlock_ = -1;
    bool wrongVerifySum_ = false;
    std::optional<uint8_t> accessStatus_;

    std::vector<int> readers_[kInterfaceCount];
    QList<SimLogEntry> log_;
    QStringList violations_;
};
