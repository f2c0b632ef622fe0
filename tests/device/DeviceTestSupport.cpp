/*
 * Test helpers shared by the device tests. `EnsureTestApplication` creates the Qt application
 * object that `MessageLog` and `ProcessEventsUntil` need in order to receive posted window
 * messages. `MessageLog` records each message in arrival order, and `ProcessEventsUntil` runs the
 * loop until a test's condition holds. `PatternImage` builds memory images whose checksum word
 * matches their contents. `LogSummary` and `CommandOrder` turn the simulated mouse's exchange log
 * into short strings that tests can compare.
 */
#include "device/DeviceTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "platform/WindowMessage.h"

void EnsureTestApplication()
{
    // Static because QCoreApplication keeps a reference to argc and uses argv for its whole life;
    // locals would dangle once this returns. The application is never deleted, so it lasts the
    // process.
    static int argc = 1;
    static char name[] = "korvo-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

QList<uintptr_t> MessageLog::wParamsOf(int message) const
{
    QList<uintptr_t> values;
    // Values come back in arrival order, so a test can check the sequence, not just membership.
    for (const ReceivedMessage& received : messages) {
        if (received.message == message)
            values.append(received.wParam);
    }
    return values;
}

bool MessageLog::event(QEvent* event)
{
    if (event->type() != TWindowMessage::EventType())
        return QObject::event(event);
    const auto* message = static_cast<TWindowMessage*>(event);
    // Returning true marks the message as handled; every other event type goes to the base class
    // above.
    messages.append({message->message, message->wParam, message->devicePath});
    return true;
}

bool ProcessEventsUntil(const std::function<bool()>& done)
{
    // Generous: a write takes seconds, more on a loaded machine.
    const QDeadlineTimer deadline(60000);
    // Each round waits at most 50 ms, so the deadline and `done` are rechecked regularly even when
    // nothing arrives.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Delivers anything posted after the last round, so the final `done()` sees it.
    QCoreApplication::sendPostedEvents();
    return done();
}

QByteArray PatternImage(uint32_t seed)
{
    QByteArray image(tarvox::kMemorySize, '\0');
    uint32_t state = seed * 2654435761u + 1;
    uint16_t sum = 0;
    for (int i = 2; i < image.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        image[i] = static_cast<char>(state >> 24);
        // The 16-bit sum wraps modulo 65536 and covers bytes 2 onward only, because bytes 0..1
        // hold the sum itself.
        sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(image[i]));
    }
    // Stored low byte first: a sum of 0x1234 gives image[0] = 0x34 and image[1] = 0x12.
    image[0] = static_cast<char>(sum & 0xFF);
    image[1] = static_cast<char>(sum >> 8);
    return image;
}

QStringList LogSummary(const QList<SimLogEntry>& log)
{
    QStringList summary;
    for (const SimLogEntry& entry : log) {
        // Byte 1 is shown as two hex digits and byte 4 in decimal, so sent[1] = 0x02 with sent[4]
        // = 0 gives "02/0".
        if (entry.kind == SimLogEntry::Kind::Command)
            summary.append(QStringLiteral("%1/%2").arg(entry.sent[1], 2, 16, QLatin1Char('0')).arg(entry.sent[4]));
        else
            for (int i = 0; i < entry.repeat; ++i)
                summary.append(entry.kind == SimLogEntry::Kind::Block ? QStringLiteral("block")
                                                                      : QStringLiteral("get"));
    }
    return summary;
}

QStringList CommandOrder(const QList<SimLogEntry>& log)
{
    QStringList order;
    for (const QString& item : LogSummary(log)) {
        // Only command items contain '/', so the "block" and "get" entries are dropped.
        if (item.contains(QLatin1Char('/')))
            order.append(item);
    }
    return order;
}
