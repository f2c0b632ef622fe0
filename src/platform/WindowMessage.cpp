/*
 * Builds and posts the window-message events and gives out numbers for named messages from one
 * process-wide table that a mutex guards.
 */
#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QHash>

#include <mutex>

TWindowMessage::TWindowMessage(int message, uintptr_t wParam, intptr_t lParam, QString devicePath)
    : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam), devicePath(std::move(devicePath))
{
}

QEvent::Type TWindowMessage::EventType()
{
    // A function-local static registers the type once, even when several threads ask first at the
    // same moment, so every message shares one event type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWindowMessage(QObject* receiver, int message, uintptr_t wParam, intptr_t lParam)
{
    QCoreApplication::postEvent(receiver, new TWindowMessage(message, wParam, lParam));
}

void PostDeviceNotice(QObject* receiver, uintptr_t kind, const QString& devicePath)
{
    QCoreApplication::postEvent(receiver, new TWindowMessage(WM_DEVICECHANGE, kind, 0, devicePath));
}

int RegisterWindowMessage(const QString& name)
{
    static std::mutex mutex;
    static QHash<QString, int> numbers;
    const std::lock_guard lock(mutex);
    auto it = numbers.find(name);
    // Numbers follow the order of first requests: the first name gets 0xC000, the second 0xC001,
    // and a name asked again gets its earlier number.
    if (it == numbers.end())
        it = numbers.insert(name, 0xC000 + static_cast<int>(numbers.size()));
    return it.value();
}
