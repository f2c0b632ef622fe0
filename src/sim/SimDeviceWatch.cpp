/*
 * Turns plug and unplug events of simulated mice into device notices posted to a window. Mice in
 * this process report through a SimRegistry observer. Simulators in other processes show as *.dev
 * entries in the runtime folder, whose names are remembered and compared after each change the
 * watcher reports. Each name that appears or vanishes sends one notice per interface.
 */
#include "sim/SimDeviceWatch.h"

#include <QDir>
#include <QFileSystemWatcher>

#include "platform/WindowMessage.h"
#include "sim/SimMouse.h"
#include "sim/SimPaths.h"
#include "sim/SimRegistry.h"

namespace {

QSet<QString> deviceNames(const QString& folder)
{
    QSet<QString> names;
    // QDir::System is needed because socket entries are not regular files; chopped(4) drops
    // ".dev".
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.dev")}, QDir::System))
        names.insert(file.chopped(4));
    return names;
}

// Both interfaces of the mouse come or go together.
void postNotices(QObject* window, const QString& name, bool plugged)
{
    // Names that fail IsValidSimName send no notices.
    if (!IsValidSimName(name))
        return;
    for (int index = 0; index < SimMouse::kInterfaceCount; ++index)
        PostDeviceNotice(window, plugged ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, SimInterfacePath(name, index));
}

}  // namespace

SimDeviceWatch::SimDeviceWatch(QObject* window) : QObject(window), window_(window)
{
    // The observer may run on any thread; posting is safe from all of them.
    observer_ = SimRegistry::Instance().AddObserver(
        [window](const QString& name, bool plugged) { postNotices(window, name, plugged); });
    folder_ = SimRuntimeFolder();
    // If the folder cannot be made, only the registry observer works and no watcher is created.
    if (!EnsureSimRuntimeFolder(folder_))
        return;
    present_ = deviceNames(folder_);
    watcher_ = new QFileSystemWatcher({folder_}, this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SimDeviceWatch::rescanFolder);
}

SimDeviceWatch::~SimDeviceWatch()
{
    SimRegistry::Instance().RemoveObserver(observer_);
}

void SimDeviceWatch::rescanFolder()
{
    const QSet<QString> now = deviceNames(folder_);
    // Set differences give names that newly appeared and names that vanished; a name in both sets
    // sends nothing.
    for (const QString& name : now - present_)
        postNotices(window_, name, true);
    for (const QString& name : present_ - now)
        postNotices(window_, name, false);
    present_ = now;
}
