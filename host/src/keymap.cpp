#include "host/keys.h"

namespace host {

// Scancodes are USB HID usages: letters 4..29, digits 30..39, and so on.
int virtualKeyFromScancode(int sc) {
    if (sc >= 4 && sc <= 29) return 'A' + (sc - 4);
    if (sc >= 30 && sc <= 38) return '1' + (sc - 30);
    if (sc == 39) return '0';
    if (sc >= 58 && sc <= 69) return VK_F1 + (sc - 58);
    if (sc >= 104 && sc <= 115) return VK_F1 + 12 + (sc - 104);  // F13..F24
    if (sc >= 89 && sc <= 97) return VK_NUMPAD0 + 1 + (sc - 89);  // keypad 1..9
    switch (sc) {
    case 40: return VK_RETURN;
    case 41: return VK_ESCAPE;
    case 42: return VK_BACK;
    case 43: return VK_TAB;
    case 44: return VK_SPACE;
    case 45: return 189;  // - _
    case 46: return 187;  // = +
    case 47: return 219;  // [ {
    case 48: return 221;  // ] }
    case 49: return 220;  // backslash |
    case 50: return 220;  // non-US # sits where backslash does
    case 51: return 186;  // ; :
    case 52: return 222;  // ' "
    case 53: return 192;  // ` ~
    case 54: return 188;  // , <
    case 55: return 190;  // . >
    case 56: return 191;  // / ?
    case 57: return VK_CAPITAL;
    case 70: return 0x2C;  // Print Screen
    case 71: return VK_SCROLL;
    case 72: return VK_PAUSE;
    case 73: return VK_INSERT;
    case 74: return VK_HOME;
    case 75: return VK_PRIOR;
    case 76: return VK_DELETE;
    case 77: return VK_END;
    case 78: return VK_NEXT;
    case 79: return VK_RIGHT;
    case 80: return VK_LEFT;
    case 81: return VK_DOWN;
    case 82: return VK_UP;
    case 83: return VK_NUMLOCK;
    case 84: return VK_DIVIDE;
    case 85: return VK_MULTIPLY;
    case 86: return VK_SUBTRACT;
    case 87: return VK_ADD;
    case 88: return VK_RETURN;  // keypad Enter
    case 98: return VK_NUMPAD0;
    case 99: return VK_DECIMAL;
    case 100: return 226;  // the extra key left of Z on ISO keyboards
    case 101: return 0x5D;  // the application (menu) key
    case 227: return 0x5B;  // left and right Windows keys
    case 231: return 0x5C;
    case 224: case 228: return VK_CONTROL;  // both Ctrl keys
    case 225: case 229: return VK_SHIFT;
    case 226: case 230: return VK_MENU;
    default: return 0;
    }
}

}  // namespace host
