#pragma once
// Tells when the computer wakes from sleep. On Linux logind announces it
// with PrepareForSleep(false) on the system bus; without a system bus (a
// container, a test) nothing is ever announced. A Windows backend, the
// power broadcast message, goes beside this one.
#include <QObject>

#include <functional>

class TPowerEvents : public QObject {
    Q_OBJECT

public:
    // `onResume` runs on this object's thread after each wake-up.
    explicit TPowerEvents(std::function<void()> onResume, QObject* parent = nullptr);

    // True when the announcement could be subscribed to.
    bool listening() const { return listening_; }

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    std::function<void()> onResume_;
    bool listening_ = false;
};
