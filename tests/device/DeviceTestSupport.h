#pragma once
// What the device tests share: an application object for the event loop, a
// receiver that records the window messages posted to it, bounded waits for
// them, and images and log views of the simulated mouse.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <ostream>

#include "sim/SimMouse.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Creates the QCoreApplication once for the process.
void EnsureTestApplication();

struct ReceivedMessage {
    int message = 0;
    uintptr_t wParam = 0;
    QString devicePath;
};

class MessageLog : public QObject {
public:
    QList<ReceivedMessage> messages;
    QList<uintptr_t> wParamsOf(int message) const;

protected:
    bool event(QEvent* event) override;
};

// Processes events until `done` holds or a minute passes; returns `done()`.
bool ProcessEventsUntil(const std::function<bool()>& done);

// A 73,728-byte image of varied bytes with its checksum in bytes 0..1.
QByteArray PatternImage(uint32_t seed);

// The log as short texts: "02/0" for a command, "block" for a data block,
// "get" for each get-feature (repeats expanded).
QStringList LogSummary(const QList<SimLogEntry>& log);
// The commands (with their sub-commands) in the order received.
QStringList CommandOrder(const QList<SimLogEntry>& log);
