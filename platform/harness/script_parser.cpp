/*
 * Turns the lines of a script into commands, and key names or characters into key presses of a US
 * keyboard. ParseScriptLine converts a line to Windows-1252, cuts off the keyword, looks it up in
 * kCommands and lets that entry's parser fill the command; ParseScript does so for a whole text.
 * The key and type parsers build their presses through ParseKeyName and KeyForCharacter, which
 * share the punctuation table with KeyCharacter, the way back from key to character. Failures come
 * back as false with a message, and a command is added only once its argument has been accepted.
 */
#include "harness/script_parser.h"

#include <array>
#include <cstdint>
#include <utility>

#include "rtl/cp1252.h"
#include "rtl/escape.h"

namespace harness {
namespace {

// Each key of the US layout that types an ASCII character other than a letter: the character
// alone, the character with Shift, and the key.
struct PunctuationKey {
  char plain, shifted;
  KeyCode vk;
};
// Digit keys use their own ASCII code as key code. No character and no key occurs twice, which the
// searches below count on: some run on after a match, and KeyCharacter takes the first.
constexpr std::array<PunctuationKey, 21> kPunctuationKeys{{
    {'1', '!', '1'}, {'2', '@', '2'}, {'3', '#', '3'}, {'4', '$', '4'}, {'5', '%', '5'},
    {'6', '^', '6'}, {'7', '&', '7'}, {'8', '*', '8'}, {'9', '(', '9'}, {'0', ')', '0'},
    {'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS}, {'[', '{', VK_OEM_4},
    {']', '}', VK_OEM_6}, {'\\', '|', VK_OEM_5}, {';', ':', VK_OEM_1}, {'\'', '"', VK_OEM_7},
    {',', '<', VK_OEM_COMMA}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
    {'`', '~', VK_OEM_3},
}};

// Keys that type nothing or a control character, by their xdotool (X keysym) names.
struct NamedKey {
  std::string_view name;
  KeyCode vk;
  unsigned char typed;
};
// Prior and Page_Up are two names of one key, as are Next and Page_Down. Unlike character keys,
// these keep their typed value under Shift and Ctrl, so shift+Tab still types 0x09.
constexpr std::array<NamedKey, 16> kNamedKeys{{
    {"Tab", VK_TAB, 0x09}, {"Return", VK_RETURN, 0x0D},
    {"Escape", VK_ESCAPE, 0x1B}, {"BackSpace", VK_BACK, 0x08},
    {"Delete", VK_DELETE, 0}, {"Insert", VK_INSERT, 0},
    {"Left", VK_LEFT, 0}, {"Right", VK_RIGHT, 0}, {"Up", VK_UP, 0},
    {"Down", VK_DOWN, 0}, {"Home", VK_HOME, 0}, {"End", VK_END, 0},
    {"Prior", VK_PRIOR, 0}, {"Page_Up", VK_PRIOR, 0},
    {"Next", VK_NEXT, 0}, {"Page_Down", VK_NEXT, 0},
}};

// X keysym names of printable ASCII characters.
constexpr std::array<std::pair<std::string_view, char>, 33> kCharacterNames{{
    {"space", ' '}, {"exclam", '!'}, {"quotedbl", '"'}, {"numbersign", '#'},
    {"dollar", '$'}, {"percent", '%'}, {"ampersand", '&'}, {"apostrophe", '\''},
    {"parenleft", '('}, {"parenright", ')'}, {"asterisk", '*'}, {"plus", '+'},
    {"comma", ','}, {"minus", '-'}, {"period", '.'}, {"slash", '/'}, {"colon", ':'},
    {"semicolon", ';'}, {"less", '<'}, {"equal", '='}, {"greater", '>'},
    {"question", '?'}, {"at", '@'}, {"bracketleft", '['}, {"backslash", '\\'},
    {"bracketright", ']'}, {"asciicircum", '^'}, {"underscore", '_'}, {"grave", '`'},
    {"braceleft", '{'}, {"bar", '|'}, {"braceright", '}'}, {"asciitilde", '~'},
}};

// The text of a script line for a message (the line is Windows-1252 by now).
std::string Quoted(std::string_view cp1252) { return "'" + rtl::Cp1252ToUtf8(cp1252) + "'"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes ASCII letters, digits and underscores only, with no digit in front: Button1 passes,
// 1Button and the empty string do not.
bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Holding Shift over a character key: the character the same key types with Shift.
void ApplyShift(ScriptKey& key, bool character_key) {
  key.mods |= MOD_SHIFT;
  if (!character_key) return;
  const char c = static_cast<char>(key.typed);
  if (c >= 'a' && c <= 'z') {
    key.typed = static_cast<unsigned char>(c - 'a' + 'A');
    return;
  }
  // Compares with the saved c, so a replaced character cannot match again: '1' becomes '!'. A
  // character that already needs Shift, such as '!', matches no plain entry and stays.
  for (const PunctuationKey& p : kPunctuationKeys)
    if (p.plain == c) key.typed = static_cast<unsigned char>(p.shifted);
}

// Holding Ctrl over a character key: a letter types its control character (Ctrl+V is 0x16,
// the paste character of the edit window); any other character key types nothing.
void ApplyControl(ScriptKey& key, bool character_key) {
  key.mods |= MOD_CONTROL;
  if (!character_key) return;
  // Goes by the key, not by the typed character, so a Shift applied earlier makes no difference: V
  // is 0x56, and less 0x41 plus 1 it gives 0x16 for both ctrl+v and ctrl+shift+v.
  if (key.vk >= 'A' && key.vk <= 'Z')
    key.typed = static_cast<unsigned char>(key.vk - 'A' + 1);
  else
    key.typed = 0;
}

// What a command gets to read: the argument from after the one space behind the keyword to
// the end of the line, as written ("type  a" types a blank and an "a"), in Windows-1252 and as
// it stands in the UTF-8 line.
struct CommandArgument {
  std::string_view keyword;
  std::string_view text;
  bool given = false;  // there was a space after the keyword
  std::string_view utf8;
};
// Fills COMMAND from ARGUMENT; false with ERROR when the argument is not what it takes.
using CommandParser = bool (*)(const CommandArgument& argument, ScriptCommand& command,
                               std::string& error);

bool ParseKeys(const CommandArgument& argument, ScriptCommand& command, std::string& error) {
  const std::string_view names = argument.text;
  std::size_t i = 0;
  while (i < names.size()) {
    while (i < names.size() && IsBlank(names[i])) ++i;
    std::size_t end = i;
    while (end < names.size() && !IsBlank(names[end])) ++end;
    if (end == i) break;
    ScriptKey key;
    if (!ParseKeyName(names.substr(i, end - i), key, error)) return false;
    command.keys.push_back(key);
    i = end;
  }
  if (command.keys.empty()) {
    error = "key needs at least one key name";
    return false;
  }
  return true;
}

bool ParseType(const CommandArgument& argument, ScriptCommand& command, std::string& error) {
  // A bare "type" is refused, but "type" with one space and nothing else is accepted and gives a
  // command without keys.
  if (!argument.given) {
    error = "type needs a text";
    return false;
  }
  for (const char c : argument.text) {
    ScriptKey key;
    if (!KeyForCharacter(static_cast<unsigned char>(c), key)) {
      error = "type cannot type the control character " + rtl::EscapeText(std::string_view(&c, 1));
      return false;
    }
    command.keys.push_back(key);
  }
  return true;
}

bool ParseClick(const CommandArgument& argument, ScriptCommand& command, std::string& error) {
  const std::string_view name = TrimBlanks(argument.text);
  if (!IsIdentifier(name)) {
    error = name.empty() ? "click needs a control name"
                         : "click needs a control name, not " + Quoted(name);
    return false;
  }
  command.text = std::string(name);
  return true;
}

bool ParseClipboard(const CommandArgument& argument, ScriptCommand& command, std::string& error) {
  std::string message;
  if (!rtl::UnescapeText(argument.text, command.text, message)) {
    error = "clipboard: " + message;
    return false;
  }
  return true;
}

bool ParseNothing(const CommandArgument& argument, ScriptCommand&, std::string& error) {
  if (!TrimBlanks(argument.text).empty()) {
    error = std::string(argument.keyword) + " takes nothing after it";
    return false;
  }
  return true;
}

bool ParseTrace(const CommandArgument& argument, ScriptCommand& command, std::string& error) {
  const std::string_view state = TrimBlanks(argument.text);
  if (state != "on" && state != "off") {
    error = "trace needs on or off";
    return false;
  }
  command.on = state == "on";
  return true;
}

bool ParseScreenshot(const CommandArgument& argument, ScriptCommand& command,
                     std::string& error) {
  if (argument.text.empty()) {
    error = "screenshot needs a file name";
    return false;
  }
  command.text = std::string(argument.utf8);  // the file name keeps its UTF-8 spelling
  return true;
}

struct CommandSpec {
  std::string_view keyword;
  ScriptCommand::Kind kind;
  CommandParser parse;
};
using Kind = ScriptCommand::Kind;
// Both the lookup and the list in the unknown-command message read this table, so a new entry
// reaches both. Keywords match exactly, case included.
constexpr CommandSpec kCommands[] = {
    {"key", Kind::Keys, ParseKeys},
    {"type", Kind::Type, ParseType},
    {"click", Kind::Click, ParseClick},
    {"clipboard", Kind::Clipboard, ParseClipboard},
    {"dump", Kind::Dump, ParseNothing},
    {"trace", Kind::Trace, ParseTrace},
    {"screenshot", Kind::Screenshot, ParseScreenshot},
    {"close", Kind::Close, ParseNothing},
};

std::string UnknownCommandError(std::string_view keyword) {
  std::string error = "unknown command " + Quoted(keyword) + " (";
  const std::size_t count = std::size(kCommands);
  for (std::size_t i = 0; i < count; ++i) {
    error += i == 0 ? "" : i + 1 == count ? " or " : ", ";
    error += kCommands[i].keyword;
  }
  return error + ")";
}

}  // namespace

// Adds at most one command to OUT: none for a blank or comment line, which still counts as
// success, and none on failure.
bool ParseScriptLine(std::string_view utf8_line, int line_number, std::vector<ScriptCommand>& out,
                     std::string& error) {
  std::string line;
  if (!rtl::Utf8ToCp1252Strict(utf8_line, line, error)) return false;
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size() || line[start] == '#') return true;

  // Only a space ends the keyword, a tab does not, and just that one space is skipped. In "type
  // a" the keyword ends at 4, so the argument starts at 5 and is " a".
  std::size_t keyword_end = start;
  while (keyword_end < line.size() && line[keyword_end] != ' ') ++keyword_end;
  CommandArgument argument;
  argument.keyword = std::string_view(line).substr(start, keyword_end - start);
  argument.given = keyword_end < line.size();
  const std::size_t argument_start = argument.given ? keyword_end + 1 : line.size();
  argument.text = std::string_view(line).substr(argument_start);
  // Everything before the argument is ASCII, so it starts at the same byte in the UTF-8 line.
  argument.utf8 = utf8_line.substr(argument_start);

  // The keywords in the table are ASCII, so a parser runs only when both views of the argument
  // begin at the same character; any other keyword falls through to the error.
  for (const CommandSpec& entry : kCommands) {
    if (entry.keyword != argument.keyword) continue;
    ScriptCommand command;
    command.line = line_number;
    command.kind = entry.kind;
    if (!entry.parse(argument, command, error)) return false;
    out.push_back(std::move(command));
    return true;
  }
  error = UnknownCommandError(argument.keyword);
  return false;
}

// Finds the press that types C: 'a' gives key 'A' without Shift, '!' gives key '1' with it. KEY is
// overwritten even when the result is false.
bool KeyForCharacter(unsigned char c, ScriptKey& key) {
  key = ScriptKey{};
  key.typed = c;
  if (c == '\t') {
    key.vk = VK_TAB;
    return true;
  }
  if (c < 0x20 || c == 0x7F) return false;
  if (c == ' ') {
    key.vk = VK_SPACE;
  } else if (c >= 'a' && c <= 'z') {
    key.vk = KeyCode(c - 'a' + 'A');
  } else if (c >= 'A' && c <= 'Z') {
    key.vk = c;
    key.mods = MOD_SHIFT;
  } else if (c >= 0x80) {
    key.vk = 0;  // no key of the US layout; the character arrives on its own
  } else {
    // What remains is printable ASCII other than letters and the space, and the table covers it
    // all.
    for (const PunctuationKey& p : kPunctuationKeys) {
      if (p.plain == char(c)) key.vk = p.vk;
      if (p.shifted == char(c)) {
        key.vk = p.vk;
        key.mods = MOD_SHIFT;
      }
    }
  }
  return true;
}

// Reverses KeyForCharacter for keys with a printable character and returns 0 for others, such as
// Tab. Letter keys are upper-case codes, so without Shift 0x56 becomes 0x76, 'v'.
char KeyCharacter(KeyCode vk, bool shift) {
  if (vk == VK_SPACE) return ' ';
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  for (const PunctuationKey& p : kPunctuationKeys)
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  return 0;
}

// Strips the modifier prefixes, looks the rest up as a single character, a named key, a character
// name and then a function key, and applies the modifiers to what it found.
bool ParseKeyName(std::string_view name, ScriptKey& key, std::string& error) {
  const std::string_view whole = name;
  bool shift = false, control = false, alt = false;
  // Prefixes may come in any order and repeat without effect. They are only noted here, because
  // the lookups below overwrite the whole key, modifiers included.
  for (;;) {
    auto take = [&name](std::string_view prefix) {
      // Something must follow the prefix, so "shift+" alone ends up as an unknown key, while
      // "ctrl++" leaves "+" as the key.
      if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
        name.remove_prefix(prefix.size());
        return true;
      }
      return false;
    };
    if (take("shift+")) shift = true;
    else if (take("ctrl+")) control = true;
    else if (take("alt+")) alt = true;
    else break;
  }

  bool character_key = false;
  bool found = false;
  if (name.size() == 1) {
    found = KeyForCharacter(static_cast<unsigned char>(name[0]), key);
    character_key = found;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (found) break;
    if (k.name == name) {
      key = ScriptKey{k.vk, 0, k.typed};
      found = true;
    }
  }
  for (const auto& [keysym, c] : kCharacterNames) {
    if (found) break;
    if (keysym == name) found = character_key = KeyForCharacter(static_cast<unsigned char>(c), key);
  }
  if (!found && name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    // F12 gives 1 * 10 + 2 = 12 and key code 0x70 + 11 = 0x7B. The checks below keep n from being
    // used for F0, F01 or F13, which stay unknown; a lone F is the letter.
    const int n = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
    const bool digits = name[1] >= '1' && name[1] <= '9' &&
                        (name.size() == 2 || (name[2] >= '0' && name[2] <= '9'));
    if (digits && n >= 1 && n <= 12) {
      key = ScriptKey{KeyCode(VK_F1 + n - 1), 0, 0};
      found = true;
    }
  }
  if (!found) {
    error = "unknown key " + Quoted(whole);
    return false;
  }
  // Shift comes before Ctrl whatever the order written, so that Ctrl decides what is typed; Alt
  // leaves the typed character alone.
  if (shift) ApplyShift(key, character_key);
  if (control) ApplyControl(key, character_key);
  if (alt) key.mods |= MOD_ALT;
  return true;
}

bool ParseScript(std::string_view utf8, std::vector<ScriptCommand>& commands,
                 std::string& error) {
  commands.clear();
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int line_number = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    ++line_number;
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps past the newline. On a last line without one this goes beyond the end, which stops the
    // loop, and a final newline adds no extra line.
    pos = end + 1;
    std::string message;
    if (!ParseScriptLine(line, line_number, commands, message)) {
      error = "line " + std::to_string(line_number) + ": " + message;
      // The result is all or nothing: commands from the lines before the bad one are dropped too.
      commands.clear();
      return false;
    }
  }
  return true;
}

}  // namespace harness
