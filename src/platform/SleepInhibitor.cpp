/*
 * Asks logind for an inhibitor that blocks sleep and shutdown, and keeps its own duplicate of the
 * returned descriptor. The block lasts until the destructor closes that duplicate. Any failure
 * leaves fd_ at -1.
 */
#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

namespace {

constexpr int kCallTimeoutMs = 2000;

}  // namespace

SleepInhibitor::SleepInhibitor(const QString& why)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Arguments in order: what to inhibit, who asks, why, and the mode.
    call << QStringLiteral("sleep:shutdown") << QStringLiteral("Korvo") << why << QStringLiteral("block");
    // A blocking call capped at 2 s, so an unresponsive logind delays construction by at most
    // that.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // An error reply or a reply without arguments leaves active() false.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const auto descriptor = reply.arguments().first().value<QDBusUnixFileDescriptor>();
    // The descriptor of the reply closes with it; the inhibitor lasts while
    // our own copy is open.
    if (descriptor.isValid())
        fd_ = ::dup(descriptor.fileDescriptor());
}

SleepInhibitor::~SleepInhibitor()
{
    // Closing the last descriptor releases logind's inhibitor.
    if (fd_ >= 0)
        ::close(fd_);
}
