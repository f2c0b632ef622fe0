/*
 * Opens a udev monitor restricted to hidraw devices and watches its descriptor with a socket
 * notifier. Each time the descriptor is ready, it drains the queued events and posts arrival or
 * removal notices with the device node to the window. If any setup step fails, no notifier exists
 * and nothing is ever posted. The destructor releases the notifier, the monitor and the udev
 * context.
 */
#include "platform/UdevDeviceWatch.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

#include "platform/WindowMessage.h"

UdevDeviceWatch::UdevDeviceWatch(QObject* window) : QObject(window), window_(window)
{
    udev_ = udev_new();
    if (!udev_)
        return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor_) < 0)
        return;
    // Created only after receiving is enabled, so a null notifier marks any failed setup step.
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevDeviceWatch::takeEvents);
}

UdevDeviceWatch::~UdevDeviceWatch()
{
    // The notifier goes first so it never watches the monitor's descriptor after the monitor is
    // released.
    delete notifier_;
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

void UdevDeviceWatch::takeEvents()
{
    // Receives until the monitor returns null, so one activation handles a burst, such as the
    // several nodes of one mouse.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        // Events without an action or a device node, and actions other than add and remove (such
        // as change), are dropped.
        if (action && node) {
            if (std::strcmp(action, "add") == 0)
                PostDeviceNotice(window_, DBT_DEVICEARRIVAL, QString::fromLocal8Bit(node));
            else if (std::strcmp(action, "remove") == 0)
                PostDeviceNotice(window_, DBT_DEVICEREMOVECOMPLETE, QString::fromLocal8Bit(node));
        }
        // Every received device is unreferenced, whatever its action.
        udev_device_unref(device);
    }
}
