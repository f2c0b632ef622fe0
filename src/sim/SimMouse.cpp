/*
 * Simulates the mouse's feature-report protocol behind one mutex. Each set-feature goes through
 * setLocked either to takeBlock during a block write or to takeCommand, which checks the request,
 * updates the session flags and prepares an answer. getLocked then returns that answer, a busy
 * status or, while reading, the next memory block. Protocol breaches are recorded as violation
 * texts without stopping the exchange, and every exchange is logged. Injected SimFaults change
 * answers, fail exchanges or unplug the mouse mid-transfer, and plug changes reach an observer
 * only after the mutex is released.
 */
#include "sim/SimMouse.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

using namespace tarvox;

namespace {

// Range commands use every byte up to the last byte of the second 32-bit parameter; header-only
// commands stop at the sub-command byte.
constexpr int kLastHeaderByte = kPosSub;
constexpr int kLastRangeByte = kPosParam2 + 3;
// When the log reaches this many entries, its oldest half is dropped.
constexpr int kLogLimit = 200000;

using Answer = std::array<uint8_t, 4>;

// A status answer repeats the status in all four answer bytes, while a value answer puts the value
// first and kStatusDone in the other three.
Answer statusAnswer(uint8_t status)
{
    return {status, status, status, status};
}

Answer valueAnswer(uint8_t value)
{
    return {value, kStatusDone, kStatusDone, kStatusDone};
}

// The latency is the mouse's answer time, kept as given: with the default
// timer slack every sleep would run some 50 us long, 5 % more at 1 ms.
void waitLatency(std::chrono::microseconds latency)
{
    // The static thread_local makes prctl run once per calling thread, setting that thread's timer
    // slack to 1 ns before its first sleep.
    [[maybe_unused]] static thread_local const int slack = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::this_thread::sleep_for(latency);
}

// Longer input is cut to the report size, and shorter input is zero-padded, so logged requests
// always have full length.
FeatureReport toReport(std::span<const uint8_t> bytes)
{
    FeatureReport report{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), report.size()), report.begin());
    return report;
}

// The header part of a request: what a poll with header only carries.
FeatureReport headerOf(const FeatureReport& request)
{
    // Keeps the bytes up to and including the sub-command and zeroes the rest, matching the bytes
    // a later poll must carry.
    FeatureReport header{};
    std::copy_n(request.begin(), kLastHeaderByte + 1, header.begin());
    return header;
}

// Pads to at least two lowercase hex digits, for example 10 becomes 0x0a.
QString hex(int value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

}  // namespace

// An image is used only when its size is exactly kMemorySize; otherwise, memory starts as all 0xFF
// bytes, like erased memory.
SimMouse::SimMouse(SimMouseConfig config) : config_(std::move(config)), readyValue_(config_.readyValue)
{
    memory_ = config_.image.size() == kMemorySize ? config_.image : QByteArray(kMemorySize, '\xFF');
}

// Closes the reader ends that the mouse still holds; those handed out by OpenInput belong to the
// caller.
SimMouse::~SimMouse()
{
    for (auto& readers : readers_) {
        for (int fd : readers)
            ::close(fd);
    }
}

uint16_t SimMouse::vendorId() const
{
    return config_.altIdentity ? kAltVendorId : kMainVendorId;
}

uint16_t SimMouse::productId() const
{
    return config_.altIdentity ? kAltProductId : kMainProductId;
}

uint16_t SimMouse::usagePage(int) const
{
    return kMainUsagePage;
}

uint16_t SimMouse::usage(int interfaceIndex) const
{
    // Only the command interface reports the main usage; every other index reports the mouse
    // usage.
    return interfaceIndex == kCommandInterface ? kMainUsage : kMouseUsage;
}

bool SimMouse::SetFeature(int interfaceIndex, std::span<const uint8_t> report)
{
    // The latency sleep happens before the lock is taken, so concurrent callers wait in parallel
    // rather than one after another.
    waitLatency(config_.latency);
    bool plugChanged = false;
    bool ok = false;
    {
        const std::lock_guard lock(mutex_);
        ok = setLocked(interfaceIndex, report, plugChanged);
    }
    // notifyPlug takes the mutex again and calls the observer, so it runs only after the locked
    // scope has ended.
    notifyPlug(plugChanged);
    return ok;
}

bool SimMouse::GetFeature(int interfaceIndex, std::span<uint8_t> report)
{
    waitLatency(config_.latency);
    bool plugChanged = false;
    bool ok = false;
    {
        const std::lock_guard lock(mutex_);
        ok = getLocked(interfaceIndex, report, plugChanged);
    }
    notifyPlug(plugChanged);
    return ok;
}

bool SimMouse::setLocked(int interfaceIndex, std::span<const uint8_t> report, bool& plugChanged)
{
    if (!plugged_)
        return false;
    // Counted before any check but after the plug test, so refused sets count toward set-fail
    // while sets on an unplugged mouse do not. With setCount_ at 5 and set-fail=2, the 7th set
    // fails.
    ++setCount_;
    SimLogEntry entry{SimLogEntry::Kind::Command, interfaceIndex, toReport(report), {}, false, 1};
    // A target of 0 means no failure is armed; clearing it after it fires makes the failure happen
    // once, and no violation is recorded for it.
    if (failSetAt_ != 0 && setCount_ == failSetAt_) {
        failSetAt_ = 0;
        logEntry(entry);
        return false;
    }
    if (interfaceIndex != kCommandInterface) {
        violation(QStringLiteral("feature report sent to the mouse collection"));
        logEntry(entry);
        return false;
    }
    // The message uses -1 as the report id when the report is empty.
    if (report.size() != static_cast<size_t>(kReportLength) || report[0] != kReportId) {
        violation(QStringLiteral("set-feature of %1 bytes with report id %2")
                      .arg(report.size())
                      .arg(report.empty() ? -1 : report[0]));
        logEntry(entry);
        return false;
    }
    // Any accepted set clears this flag, so a stray get that comes later is reported as lacking a
    // request rather than as a read past the last block.
    readFinished_ = false;
    // A pause longer than kBlockModePause, or an exact open-memory-access request, resets the
    // session mid-write; writing_ is then false, and the report is handled as a command.
    if (writing_ && leavesBlockMode(toReport(report)))
        resetSession();
    if (writing_)
        return takeBlock(report, plugChanged);
    return takeCommand(report);
}

bool SimMouse::leavesBlockMode(const FeatureReport& report) const
{
    // Past the pause, block mode ends regardless of content; otherwise, the whole report is
    // compared with an open-memory-access request built on zero padding.
    if (std::chrono::steady_clock::now() - lastBlockAt_ > kBlockModePause)
        return true;
    FeatureReport access{};
    access[kPosCommand] = kCmdOpenMemoryAccess;
    access[kPosMagic1] = kMagic1;
    access[kPosMagic2] = kMagic2;
    PutLe32(access, kPosParam1, kMemoryAccessConstant);
    return report == access;
}

void SimMouse::checkWait(std::chrono::steady_clock::time_point since, std::chrono::microseconds wait,
                         const QString& what)
{
    // If the wait were 20 ms and the tolerance 1 ms, a read after 18.5 ms gives 19.5 < 20 and a
    // violation. The message shows the elapsed time to one decimal and the wait in whole
    // milliseconds.
    const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since);
    if (waited + kWaitTolerance < wait)
        violation(QStringLiteral("%1 read %2 ms after it was sent, before the %3 ms wait")
                      .arg(what)
                      .arg(static_cast<double>(waited.count()) / 1000.0, 0, 'f', 1)
                      .arg(wait.count() / 1000));
}

bool SimMouse::takeBlock(std::span<const uint8_t> report, bool& plugChanged)
{
    SimLogEntry entry{SimLogEntry::Kind::Block, kCommandInterface, toReport(report), {}, false, 1};
    // An armed unplug-write fires when the next block index equals K; the block is not stored, the
    // session is dropped by unplugLocked, and -1 disarms the fault.
    if (unplugWriteBlock_ == nextWriteBlock_) {
        unplugWriteBlock_ = -1;
        unplugLocked();
        plugChanged = true;
        return false;
    }
    // Each block must be polled by a get before the next arrives; write start marks the state as
    // polled, so block 0 needs no earlier poll.
    if (!blockPolled_)
        violation(
            QStringLiteral("block %1 sent before block %2 was polled").arg(nextWriteBlock_).arg(nextWriteBlock_ - 1));
    // Block N lands at N × kBlockSize; report byte 0 is the report id, so the data starts at byte
    // 1.
    const int offset = nextWriteBlock_ * kBlockSize;
    for (int i = 0; i < kBlockSize; ++i) {
        const uint8_t byte = report[1 + i];
        memory_[offset + i] = static_cast<char>(byte);
        // The device's own sum leaves out the image's checksum word.
        if (offset + i >= 2)
            deviceSum_ = static_cast<uint16_t>(deviceSum_ + byte);
    }
    ++nextWriteBlock_;
    blockPolled_ = false;
    lastBlockAt_ = std::chrono::steady_clock::now();
    // After the last block, written_ lets verify and write end succeed.
    if (nextWriteBlock_ == kBlockCount) {
        writing_ = false;
        written_ = true;
    }
    entry.accepted = true;
    logEntry(entry);
    return true;
}

bool SimMouse::checkParameters(const FeatureReport& request, int usedUpTo, bool rangeRequired)
{
    // Every byte after usedUpTo must be zero, and range commands must name exactly kMemoryStart
    // and kMemoryEnd. A false result makes the caller refuse the command.
    const bool padded = std::all_of(request.begin() + usedUpTo + 1, request.end(), [](uint8_t b) { return b == 0; });
    if (!padded) {
        violation(QStringLiteral("command %1: stray bytes after byte %2").arg(hex(request[kPosCommand])).arg(usedUpTo));
        return false;
    }
    if (rangeRequired && (GetLe32(request, kPosParam1) != kMemoryStart || GetLe32(request, kPosParam2) != kMemoryEnd)) {
        violation(QStringLiteral("command %1: wrong memory range").arg(hex(request[kPosCommand])));
        return false;
    }
    return true;
}

void SimMouse::prepare(const FeatureReport& request, uint8_t status, Answer answer)
{
    // Any earlier pending request is replaced, with its reply count and busy flag reset.
    pending_ = Pending{true, request, status, answer, 0, false};
}

bool SimMouse::takeCommand(std::span<const uint8_t> report)
{
    const FeatureReport request = toReport(report);
    SimLogEntry entry{SimLogEntry::Kind::Command, kCommandInterface, request, {}, false, 1};
    const uint8_t command = request[kPosCommand];
    const uint8_t sub = request[kPosSub];
    if (request[kPosMagic1] != kMagic1 || request[kPosMagic2] != kMagic2) {
        violation(QStringLiteral("command %1 without the 0xAA 0x55 marker").arg(hex(command)));
        logEntry(entry);
        return false;
    }
    // A new request abandons a read the host did not finish.
    reading_ = false;
    // This covers a last block that was never polled; marking it as polled reports the miss only
    // once.
    if (written_ && !blockPolled_) {
        violation(QStringLiteral("block %1 was not polled").arg(nextWriteBlock_ - 1));
        blockPolled_ = true;
    }
    // End and read start are sent again while the device says busy.
    const bool repeat = pending_.active && pending_.lastBusy && pending_.request[kPosCommand] == command
                        && pending_.request[kPosSub] == sub;
    bool accepted = true;
    // A forbidden step still gets an answer, kStatusFailFE, along with a violation.
    const auto memoryStatus = [&](bool allowed, const QString& why) {
        if (!allowed)
            violation(why);
        return allowed ? kStatusDone : kStatusFailFE;
    };

    if (command == kCmdOpenMemoryAccess && sub == 0) {
        accepted = checkParameters(request, kPosParam1 + 3, false);
        if (accepted) {
            const bool rightConstant = GetLe32(request, kPosParam1) == kMemoryAccessConstant;
            if (!rightConstant)
                violation(QStringLiteral("memory access asked with a wrong constant"));
            // An injected access status overrides the computed one. The session is reset first, so
            // earlier erase or write state is dropped, and access opens for any status except the
            // two failure codes.
            const uint8_t status = accessStatus_.value_or(rightConstant ? kStatusDone : kStatusFailFE);
            resetSession();
            accessOpen_ = status != kStatusFailFE && status != kStatusFailFD;
            prepare(request, status, statusAnswer(status));
        }
    } else if (command == kCmdFirmwareVersion && sub == 0) {
        accepted = checkParameters(request, kLastHeaderByte, false);
        // The firmware version is answered low byte first.
        if (accepted)
            prepare(request, kStatusDone,
                    {static_cast<uint8_t>(config_.firmwareVersion & 0xFF),
                     static_cast<uint8_t>(config_.firmwareVersion >> 8), kStatusDone, kStatusDone});
    } else if (command == kCmdEraseMemory && sub == 0) {
        accepted = checkParameters(request, kLastRangeByte, true);
        if (accepted) {
            const uint8_t status = memoryStatus(accessOpen_, QStringLiteral("erase without memory access"));
            if (status == kStatusDone) {
                // Erasing sets every byte to 0xFF and withdraws any finished write, so verify and
                // write end need a new write.
                memory_.fill('\xFF');
                erased_ = true;
                written_ = false;
            }
            prepare(request, status, statusAnswer(status));
        }
    } else if (command == kCmdWriteMemory && sub == kSubWriteStart) {
        accepted = checkParameters(request, kLastRangeByte, true);
        if (accepted) {
            // Write start needs both open access and an erase. It restarts block numbering and the
            // sum, and starts the pause clock that leavesBlockMode measures.
            const uint8_t status =
                memoryStatus(accessOpen_ && erased_, QStringLiteral("write started without access and erase"));
            if (status == kStatusDone) {
                writing_ = true;
                verified_ = false;
                nextWriteBlock_ = 0;
                deviceSum_ = 0;
                blockPolled_ = true;
                lastBlockAt_ = std::chrono::steady_clock::now();
            }
            prepare(request, status, statusAnswer(status));
        }
    } else if (command == kCmdWriteMemory && sub == kSubWriteEnd) {
        accepted = checkParameters(request, kLastHeaderByte, false);
        // A resent write end refreshes only the request and the reply count, keeping the status
        // decided at the first send.
        if (accepted && repeat) {
            pending_.request = request;
            pending_.replies = 0;
        } else if (accepted) {
            // A missing verify is only a violation and still succeeds. Success resets the session,
            // so another write needs new access and a new erase.
            const uint8_t status = memoryStatus(written_, QStringLiteral("write ended before all blocks arrived"));
            if (status == kStatusDone && !verified_)
                violation(QStringLiteral("write ended without a verify"));
            if (status == kStatusDone)
                resetSession();
            prepare(request, status, statusAnswer(status));
        }
    } else if (command == kCmdVerifyMemory && sub == 0) {
        accepted = checkParameters(request, kLastRangeByte, true);
        if (accepted) {
            const uint8_t status = memoryStatus(written_, QStringLiteral("verify before the write"));
            // The answer holds the status twice, then the 16-bit sum low byte first; the
            // verify-sum fault adds 1 until cleared, and verified_ is set even when the sum is
            // wrong.
            const uint16_t sum = static_cast<uint16_t>(deviceSum_ + (wrongVerifySum_ ? 1 : 0));
            verified_ = status == kStatusDone;
            prepare(request, status,
                    {status, status, static_cast<uint8_t>(sum & 0xFF), static_cast<uint8_t>(sum >> 8)});
        }
    } else if (command == kCmdReadMemory && sub == 0) {
        // The first read start must carry the full range, while a resend during busy may carry
        // only the header.
        accepted = checkParameters(request, repeat ? kLastHeaderByte : kLastRangeByte, !repeat);
        if (accepted && repeat) {
            pending_.request = request;
            pending_.replies = 0;
        } else if (accepted) {
            const uint8_t status = memoryStatus(accessOpen_, QStringLiteral("read without memory access"));
            prepare(request, status, statusAnswer(status));
        }
    } else if (command == kCmdActiveProfile && sub == kSubQuery) {
        accepted = checkParameters(request, kLastHeaderByte, false);
        if (accepted)
            prepare(request, kStatusDone, valueAnswer(static_cast<uint8_t>(activeProfile_)));
    } else if (command == kCmdActiveProfile && sub == kSubSet) {
        // Profile and dpi level must each lie in 0..3. A bad value or stray bytes refuse the
        // command with this violation, and stray bytes also add their own.
        accepted =
            checkParameters(request, kPosParam1 + 1, false) && request[kPosParam1] <= 3 && request[kPosParam1 + 1] <= 3;
        if (accepted) {
            activeProfile_ = request[kPosParam1];
            dpiLevel_ = request[kPosParam1 + 1];
            prepare(request, kStatusDone, statusAnswer(kStatusDone));
        } else {
            violation(QStringLiteral("active profile set out of range"));
        }
    } else if (command == kCmdDeviceReady && sub == kSubSet) {
        accepted = checkParameters(request, kLastHeaderByte, false);
        // readyValue_ comes from the config unless a ready fault replaced it.
        if (accepted)
            prepare(request, kStatusDone, valueAnswer(readyValue_));
    } else if ((command == kCmdSignalApply || command == kCmdSignalRecording) && sub == kSubSet) {
        accepted = checkParameters(request, kPosParam1, false);
        if (accepted) {
            (command == kCmdSignalApply ? applySignals_ : recordingSignals_).append(request[kPosParam1]);
            prepare(request, kStatusDone, statusAnswer(kStatusDone));
        }
    } else {
        violation(QStringLiteral("unknown command %1 sub-command %2").arg(hex(command)).arg(sub));
        accepted = false;
    }
    // Only accepted commands restart the clock that checkWait measures the first reply against.
    if (accepted)
        lastCommandAt_ = std::chrono::steady_clock::now();
    entry.accepted = accepted;
    logEntry(entry);
    return accepted;
}

bool SimMouse::getLocked(int interfaceIndex, std::span<uint8_t> report, bool& plugChanged)
{
    if (!plugged_)
        return false;
    // Same counting and one-shot rule as set-fail, using the get count.
    ++getCount_;
    SimLogEntry entry{SimLogEntry::Kind::Get, interfaceIndex, toReport(report), {}, false, 1};
    if (failGetAt_ != 0 && getCount_ == failGetAt_) {
        failGetAt_ = 0;
        logEntry(entry);
        return false;
    }
    if (interfaceIndex != kCommandInterface || report.size() != static_cast<size_t>(kReportLength)
        || report[0] != kReportId) {
        violation(QStringLiteral("get-feature of %1 bytes on interface %2").arg(report.size()).arg(interfaceIndex));
        logEntry(entry);
        return false;
    }
    // While reading, every get returns the next memory block instead of a command answer.
    if (reading_)
        return readBlock(report, plugChanged);

    FeatureReport reply{};
    // A get without a pending request is still answered with true and an all-zero reply.
    if (!pending_.active) {
        violation(readFinished_ ? QStringLiteral("block read after the last block")
                                : QStringLiteral("get-feature without a request"));
    } else {
        // The first reply is timed from the command, and later polls are timed from the last block
        // while that block is still unpolled.
        if (pending_.replies == 0)
            checkWait(lastCommandAt_, kTransactWait, QStringLiteral("reply to command %1").arg(hex(pending_.request[kPosCommand])));
        else if (!blockPolled_)
            checkWait(lastBlockAt_, kBlockWait, QStringLiteral("poll of block %1").arg(nextWriteBlock_ - 1));
        const uint8_t command = pending_.request[kPosCommand];
        // The first read after a request comes back in the request's buffer;
        // later polls carry what the command's handshake prescribes.
        const bool repeatsRequest = command == kCmdEraseMemory || command == kCmdActiveProfile
                                    || command == kCmdDeviceReady || command == kCmdFirmwareVersion;
        const bool repeatedByTransaction =
            command == kCmdReadMemory || (command == kCmdWriteMemory && pending_.request[kPosSub] == kSubWriteEnd);
        if (pending_.replies > 0 && repeatedByTransaction)
            violation(QStringLiteral("command %1 polled instead of sent again").arg(hex(command)));
        const FeatureReport expected =
            pending_.replies == 0 || repeatsRequest ? pending_.request : headerOf(pending_.request);
        if (entry.sent != expected && !(pending_.replies > 0 && repeatedByTransaction))
            violation(QStringLiteral("poll of command %1 with unexpected request bytes").arg(hex(command)));

        // Stuck wins over counted busy. busy=CMD:2 gives two busy replies and then the prepared
        // answer, which busy replies never consume.
        bool isBusy = stuck_[command];
        if (!isBusy && busyLeft_[command] > 0) {
            --busyLeft_[command];
            isBusy = true;
        }
        // Four bytes from the command byte are echoed; the wrong-echo fault returns the command
        // plus one.
        std::copy_n(pending_.request.begin() + kPosCommand, 4, reply.begin() + kPosCommand);
        if (wrongEcho_[command])
            reply[kPosCommand] = static_cast<uint8_t>(command + 1);
        const Answer answer = isBusy ? statusAnswer(kStatusBusy) : pending_.answer;
        std::copy(answer.begin(), answer.end(), reply.begin() + kPosStatus);
        pending_.lastBusy = isBusy;
        ++pending_.replies;
        blockPolled_ = true;
        // Once a successful read-start answer is delivered, the pending request ends and the
        // following gets return blocks from 0.
        if (!isBusy && command == kCmdReadMemory && pending_.status == kStatusDone) {
            reading_ = true;
            nextReadBlock_ = 0;
            pending_ = Pending{};
        }
    }
    std::copy(reply.begin(), reply.end(), report.begin());
    entry.answer = reply;
    entry.accepted = true;
    logEntry(entry);
    return true;
}

bool SimMouse::readBlock(std::span<uint8_t> report, bool& plugChanged)
{
    SimLogEntry entry{SimLogEntry::Kind::Get, kCommandInterface, toReport(report), {}, false, 1};
    // Mirrors unplug-write: the block is not returned when its index equals K.
    if (unplugReadBlock_ == nextReadBlock_) {
        unplugReadBlock_ = -1;
        unplugLocked();
        plugChanged = true;
        return false;
    }
    // A block read must come with an all-zero buffer.
    if (std::any_of(report.begin(), report.end(), [](uint8_t b) { return b != 0; }))
        violation(QStringLiteral("block read %1 with request bytes in the buffer").arg(nextReadBlock_));
    FeatureReport reply{};
    const int offset = nextReadBlock_ * kBlockSize;
    for (int i = 0; i < kBlockSize; ++i)
        reply[1 + i] = static_cast<uint8_t>(memory_[offset + i]);
    // After the last block, the session is reset, which closes memory access, and readFinished_
    // flags any further get as a read past the end.
    if (++nextReadBlock_ == kBlockCount) {
        resetSession();
        readFinished_ = true;
    }
    std::copy(reply.begin(), reply.end(), report.begin());
    entry.answer = reply;
    entry.accepted = true;
    logEntry(entry);
    return true;
}

int SimMouse::OpenInput(int interfaceIndex)
{
    // Gives -1 for a bad index, a failed socketpair or an unplugged mouse. The mouse keeps one end
    // as a reader, and the caller owns the returned end.
    if (interfaceIndex < 0 || interfaceIndex >= kInterfaceCount)
        return -1;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return -1;
    const std::lock_guard lock(mutex_);
    if (!plugged_) {
        ::close(pair[0]);
        ::close(pair[1]);
        return -1;
    }
    readers_[interfaceIndex].push_back(pair[0]);
    return pair[1];
}

void SimMouse::AddInputReader(int interfaceIndex, int fd)
{
    const std::lock_guard lock(mutex_);
    if (!plugged_ || interfaceIndex < 0 || interfaceIndex >= kInterfaceCount)
        ::close(fd);
    else
        readers_[interfaceIndex].push_back(fd);
}

void SimMouse::SwitchProfile(int profile, bool reportLost)
{
    const std::lock_guard lock(mutex_);
    // Profiles outside 0..3 are ignored. With reportLost, the profile changes silently, without an
    // input report.
    if (!plugged_ || profile < 0 || profile > 3)
        return;
    activeProfile_ = profile;
    if (reportLost)
        return;
    // Only the id and profile bytes are set; the send below writes the first 8 bytes to
    // command-interface readers only.
    InputReport report{};
    report[0] = kInputReportId;
    report[kInputPosProfile] = static_cast<uint8_t>(profile);
    sendInputReport(report);
}

void SimMouse::sendInputReport(const InputReport& report)
{
    auto& readers = readers_[kCommandInterface];
    readers.erase(std::remove_if(readers.begin(), readers.end(),
                                 [&](int fd) {
                                     // A reader that has gone away is dropped; a full
                                     // queue loses the report, as a device would.
                                     if (::send(fd, report.data(), 8, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0
                                         || errno == EAGAIN)
                                         return false;
                                     ::close(fd);
                                     return true;
                                 }),
                  readers.end());
}

void SimMouse::Unplug()
{
    bool changed = false;
    {
        const std::lock_guard lock(mutex_);
        // Only a plugged mouse counts as changed, so a second Unplug notifies no one.
        changed = plugged_;
        unplugLocked();
    }
    notifyPlug(changed);
}

void SimMouse::Plug()
{
    bool changed = false;
    {
        const std::lock_guard lock(mutex_);
        changed = !plugged_;
        // Plugging restores nothing; the session was already reset at unplug, and memory, profile
        // and faults carry over.
        plugged_ = true;
    }
    notifyPlug(changed);
}

void SimMouse::unplugLocked()
{
    // Closing every reader ends the input streams on unplug. Faults stay armed, and the pending
    // request is dropped.
    plugged_ = false;
    for (auto& readers : readers_) {
        for (int fd : readers)
            ::close(fd);
        readers.clear();
    }
    resetSession();
    pending_ = Pending{};
}

void SimMouse::resetSession()
{
    // Memory, pending_, profile and fault settings are left untouched.
    accessOpen_ = erased_ = writing_ = written_ = verified_ = reading_ = false;
    nextWriteBlock_ = nextReadBlock_ = 0;
    blockPolled_ = true;
}

bool SimMouse::InjectFault(const SimFault& fault)
{
    const std::lock_guard lock(mutex_);
    switch (fault.kind) {
    case SimFault::Kind::Busy:
        busyLeft_[fault.command] = fault.count;
        break;
    case SimFault::Kind::Stuck:
        stuck_[fault.command] = true;
        break;
    case SimFault::Kind::WrongEcho:
        wrongEcho_[fault.command] = true;
        break;
    case SimFault::Kind::SetFail:
        failSetAt_ = setCount_ + fault.count;
        break;
    case SimFault::Kind::GetFail:
        failGetAt_ = getCount_ + fault.count;
        break;
    case SimFault::Kind::UnplugWrite:
        unplugWriteBlock_ = fault.count;
        break;
    case SimFault::Kind::UnplugRead:
        unplugReadBlock_ = fault.count;
        break;
    case SimFault::Kind::VerifySum:
        wrongVerifySum_ = true;
        break;
    case SimFault::Kind::AccessStatus:
        accessStatus_ = static_cast<uint8_t>(fault.count);
        break;
    case SimFault::Kind::Ready:
        readyValue_ = static_cast<uint8_t>(fault.count);
        break;
    case SimFault::Kind::Clear:
        busyLeft_.fill(0);
        stuck_.fill(false);
        wrongEcho_.fill(false);
        failSetAt_ = failGetAt_ = 0;
        unplugWriteBlock_ = unplugReadBlock_ = -1;
        wrongVerifySum_ = false;
        accessStatus_.reset();
        readyValue_ = config_.readyValue;
        break;
    }
    return true;
}

void SimMouse::SetPlugObserver(std::function<void(bool)> observer)
{
    const std::lock_guard lock(mutex_);
    plugObserver_ = std::move(observer);
}

// The observer is copied under the lock and called outside it, so it may call back into the mouse.
// It receives the plug state at notify time.
void SimMouse::notifyPlug(bool plugChanged)
{
    if (!plugChanged)
        return;
    std::function<void(bool)> observer;
    bool state = false;
    {
        const std::lock_guard lock(mutex_);
        observer = plugObserver_;
        state = plugged_;
    }
    if (observer)
        observer(state);
}

void SimMouse::logEntry(SimLogEntry entry)
{
    // Only consecutive identical gets are merged into one entry whose repeat count grows, which
    // keeps long busy polling short.
    if (!log_.isEmpty()) {
        SimLogEntry& last = log_.last();
        if (entry.kind == SimLogEntry::Kind::Get && last.kind == entry.kind
            && last.interfaceIndex == entry.interfaceIndex && last.sent == entry.sent && last.answer == entry.answer
            && last.accepted == entry.accepted) {
            ++last.repeat;
            return;
        }
    }
    // At 200000 entries, the oldest 100000 are removed before the append.
    if (log_.size() >= kLogLimit)
        log_.remove(0, kLogLimit / 2);  // a long-running mouse keeps the recent half
    log_.append(entry);
}

void SimMouse::violation(const QString& text)
{
    // Only the first 1000 violations are kept; later ones are dropped.
    if (violations_.size() < 1000)
        violations_.append(text);
}

bool SimMouse::plugged() const
{
    const std::lock_guard lock(mutex_);
    return plugged_;
}

QByteArray SimMouse::memory() const
{
    const std::lock_guard lock(mutex_);
    return memory_;
}

int SimMouse::activeProfile() const
{
    const std::lock_guard lock(mutex_);
    return activeProfile_;
}

int SimMouse::dpiLevel() const
{
    const std::lock_guard lock(mutex_);
    return dpiLevel_;
}

bool SimMouse::accessOpen() const
{
    const std::lock_guard lock(mutex_);
    return accessOpen_;
}

QList<uint8_t> SimMouse::applySignals() const
{
    const std::lock_guard lock(mutex_);
    return applySignals_;
}

QList<uint8_t> SimMouse::recordingSignals() const
{
    const std::lock_guard lock(mutex_);
    return recordingSignals_;
}

QList<SimLogEntry> SimMouse::log() const
{
    const std::lock_guard lock(mutex_);
    return log_;
}

QStringList SimMouse::violations() const
{
    const std::lock_guard lock(mutex_);
    return violations_;
}

QStringList SimMouse::LogText() const
{
    // Works on a snapshot taken under the lock and formats without holding it. Commands show a hex
    // command and a decimal sub-command, and gets also show the four answer bytes in uppercase
    // hex.
    const QList<SimLogEntry> entries = log();
    QStringList lines;
    int block = 0;
    for (const SimLogEntry& entry : entries) {
        const QString request =
            QStringLiteral("%1/%2").arg(entry.sent[kPosCommand], 2, 16, QLatin1Char('0')).arg(entry.sent[kPosSub]);
        QString line;
        if (entry.kind == SimLogEntry::Kind::Block)
            line = QStringLiteral("block %1").arg(block++);
        else if (entry.kind == SimLogEntry::Kind::Command)
            line = QStringLiteral("command ") + request;
        else
            line = QStringLiteral("get %1 %2").arg(
                request, QByteArray(reinterpret_cast<const char*>(entry.answer.data()) + kPosStatus, 4)
                             .toHex(' ')
                             .toUpper());
        if (!entry.accepted)
            line += QStringLiteral(" refused");
        // The counter resets after the write-start line, so the blocks that follow are numbered
        // from 0.
        if (entry.kind == SimLogEntry::Kind::Command && entry.sent[kPosCommand] == kCmdWriteMemory
            && entry.sent[kPosSub] == kSubWriteStart)
            block = 0;
        if (entry.repeat > 1)
            line += QStringLiteral(" x%1").arg(entry.repeat);
        lines.append(line);
    }
    return lines;
}

void SimMouse::ClearLog()
{
    const std::lock_guard lock(mutex_);
    // Violations are cleared together with the log.
    log_.clear();
    violations_.clear();
}
