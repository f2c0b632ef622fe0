/*
 * Lets only one copy per user run. QLockFile decides which copy is first, and the lock is held
 * until this object is destroyed. The first copy opens a user-only local server that answers
 * "show\n" with "ok\n" and runs the callback. A later copy connects, sends the request and waits
 * for the answer, retrying until a deadline.
 */
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr QByteArrayView kShowRequest = "show\n";
constexpr QByteArrayView kShowAnswer = "ok\n";
// A copy that has just taken the lock needs a moment before it listens.
constexpr int kAskDeadlineMs = 5000;

QString runtimeFolder()
{
    // RuntimeLocation can be empty; the temporary folder is used then.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& name)
    : lockPath_(runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock")),
      socketPath_(runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".socket")),
      lock_(lockPath_)
{
    // Only a lock whose process is gone counts as stale, however old it is.
    lock_.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance()
{
    if (server_)
        server_->close();
}

TSingleInstance::Outcome TSingleInstance::Acquire(std::function<void()> onShowRequest)
{
    // A zero timeout means no waiting; a lock whose process is gone is removed and taken here.
    if (lock_.tryLock(0)) {
        onShowRequest_ = std::move(onShowRequest);
        listen();
        return Outcome::First;
    }
    return askRunningCopy() ? Outcome::OtherAsked : Outcome::NoAnswer;
}

qint64 TSingleInstance::holderPid() const
{
    qint64 pid = 0;
    QString host, application;
    // Reads the pid recorded in the lock file; 0 when it cannot be read.
    return lock_.getLockInfo(&pid, &host, &application) ? pid : 0;
}

void TSingleInstance::listen()
{
    // A socket file left by a killed copy would make listen() fail.
    QLocalServer::removeServer(socketPath_);
    server_ = std::make_unique<QLocalServer>();
    // Restricts the socket to the user who created it.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        // Drains every pending connection; each client deletes itself once disconnected.
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
                // A partial line waits for the next readyRead.
                if (!client->canReadLine())
                    return;
                // Anything but an exact "show\n" gets no answer, and the client is disconnected
                // either way.
                if (client->readLine() == kShowRequest.toByteArray()) {
                    client->write(kShowAnswer.data(), kShowAnswer.size());
                    client->flush();
                    if (onShowRequest_)
                        onShowRequest_();
                }
                client->disconnectFromServer();
            });
        }
    });
    server_->listen(socketPath_);
}

bool TSingleInstance::askRunningCopy() const
{
    // A single 5 s budget covers connection retries and the wait for the answer, since a copy that
    // just took the lock may not be listening yet.
    const QDeadlineTimer deadline(kAskDeadlineMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(500)) {
            socket.write(kShowRequest.data(), kShowRequest.size());
            if (!socket.waitForBytesWritten(1000))
                return false;
            while (!socket.canReadLine()) {
                // An expired deadline reports 0 remaining; it is raised to 1 ms so the last wait
                // still polls briefly.
                if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
                    return false;
            }
            // readLine keeps the newline, so only "ok\n" exactly counts as an answer.
            return socket.readLine() == kShowAnswer.toByteArray();
        }
        // Pause between connection attempts while the first copy starts listening.
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}
