#pragma once
// The simulated mice as HID interfaces: those of this process first (by
// name), then those of running simulators in the runtime folder.
#include "platform/HidBackend.h"

class SimHidBackend : public HidBackend {
public:
    bool OwnsPath(const QString& path) const override;
    QList<HidInterface> Enumerate() override;
    bool CanOpen(const QString& path) override;
    bool SetFeature(const QString& path, std::span<const uint8_t> report) override;
    bool GetFeature(const QString& path, std::span<uint8_t> report) override;
    std::unique_ptr<HidHandle> Open(const QString& path) override;
    std::unique_ptr<HidInputStream> OpenInput(const QString& path) override;
    void WatchDevices(QObject* window) override;
};
