// The script language: every line is read and checked before anything runs; a line that
// cannot be understood is named by its number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/script_parser.h"

namespace {

using harness::ParseKeyName;
using harness::ParseScript;
using harness::ScriptCommand;
using harness::ScriptKey;
using Kind = harness::ScriptCommand::Kind;
using harness::MOD_ALT;
using harness::MOD_CONTROL;
using harness::MOD_SHIFT;

// For scripts that must parse. A failure here is recorded but does not stop the caller, so the
// tests assert the number of commands before they index into them.
std::vector<ScriptCommand> Parse(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(text, commands, error)) << error;
  return commands;
}

// For scripts that must fail. The list starts with one command in it, so finding it empty
// afterwards proves that ParseScript cleared it and did not merely add nothing.
std::string ErrorOf(const std::string& text) {
  std::vector<ScriptCommand> commands{ScriptCommand{}};
  std::string error;
  EXPECT_FALSE(ParseScript(text, commands, error)) << text;
  EXPECT_TRUE(commands.empty()) << "a failed parse hands out no commands";
  return error;
}

TEST(ScriptParser, ReadsEveryCommandWithItsLineNumber) {
  const auto c = Parse(
      "# a comment\n"
      "\n"
      "key Tab shift+Tab\n"
      "type 1,5 \n"
      "click Button1\n"
      "clipboard a\\tb\\\\c\\x41\n"
      "dump\n"
      "   \t\n"
      "  # indented comment\n"
      "trace on\n"
      "trace off\n"
      "screenshot out dir/shot.png\n"
      "close");
  // Thirteen lines, of which 1, 2, 8 and 9 are comments or blank, leave nine commands. Skipped
  // lines still count towards the numbers, and the last line needs no newline.
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].kind, Kind::Keys);
  EXPECT_EQ(c[0].line, 3);
  // The three values are the key code, the modifiers and the typed character. Shift changes the
  // modifiers of Tab but it still types 9.
  EXPECT_EQ(c[0].keys,
            (std::vector<ScriptKey>{{harness::VK_TAB, 0, 9}, {harness::VK_TAB, MOD_SHIFT, 9}}));
  EXPECT_EQ(c[1].kind, Kind::Type);
  ASSERT_EQ(c[1].keys.size(), 4u) << "the rest of the line, trailing blank included";
  EXPECT_EQ(c[1].keys[3], (ScriptKey{harness::VK_SPACE, 0, ' '}));
  EXPECT_EQ(c[2].kind, Kind::Click);
  EXPECT_EQ(c[2].text, "Button1");
  EXPECT_EQ(c[3].kind, Kind::Clipboard);
  // The script itself holds a\tb\\c\x41, since the C++ literal doubles each backslash, and the
  // parser turns the three escapes into a tab, one backslash and an A.
  EXPECT_EQ(c[3].text, "a\tb\\cA");
  EXPECT_EQ(c[4].kind, Kind::Dump);
  EXPECT_EQ(c[5].kind, Kind::Trace);
  EXPECT_TRUE(c[5].on);
  EXPECT_EQ(c[5].line, 10);
  EXPECT_FALSE(c[6].on);
  EXPECT_EQ(c[7].kind, Kind::Screenshot);
  EXPECT_EQ(c[7].text, "out dir/shot.png");
  EXPECT_EQ(c[8].kind, Kind::Close);
  EXPECT_EQ(c[8].line, 13);
}

TEST(ScriptParser, BadLinesNameTheirNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"dump\nfrobnicate\n", "line 2: unknown command 'frobnicate'"},
      {"key\n", "line 1: key needs at least one key name"},
      {"key Tab Foo\n", "line 1: unknown key 'Foo'"},
      {"key shift+\n", "line 1: unknown key 'shift+'"},
      {"key tab\n", "line 1: unknown key 'tab'"},  // names are as xdotool spells them
      {"key F13\n", "line 1: unknown key 'F13'"},
      {"type\n", "line 1: type needs a text"},
      {"type a\x01z\n", "line 1: type cannot type the control character \\x01"},
      {"click\n", "line 1: click needs a control name"},
      {"click Button 1\n", "line 1: click needs a control name, not 'Button 1'"},
      {"clipboard \\q\n", "line 1: clipboard: bad escape '\\q'"},
      {"clipboard ab\\x4\n", "line 1: clipboard: bad escape '\\x4'"},
      {"dump now\n", "line 1: dump takes nothing after it"},
      {"close it\n", "line 1: close takes nothing after it"},
      {"trace\n", "line 1: trace needs on or off"},
      {"trace yes\n", "line 1: trace needs on or off"},
      {"screenshot\n", "line 1: screenshot needs a file name"},
      {"Dump\n", "line 1: unknown command 'Dump'"},
      {"# fine\ntype caf\xC3\xA9\ntype \xE4\xB8\xAD\n",
       "line 3: the character \xE4\xB8\xAD (U+4E2D) is not in Windows-1252"},
      {"type \xC3\n", "line 1: malformed UTF-8 at byte 6"},
      {"type \xC0\xAF\n", "line 1: malformed UTF-8"},        // overlong "/"
      {"type \xED\xA0\x80\n", "line 1: malformed UTF-8"},    // a surrogate
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.script);
    // Only the start of the message is compared, so a case may leave out the tail, as the overlong
    // and surrogate cases do with the byte position.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.script;
  }
}

TEST(ScriptParser, TextBecomesWindows1252) {
  // UTF-8 with a byte-order mark and CR LF line ends, as editors write it.
  const auto c = Parse("\xEF\xBB\xBFtype \xC3\xA9\xE2\x82\xAC\r\nclipboard \xE2\x80\x94\\x80\r\n");
  // The byte-order mark is not taken as part of the first command word, or "type" would be
  // unknown.
  ASSERT_EQ(c.size(), 2u);
  ASSERT_EQ(c[0].keys.size(), 2u) << "the CR of CR LF is not typed";
  EXPECT_EQ(c[0].keys[0].typed, 0xE9);
  EXPECT_EQ(c[0].keys[1].typed, 0x80);  // the euro sign
  // The dash is converted from UTF-8 to 0x97, while \x80 names a byte of the result directly and
  // is not converted again.
  EXPECT_EQ(c[1].text, "\x97\x80");      // em dash, then the escaped byte
}

TEST(ScriptParser, KeyNames) {
  struct Case {
    const char* name;
    ScriptKey key;
  };
  // An upper-case letter or shifted symbol brings its own shift, so "A" equals "shift+a". With
  // ctrl a letter types its place in the alphabet, z being 26 or 0x1A, with or without shift. In
  // "ctrl++" the second plus is the key itself, and it types nothing.
  const Case cases[] = {
      {"Return", {harness::VK_RETURN, 0, 0x0D}},
      {"Escape", {harness::VK_ESCAPE, 0, 0x1B}},
      {"BackSpace", {harness::VK_BACK, 0, 0x08}},
      {"Delete", {harness::VK_DELETE, 0, 0}},
      {"shift+Delete", {harness::VK_DELETE, MOD_SHIFT, 0}},
      {"shift+Insert", {harness::VK_INSERT, MOD_SHIFT, 0}},
      {"ctrl+Insert", {harness::VK_INSERT, MOD_CONTROL, 0}},
      {"shift+Home", {harness::VK_HOME, MOD_SHIFT, 0}},
      {"shift+End", {harness::VK_END, MOD_SHIFT, 0}},
      {"Left", {harness::VK_LEFT, 0, 0}},
      {"shift+Right", {harness::VK_RIGHT, MOD_SHIFT, 0}},
      {"space", {harness::VK_SPACE, 0, ' '}},
      {"a", {'A', 0, 'a'}},
      {"A", {'A', MOD_SHIFT, 'A'}},
      {"shift+a", {'A', MOD_SHIFT, 'A'}},
      {"5", {'5', 0, '5'}},
      {"shift+5", {'5', MOD_SHIFT, '%'}},
      {"ctrl+z", {'Z', MOD_CONTROL, 0x1A}},
      {"ctrl+v", {'V', MOD_CONTROL, 0x16}},
      {"ctrl+shift+V", {'V', MOD_CONTROL | MOD_SHIFT, 0x16}},
      {"alt+F4", {harness::VK_F1 + 3, MOD_ALT, 0}},
      {"F10", {0x79, 0, 0}},
      // Punctuation keys must not collide with the movement keys whose codes are the same
      // ASCII values ('.' is VK_DELETE's 0x2E, '$' VK_HOME's 0x24).
      {".", {0xBE, 0, '.'}},
      {"period", {0xBE, 0, '.'}},
      {"-", {0xBD, 0, '-'}},
      {"minus", {0xBD, 0, '-'}},
      {"$", {'4', MOD_SHIFT, '$'}},
      {"(", {'9', MOD_SHIFT, '('}},
      {"+", {0xBB, MOD_SHIFT, '+'}},
      {"ctrl++", {0xBB, MOD_SHIFT | MOD_CONTROL, 0}},
      {",", {0xBC, 0, ','}},
      {"#", {'3', MOD_SHIFT, '#'}},
      {"\xE9", {0, 0, 0xE9}},  // a Windows-1252 letter no US key has
  };
  for (const Case& c : cases) {
    ScriptKey key;
    std::string error;
    // A name that fails to parse ends the test, as the key would hold nothing worth comparing.
    ASSERT_TRUE(ParseKeyName(c.name, key, error)) << c.name << ": " << error;
    EXPECT_EQ(key, c.key) << c.name << ": vk " << key.vk << " mods " << key.mods << " typed "
                          << int(key.typed);
  }
}

}  // namespace
