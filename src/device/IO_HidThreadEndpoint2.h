#pragma once
// The listener: a thread that reads the mouse's input reports and posts
// UM_DeviceProfile to its receiver each time the reported profile changes.
// It ends when the mouse goes away, and frees itself then.
#include <QString>
#include <QThread>

class THidThreadEndpoint2 : public QThread {
public:
    // The thread becomes a child of `receiver`: destroying the receiver
    // stops and joins it.
    explicit THidThreadEndpoint2(QObject* receiver);
    ~THidThreadEndpoint2() override;
    THidThreadEndpoint2(const THidThreadEndpoint2&) = delete;
    THidThreadEndpoint2& operator=(const THidThreadEndpoint2&) = delete;

    // The interface to listen on; set before start().
    QString devicePath;

    // Wakes the thread out of its read; it ends at once. Any thread may call.
    void Stop();

protected:
    void run() override;

private:
    void Execute();
    // True when Stop() came during the pause.
    bool pauseUnlessStopped(int milliseconds) const;

    QObject* const receiver_;
    const int stopFd_;
};
