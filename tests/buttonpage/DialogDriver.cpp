/*
 * Runs a test's action on a modal dialog from inside that dialog's own event loop. A heap timer
 * polls every 5 ms until the dialog is both visible and active, then runs the action once; it
 * gives up after 5 seconds. The file-level flag is cleared by each WhenShown and read by WasShown,
 * so only the latest call counts. SendKey delivers a press and release pair synchronously, each
 * carrying the native key and scan code.
 */
#include "DialogDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool shown = false;

}  // namespace

void WhenShown(QWidget* dialog, std::function<void()> action)
{
    shown = false;
    auto* poll = new QTimer;
    // Held by shared_ptr so each copy of the lambda checks one common deadline.
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, dialog, action, deadline] {
        // Focus moves only in the active window: wait for it too.
        if (dialog->isVisible() && dialog->isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            shown = true;
            action();
            // Focus moves only in the active window: wait for it too.
        if (dialog->isVisible() && dialog->isActiveWindow()) {
                // Closing the dialog here lets the caller's exec return, so the test does not
                // hang.
                ADD_FAILURE() << "the action left " << qPrintable(dialog->objectName()) << " open";
                dialog->close();
            }
            return;
        }
        // Runs only while the dialog is not yet shown; when the deadline passes, the timer is
        // stopped and freed without running the action.
        if (deadline->hasExpired()) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << qPrintable(dialog->objectName()) << " did not show";
        }
    });
    poll->start(5);
}

bool WasShown()
{
    return shown;
}

void SendKey(QWidget* target, const TKeyPress& key, Qt::KeyboardModifiers held)
{
    QKeyEvent press(QEvent::KeyPress, key.qtKey, held, key.scanCode, key.nativeKey, 0);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key.qtKey, held, key.scanCode, key.nativeKey, 0);
    QCoreApplication::sendEvent(target, &release);
}
