/*
 * Carries out the commands declared in Io_tarvox.h over the feature-report calls of Io_hid.h. A
 * request header is copied into a zeroed report; TransactCommand sends it, waits, then reads the
 * reply into a buffer preset with that header and accepts it only when the bytes from kPosCommand
 * through kPosSub come back unchanged. The operations chain such exchanges with busy waits,
 * bounded by a per-command deadline or, for the profile query, by counts, and then test
 * ReplyStatus. Failures found in an exchange, an echo, a status or a busy wait are stored in a
 * thread-local DeviceFault, and ScopedBusyLimits swaps the process-wide busy limits.
 */
#include "device/Io_tarvox.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "device/ExchangeStats.h"
#include "device/Io_hid.h"

using namespace tarvox;

namespace {

using Clock = std::chrono::steady_clock;

// Each thread sees only its own failures, and a success never resets it, so it tells something
// only right after a false return.
thread_local DeviceFault lastFault;
// Millisecond counts read anew at the start of each busy wait, so a change applies only to waits
// that begin after it.
std::atomic<long long> eraseLimitMs{kEraseBusyLimit.count()};
std::atomic<long long> commandLimitMs{kCommandBusyLimit.count()};

// Returns false so that callers can write `ok || fail(...)`; the limit stays zero for every kind
// but StayedBusy.
bool fail(DeviceFault::Kind kind, uint8_t command, std::chrono::milliseconds limit = {})
{
    lastFault = DeviceFault{kind, command, limit};
    return false;
}

std::chrono::milliseconds busyLimitOf(uint8_t command)
{
    // The erase alone gets its own limit; every other command byte shares commandLimitMs.
    return std::chrono::milliseconds(command == kCmdEraseMemory ? eraseLimitMs.load() : commandLimitMs.load());
}

bool validLength(int length)
{
    return length >= kHeaderLength && length <= kReportLength;
}

FeatureReport requestBuffer(const CommandHeader& bytes)
{
    FeatureReport buffer{};
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    return buffer;
}

bool echoes(const FeatureReport& reply, const CommandHeader& request)
{
    // Compares command through sub-command inclusive; the report id and the parameter bytes are
    // not compared.
    return std::equal(reply.begin() + kPosCommand, reply.begin() + kPosSub + 1, request.begin() + kPosCommand);
}

// Reads the reply into a buffer preset with the request and checks the echo.
bool readReply(const QString& path, int length, FeatureReport& reply, const CommandHeader& bytes)
{
    FeatureReport buffer = requestBuffer(bytes);
    // The preset gives byte 0 its report id, as HidReadFeature needs; on failure `reply` keeps its
    // old contents.
    if (!HidReadFeature(path, buffer.data(), length))
        return fail(DeviceFault::Kind::NoExchange, bytes[kPosCommand]);
    if (!echoes(buffer, bytes))
        return fail(DeviceFault::Kind::WrongEcho, bytes[kPosCommand]);
    // Only the first `length` bytes are copied, so bytes past `length` in `reply` keep what they
    // held.
    std::copy_n(buffer.begin(), length, reply.begin());
    return true;
}

bool busy(const FeatureReport& reply)
{
    return ReplyStatus(reply) == kStatusBusy;
}

bool statusIs(const FeatureReport& reply, uint8_t wanted, uint8_t command)
{
    // Short-circuits: a Refused fault is recorded only when the status differs.
    return ReplyStatus(reply) == wanted || fail(DeviceFault::Kind::Refused, command);
}

// Polls with `pollRequest` (the header alone, or the whole request for the
// erase) while the device says busy.
bool pollWhileBusy(const QString& path, FeatureReport& reply, const CommandHeader& pollRequest)
{
    const uint8_t command = pollRequest[kPosCommand];
    const auto limit = busyLimitOf(command);
    // The deadline is taken once, so the limit bounds the whole wait, exchange time included.
    const auto deadline = Clock::now() + limit;
    while (busy(reply)) {
        // Tested only while busy: a reply that is not busy on entry means no poll at all, and a
        // zero limit fails at the first busy reply without polling.
        if (Clock::now() > deadline)
            return fail(DeviceFault::Kind::StayedBusy, command, limit);
        // PollCommand has already recorded its fault.
        if (!PollCommand(path, kReportLength, reply, pollRequest))
            return false;
    }
    return true;
}

// The whole transaction again while the device says busy (end of a write,
// start of a read).
bool transactWhileBusy(const QString& path, FeatureReport& reply, const CommandHeader& first,
                       const CommandHeader& repeat)
{
    const uint8_t command = first[kPosCommand];
    const auto limit = busyLimitOf(command);
    // The deadline starts before the first transaction, which always runs; each repeat resends a
    // whole request instead of only reading.
    const auto deadline = Clock::now() + limit;
    if (!TransactCommand(path, kReportLength, reply, first))
        return false;
    while (busy(reply)) {
        if (Clock::now() > deadline)
            return fail(DeviceFault::Kind::StayedBusy, command, limit);
        if (!TransactCommand(path, kReportLength, reply, repeat))
            return false;
    }
    return true;
}

// A transaction followed by polls while busy.
bool transactAndPoll(const QString& path, FeatureReport& reply, const CommandHeader& request,
                     const CommandHeader& pollRequest)
{
    // The polls start from the reply of the transaction and run only when that transaction
    // succeeded.
    return TransactCommand(path, kReportLength, reply, request) && pollWhileBusy(path, reply, pollRequest);
}

// Takes the header by value, so the caller's copy keeps its byte.
CommandHeader withByteParameter(CommandHeader header, uint8_t value)
{
    header[kPosParam1] = value;
    return header;
}

}  // namespace

DeviceFault LastDeviceFault()
{
    return lastFault;
}

ScopedBusyLimits::ScopedBusyLimits(std::chrono::milliseconds erase, std::chrono::milliseconds others)
{
    // The previous values are not saved: the destructor always restores the compiled defaults, so
    // an outer scope loses its limits when an inner one ends.
    eraseLimitMs = erase.count();
    commandLimitMs = others.count();
}

ScopedBusyLimits::~ScopedBusyLimits()
{
    eraseLimitMs = kEraseBusyLimit.count();
    commandLimitMs = kCommandBusyLimit.count();
}

CommandHeader MakeCommandHeader(uint8_t command, uint8_t sub)
{
    // Bytes that are not set stay zero.
    CommandHeader header{};
    header[0] = kReportId;
    header[kPosCommand] = command;
    header[kPosMagic1] = kMagic1;
    header[kPosMagic2] = kMagic2;
    header[kPosSub] = sub;
    return header;
}

CommandHeader MakeRangeRequest(uint8_t command, uint8_t sub)
{
    CommandHeader header = MakeCommandHeader(command, sub);
    PutLe32(header, kPosParam1, kMemoryStart);
    PutLe32(header, kPosParam2, kMemoryEnd);
    return header;
}

uint8_t ReplyStatus(const FeatureReport& reply)
{
    // The AND keeps only bits set in every status byte: bytes 0x01, 0x01, 0x01, 0x03 give 0x01,
    // and 0xFF is the starting value because it leaves each bit unchanged.
    const int last = reply[kPosCommand] == kCmdVerifyMemory ? kPosStatus + 1 : kPosStatus + 3;
    uint8_t status = 0xFF;
    for (int i = kPosStatus; i <= last; ++i)
        status &= reply[i];
    return status;
}

bool SendCommand(const QString& path, int length, const CommandHeader& bytes)
{
    // Returns false without recording a fault, so LastDeviceFault still reports an older failure.
    if (!validLength(length))
        return false;
    const FeatureReport buffer = requestBuffer(bytes);
    // Only `length` bytes of the zero-padded report go out.
    return HidWriteFeature(path, buffer.data(), length) || fail(DeviceFault::Kind::NoExchange, bytes[kPosCommand]);
}

bool TransactCommand(const QString& path, int length, FeatureReport& reply, const CommandHeader& bytes)
{
    if (!SendCommand(path, length, bytes))
        return false;
    // The reply is read only after the prescribed wait that follows the send.
    WaitPrescribed(kTransactWait);
    return readReply(path, length, reply, bytes);
}

bool PollCommand(const QString& path, int length, FeatureReport& reply, const CommandHeader& bytes)
{
    // Reads only; nothing is sent, and the echo is checked against `bytes`.
    return validLength(length) && readReply(path, length, reply, bytes);
}

bool ReadRawReport(const QString& path, int length, FeatureReport& reply)
{
    if (!validLength(length))
        return false;
    FeatureReport buffer{};
    // No echo check here, and a failure is charged to kCmdReadMemory.
    if (!HidReadFeature(path, buffer.data(), length))
        return fail(DeviceFault::Kind::NoExchange, kCmdReadMemory);
    std::copy_n(buffer.begin(), length, reply.begin());
    return true;
}

bool WriteRawBlock(const QString& path, std::span<const uint8_t> data, size_t offset, int length)
{
    if (!validLength(length))
        return false;
    const size_t count = static_cast<size_t>(length) - 1;
    // Tests the offset before subtracting, so the subtraction cannot wrap: with 100 bytes, offset
    // 80 and length 65 only 20 of the 64 bytes remain, and the call returns false.
    if (offset > data.size() || data.size() - offset < count)
        return false;
    FeatureReport buffer{};
    buffer[0] = kReportId;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), count, buffer.begin() + 1);
    return HidWriteFeature(path, buffer.data(), length) || fail(DeviceFault::Kind::NoExchange, kCmdWriteMemory);
}

bool OpenMemoryAccess(const QString& path)
{
    CommandHeader request = MakeCommandHeader(kCmdOpenMemoryAccess, 0);
    // The constant goes only into the opening request; the polls send the plain header.
    PutLe32(request, kPosParam1, kMemoryAccessConstant);
    FeatureReport reply{};
    if (!transactAndPoll(path, reply, request, MakeCommandHeader(kCmdOpenMemoryAccess, 0)))
        return false;
    const uint8_t status = ReplyStatus(reply);
    // Only the two failure statuses refuse; any other status ending the busy wait counts as
    // success.
    return (status != kStatusFailFE && status != kStatusFailFD) || fail(DeviceFault::Kind::Refused, kCmdOpenMemoryAccess);
}

bool ReadFirmwareVersion(const QString& path, uint16_t& version)
{
    const CommandHeader request = MakeCommandHeader(kCmdFirmwareVersion, 0);
    FeatureReport reply{};
    if (!transactAndPoll(path, reply, request, request))
        return false;
    // The version is the 16-bit little-endian value at kPosParam1.
    version = GetLe16(reply, kPosParam1);
    return true;
}

bool EraseMemory(const QString& path)
{
    const CommandHeader request = MakeRangeRequest(kCmdEraseMemory, 0);
    FeatureReport reply{};
    // The erase polls repeat the whole range request, and the final status must be kStatusDone.
    return transactAndPoll(path, reply, request, request) && statusIs(reply, kStatusDone, kCmdEraseMemory);
}

bool WriteMemory(const QString& path, std::span<const uint8_t> image, uint16_t& sum, const BlockWritten& onBlock,
                 const std::function<bool()>& keepGoing)
{
    // The size must match exactly; nothing is sent otherwise.
    if (image.size() != static_cast<size_t>(kMemorySize))
        return false;
    const CommandHeader header = MakeCommandHeader(kCmdWriteMemory, kSubWriteStart);
    FeatureReport reply{};
    // The start request carries the memory range; its polls and every later block poll send only
    // the write-start header.
    if (!transactAndPoll(path, reply, MakeRangeRequest(kCmdWriteMemory, kSubWriteStart), header)
        || !statusIs(reply, kStatusDone, kCmdWriteMemory))
        return false;
    uint16_t total = 0;
    // Block addresses run from kMemoryStart to kLastBlockAddress inclusive, with image offset
    // address − kMemoryStart, so the third block starts at offset 2 × kBlockSize.
    for (uint32_t address = kMemoryStart; address <= kLastBlockAddress; address += kBlockSize) {
        if (keepGoing && !keepGoing())
            return fail(DeviceFault::Kind::None, kCmdWriteMemory);
        const size_t offset = address - kMemoryStart;
        // Bytes 0 and 1 hold the image's own checksum and stay out of the sum.
        for (size_t i = offset == 0 ? 2 : 0; i < static_cast<size_t>(kBlockSize); ++i)
            total = static_cast<uint16_t>(total + image[offset + i]);
        // A full report carries kReportLength − 1 image bytes from `offset`.
        if (!WriteRawBlock(path, image, offset, kReportLength))
            return false;
        // Waits the prescribed block pause before the first read of the block's reply.
        WaitPrescribed(kBlockWait);
        // Only a failed exchange stops the write; any status but busy goes on.
        if (!PollCommand(path, kReportLength, reply, header) || !pollWhileBusy(path, reply, header))
            return false;
        // Called only once the device has stopped reporting busy for this block.
        if (onBlock)
            onBlock(address);
    }
    // `sum` is written only after every block has gone through; the 16-bit total wraps modulo
    // 65536.
    sum = total;
    return true;
}

bool VerifyMemory(const QString& path, uint16_t sum)
{
    FeatureReport reply{};
    // After kStatusDone, the device's 16-bit sum at kPosVerifySum must equal the sum from
    // WriteMemory; a mismatch is recorded as Refused.
    return transactAndPoll(path, reply, MakeRangeRequest(kCmdVerifyMemory, 0), MakeCommandHeader(kCmdVerifyMemory, 0))
           && statusIs(reply, kStatusDone, kCmdVerifyMemory)
           && (GetLe16(reply, kPosVerifySum) == sum || fail(DeviceFault::Kind::Refused, kCmdVerifyMemory));
}

bool EndMemoryWrite(const QString& path)
{
    const CommandHeader request = MakeCommandHeader(kCmdWriteMemory, kSubWriteEnd);
    FeatureReport reply{};
    // While busy, the whole end request is sent again rather than polled.
    return transactWhileBusy(path, reply, request, request) && statusIs(reply, kStatusDone, kCmdWriteMemory);
}

bool ReadMemory(const QString& path, const BlockRead& onBlock)
{
    FeatureReport reply{};
    // The start repeats with the plain header while busy; the blocks then arrive as raw reports
    // with no headers to check.
    if (!transactWhileBusy(path, reply, MakeRangeRequest(kCmdReadMemory, 0), MakeCommandHeader(kCmdReadMemory, 0))
        || !statusIs(reply, kStatusDone, kCmdReadMemory))
        return false;
    for (uint32_t address = kMemoryStart; address <= kLastBlockAddress; address += kBlockSize) {
        if (!ReadRawReport(path, kReportLength, reply))
            return false;
        if (onBlock)
            onBlock(address, std::span<const uint8_t>(reply).subspan(1, kBlockSize));
    }
    return true;
}

bool GetActiveProfile(const QString& path, int& profile)
{
    const CommandHeader request = MakeCommandHeader(kCmdActiveProfile, kSubQuery);
    FeatureReport reply{};
    if (!TransactCommand(path, kReportLength, reply, request))
        return false;
    // After a run of busy polls the request is sent again, a few times at most.
    int requests = 1;
    int busyPolls = 0;
    while (busy(reply)) {
        if (busyPolls == kProfilePollsPerRequest) {
            if (requests == kProfileQueryRequestLimit)
                return fail(DeviceFault::Kind::StayedBusy, kCmdActiveProfile);
            if (!TransactCommand(path, kReportLength, reply, request))
                return false;
            ++requests;
            busyPolls = 0;
            continue;
        }
        if (!PollCommand(path, kReportLength, reply, request))
            return false;
        ++busyPolls;
    }
    // The profile is the byte at kPosParam1.
    profile = reply[kPosParam1];
    return true;
}

bool SetActiveProfile(const QString& path, int profile, int dpiLevel)
{
    // Checked before anything is sent, and no fault is recorded.
    if (profile < 0 || profile > 3 || dpiLevel < 0 || dpiLevel > 3)
        return false;
    CommandHeader request =
        withByteParameter(MakeCommandHeader(kCmdActiveProfile, kSubSet), static_cast<uint8_t>(profile));
    // The DPI level goes in the byte after the profile.
    request[kPosParam1 + 1] = static_cast<uint8_t>(dpiLevel);
    // Sent without reading a reply.
    return SendCommand(path, kReportLength, request);
}

bool QueryDeviceReady(const QString& path, int& value)
{
    const CommandHeader request = MakeCommandHeader(kCmdDeviceReady, kSubSet);
    FeatureReport reply{};
    if (!transactAndPoll(path, reply, request, request))
        return false;
    // The value is the single byte at kPosParam1.
    value = reply[kPosParam1];
    return true;
}

bool SignalApply(const QString& path, uint8_t flag)
{
    // Sent without reading a reply; the flag sits at kPosParam1, as in SignalRecording.
    return SendCommand(path, kReportLength, withByteParameter(MakeCommandHeader(kCmdSignalApply, kSubSet), flag));
}

bool SignalRecording(const QString& path, uint8_t flag)
{
    return SendCommand(path, kReportLength, withByteParameter(MakeCommandHeader(kCmdSignalRecording, kSubSet), flag));
}
