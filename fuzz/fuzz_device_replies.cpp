// The device's answers: a transport that plays the mouse from the fuzz input
// answers every command of the protocol. Whatever it says, every command
// ends (no endless busy loop), returns a result, and never reads or writes
// outside its buffers.
#include <QByteArray>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "FuzzTarget.h"
#include "device/ExchangeStats.h"
#include "device/Io_tarvox.h"
#include "device/MemoryTransfer.h"
#include "device/TarvoxProtocol.h"
#include "platform/HidBackend.h"

namespace {

const QString kPath = QStringLiteral("fuzz:mouse");

// Each get-feature takes one control byte and, as it says, reply bytes from
// the input: bit 0 fails the exchange, bit 1 breaks the echo, bit 2 fills
// the status bytes 5..8, bit 3 the whole report. An exhausted input is an
// unplugged mouse, so every run ends.
class ScriptedMouse : public HidBackend {
public:
    void Reset(const uint8_t* data, size_t size)
    {
        data_ = data;
        size_ = size;
        at_ = 0;
    }

    bool OwnsPath(const QString& path) const override { return path == kPath; }
    QList<HidInterface> Enumerate() override { return {{kPath, 0, 0, {{0, 0}}}}; }
    bool CanOpen(const QString& path) override { return path == kPath; }
    bool SetFeature(const QString&, std::span<const uint8_t> report) override
    {
        return !report.empty() && at_ < size_;
    }
    bool GetFeature(const QString&, std::span<uint8_t> report) override
    {
        if (at_ >= size_ || report.empty())
            return false;
        const uint8_t control = data_[at_++];
        if (control & 0x01)
            return false;
        if (control & 0x02)
            report[1] = uint8_t(report[1] ^ 0x80);
        if (control & 0x08)
            take(report.subspan(1));
        else if ((control & 0x04) && report.size() > 8)
            take(report.subspan(5, 4));
        return true;
    }
    std::unique_ptr<HidInputStream> OpenInput(const QString&) override { return nullptr; }
    void WatchDevices(QObject*) override {}

private:
    void take(std::span<uint8_t> bytes)
    {
        const size_t count = std::min(bytes.size(), size_ - at_);
        std::copy_n(data_ + at_, count, bytes.begin());
        at_ += count;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t at_ = 0;
};

ScriptedMouse& mouse()
{
    static const std::shared_ptr<ScriptedMouse> backend = [] {
        auto created = std::make_shared<ScriptedMouse>();
        InstallHidBackends({created});
        return created;
    }();
    return *backend;
}

// A reply that echoes the request and reports the status `status`.
QByteArray answer(uint8_t status)
{
    return QByteArray(1, char(0x04)) + QByteArray(4, char(status));
}

}  // namespace

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray ok = answer(tarvox::kStatusDone);
    const QByteArray busy = answer(tarvox::kStatusBusy);
    QByteArray block(1, char(0x08));
    block.append(QByteArray(64, char(0x5A)));
    return {ok.repeated(40), busy.repeated(10) + ok.repeated(30), ok.repeated(8) + block.repeated(50),
            QByteArray(200, char(0x01)), QByteArray(200, char(0x00)), QByteArray(300, char(0x02))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedMouse& device = mouse();
    const ScopedNoPrescribedWaits noWaits;
    const auto run = [&](auto&& command) {
        device.Reset(data, size);
        command();
    };
    int value = 0;
    uint16_t version = 0;
    run([&] { QueryDeviceReady(kPath, value); });
    run([&] { ReadFirmwareVersion(kPath, version); });
    run([&] { GetActiveProfile(kPath, value); });
    run([&] { SetActiveProfile(kPath, 2, 1); });
    run([&] { SignalApply(kPath, 1); });
    run([&] { SignalRecording(kPath, 0); });
    run([&] { OpenMemoryAccess(kPath); });
    run([&] { EraseMemory(kPath); });
    run([&] { VerifyMemory(kPath, 0x1234); });
    run([&] { EndMemoryWrite(kPath); });
    run([&] {
        uint32_t last = 0;
        ReadMemory(kPath, [&](uint32_t address, std::span<const uint8_t> bytes) {
            if (bytes.size() != tarvox::kBlockSize || address < last)
                std::abort();
            last = address;
        });
    });
    run([&] {
        const QByteArray image(tarvox::kMemorySize, char(0x11));
        WriteDeviceImage(kPath, image);
    });
    run([&] {
        const std::optional<QByteArray> image = ReadDeviceMemory(kPath);
        if (image && image->size() != tarvox::kMemorySize)
            std::abort();
    });
    return 0;
}
