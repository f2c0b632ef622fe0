#pragma once
// Everything the mouse and the program agree on over the wire: identities,
// report sizes, command and status codes, the memory region and the waits
// and limits of the status handshake. One place, so that call sites and the
// simulated mouse never spell a number twice.
#include <chrono>
#include <cstdint>

namespace tarvox {

// Identities of the mouse's HID interfaces.
inline constexpr uint16_t kMainVendorId = 0x3A5C;
inline constexpr uint16_t kMainProductId = 0x0042;
inline constexpr uint16_t kMainUsagePage = 0x01;  // Generic Desktop
inline constexpr uint16_t kMainUsage = 0x06;  // Keyboard: the collection that takes commands
inline constexpr uint16_t kAltVendorId = 0x0C9D;
inline constexpr uint16_t kAltProductId = 0x5B21;
inline constexpr uint16_t kMouseUsage = 0x02;  // the mouse collection beside it

// Feature reports: report id 0 and 64 data bytes.
inline constexpr int kReportLength = 65;
inline constexpr int kBlockSize = 64;
inline constexpr int kHeaderLength = 16;  // bytes 0..15 given by the caller
inline constexpr uint8_t kReportId = 0x00;
inline constexpr uint8_t kMagic1 = 0xAA;
inline constexpr uint8_t kMagic2 = 0x55;

// Byte positions in requests and replies.
inline constexpr int kPosCommand = 1;
inline constexpr int kPosMagic1 = 2;
inline constexpr int kPosMagic2 = 3;
inline constexpr int kPosSub = 4;
inline constexpr int kPosParam1 = 5;  // 32-bit, or single bytes 5 and 6
inline constexpr int kPosParam2 = 9;
inline constexpr int kPosStatus = 5;  // bytes 5..8 ANDed together
inline constexpr int kPosVerifySum = 7;  // command 0x06: status is bytes 5..6, sum in 7..8

// Command codes (byte 1) and sub-commands (byte 4).
inline constexpr uint8_t kCmdOpenMemoryAccess = 0x02;
inline constexpr uint8_t kCmdFirmwareVersion = 0x03;
inline constexpr uint8_t kCmdEraseMemory = 0x04;
inline constexpr uint8_t kCmdWriteMemory = 0x05;  // sub 0: start, sub 1: end
inline constexpr uint8_t kCmdVerifyMemory = 0x06;
inline constexpr uint8_t kCmdReadMemory = 0x08;
inline constexpr uint8_t kCmdActiveProfile = 0x80;  // sub 0: get, sub 1: set
inline constexpr uint8_t kCmdDeviceReady = 0x81;
inline constexpr uint8_t kCmdSignalApply = 0x82;
inline constexpr uint8_t kCmdSignalRecording = 0x84;
inline constexpr uint8_t kSubQuery = 0;
inline constexpr uint8_t kSubSet = 1;
inline constexpr uint8_t kSubWriteStart = 0;
inline constexpr uint8_t kSubWriteEnd = 1;

// Status codes.
inline constexpr uint8_t kStatusBusy = 0xFB;
inline constexpr uint8_t kStatusDone = 0xFA;
inline constexpr uint8_t kStatusFailFE = 0xFE;
inline constexpr uint8_t kStatusFailFD = 0xFD;

// Opens the configuration memory for command 0x02.
inline constexpr uint32_t kMemoryAccessConstant = 0x5A3C9E14;

// The configuration memory region.
inline constexpr uint32_t kMemoryStart = 0x0000D800;
inline constexpr uint32_t kMemoryEnd = 0x0001F7FF;
inline constexpr int kMemorySize = 73728;
inline constexpr int kBlockCount = kMemorySize / kBlockSize;  // 1,152
inline constexpr uint32_t kLastBlockAddress = kMemoryStart + kMemorySize - kBlockSize;  // 0x1F7C0
static_assert(kMemoryEnd - kMemoryStart + 1 == kMemorySize);
static_assert(kLastBlockAddress == 0x1F7C0);

// Input reports on the command interface: byte 0 the report id (0 means
// nothing was read), byte 7 the profile the mouse switched to.
inline constexpr int kInputReportLength = 16;
inline constexpr int kInputPosProfile = 7;

// Waits the protocol prescribes.
inline constexpr std::chrono::milliseconds kTransactWait{100};  // between a request and its reply
inline constexpr std::chrono::milliseconds kBlockWait{2};  // after each written block
inline constexpr int kProfilePollsPerRequest = 100;  // then the profile query is sent again

// A device that only ever answers busy is given up on after these times.
// The erase time of the whole region is not known, so its limit is generous;
// the other memory commands answer within moments.
inline constexpr std::chrono::milliseconds kEraseBusyLimit{30000};
inline constexpr std::chrono::milliseconds kCommandBusyLimit{10000};
// The profile query counts its sends instead: the main window asks every
// second, and a busy mouse must not freeze it however slow its exchanges are.
inline constexpr int kProfileQueryRequestLimit = 5;

}  // namespace tarvox
