// Terminal keys, as ncurses reports them, to the window system's virtual keys and typed
// Windows-1252 characters. Pure functions, tested without a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace display::tty {

enum class KeyAction {
  None,        // nothing for the program (an unknown key, a character Windows-1252 lacks)
  Key,         // a key press: vk, mods and the character it types
  Close,       // Alt+F4, F10 or Ctrl+Q: close the window
  Interrupt,   // Ctrl+C: end the program as the interrupt signal does
  Resize,      // the terminal changed size
  Mouse,       // a mouse report is waiting (getmouse)
  PasteStart,  // bracketed paste: the characters up to PasteEnd are pasted text
  PasteEnd,
};

struct TtyKey {
  KeyAction action = KeyAction::None;
  unsigned vk = 0, mods = 0;  // win::VK_*, win::MOD_*
  unsigned char typed = 0;    // the character the key types (0: none)
};

// Key codes given to the bracketed-paste markers with define_key.
inline constexpr int kPasteStartCode = 0x7F00, kPasteEndCode = 0x7F01;

// CODE is what wget_wch gave: a character (IS_FUNCTION false) or a key code (true); NAME is
// ncurses' keyname of a key code ("kLFT5" for extended keys), or empty. ALT: the key came right
// after a lone Escape, which is how terminals send Alt with a key.
TtyKey TranslateTtyKey(int code, bool is_function, std::string_view name, bool alt);

// The key of an SS3 sequence (ESC O FINAL) the terminal description does not name: the keypad
// in application mode (ESC O n is its decimal key) and the cursor keys; None for the others.
TtyKey TranslateSs3Key(int final);

// The text of a bracketed paste as it arrives, in Windows-1252 with CR LF line ends. It keeps
// at most kLimit characters, an edit window's whole text: the rest of a longer paste (or of
// one whose end marker never comes) is dropped as it arrives.
class PastedText {
 public:
  static constexpr std::size_t kLimit = 30000;

  void Start() {
    text_.clear();
    last_cr_ = false;
  }
  // A character of the paste (a Unicode code point; CR, LF and CR LF are line breaks).
  void Add(char32_t code);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool last_cr_ = false;
};

}  // namespace display::tty
