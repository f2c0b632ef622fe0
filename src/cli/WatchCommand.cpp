/*
 * Prints each profile change that the mouse reports until Ctrl+C or until the mouse goes away. A
 * listener thread for the chosen device posts TWindowMessage events to a ProfilePrinter, which
 * turns UM_DeviceProfile messages into text or JSON lines. A local event loop waits for one of two
 * exits: the stop-signal descriptor becoming readable gives Success, and the listener thread
 * finishing gives Failure.
 */
#include "cli/WatchCommand.h"

#include <QDateTime>
#include <QEvent>
#include <QJsonObject>
#include <QEventLoop>
#include <QSocketNotifier>

#include <unistd.h>

#include "cli/Command.h"
#include "cli/DeviceSupport.h"
#include "device/DeviceMessages.h"
#include "device/IO_HidThreadEndpoint2.h"
#include "platform/StopSignals.h"

namespace {

class ProfilePrinter : public QObject {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() != TWindowMessage::EventType())
            return QObject::event(event);
        const auto* message = static_cast<TWindowMessage*>(event);
        // Other window messages are consumed without output. wParam carries the profile number
        // that is printed.
        if (message->message != UM_DeviceProfile)
            return true;
        if (GlobalToolOptions().json)
            PrintJson(QJsonObject{
                {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                {QStringLiteral("profile"), int(message->wParam)}});
        else
            PrintLine(QStringLiteral("profile %1").arg(message->wParam));
        return true;
    }
};

}  // namespace

int RunWatch(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption}, 0, 0);
    const QString path = PickMouse(args);
    // No usable mouse gives the NoDevice exit code.
    if (path.isEmpty())
        return ExitCode::NoDevice;
    const int signalFd = StopSignalDescriptor();
    if (signalFd < 0) {
        PrintError(QStringLiteral("korvoctl: cannot watch for Ctrl+C"));
        return ExitCode::Failure;
    }

    QEventLoop loop;
    ProfilePrinter printer;
    QSocketNotifier interrupt(signalFd, QSocketNotifier::Read);
    // A readable signal descriptor means a stop signal arrived, which ends the loop with success.
    QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, [&loop] { loop.exit(ExitCode::Success); });
    auto* listener = new THidThreadEndpoint2(&printer);
    listener->devicePath = path;
    // The thread finishing while the loop still runs is reported as the mouse being gone.
    QObject::connect(listener, &QThread::finished, &loop, [&loop] {
        PrintError(QStringLiteral("korvoctl: the mouse is gone"));
        loop.exit(ExitCode::Failure);
    });
    // Written to standard error so that standard output holds only the profile lines.
    PrintError(QStringLiteral("watching %1; Ctrl+C ends").arg(path));
    listener->start();
    // exec returns the code that was passed to loop.exit.
    const int code = loop.exec();
    ::close(signalFd);
    return code;
}
