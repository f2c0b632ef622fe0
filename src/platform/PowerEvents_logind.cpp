/*
 * Subscribes to logind's PrepareForSleep signal on the system bus. The stored callback runs only
 * when the signal carries false, the wake-up half; sleep announcements are ignored.
 */
#include "platform/PowerEvents.h"

#include <QDBusConnection>

TPowerEvents::TPowerEvents(std::function<void()> onResume, QObject* parent)
    : QObject(parent), onResume_(std::move(onResume))
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a system bus, listening_ stays false and the callback never runs.
    if (!bus.isConnected())
        return;
    listening_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                             this, SLOT(prepareForSleep(bool)));
}

void TPowerEvents::prepareForSleep(bool goingToSleep)
{
    if (!goingToSleep && onResume_)
        onResume_();
}
