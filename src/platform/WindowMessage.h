#pragma once
// Window messages as the program's parts exchange them: a posted QEvent that
// carries the message number and its two parameters, and for device notices
// the interface path. Workers post these; they never call into the receiver.
#include <QEvent>
#include <QString>

#include <cstdint>

class QObject;

inline constexpr int WM_USER = 1024;
inline constexpr int WM_DEVICECHANGE = 0x0219;
inline constexpr uintptr_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr uintptr_t DBT_DEVICEREMOVECOMPLETE = 0x8004;

class TWindowMessage : public QEvent {
public:
    TWindowMessage(int message, uintptr_t wParam, intptr_t lParam, QString devicePath = {});

    // The one QEvent type of all window messages.
    static QEvent::Type EventType();

    const int message;
    const uintptr_t wParam;
    const intptr_t lParam;
    const QString devicePath;  // WM_DEVICECHANGE: the interface that came or went
};

// Posts a message to `receiver` (thread-safe; the receiver's thread handles it).
void PostWindowMessage(QObject* receiver, int message, uintptr_t wParam = 0, intptr_t lParam = 0);
void PostDeviceNotice(QObject* receiver, uintptr_t kind, const QString& devicePath);

// The number of a message known by name, the same for every caller, from
// 0xC000 upwards. Thread-safe.
int RegisterWindowMessage(const QString& name);
