#pragma once
// Simulated mice living inside this process, by name: tests use them without
// sockets. Plug changes reach the observers (the device watch) as they do
// for mice in the runtime folder.
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "sim/SimMouse.h"

class SimRegistry {
public:
    using Observer = std::function<void(const QString& name, bool plugged)>;

    static SimRegistry& Instance();

    // Adds a mouse under its name (replacing one of that name); an arrival.
    void Add(const std::shared_ptr<SimMouse>& mouse);
    // Removes it; a removal when it was plugged.
    void Remove(const QString& name);
    std::shared_ptr<SimMouse> Find(const QString& name) const;
    // All mice, sorted by name.
    QList<std::shared_ptr<SimMouse>> Mice() const;

    int AddObserver(Observer observer);
    void RemoveObserver(int id);

private:
    void notify(const QString& name, bool plugged);

    mutable std::mutex mutex_;
    std::map<QString, std::shared_ptr<SimMouse>> mice_;
    std::map<int, Observer> observers_;
    int nextObserver_ = 1;
};

// A mouse in the registry for as long as this object lives.
class ScopedSimMouse {
public:
    explicit ScopedSimMouse(SimMouseConfig config);
    ~ScopedSimMouse();
    ScopedSimMouse(const ScopedSimMouse&) = delete;
    ScopedSimMouse& operator=(const ScopedSimMouse&) = delete;

    SimMouse& operator*() const { return *mouse_; }
    SimMouse* operator->() const { return mouse_.get(); }
    // The path of its command interface (the keyboard collection).
    QString path() const;

private:
    std::shared_ptr<SimMouse> mouse_;
};
