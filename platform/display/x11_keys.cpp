/*
 * Turns one X key press into the window system's terms: a virtual key, modifier bits and at most
 * one Windows-1252 character. TranslateKey does the combining: it takes the modifiers from the
 * state mask, looks the virtual key up by keysym, then settles the character in stages. Keys with
 * a fixed control character return first, Ctrl combinations next, and what remains is mapped
 * through Unicode to the code page. The lookups keep no state and answer 0 for a keysym they don't
 * list, which TranslateKey takes as the cue to try its next source.
 */
#include "display/x11_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include "rtl/cp1252.h"
#include "win/win.h"

namespace display::x11 {
namespace {

// Virtual keys of the window system beyond those win.h names.
constexpr unsigned VK_F1 = 0x70, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
                   VK_SUBTRACT = 0x6D, VK_DIVIDE = 0x6F, VK_OEM_1 = 0xBA,
                   VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
                   VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
                   VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_CAPITAL = 0x14,
                   VK_NUMLOCK = 0x90, VK_CLEAR = 0x0C;

// Shifted punctuation such as XK_colon is not listed and gives 0, so callers get a steady answer
// only from the unshifted keysym.
unsigned VirtualKey(unsigned long ks) {
  using namespace win;
  // Both letter cases give the capital's code: XK_q (0x71) is 16 past XK_a, so it becomes 'A' + 16
  // = 'Q'.
  if (ks >= XK_a && ks <= XK_z) return unsigned('A' + (ks - XK_a));
  if (ks >= XK_A && ks <= XK_Z) return unsigned('A' + (ks - XK_A));
  if (ks >= XK_0 && ks <= XK_9) return unsigned('0' + (ks - XK_0));
  if (ks >= XK_F1 && ks <= XK_F24) return unsigned(VK_F1 + (ks - XK_F1));
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return unsigned(VK_NUMPAD0 + (ks - XK_KP_0));
  switch (ks) {
    case XK_BackSpace: return VK_BACK;
    // Shift+Tab usually arrives as XK_ISO_Left_Tab; it is the same key here, and the shift shows
    // only in the modifiers.
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: case XK_KP_Space: return VK_SPACE;
    case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
    case XK_Next: case XK_KP_Next: return VK_NEXT;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    // The keypad's 5 with Num Lock off.
    case XK_KP_Begin: return VK_CLEAR;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    // One key whichever mark the layout prints; KeysymToUnicode keeps the two apart as '.' and
    // ','.
    case XK_KP_Decimal: case XK_KP_Separator: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_semicolon: return VK_OEM_1;
    case XK_equal: return VK_OEM_PLUS;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    default: return 0;
  }
}

}  // namespace

// X reports the state from just before the event, so pressing Shift itself does not yet show
// MOD_SHIFT. Caps Lock and other modifier bits are dropped.
unsigned ModsFromState(unsigned state) {
  unsigned mods = 0;
  if (state & ShiftMask) mods |= win::MOD_SHIFT;
  if (state & ControlMask) mods |= win::MOD_CONTROL;
  if (state & Mod1Mask) mods |= win::MOD_ALT;
  return mods;
}

char32_t KeysymToUnicode(unsigned long ks) {
  // Latin-1 keysyms equal their code points; the gap from 0x7F to 0x9F holds no printable
  // characters.
  if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF)) return char32_t(ks);
  // Keysyms of this form carry the code point in their low 24 bits: 0x010020AC gives 0x20AC.
  if ((ks & 0xFF000000u) == 0x01000000u) return char32_t(ks & 0x00FFFFFFu);
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return char32_t('0' + (ks - XK_KP_0));
  switch (ks) {
    case XK_EuroSign: return 0x20AC;
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    case XK_KP_Separator: return ',';
    // The legacy Latin-2/-9 keysyms that have Windows-1252 characters.
    case 0x01a9: return 0x0160;  // Scaron
    case 0x01b9: return 0x0161;  // scaron
    case 0x01ae: return 0x017D;  // Zcaron
    case 0x01be: return 0x017E;  // zcaron
    case 0x13bc: return 0x0152;  // OE
    case 0x13bd: return 0x0153;  // oe
    case 0x13be: return 0x0178;  // Ydiaeresis
    case 0x0aa9: return 0x2014;  // emdash
    case 0x0aaa: return 0x2013;  // endash
    case 0x0ad0: return 0x2018;  // leftsinglequotemark
    case 0x0ad1: return 0x2019;  // rightsinglequotemark
    case 0x0ad2: return 0x201C;  // leftdoublequotemark
    case 0x0ad3: return 0x201D;  // rightdoublequotemark
    case 0x0aae: return 0x2026;  // ellipsis
    case 0x0af1: return 0x2020;  // dagger
    case 0x0af2: return 0x2021;  // doubledagger
    case 0x0ac9: return 0x2122;  // trademark
    default: return 0;
  }
}

// Shift+9 comes with XK_9 as base and XK_parenleft as typed: the virtual key is '9' and the
// character '('.
TranslatedKey TranslateKey(unsigned long base_keysym, unsigned long typed_keysym,
                           const char* latin1, int latin1_len, unsigned state) {
  TranslatedKey key;
  key.mods = ModsFromState(state);
  // The unshifted keysym names the key (shift+9 is still the 9 key), except on the keypad,
  // where Num Lock decides between the digit and the movement key.
  const bool keypad = typed_keysym >= XK_KP_Space && typed_keysym <= XK_KP_9;
  key.vk = VirtualKey(keypad ? typed_keysym : base_keysym);
  // On a French layout the unshifted key may be eacute, which has no virtual key; with shift the
  // typed XK_2 then names it '2'. If both fail, vk stays 0 but a character can still be typed.
  if (key.vk == 0) key.vk = VirtualKey(typed_keysym);
  // Settled before the Ctrl test, so Ctrl+Backspace still types 0x08 and Ctrl+Return 0x0D.
  switch (typed_keysym) {
    // Keys that type control characters as the window system's keyboard does.
    case XK_BackSpace: key.typed = 0x08; return key;
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: key.typed = 0x09; return key;
    case XK_Return: case XK_KP_Enter: key.typed = 0x0D; return key;
    case XK_Escape: key.typed = 0x1B; return key;
    case XK_Delete: case XK_KP_Delete: key.typed = 0; return key;  // X gives 0x7F; types nothing
    default: break;
  }
  if (key.mods & win::MOD_CONTROL) {
    // Ctrl+letter types the control character (Ctrl+V is 0x16), whatever X answered.
    if (key.vk >= 'A' && key.vk <= 'Z') key.typed = static_cast<unsigned char>(key.vk - 'A' + 1);
    else if (latin1_len == 1 && static_cast<unsigned char>(latin1[0]) < 0x20)
      key.typed = static_cast<unsigned char>(latin1[0]);
    // Returning here keeps Ctrl combinations from typing printable text: Ctrl+1 has no control
    // character and leaves typed as it was.
    return key;
  }
  char32_t c = KeysymToUnicode(typed_keysym);
  // The cast keeps bytes from 0x80 up positive where char is signed; otherwise they would widen to
  // huge code points.
  if (c == 0 && latin1_len == 1) c = static_cast<unsigned char>(latin1[0]);
  if (c >= 0x20 && c != 0x7F) {
    const int b = rtl::UnicodeToCp1252(c);
    // A character without a positive code page value types nothing, yet the key still goes out
    // with its vk and mods. The euro sign, 0x20AC, is 0x80 in Windows-1252.
    if (b > 0) key.typed = static_cast<unsigned char>(b);
  }
  return key;
}

}  // namespace display::x11
