// X11 keys to the window system's virtual keys and typed Windows-1252 characters. Pure
// functions of the key's keysyms and modifier state, so they are tested without a server.
#pragma once

#include <cstdint>

namespace display::x11 {

struct TranslatedKey {
  unsigned vk = 0;             // 0: a key the window system has no virtual key for
  unsigned mods = 0;           // win::MOD_* set
  unsigned char typed = 0;     // the character the key types, 0 for none
};

// BASE_KEYSYM is the key's unshifted keysym (it names the key), TYPED_KEYSYM what it produces
// with the current modifiers, LATIN1 the bytes XLookupString gave (may be empty: LATIN1_LEN 0).
// STATE is the X modifier state of the event; Num Lock and the other lock bits are ignored.
TranslatedKey TranslateKey(unsigned long base_keysym, unsigned long typed_keysym,
                           const char* latin1, int latin1_len, unsigned state);

// The win::MOD_* set of an X modifier state (Shift, Control, Mod1 = Alt).
unsigned ModsFromState(unsigned state);

// The Unicode character a keysym stands for, or 0 (function keys, modifiers, unknown).
char32_t KeysymToUnicode(unsigned long keysym);

}  // namespace display::x11
