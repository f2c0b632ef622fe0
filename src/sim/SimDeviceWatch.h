#pragma once
// Arrival and removal notices of simulated mice: from the registry of this
// process and from the runtime folder, where a simulator's device socket
// appears when its mouse is plugged in and goes when it is unplugged. One
// mouse has two interfaces, so one plug brings two notices.
#include <QObject>
#include <QSet>
#include <QString>

class QFileSystemWatcher;

class SimDeviceWatch : public QObject {
public:
    explicit SimDeviceWatch(QObject* window);
    ~SimDeviceWatch() override;

private:
    void rescanFolder();

    QObject* const window_;
    int observer_ = 0;
    QString folder_;
    QFileSystemWatcher* watcher_ = nullptr;
    QSet<QString> present_;
};
