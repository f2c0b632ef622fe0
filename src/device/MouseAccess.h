#pragma once
// Finding the mouse for a command, with what to tell the user when it cannot
// be used: none plugged in, or one that is there but cannot be opened.
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The mouse's command interfaces in the order the program tries them: the
// main identity's, then the alternative identity's.
QStringList FindMice();

// Whether the mouse answers that it is ready. Waits for the mouse's lock
// first, as long as a lock waits, when another program is using it.
bool MouseAnswersReady(const QString& path);

// Runs one short command under the mouse's lock, so that it never lands in
// the middle of another program's read or write. Waits a moment at most
// (the window must not freeze): when the mouse stays busy, nothing is sent
// and the result is false, as for a mouse that did not answer.
inline constexpr std::chrono::milliseconds kShortCommandLockWait{1000};
bool SendWhenMouseFree(const QString& path, const std::function<bool()>& command);

// Interfaces of the mouse that are present but cannot be opened.
QStringList FindUnopenableMice();

// "found a Korvo mouse at PATH but cannot open it: install the udev rule ...
// and replug it".
QString CannotOpenMessage(const QString& path);

// The notice of a write that was cut off, when a marker is left; empty
// otherwise.
QString InterruptedWriteNotice();
