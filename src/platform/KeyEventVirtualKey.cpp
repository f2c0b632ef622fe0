#include "platform/KeyEventVirtualKey.h"

#include <QGuiApplication>
#include <QKeyEvent>

#ifdef Q_OS_LINUX
#include "platform/X11Keys.h"
#endif

namespace {

int fromQtKey(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;  // the same codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return event.modifiers() & Qt::KeypadModifier ? key - Qt::Key_0 + 96 : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return key - Qt::Key_F1 + 112;
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 160;
    case Qt::Key_Control: return 162;
    case Qt::Key_Alt: return 164;
    case Qt::Key_AltGr: return 165;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

}  // namespace

int VirtualKeyOfEvent(const QKeyEvent& event)
{
#ifdef Q_OS_LINUX
    // The keysym tells left from right modifiers, which Qt's key does not.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && event.nativeVirtualKey() != 0)
        if (const int vk = VirtualKeyFromKeysym(event.nativeVirtualKey()))
            return vk;
#endif
    return fromQtKey(event);
}
