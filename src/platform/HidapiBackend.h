#pragma once
// Real mice through hidapi's hidraw backend; arrival and removal notices
// from a libudev monitor.
#include "platform/HidBackend.h"

class HidapiBackend : public HidBackend {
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
