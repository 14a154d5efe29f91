// The keys of a script as plain numbers that no toolkit owns: the virtual-key codes and the
// modifier bits of the platform's window system (win/win.h; its script runner hands them on as
// they are, and checks that they agree), which another runner maps onto its own toolkit's keys.
#pragma once

namespace harness {

using KeyCode = unsigned;

inline constexpr KeyCode VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B,
                         VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                         VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                         VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70;
// Letters and digits are their upper-case ASCII codes ('A', '7'). The punctuation keys of a US
// keyboard (the keys, not the characters):
inline constexpr KeyCode VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
                         VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
                         VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD,
                         VK_OEM_7 = 0xDE;

// The modifiers held, as bits.
inline constexpr unsigned MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4;

}  // namespace harness
