#pragma once
// Arrival and removal notices of hidraw nodes from a libudev monitor. The
// "udev" source is used, not "kernel": its events come after the rules ran,
// so a node is ready (and accessible) when its arrival is posted. One mouse
// has several hidraw nodes, so one plug brings several notices.
#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

class UdevDeviceWatch : public QObject {
public:
    // Posts to `window`, whose child it becomes. Without udev it stays silent.
    explicit UdevDeviceWatch(QObject* window);
    ~UdevDeviceWatch() override;

private:
    void takeEvents();

    QObject* const window_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};
