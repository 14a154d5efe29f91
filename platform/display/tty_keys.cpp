/*
 * Translates what ncurses reads into window-system keys or display actions, and gathers pasted
 * text. TranslateTtyKey sends characters to Character and function codes to Function, which tries
 * fixed codes, then keypad names, then the curses key codes, and last the extended names.
 * TranslateSs3Key serves the sequences ncurses did not recognise, and shares Keypad with Function
 * so that both routes give the same key. The translation keeps no state; only PastedText remembers
 * anything from one call to the next.
 */
#include "display/tty_keys.h"

#include <curses.h>

#include "rtl/cp1252.h"
#include "win/win.h"

namespace display::tty {
namespace {

using namespace win;

constexpr unsigned VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
                   VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DIVIDE = 0x6F;

// A key of the numeric keypad and what it types (the decimal key's '.' becomes the locale's
// separator in the window system).
TtyKey Keypad(char c) {
  switch (c) {
    // Both characters are the one decimal key; the typed character keeps which of them was sent.
    case '.': case ',': return TtyKey{KeyAction::Key, VK_DECIMAL, 0, static_cast<unsigned char>(c)};
    case '+': return TtyKey{KeyAction::Key, VK_ADD, 0, '+'};
    case '-': return TtyKey{KeyAction::Key, VK_SUBTRACT, 0, '-'};
    case '*': return TtyKey{KeyAction::Key, VK_MULTIPLY, 0, '*'};
    case '/': return TtyKey{KeyAction::Key, VK_DIVIDE, 0, '/'};
    case '\r': return TtyKey{KeyAction::Key, VK_RETURN, 0, 13};
    default: break;
  }
  if (c >= '0' && c <= '9')
    return TtyKey{KeyAction::Key, VK_NUMPAD0 + unsigned(c - '0'), 0, static_cast<unsigned char>(c)};
  return TtyKey{};
}

// TYPED is the character that goes with the key, 0 for a key that types nothing.
TtyKey Press(unsigned vk, unsigned mods, unsigned char typed = 0) {
  return TtyKey{KeyAction::Key, vk, mods, typed};
}
TtyKey Action(KeyAction a) { return TtyKey{a, 0, 0, 0}; }

// The virtual key of a typed character: letters and digits name their key, a few punctuation
// keys have their own, others none (the character is what counts).
unsigned VkOfChar(unsigned char c, unsigned& mods) {
  // Both cases name the same key, and only the capital adds Shift to MODS: 'a' gives 65, 'A' gives
  // 65 with MOD_SHIFT.
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') {
    mods |= MOD_SHIFT;
    return c;
  }
  if (c >= '0' && c <= '9') return c;
  switch (c) {
    case ' ': return VK_SPACE;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    default: return 0;
  }
}

TtyKey Character(int code, bool alt) {
  const unsigned mods0 = alt ? MOD_ALT : 0;
  switch (code) {
    case 3: return Action(KeyAction::Interrupt);
    case 17: return Action(KeyAction::Close);  // Ctrl+Q
    case 9: return Press(VK_TAB, mods0, alt ? 0 : 9);
    case 10:
    case 13: return Press(VK_RETURN, mods0, alt ? 0 : 13);
    case 27: return Press(VK_ESCAPE, mods0, alt ? 0 : 27);
    case 8:
    case 127: return Press(VK_BACK, mods0, alt ? 0 : 8);
    default: break;
  }
  if (code >= 1 && code <= 26)  // Ctrl+letter types its control character (Ctrl+V: 22)
    return Press(unsigned('A' + code - 1), mods0 | MOD_CONTROL, alt ? 0 : static_cast<unsigned char>(code));
  if (code < 0x20 || code == 0x7F) return Action(KeyAction::None);
  // The program's text is CP1252, so a character without a place there comes back negative and is
  // dropped here, whereas a paste puts '?' for it.
  const int byte = rtl::UnicodeToCp1252(char32_t(code));
  if (byte < 0x20) return Action(KeyAction::None);
  unsigned mods = mods0;
  const unsigned vk = VkOfChar(static_cast<unsigned char>(byte), mods);
  return Press(vk, mods, alt ? 0 : static_cast<unsigned char>(byte));
}

// Extended keys carry the modifiers in their name's digit: 2 Shift, 3 Alt, 4 Shift+Alt,
// 5 Ctrl, 6 Shift+Ctrl, 7 Alt+Ctrl, 8 all three.
TtyKey Extended(std::string_view name) {
  struct Base {
    std::string_view prefix;
    unsigned vk;
  };
  static constexpr Base kBases[] = {{"kLFT", VK_LEFT}, {"kRIT", VK_RIGHT}, {"kUP", VK_UP},
                                    {"kDN", VK_DOWN},  {"kHOM", VK_HOME},  {"kEND", VK_END},
                                    {"kIC", VK_INSERT}, {"kDC", VK_DELETE}, {"kPRV", VK_PRIOR},
                                    {"kNXT", VK_NEXT}};
  for (const Base& b : kBases) {
    // Exactly one character must follow the prefix: "kUP5" matches "kUP", a bare "kUP" does not.
    if (name.size() != b.prefix.size() + 1 || name.substr(0, b.prefix.size()) != b.prefix) continue;
    const int digit = name.back() - '0';
    if (digit < 2 || digit > 8) return Action(KeyAction::None);
    // One less than the digit is a bit set of Shift 1, Alt 2 and Control 4: "kLFT6" gives 5,
    // Shift+Ctrl+Left.
    const unsigned bits = unsigned(digit - 1);
    unsigned mods = 0;
    if (bits & 1) mods |= MOD_SHIFT;
    if (bits & 2) mods |= MOD_ALT;
    if (bits & 4) mods |= MOD_CONTROL;
    return Press(b.vk, mods);
  }
  return Action(KeyAction::None);
}

TtyKey Function(int code, std::string_view name, bool alt) {
  const unsigned a = alt ? MOD_ALT : 0;
  // The paste codes are the program's own, bound to the marker sequences with define_key when the
  // display opens.
  if (code == kPasteStartCode) return Action(KeyAction::PasteStart);
  if (code == kPasteEndCode) return Action(KeyAction::PasteEnd);
  if (code == KEY_F(10)) return Action(KeyAction::Close);
  // Alt+F4: Escape then F4, or the xterm-style F4 with the Alt modifier (F49..F60 are Alt+F1..F12).
  if ((code == KEY_F(4) && alt) || code == KEY_F(52)) return Action(KeyAction::Close);
  // The keypad in application mode, as terminal descriptions name its keys.
  static constexpr struct {
    std::string_view name;
    char c;
  } kKeypadNames[] = {{"kpDOT", '.'}, {"kpCMA", ','}, {"kpADD", '+'}, {"kpSUB", '-'},
                      {"kpMUL", '*'}, {"kpDIV", '/'}, {"kpZRO", '0'}, {"ka2", '8'},
                      {"kb1", '4'},   {"kb3", '6'},   {"kc2", '2'}};
  // These keys are known by name because ncurses gives such extended capabilities their codes at
  // run time, so there is no constant to switch on.
  for (const auto& k : kKeypadNames)
    if (name == k.name) return Keypad(k.c);
  switch (code) {
    case KEY_A1: return Keypad('7');
    case KEY_A3: return Keypad('9');
    case KEY_B2: return Keypad('5');
    case KEY_C1: return Keypad('1');
    case KEY_C3: return Keypad('3');
    case KEY_RESIZE: return Action(KeyAction::Resize);
    case KEY_MOUSE: return Action(KeyAction::Mouse);
    case KEY_LEFT: return Press(VK_LEFT, a);
    case KEY_RIGHT: return Press(VK_RIGHT, a);
    case KEY_UP: return Press(VK_UP, a);
    case KEY_DOWN: return Press(VK_DOWN, a);
    case KEY_SLEFT: return Press(VK_LEFT, a | MOD_SHIFT);
    case KEY_SRIGHT: return Press(VK_RIGHT, a | MOD_SHIFT);
    case KEY_SR: return Press(VK_UP, a | MOD_SHIFT);
    case KEY_SF: return Press(VK_DOWN, a | MOD_SHIFT);
    case KEY_HOME: return Press(VK_HOME, a);
    case KEY_END: return Press(VK_END, a);
    case KEY_SHOME: return Press(VK_HOME, a | MOD_SHIFT);
    case KEY_SEND: return Press(VK_END, a | MOD_SHIFT);
    case KEY_IC: return Press(VK_INSERT, a);
    case KEY_SIC: return Press(VK_INSERT, a | MOD_SHIFT);
    case KEY_DC: return Press(VK_DELETE, a);
    case KEY_SDC: return Press(VK_DELETE, a | MOD_SHIFT);
    case KEY_PPAGE: return Press(VK_PRIOR, a);
    case KEY_NPAGE: return Press(VK_NEXT, a);
    case KEY_BTAB: return Press(VK_TAB, a | MOD_SHIFT);
    case KEY_BACKSPACE: return Press(VK_BACK, a, alt ? 0 : 8);
    case KEY_ENTER: return Press(VK_RETURN, a, alt ? 0 : 13);
    default: break;
  }
  // A function key not handled above, such as F4 without Alt, ends here and gives no action unless
  // its name is an extended one.
  return Extended(name);
}

}  // namespace

TtyKey TranslateSs3Key(int final) {
  // The keypad's application keys: ESC O p..y are 0..9, then the operators and Enter.
  static constexpr std::string_view kKeypad = "pqrstuvwxynlmkjoM";
  // Runs parallel to kKeypad, index by index, so both must change together: 'k' stands at 13,
  // where this has '+'.
  static constexpr std::string_view kTyped = "0123456789.,-+*/\r";
  // The range check keeps a wider code from matching once cut to a char: 0x170 would otherwise
  // pass for 'p'.
  if (const auto at = kKeypad.find(char(final)); final > 0 && final < 0x80 && at != kKeypad.npos)
    return Keypad(kTyped[at]);
  switch (final) {
    case 'A': return Press(VK_UP, 0);
    case 'B': return Press(VK_DOWN, 0);
    case 'C': return Press(VK_RIGHT, 0);
    case 'D': return Press(VK_LEFT, 0);
    case 'H': return Press(VK_HOME, 0);
    case 'F': return Press(VK_END, 0);
    default: return Action(KeyAction::None);
  }
}

// NAME counts for function keys only. The display sets ALT just for F4 and BackSpace after an
// Escape; before other keys it sends the Escape as a key of its own.
TtyKey TranslateTtyKey(int code, bool is_function, std::string_view name, bool alt) {
  return is_function ? Function(code, name, alt) : Character(code, alt);
}

// Takes one character at a time and keeps the text as CP1252 bytes, at most kLimit of them; what
// goes beyond is dropped without a sign.
void PastedText::Add(char32_t code) {
  if (code == '\r' || code == '\n') {
    // Line breaks come as CR, LF or CR LF; the platform's text uses CR LF.
    const bool second_half = code == '\n' && last_cr_;
    // Kept up to date even when the limit drops the break. An LF clears it, so CR LF LF gives two
    // breaks, not one.
    last_cr_ = code == '\r';
    // A break goes in whole or not at all, so the limit cannot leave a CR without its LF.
    if (!second_half && text_.size() + 2 <= kLimit) text_ += "\r\n";
    return;
  }
  last_cr_ = false;
  if (text_.size() >= kLimit) return;
  const int b = rtl::UnicodeToCp1252(code);
  // The '?' keeps the place of a character CP1252 does not have.
  text_ += b < 0 ? '?' : char(b);
}

}  // namespace display::tty
