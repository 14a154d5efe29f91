// Terminal keys to window-system keys, and window colours to terminal colours.
#include <curses.h>
#include <gtest/gtest.h>

#include "display/tty_colors.h"
#include "display/tty_keys.h"
#include "win/win.h"

namespace {

using display::tty::KeyAction;
using display::tty::TranslateTtyKey;

// One row of the table: the first five fields are handed to TranslateTtyKey, the rest is what must
// come back. The fields are filled by position, so a new field or a changed order touches every
// row.
struct KeyCase {
  const char* what;
  // A character code when function is false, a curses key code when it is true. The flag is needed
  // because the two number ranges overlap.
  int code;
  bool function;
  // Decides the key where the code alone can't: code 600 appears twice below, as "kIC5"
  // (ctrl+Insert) and as "ka2" (keypad 8). curses gives such extended keys no fixed constant.
  const char* name;
  bool alt;
  KeyAction action;
  // vk is 0 for a character that has no virtual key here, such as the euro sign, which arrives
  // through typed alone.
  unsigned vk, mods;
  // The Windows-1252 byte the key types, or 0 when it types nothing, as with the arrows or
  // Alt+BackSpace.
  unsigned char typed;
};

TEST(TtyKeys, TranslatesTheKeysThePlatformNeeds) {
  using namespace win;
  // A control character is its letter minus 64, so 22 is 'V' (86) with MOD_CONTROL. Codes 3, 9, 13
  // and 17 lie in the same range but must keep their own meanings: interrupt, Tab, Return and
  // close.
  const KeyCase cases[] = {
      {"digit", '5', false, "", false, KeyAction::Key, '5', 0, '5'},
      {"minus", '-', false, "", false, KeyAction::Key, 0xBD, 0, '-'},
      {"upper-case letter", 'Q', false, "", false, KeyAction::Key, 'Q', MOD_SHIFT, 'Q'},
      {"euro sign becomes 0x80", 0x20AC, false, "", false, KeyAction::Key, 0, 0, 0x80},
      {"e acute", 0xE9, false, "", false, KeyAction::Key, 0, 0, 0xE9},
      {"outside Windows-1252", 0x4E00, false, "", false, KeyAction::None, 0, 0, 0},
      {"Tab", 9, false, "", false, KeyAction::Key, VK_TAB, 0, 9},
      {"shift+Tab", KEY_BTAB, true, "KEY_BTAB", false, KeyAction::Key, VK_TAB, MOD_SHIFT, 0},
      {"Return without nl()", 13, false, "", false, KeyAction::Key, VK_RETURN, 0, 13},
      {"keypad Enter", KEY_ENTER, true, "KEY_ENTER", false, KeyAction::Key, VK_RETURN, 0, 13},
      {"BackSpace as DEL", 127, false, "", false, KeyAction::Key, VK_BACK, 0, 8},
      {"BackSpace key", KEY_BACKSPACE, true, "", false, KeyAction::Key, VK_BACK, 0, 8},
      {"Alt+BackSpace undoes", 127, false, "", true, KeyAction::Key, VK_BACK, MOD_ALT, 0},
      {"Delete", KEY_DC, true, "", false, KeyAction::Key, VK_DELETE, 0, 0},
      {"shift+Delete", KEY_SDC, true, "", false, KeyAction::Key, VK_DELETE, MOD_SHIFT, 0},
      {"shift+Insert", KEY_SIC, true, "", false, KeyAction::Key, VK_INSERT, MOD_SHIFT, 0},
      {"ctrl+Insert", 600, true, "kIC5", false, KeyAction::Key, VK_INSERT, MOD_CONTROL, 0},
      {"shift+Left", KEY_SLEFT, true, "", false, KeyAction::Key, VK_LEFT, MOD_SHIFT, 0},
      {"shift+End", KEY_SEND, true, "", false, KeyAction::Key, VK_END, MOD_SHIFT, 0},
      {"Home", KEY_HOME, true, "", false, KeyAction::Key, VK_HOME, 0, 0},
      {"ctrl+shift+Right", 601, true, "kRIT6", false, KeyAction::Key, VK_RIGHT,
       MOD_SHIFT | MOD_CONTROL, 0},
      {"ctrl+v types 22", 22, false, "", false, KeyAction::Key, 'V', MOD_CONTROL, 22},
      {"ctrl+z types 26", 26, false, "", false, KeyAction::Key, 'Z', MOD_CONTROL, 26},
      {"Escape", 27, false, "", false, KeyAction::Key, VK_ESCAPE, 0, 27},
      {"Ctrl+Q closes", 17, false, "", false, KeyAction::Close, 0, 0, 0},
      {"F10 closes", KEY_F(10), true, "", false, KeyAction::Close, 0, 0, 0},
      {"Alt+F4 as Escape F4", KEY_F(4), true, "", true, KeyAction::Close, 0, 0, 0},
      {"Alt+F4 as F52", KEY_F(52), true, "", false, KeyAction::Close, 0, 0, 0},
      {"plain F4 does nothing", KEY_F(4), true, "", false, KeyAction::None, 0, 0, 0},
      {"Ctrl+C interrupts", 3, false, "", false, KeyAction::Interrupt, 0, 0, 0},
      {"paste start", display::tty::kPasteStartCode, true, "", false, KeyAction::PasteStart, 0,
       0, 0},
      {"resize", KEY_RESIZE, true, "", false, KeyAction::Resize, 0, 0, 0},
      {"unknown extended key", 602, true, "kFOO5", false, KeyAction::None, 0, 0, 0},
      {"keypad decimal key by name", 582, true, "kpDOT", false, KeyAction::Key, VK_DECIMAL, 0, '.'},
      {"keypad 1 (lower left)", KEY_C1, true, "KEY_C1", false, KeyAction::Key, VK_NUMPAD0 + 1, 0,
       '1'},
      {"keypad 8 by name", 600, true, "ka2", false, KeyAction::Key, VK_NUMPAD0 + 8, 0, '8'},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto k = TranslateTtyKey(c.code, c.function, c.name, c.alt);
    EXPECT_EQ(k.action, c.action);
    // For the other actions the key fields are not compared, so the zeros in those rows are only
    // fillers.
    if (c.action != KeyAction::Key) continue;
    EXPECT_EQ(k.vk, c.vk);
    EXPECT_EQ(k.mods, c.mods);
    EXPECT_EQ(k.typed, c.typed);
  }
}

// ESC O FINAL sequences a terminal description lacks: the application keypad, cursor keys.
TEST(TtyKeys, TranslatesTheKeypadsApplicationSequences) {
  using namespace win;
  struct Case {
    char final;
    KeyAction action;
    unsigned vk;
    unsigned char typed;
  };
  // The digits run from 'p' to 'y', so 'y' is 'p' + 9 and gives VK_NUMPAD0 + 9. The keypad's minus
  // has its own virtual key, 0x6D, unlike the 0xBD of the main minus key.
  const Case cases[] = {{'n', KeyAction::Key, VK_DECIMAL, '.'},
                        {'p', KeyAction::Key, VK_NUMPAD0, '0'},
                        {'y', KeyAction::Key, VK_NUMPAD0 + 9, '9'},
                        {'m', KeyAction::Key, 0x6D, '-'},
                        {'M', KeyAction::Key, VK_RETURN, 13},
                        {'D', KeyAction::Key, VK_LEFT, 0},
                        {'Z', KeyAction::None, 0, 0}};
  // Here vk and typed are compared for KeyAction::None as well, so an unknown final character must
  // leave both at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.final);
    const auto k = display::tty::TranslateSs3Key(c.final);
    EXPECT_EQ(k.action, c.action);
    EXPECT_EQ(k.vk, c.vk);
    EXPECT_EQ(k.typed, c.typed);
  }
}

// Pasted text: line breaks of every kind become CR LF, characters Windows-1252 lacks become
// "?", and a paste longer than an edit window's text (or one that never ends) stops growing.
TEST(TtyPaste, CollectsLinesAndCharactersUpToTheLimit) {
  display::tty::PastedText p;
  p.Start();
  // Characters arrive one by one, so a CR LF pair has to be recognised across two calls: the lone
  // CR, the lone LF and the pair each give exactly one CR LF.
  for (char32_t c : std::u32string(U"1\r2\n3\r\n4\u20AC\u4E00")) p.Add(c);
  EXPECT_EQ(p.Text(), "1\r\n2\r\n3\r\n4\x80?");

  // Every 100 characters would give 101 bytes, since the line feed grows to CR LF: 1,010,000 bytes
  // in all without the limit. The size must stop at exactly kLimit, with the start of the paste
  // kept.
  p.Start();
  for (int i = 0; i < 1000000; ++i) p.Add(i % 100 == 99 ? U'\n' : U'7');
  EXPECT_EQ(p.Text().size(), display::tty::PastedText::kLimit);
  EXPECT_EQ(p.Text().substr(0, 4), "7777");
  // Starting again must drop the full text, or the next paste would begin at the limit.
  p.Start();
  EXPECT_EQ(p.Text(), "");
}

TEST(TtyColors, MapsToEachDepth) {
  using display::tty::ColorDepth;
  using display::tty::TerminalColor;
  // Without colour support the number of colours is ignored. A huge colour count gives Direct only
  // with the last flag set; otherwise it falls back to the 256-colour palette.
  EXPECT_EQ(display::tty::DepthFor(false, 256, false), ColorDepth::Mono);
  EXPECT_EQ(display::tty::DepthFor(true, 8, false), ColorDepth::Basic8);
  EXPECT_EQ(display::tty::DepthFor(true, 256, false), ColorDepth::Indexed256);
  EXPECT_EQ(display::tty::DepthFor(true, 0x1000000, true), ColorDepth::Direct);
  EXPECT_EQ(display::tty::DepthFor(true, 0x1000000, false), ColorDepth::Indexed256);

  const gdi::COLORREF red = gdi::RGB(255, 0, 0), navy = gdi::RGB(0, 0, 128),
                      grey = gdi::RGB(192, 192, 192), white = gdi::RGB(255, 255, 255);
  // The 6x6x6 colour cube starts at 16 and an entry is 16 + 36r + 6g + b with levels 0 to 5: red
  // is 16 + 180 = 196, white 16 + 215 = 231, black 16.
  EXPECT_EQ(TerminalColor(red, ColorDepth::Indexed256), 196);
  EXPECT_EQ(TerminalColor(white, ColorDepth::Indexed256), 231);
  EXPECT_EQ(TerminalColor(0, ColorDepth::Indexed256), 16);
  // The cube's nearest level to 192 is 175, off by 17, while ramp entry 250 is 8 + 10 * 18 = 188,
  // off by 4.
  EXPECT_EQ(TerminalColor(grey, ColorDepth::Indexed256), 250);  // the grey ramp is nearer
  EXPECT_EQ(TerminalColor(red, ColorDepth::Basic8), COLOR_RED);
  EXPECT_EQ(TerminalColor(navy, ColorDepth::Basic8), COLOR_BLUE);
  EXPECT_EQ(TerminalColor(grey, ColorDepth::Basic8), COLOR_WHITE);
  // Direct values are laid out as 0xRRGGBB, so red must land in the high byte.
  EXPECT_EQ(TerminalColor(red, ColorDepth::Direct), 0xFF0000);
  // Direct-colour terminal descriptions commonly keep the lowest values for the basic colours, so
  // a nearly black blue must become 0 and not 5.
  EXPECT_EQ(TerminalColor(gdi::RGB(0, 0, 5), ColorDepth::Direct), 0);  // not basic colour 5
  // In curses -1 stands for the terminal's default colour.
  EXPECT_EQ(TerminalColor(red, ColorDepth::Mono), -1);
  // Monochrome: the highlight background is dark (shown reversed), red text vivid (bold).
  EXPECT_TRUE(display::tty::IsDarkColor(navy));
  EXPECT_FALSE(display::tty::IsDarkColor(grey));
  EXPECT_TRUE(display::tty::IsVividColor(red));
  // Black must not count as vivid, or ordinary text would be bold too and red would no longer
  // stand out.
  EXPECT_FALSE(display::tty::IsVividColor(0));
}

}  // namespace
