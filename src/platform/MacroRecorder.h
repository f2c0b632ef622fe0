#pragma once
// Sees every key and mouse button of the desktop while a macro is recorded,
// whatever window has the focus, and hands each event to the macro page.
// The middle button is not delivered to other programs meanwhile. Backends:
// X11 (XInput2 raw events on the root window); an evdev backend for Wayland
// sessions and a Windows one (low-level keyboard and mouse hooks) are
// planned beside it.
#include <QString>

#include <functional>
#include <memory>

struct SRecordedEvent {
    enum Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, WheelUp, WheelDown };
    Kind kind = KeyDown;
    int virtualKey = 0;  // keys: the Windows virtual-key code
    int button = 0;      // buttons: one of the MouseButton values
    bool repeat = false; // a key press the keyboard repeats while held
};

namespace MouseButton {
constexpr int Left = 1;
constexpr int Middle = 2;
constexpr int Right = 3;
constexpr int Back = 4;     // the first extra button
constexpr int Forward = 5;  // the second extra button
}  // namespace MouseButton

class TMacroRecorder {
public:
    using Sink = std::function<void(const SRecordedEvent&)>;
    virtual ~TMacroRecorder() = default;

    // Why this desktop cannot be recorded; empty when it can.
    virtual QString Unavailable() const = 0;
    // Starts handing events to `sink`, on the GUI thread. False when the
    // desktop cannot be watched.
    virtual bool Start(Sink sink) = 0;
    // Hands over at once every event that happened before this call (the
    // press on a Stop button reaches the recorder before the button reacts).
    virtual void Flush() = 0;
    // Stops; safe to call at any time.
    virtual void Stop() = 0;
};

// The backend of this desktop (one that says why it cannot record when
// there is none).
std::unique_ptr<TMacroRecorder> CreateMacroRecorder();

// For tests: events are handed over only by Emit().
class TFakeMacroRecorder : public TMacroRecorder {
public:
    QString unavailable;
    bool running = false;
    int flushes = 0;

    QString Unavailable() const override { return unavailable; }
    bool Start(Sink sink) override
    {
        if (!unavailable.isEmpty())
            return false;
        sink_ = std::move(sink);
        running = true;
        return true;
    }
    void Flush() override { ++flushes; }
    void Stop() override
    {
        running = false;
        sink_ = nullptr;
    }
    void Emit(const SRecordedEvent& event)
    {
        if (running && sink_)
            sink_(event);
    }

private:
    Sink sink_;
};
