/*
 * Maps an X11 keysym to the virtual-key code the key tables use. Letters, digits, function keys
 * and keypad digits are handled as ranges, and the remaining keys by a switch. Any other keysym
 * gives 0.
 */
#include "platform/X11Keys.h"

#include <X11/keysym.h>

int VirtualKeyFromKeysym(KeySym s)
{
    // Lower- and upper-case letters give the same code: XK_a and XK_A both become 'A' (65).
    if (s >= XK_a && s <= XK_z)
        return int(s - XK_a) + 'A';
    if (s >= XK_A && s <= XK_Z)
        return int(s - XK_A) + 'A';
    if (s >= XK_0 && s <= XK_9)
        return int(s - XK_0) + '0';
    // F1 becomes 112, F12 becomes 123 and F24 becomes 135.
    if (s >= XK_F1 && s <= XK_F24)
        return int(s - XK_F1) + 112;
    if (s >= XK_KP_0 && s <= XK_KP_9)
        return int(s - XK_KP_0) + 96;
    switch (s) {
    case XK_BackSpace: return 8;
    // ISO_Left_Tab, the keysym Shift+Tab sends, gives the plain Tab code.
    case XK_Tab: case XK_ISO_Left_Tab: return 9;
    case XK_Return: case XK_KP_Enter: return 13;
    case XK_Pause: return 19;
    case XK_Caps_Lock: return 20;
    case XK_Escape: return 27;
    case XK_space: return 32;
    case XK_Prior: return 33;
    case XK_Next: return 34;
    case XK_End: return 35;
    case XK_Home: return 36;
    case XK_Left: return 37;
    case XK_Up: return 38;
    case XK_Right: return 39;
    case XK_Down: return 40;
    case XK_Print: return 44;
    case XK_Insert: return 45;
    case XK_Delete: return 46;
    case XK_Super_L: return 91;
    case XK_Super_R: return 92;
    case XK_Menu: return 93;
    // The keypad's navigation keysyms, sent while Num Lock is off, give the same codes as the
    // digit on the same key: KP_End gives 97, like KP_1.
    case XK_KP_Insert: return 96;
    case XK_KP_End: return 97;
    case XK_KP_Down: return 98;
    case XK_KP_Next: return 99;
    case XK_KP_Left: return 100;
    case XK_KP_Begin: return 101;
    case XK_KP_Right: return 102;
    case XK_KP_Home: return 103;
    case XK_KP_Up: return 104;
    case XK_KP_Prior: return 105;
    case XK_KP_Multiply: return 106;
    case XK_KP_Add: return 107;
    case XK_KP_Subtract: return 109;
    case XK_KP_Delete: case XK_KP_Decimal: return 110;
    case XK_KP_Divide: return 111;
    case XK_Num_Lock: return 144;
    case XK_Scroll_Lock: return 145;
    case XK_Shift_L: return 160;
    case XK_Shift_R: return 161;
    case XK_Control_L: return 162;
    case XK_Control_R: return 163;
    // Meta keys count as Alt, and ISO_Level3_Shift shares the right Alt code.
    case XK_Alt_L: case XK_Meta_L: return 164;
    case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return 165;
    case XK_semicolon: return 186;
    case XK_equal: return 187;
    case XK_comma: return 188;
    case XK_minus: return 189;
    case XK_period: return 190;
    case XK_slash: return 191;
    case XK_grave: return 192;
    case XK_bracketleft: return 219;
    case XK_backslash: return 220;
    case XK_bracketright: return 221;
    case XK_apostrophe: return 222;
    default: return 0;
    }
}
