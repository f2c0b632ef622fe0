#include "platform/HidapiBackend.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <mutex>

#include "platform/FdInputStream.h"
#include "platform/UdevDeviceWatch.h"

namespace {

// hid_init is not thread-safe; everything after it is per handle.
bool ensureInit()
{
    static std::once_flag flag;
    static bool ok = false;
    std::call_once(flag, [] { ok = hid_init() == 0; });
    return ok;
}

// Opens and closes on scope exit: per exchange, or per transfer.
class OpenDevice {
public:
    explicit OpenDevice(const QString& path)
        : device_(ensureInit() ? hid_open_path(path.toLocal8Bit().constData()) : nullptr)
    {
    }
    ~OpenDevice()
    {
        if (device_)
            hid_close(device_);
    }
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    hid_device* get() const { return device_; }

private:
    hid_device* device_;
};

bool sendFeature(hid_device* device, std::span<const uint8_t> report)
{
    return device && hid_send_feature_report(device, report.data(), report.size()) >= 0;
}

bool getFeature(hid_device* device, std::span<uint8_t> report)
{
    if (!device)
        return false;
    const int got = hid_get_feature_report(device, report.data(), report.size());
    if (got < 0)
        return false;
    // A short answer must not leave the caller's preset request bytes behind,
    // where they would pass for an echo.
    std::fill(report.begin() + std::min<size_t>(static_cast<size_t>(got), report.size()), report.end(), 0);
    return true;
}

class HidapiHandle : public HidHandle {
public:
    explicit HidapiHandle(const QString& path) : device_(path) { }
    bool valid() const { return device_.get() != nullptr; }
    bool SetFeature(std::span<const uint8_t> report) override { return sendFeature(device_.get(), report); }
    bool GetFeature(std::span<uint8_t> report) override { return getFeature(device_.get(), report); }

private:
    OpenDevice device_;
};

}  // namespace

bool HidapiBackend::OwnsPath(const QString& path) const
{
    return path.startsWith(QLatin1String("/dev/"));
}

QList<HidInterface> HidapiBackend::Enumerate()
{
    if (!ensureInit())
        return {};
    // The hidraw backend lists one entry per collection, so one node can
    // appear several times.
    QList<HidCollectionEntry> entries;
    hid_device_info* const all = hid_enumerate(0, 0);
    for (const hid_device_info* info = all; info; info = info->next)
        entries.append(
            {QString::fromLocal8Bit(info->path), info->vendor_id, info->product_id, info->usage_page, info->usage});
    hid_free_enumeration(all);
    return GatherInterfaces(entries);
}

bool HidapiBackend::CanOpen(const QString& path)
{
    return OpenDevice(path).get() != nullptr;
}

bool HidapiBackend::SetFeature(const QString& path, std::span<const uint8_t> report)
{
    return sendFeature(OpenDevice(path).get(), report);
}

bool HidapiBackend::GetFeature(const QString& path, std::span<uint8_t> report)
{
    return getFeature(OpenDevice(path).get(), report);
}

std::unique_ptr<HidHandle> HidapiBackend::Open(const QString& path)
{
    auto handle = std::make_unique<HidapiHandle>(path);
    return handle->valid() ? std::move(handle) : nullptr;
}

std::unique_ptr<HidInputStream> HidapiBackend::OpenInput(const QString& path)
{
    // hidapi cannot wake a blocking read from another thread, so the listener
    // reads the hidraw node itself, where a poll can also watch its stop fd.
    return OpenFdInputStream(path);
}

void HidapiBackend::WatchDevices(QObject* window)
{
    new UdevDeviceWatch(window);
}
