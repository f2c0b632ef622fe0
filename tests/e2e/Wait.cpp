/*
 * Polls a condition until it holds or a deadline passes, giving a GoogleTest result that says what
 * was awaited and how long it took.
 */
#include "Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

namespace e2e {

::testing::AssertionResult WaitUntil(const QString& what, int timeoutMs, const std::function<bool()>& done,
                                     const std::function<QString()>& details)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so it is tried at least once even with a zero
    // timeout.
    while (!done()) {
        if (deadline.hasExpired()) {
            auto failure = ::testing::AssertionFailure()
                           << "timed out after " << elapsed.elapsed() << " ms waiting for " << what.toStdString();
            if (details)
                failure << "\n" << details().toStdString();
            return failure;
        }
        // Lets queued process notifications through between polls.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
