#pragma once
// One running copy per user: a lock file held for the process's lifetime
// and a local socket on which later copies ask the first one to show its
// window. A lock left by a killed copy is taken over (its process is gone).
#include <QLocalServer>
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class TSingleInstance {
public:
    enum class Outcome {
        First,       // this copy holds the lock and listens for the others
        OtherAsked,  // another copy runs and was asked to show itself
        NoAnswer,    // another copy holds the lock but did not answer
    };

    // `name` is the application title; lock and socket live in the user's
    // runtime folder.
    explicit TSingleInstance(const QString& name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock or asks the holder to show itself. `onShowRequest` is
    // called on this thread each time a later copy asks (First only).
    Outcome Acquire(std::function<void()> onShowRequest);

    // The process id of the copy that holds the lock, 0 when unknown.
    qint64 holderPid() const;

private:
    bool askRunningCopy() const;
    void listen();

    const QString lockPath_;
    const QString socketPath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onShowRequest_;
};
