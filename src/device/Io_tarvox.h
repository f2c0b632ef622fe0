#pragma once
// The mouse's configuration commands as feature reports, each with the
// status handshake that follows it. Every operation takes the device path
// first, blocks, keeps no state and returns false as soon as an exchange
// fails, a reply does not echo its request, the status says failure, or the
// device stays busy past its limit (TarvoxProtocol.h). Queries leave their
// out value unwritten on failure. LastDeviceFault() then says which.
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "device/ReportBytes.h"

// Why the calling thread's last failed operation failed.
struct DeviceFault {
    enum class Kind {
        None,
        NoExchange,  // a set-feature or get-feature failed: gone, or no access
        WrongEcho,  // the reply answered another request
        Refused,  // the status said failure
        StayedBusy,  // busy past the limit
    };
    Kind kind = Kind::None;
    uint8_t command = 0;
    std::chrono::milliseconds busyLimit{0};  // StayedBusy: the limit that ran out
};
DeviceFault LastDeviceFault();

// Replaces the busy limits of memory commands while it lives, process-wide;
// for tests of a device that stays busy.
class ScopedBusyLimits {
public:
    ScopedBusyLimits(std::chrono::milliseconds erase, std::chrono::milliseconds others);
    ~ScopedBusyLimits();
    ScopedBusyLimits(const ScopedBusyLimits&) = delete;
    ScopedBusyLimits& operator=(const ScopedBusyLimits&) = delete;
};

// Request bytes 0..15: report id, command, 0xAA, 0x55, sub-command, zeros.
CommandHeader MakeCommandHeader(uint8_t command, uint8_t sub);
// The same with the memory range in bytes 5..12.
CommandHeader MakeRangeRequest(uint8_t command, uint8_t sub);
// The status of a reply: the AND of bytes 5..8 (5..6 for command 0x06).
uint8_t ReplyStatus(const FeatureReport& reply);

// The five exchange primitives. `length` is the report length (65); false
// when it is outside 16..65 or the exchange fails.
bool SendCommand(const QString& path, int length, const CommandHeader& bytes);
bool TransactCommand(const QString& path, int length, FeatureReport& reply, const CommandHeader& bytes);
bool PollCommand(const QString& path, int length, FeatureReport& reply, const CommandHeader& bytes);
bool ReadRawReport(const QString& path, int length, FeatureReport& reply);
// Sends report id 0 and the length − 1 bytes of `data` from `offset`; false
// as well when they lie outside `data`.
bool WriteRawBlock(const QString& path, std::span<const uint8_t> data, size_t offset, int length);

// Called after each memory block with its device address and bytes.
using BlockWritten = std::function<void(uint32_t address)>;
using BlockRead = std::function<void(uint32_t address, std::span<const uint8_t> bytes)>;

bool OpenMemoryAccess(const QString& path);
bool ReadFirmwareVersion(const QString& path, uint16_t& version);
bool EraseMemory(const QString& path);
// Writes the 73,728-byte image block by block; `sum` is the 16-bit sum of
// the bytes sent without image bytes 0 and 1. False as well for an image of
// another size, and when `keepGoing` (asked before each block) says no.
bool WriteMemory(const QString& path, std::span<const uint8_t> image, uint16_t& sum, const BlockWritten& onBlock = {},
                 const std::function<bool()>& keepGoing = {});
bool VerifyMemory(const QString& path, uint16_t sum);
bool EndMemoryWrite(const QString& path);
// Starts the read and hands over the 1,152 blocks in address order.
bool ReadMemory(const QString& path, const BlockRead& onBlock);
bool GetActiveProfile(const QString& path, int& profile);
// False without sending when profile or DPI level is outside 0..3.
bool SetActiveProfile(const QString& path, int profile, int dpiLevel);
bool QueryDeviceReady(const QString& path, int& value);
bool SignalApply(const QString& path, uint8_t flag);
bool SignalRecording(const QString& path, uint8_t flag);
