#pragma once
// Swallows the mouse's button presses on the whole desktop while a write
// runs, so that no click lands anywhere until it ends; pointer moves still
// move the pointer. On X11 this is an active pointer grab on the root window
// that selects no events (the X server drops what the grab takes, and
// releases it by itself should the program die). A Windows backend, a
// low-level mouse hook, goes beside this one.
#include <QObject>
#include <QTimer>

class TClickSwallower : public QObject {
public:
    TClickSwallower();
    ~TClickSwallower() override;
    TClickSwallower(const TClickSwallower&) = delete;
    TClickSwallower& operator=(const TClickSwallower&) = delete;

    // Starts swallowing. Another client's grab (an open menu) makes the
    // first try fail; it is tried again every few milliseconds until End().
    // False when the platform has no way to do it at all.
    bool Begin();
    // Gives the clicks back; safe to call at any time, any number of times.
    void End();

    bool wanted() const { return wanted_; }
    bool active() const { return active_; }

private:
    bool tryGrab();

    bool wanted_ = false;
    bool active_ = false;
    QTimer retry_;
};
