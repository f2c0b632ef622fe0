// The X11 backend of the recorder: XInput2 raw events on the root window of
// a connection of its own. Raw events report every key and button of the
// server, also those another client has grabbed and those injected with
// XTest, and they never take anything away from other programs. The middle
// button is withheld from them by a passive grab on the root window, which
// wins over every window below it.
#include "platform/MacroRecorder.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include "platform/KeyCapture.h"

namespace {

class TX11MacroRecorder : public TMacroRecorder {
public:
    TX11MacroRecorder()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            unavailable_ = QStringLiteral("Recording needs an X11 desktop; this session runs on \"%1\".")
                               .arg(QGuiApplication::platformName());
            return;
        }
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            unavailable_ = QStringLiteral("Recording cannot reach the X11 display.");
            return;
        }
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 1;
        // 2.1: raw events arrive also while another client holds a grab.
        if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
            XIQueryVersion(display_, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) {
            unavailable_ = QStringLiteral("Recording needs the X11 input extension XInput 2.1.");
            XCloseDisplay(display_);
            display_ = nullptr;
        }
    }

    ~TX11MacroRecorder() override
    {
        Stop();
        if (display_)
            XCloseDisplay(display_);
    }

    QString Unavailable() const override { return unavailable_; }

    bool Start(Sink sink) override
    {
        if (!display_)
            return false;
        Stop();
        sink_ = std::move(sink);
        const Window root = DefaultRootWindow(display_);
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISelectEvents(display_, root, &mask, 1);
        XGrabButton(display_, Button2, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                    GrabModeAsync, None, None);
        XSync(display_, False);
        notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { drain(); });
        running_ = true;
        drain();
        return true;
    }

    void Flush() override
    {
        if (!running_)
            return;
        // The round trip makes the server send every event it generated
        // before this moment.
        XSync(display_, False);
        drain();
    }

    void Stop() override
    {
        if (!running_)
            return;
        running_ = false;
        notifier_.reset();
        const Window root = DefaultRootWindow(display_);
        XUngrabButton(display_, Button2, AnyModifier, root);
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        XISelectEvents(display_, root, &mask, 1);
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        sink_ = nullptr;
    }

private:
    // Hands the queued events over.
    void drain()
    {
        while (running_ && XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            // The middle button comes through the grab that withholds it
            // from other programs: the server reports its release only to
            // the grab, not as a raw event.
            if ((event.type == ButtonPress || event.type == ButtonRelease) && event.xbutton.button == Button2) {
                SRecordedEvent middle;
                middle.kind = event.type == ButtonPress ? SRecordedEvent::ButtonDown : SRecordedEvent::ButtonUp;
                middle.button = MouseButton::Middle;
                if (sink_)
                    sink_(middle);
                continue;
            }
            if (event.type != GenericEvent || event.xcookie.extension != opcode_ ||
                !XGetEventData(display_, &event.xcookie))
                continue;
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            SRecordedEvent recorded;
            const bool known = translate(event.xcookie.evtype, *raw, recorded);
            XFreeEventData(display_, &event.xcookie);
            if (known && sink_)
                sink_(recorded);
        }
    }

    bool translate(int type, const XIRawEvent& raw, SRecordedEvent& recorded) const
    {
        switch (type) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease: {
            const KeySym symbol = XkbKeycodeToKeysym(display_, KeyCode(raw.detail), 0, 0);
            recorded.virtualKey = VirtualKeyFromKeyPress(
                TKeyPress{0, static_cast<quint32>(symbol), static_cast<quint32>(raw.detail)});
            // Media keys have no key-down word in a macro: they are not recorded.
            if (recorded.virtualKey == 0 || recorded.virtualKey >= kFirstMediaVirtualKey)
                return false;
            recorded.kind = type == XI_RawKeyPress ? SRecordedEvent::KeyDown : SRecordedEvent::KeyUp;
            recorded.repeat = (raw.flags & XIKeyRepeat) != 0;
            return true;
        }
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            const bool press = type == XI_RawButtonPress;
            switch (raw.detail) {
            case 4:
            case 5:
                // A wheel notch is one press and one release: one step.
                if (!press)
                    return false;
                recorded.kind = raw.detail == 4 ? SRecordedEvent::WheelUp : SRecordedEvent::WheelDown;
                return true;
            case 1: recorded.button = MouseButton::Left; break;
            case 2: return false;  // taken from the grab (drain)
            case 3: recorded.button = MouseButton::Right; break;
            case 8: recorded.button = MouseButton::Back; break;
            case 9: recorded.button = MouseButton::Forward; break;
            default: return false;  // horizontal wheel and the like
            }
            recorded.kind = press ? SRecordedEvent::ButtonDown : SRecordedEvent::ButtonUp;
            return true;
        }
        default:
            return false;
        }
    }

    Display* display_ = nullptr;
    int opcode_ = 0;
    QString unavailable_;
    bool running_ = false;
    Sink sink_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<TMacroRecorder> CreateMacroRecorder()
{
    return std::make_unique<TX11MacroRecorder>();
}
