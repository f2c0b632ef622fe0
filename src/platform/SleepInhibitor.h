#pragma once
// Keeps the machine from sleeping or shutting down while it lives, through
// logind's Inhibit call on the system bus (mode "block"). Without a system
// bus or logind it does nothing, quietly and at once: it never holds up the
// work it guards.
#include <QString>

class SleepInhibitor {
public:
    explicit SleepInhibitor(const QString& why);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // True while logind holds the inhibitor for us.
    bool active() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
