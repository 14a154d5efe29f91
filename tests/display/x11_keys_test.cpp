/*
 * Checks two pure translations with literal inputs, so no X server is needed: key events to
 * virtual keys, modifiers and characters, and screen measurements to pixels per inch. The key
 * cases sit in one table that a single loop feeds to TranslateKey. The pixel density cases call
 * PixelsPerInchFrom directly, covering both the resource text and the fallback to screen size.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "display/x11.h"
#include "display/x11_keys.h"
#include "win/win.h"

// Xlib last: its macros must not reach the headers above.
#include <X11/X.h>
#include <X11/keysym.h>

using display::x11::TranslateKey;

namespace {

struct KeyCase {
  const char* name;
  // Keysym without modifiers, then the one they produce: the keypad key with Num Lock gives
  // XK_KP_End and XK_KP_1.
  unsigned long base, typed;
  // Text that comes with the event; where it is empty, a character can still follow from the
  // keysym, as 0x80 does for the euro.
  const char* latin1;
  unsigned state;
  unsigned vk, mods;
  // Zero when nothing is typed.
  unsigned char ch;
};

// What each X key event becomes: the virtual key names the key, the character is what it
// types in Windows-1252, the modifiers leave Num Lock out.
TEST(X11KeysTest, Translate) {
  using namespace win;
  const KeyCase cases[] = {
      {"a", XK_a, XK_a, "a", 0, 'A', 0, 'a'},
      {"shift+a", XK_a, XK_A, "A", ShiftMask, 'A', MOD_SHIFT, 'A'},
      {"shift+9 is the 9 key", XK_9, XK_parenleft, "(", ShiftMask, '9', MOD_SHIFT, '('},
      {"num lock masked", XK_5, XK_5, "5", Mod2Mask, '5', 0, '5'},
      {"keypad digit", XK_KP_End, XK_KP_1, "1", Mod2Mask, 0x61, 0, '1'},
      {"keypad end", XK_KP_End, XK_KP_End, "", 0, VK_END, 0, 0},
      {"keypad decimal", XK_KP_Delete, XK_KP_Decimal, ".", Mod2Mask, 0x6E, 0, '.'},
      {"shift+Tab", XK_Tab, XK_ISO_Left_Tab, "", ShiftMask, VK_TAB, MOD_SHIFT, 0x09},
      {"Return", XK_Return, XK_Return, "\r", 0, VK_RETURN, 0, 0x0D},
      {"BackSpace", XK_BackSpace, XK_BackSpace, "\b", 0, VK_BACK, 0, 0x08},
      {"Delete types nothing", XK_Delete, XK_Delete, "\x7f", 0, VK_DELETE, 0, 0},
      {"ctrl+v", XK_v, XK_v, "\x16", ControlMask, 'V', MOD_CONTROL, 0x16},
      {"ctrl+Insert", XK_Insert, XK_Insert, "", ControlMask, VK_INSERT, MOD_CONTROL, 0},
      {"alt+a", XK_a, XK_a, "a", Mod1Mask, 'A', MOD_ALT, 'a'},
      {"minus", XK_minus, XK_minus, "-", 0, 0xBD, 0, '-'},
      {"euro keysym", XK_e, XK_EuroSign, "", Mod5Mask, 'E', 0, 0x80},
      {"unicode e-acute", XK_e, 0x010000E9, "", 0, 'E', 0, 0xE9},
      {"CJK types nothing", XK_a, 0x01004E2D, "", 0, 'A', 0, 0},
      {"left shift itself", XK_Shift_L, XK_Shift_L, "", 0, VK_SHIFT, 0, 0},
      {"F4", XK_F4, XK_F4, "", Mod1Mask, VK_F4, MOD_ALT, 0},
  };
  for (const KeyCase& c : cases) {
    // The checks below don't stop the loop, so each failure needs its row's name.
    SCOPED_TRACE(c.name);
    const auto k = TranslateKey(c.base, c.typed, c.latin1, int(std::strlen(c.latin1)), c.state);
    EXPECT_EQ(k.vk, c.vk);
    EXPECT_EQ(k.mods, c.mods);
    EXPECT_EQ(k.typed, c.ch);
  }
}

TEST(X11KeysTest, PixelsPerInch) {
  EXPECT_EQ(display::PixelsPerInchFrom("120", 1024, 260), 120);  // Xft.dpi wins
  EXPECT_EQ(display::PixelsPerInchFrom("96.4", 1024, 260), 96);
  // 1024 * 25.4 / 271 is 95.98, so the result must be rounded, not cut to 95.
  EXPECT_EQ(display::PixelsPerInchFrom("", 1024, 271), 96);       // 1024 px on 271 mm
  EXPECT_EQ(display::PixelsPerInchFrom("", 1024, 260), 100);
  EXPECT_EQ(display::PixelsPerInchFrom("junk", 1024, 180), 144);  // a bad resource is ignored
  EXPECT_EQ(display::PixelsPerInchFrom("", 1024, 0), 96);         // no millimetres: 96
}

}  // namespace
