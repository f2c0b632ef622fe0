/*
 * Keeps the in-process simulated mice in a name-keyed map behind one mutex and relays their plug
 * changes to registered observers. Add gives the mouse a plug observer that calls notify with its
 * name, then announces an arrival if it is plugged. Remove clears that observer before announcing
 * a removal. ScopedSimMouse ties one mouse's stay in the registry to its own lifetime.
 */
#include "sim/SimRegistry.h"

#include "sim/SimPaths.h"

SimRegistry& SimRegistry::Instance()
{
    static SimRegistry registry;
    return registry;
}

void SimRegistry::Add(const std::shared_ptr<SimMouse>& mouse)
{
    const QString name = mouse->name();
    mouse->SetPlugObserver([this, name](bool plugged) { notify(name, plugged); });
    {
        const std::lock_guard lock(mutex_);
        mice_[name] = mouse;
    }
    // plugged() and notify run after the lock is released because notify takes the same mutex, and
    // std::mutex is not recursive.
    if (mouse->plugged())
        notify(name, true);
}

void SimRegistry::Remove(const QString& name)
{
    std::shared_ptr<SimMouse> mouse;
    {
        const std::lock_guard lock(mutex_);
        const auto it = mice_.find(name);
        if (it == mice_.end())
            return;
        mouse = it->second;
        mice_.erase(it);
    }
    // Cleared first, so later plug changes of this mouse no longer reach observers under a name
    // that is no longer listed.
    mouse->SetPlugObserver({});
    if (mouse->plugged())
        notify(name, false);
}

std::shared_ptr<SimMouse> SimRegistry::Find(const QString& name) const
{
    const std::lock_guard lock(mutex_);
    const auto it = mice_.find(name);
    // The caller gets a shared owner, so the mouse stays alive for it even if it is removed
    // meanwhile.
    return it == mice_.end() ? nullptr : it->second;
}

QList<std::shared_ptr<SimMouse>> SimRegistry::Mice() const
{
    const std::lock_guard lock(mutex_);
    QList<std::shared_ptr<SimMouse>> mice;
    // std::map iterates in key order, which is what sorts the list by name.
    for (const auto& entry : mice_)
        mice.append(entry.second);
    return mice;
}

int SimRegistry::AddObserver(Observer observer)
{
    const std::lock_guard lock(mutex_);
    observers_[nextObserver_] = std::move(observer);
    // Ids start at 1 and increase with each call, so a removed id is not handed out again.
    return nextObserver_++;
}

void SimRegistry::RemoveObserver(int id)
{
    const std::lock_guard lock(mutex_);
    observers_.erase(id);
}

void SimRegistry::notify(const QString& name, bool plugged)
{
    // Observers only post events; calling them under the lock keeps one
    // from being removed while it runs.
    const std::lock_guard lock(mutex_);
    for (const auto& entry : observers_)
        entry.second(name, plugged);
}

ScopedSimMouse::ScopedSimMouse(SimMouseConfig config) : mouse_(std::make_shared<SimMouse>(std::move(config)))
{
    SimRegistry::Instance().Add(mouse_);
}

ScopedSimMouse::~ScopedSimMouse()
{
    // Removes by name: if another mouse of the same name has replaced this one in the registry,
    // that one is removed.
    SimRegistry::Instance().Remove(mouse_->name());
}

QString ScopedSimMouse::path() const
{
    return SimInterfacePath(mouse_->name(), SimMouse::kCommandInterface);
}
