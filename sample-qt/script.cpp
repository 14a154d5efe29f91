/*
 * Turns script text into a list of checked commands. The text is cut into lines; each line is
 * converted from UTF-8 to Windows-1252, split into a keyword and its argument, and checked
 * according to the keyword. Character keys and typed text share one character-to-keystroke step,
 * and key names then have their modifiers applied on top. The first failing line stops the parse:
 * its message passes up through the helpers and gets the line number at the outermost level.
 */
#include "sample-qt/script.h"

#include <array>
#include <utility>

#include "rtl/cp1252.h"
#include "rtl/escape.h"

namespace sample_qt {
namespace {

// The characters a US keyboard types with Shift, beside those it types without.
constexpr std::string_view kPlain = "1234567890-=[]\\;',./`";
// Paired with kPlain by position, so both strings must keep the same length and order: index 0 is
// '1' and '!', index 10 is '-' and '_'.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";

// Keys that type nothing or a control character, by their xdotool (X keysym) names.
struct NamedKey {
  std::string_view name;
  Qt::Key key;
  // 0 marks a key that types nothing and becomes an empty text, not a NUL character.
  char16_t typed;
};
constexpr std::array<NamedKey, 16> kNamedKeys{{
    {"Tab", Qt::Key_Tab, u'\t'},       {"Return", Qt::Key_Return, u'\r'},
    {"Escape", Qt::Key_Escape, 0x1B},  {"BackSpace", Qt::Key_Backspace, u'\b'},
    {"Delete", Qt::Key_Delete, 0},     {"Insert", Qt::Key_Insert, 0},
    {"Left", Qt::Key_Left, 0},         {"Right", Qt::Key_Right, 0},
    {"Up", Qt::Key_Up, 0},             {"Down", Qt::Key_Down, 0},
    {"Home", Qt::Key_Home, 0},         {"End", Qt::Key_End, 0},
    {"Prior", Qt::Key_PageUp, 0},      {"Page_Up", Qt::Key_PageUp, 0},
    {"Next", Qt::Key_PageDown, 0},     {"Page_Down", Qt::Key_PageDown, 0},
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

QString FromCp1252(std::string_view text) {
  QString out;
  // The cast keeps bytes from 0x80 up positive where char is signed; without it they would reach
  // the table as negative numbers.
  for (const char c : text) out += QChar(char16_t(rtl::Cp1252ToUnicode(static_cast<unsigned char>(c))));
  return out;
}

// Messages are UTF-8 while the parser works on Windows-1252 bytes, so quoted script text is
// converted back.
std::string Quoted(std::string_view cp1252) { return "'" + rtl::Cp1252ToUtf8(cp1252) + "'"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(c >= '0' && c <= '9' && i > 0)) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The Qt key of a printable character: letters and digits by their key, other ASCII
// characters by their code (Qt's keys for them), everything else unknown.
Qt::Key KeyOf(char c) {
  // Both cases give the same key: 'a' maps to Key_A here, and 'A' is 0x41, which is Key_A's own
  // value, by the range below.
  if (c >= 'a' && c <= 'z') return Qt::Key(Qt::Key_A + (c - 'a'));
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return Qt::Key(u);
  return Qt::Key_unknown;
}

// The keystroke that types the Windows-1252 character C; false for control characters other
// than TAB.
bool KeyForCharacter(unsigned char c, ScriptKey& key) {
  key = ScriptKey{};
  if (c == '\t') {
    key = ScriptKey{Qt::Key_Tab, {}, QStringLiteral("\t")};
    return true;
  }
  if (c < 0x20 || c == 0x7F) return false;
  key.key = KeyOf(char(c));
  key.text = FromCp1252(std::string_view(reinterpret_cast<const char*>(&c), 1));
  // Typing a capital or a shifted symbol implies Shift: 'A' and '!' get the modifier, 'a' and '1'
  // do not. Characters above 0x7F get no modifier and an unknown key, so their text alone carries
  // them.
  const bool shifted = (c >= 'A' && c <= 'Z') || kShifted.find(char(c)) != std::string_view::npos;
  if (shifted) key.modifiers = Qt::ShiftModifier;
  return true;
}

bool ParseKeyName(std::string_view name, ScriptKey& key, std::string& error) {
  const std::string_view whole = name;
  bool shift = false, control = false, alt = false;
  for (;;) {
    auto take = [&name](std::string_view prefix) {
      // The strict comparison leaves at least one character for the key itself: "ctrl++" is Ctrl
      // with '+', while a bare "shift+" is not stripped and ends as an unknown key. The loop
      // accepts the prefixes in any order.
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
  // Stays 0 for named and function keys, which is how the modifier steps below tell them from
  // character keys.
  char character = 0;  // the character of a character key
  bool found = false;
  if (name.size() == 1 && KeyForCharacter(static_cast<unsigned char>(name[0]), key)) {
    found = true;
    character = name[0];
  }
  for (const NamedKey& k : kNamedKeys) {
    if (found) break;
    if (k.name == name) {
      key = ScriptKey{k.key, {}, k.typed ? QString(QChar(k.typed)) : QString()};
      found = true;
    }
  }
  for (const auto& [keysym, c] : kCharacterNames) {
    if (found) break;
    if (keysym == name && KeyForCharacter(static_cast<unsigned char>(c), key)) {
      found = true;
      character = c;
    }
  }
  // Accepts F1 to F12: "F10" gives 1 * 10 + 0 = 10. "F0" and "F01" fail on the first digit, "F13"
  // on the range, and a lone "F" has already been taken as a character.
  if (!found && name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const bool digits = name[1] >= '1' && name[1] <= '9' &&
                        (name.size() == 2 || (name[2] >= '0' && name[2] <= '9'));
    const int n = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
    if (digits && n >= 1 && n <= 12) {
      key = ScriptKey{Qt::Key(Qt::Key_F1 + n - 1), {}, QString()};
      found = true;
    }
  }
  if (!found) {
    error = "unknown key " + Quoted(whole);
    return false;
  }
  // Shift changes what the key is, not just its modifiers: "shift+a" types "A" on the same key,
  // and "shift+1" finds index 0 in kPlain and becomes the '!' key typing "!". A character without
  // a shifted partner keeps its key and text.
  if (shift) {
    key.modifiers |= Qt::ShiftModifier;
    if (key.key == Qt::Key_Tab) {
      key.key = Qt::Key_Backtab;  // as X11 reports it: ISO_Left_Tab, typing nothing
      key.text.clear();
    } else if (character >= 'a' && character <= 'z') {
      key.text = QString(QChar(char16_t(character - 'a' + 'A')));
    } else if (const std::size_t i = kPlain.find(character); character && i != std::string_view::npos) {
      key.key = KeyOf(kShifted[i]);
      key.text = QString(QChar(char16_t(kShifted[i])));
    }
  }
  // Runs after Shift so that its text wins. It starts from the character as written:
  // "ctrl+shift+v" goes from 'v' to 'V' to 22, the same text as "ctrl+v". Named keys keep the text
  // they had.
  if (control) {
    key.modifiers |= Qt::ControlModifier;
    // A letter types its control character (Ctrl+V is 22); any other character key nothing.
    if (character) {
      const char upper = character >= 'a' && character <= 'z' ? char(character - 'a' + 'A') : character;
      key.text = upper >= 'A' && upper <= 'Z' ? QString(QChar(char16_t(upper - 'A' + 1))) : QString();
    }
  }
  if (alt) key.modifiers |= Qt::AltModifier;
  return true;
}

bool ParseLine(std::string_view utf8_line, int line_number, std::vector<ScriptCommand>& out,
               std::string& error) {
  std::string line;
  // Conversion comes before the comment test, so even a comment line has to convert.
  if (!rtl::Utf8ToCp1252Strict(utf8_line, line, error)) return false;
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size() || line[start] == '#') return true;

  // Only a space ends the keyword. A tab there stays part of it, and the line then fails as an
  // unknown command.
  std::size_t keyword_end = start;
  while (keyword_end < line.size() && line[keyword_end] != ' ') ++keyword_end;
  const std::string_view keyword = std::string_view(line).substr(start, keyword_end - start);
  // Tells "type" from "type " with a space behind it: the first is an error, the second is
  // accepted and yields a command with no keys.
  const bool has_argument = keyword_end < line.size();
  // The argument runs from after the one space behind the keyword to the end of the line.
  const std::size_t argument_start = has_argument ? keyword_end + 1 : line.size();
  const std::string_view argument = std::string_view(line).substr(argument_start);

  ScriptCommand command;
  command.line = line_number;
  using Kind = ScriptCommand::Kind;
  if (keyword == "key") {
    command.kind = Kind::Keys;
    std::size_t i = 0;
    while (i < argument.size()) {
      while (i < argument.size() && IsBlank(argument[i])) ++i;
      std::size_t end = i;
      while (end < argument.size() && !IsBlank(argument[end])) ++end;
      // Reached when nothing but blanks was left, so trailing blanks do not produce an empty key
      // name.
      if (end == i) break;
      ScriptKey key;
      if (!ParseKeyName(argument.substr(i, end - i), key, error)) return false;
      command.keys.push_back(key);
      i = end;
    }
    if (command.keys.empty()) {
      error = "key needs at least one key name";
      return false;
    }
  } else if (keyword == "type") {
    command.kind = Kind::Type;
    if (!has_argument) {
      error = "type needs a text";
      return false;
    }
    // Each byte is one character here because the line is already Windows-1252. Blanks are not
    // trimmed: "type  a" with two spaces types a space and then "a".
    for (const char c : argument) {
      ScriptKey key;
      if (!KeyForCharacter(static_cast<unsigned char>(c), key)) {
        error = "type cannot type the control character " + rtl::EscapeText(std::string_view(&c, 1));
        return false;
      }
      command.keys.push_back(key);
    }
  } else if (keyword == "click") {
    command.kind = Kind::Click;
    const std::string_view name = TrimBlanks(argument);
    if (!IsIdentifier(name)) {
      error = name.empty() ? "click needs a control name"
                           : "click needs a control name, not " + Quoted(name);
      return false;
    }
    // The identifier check has admitted only ASCII letters, digits and underscores, so reading the
    // bytes as Latin-1 cannot alter the name.
    command.text = QString::fromLatin1(name.data(), qsizetype(name.size()));
  } else if (keyword == "clipboard") {
    command.kind = Kind::Clipboard;
    std::string text, message;
    // Unescaping works on the Windows-1252 bytes, and the result is converted to Unicode
    // afterwards, so an escape such as \x80 names a Windows-1252 code, the euro sign.
    if (!rtl::UnescapeText(argument, text, message)) {
      error = "clipboard: " + message;
      return false;
    }
    command.text = FromCp1252(text);
  } else if (keyword == "dump" || keyword == "close") {
    command.kind = keyword == "dump" ? Kind::Dump : Kind::Close;
    if (!TrimBlanks(argument).empty()) {
      error = std::string(keyword) + " takes nothing after it";
      return false;
    }
  } else if (keyword == "trace") {
    command.kind = Kind::Trace;
    const std::string_view state = TrimBlanks(argument);
    if (state != "on" && state != "off") {
      error = "trace needs on or off";
      return false;
    }
    command.on = state == "on";
  } else if (keyword == "screenshot") {
    command.kind = Kind::Screenshot;
    // The argument is not trimmed, so leading and trailing blanks belong to the file name.
    if (argument.empty()) {
      error = "screenshot needs a file name";
      return false;
    }
    // Everything before the argument is ASCII: it starts at the same byte of the UTF-8 line.
    const std::string_view name = utf8_line.substr(argument_start);
    command.text = QString::fromUtf8(name.data(), qsizetype(name.size()));
  } else {
    error = "unknown command " + Quoted(keyword) +
            " (key, type, click, clipboard, dump, trace, screenshot or close)";
    return false;
  }
  // Nothing is appended until the whole line has passed its checks.
  out.push_back(std::move(command));
  return true;
}

}  // namespace

bool ParseScript(std::string_view utf8, std::vector<ScriptCommand>& commands,
                 std::string& error) {
  commands.clear();
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int line_number = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Blank lines and comments are counted too, so the number matches the one an editor shows.
    ++line_number;
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(pos, end - pos);
    // Drops the carriage return of a CRLF ending, which would otherwise join the argument as a
    // character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the newline. For a last line without one, as in the 4-byte text "dump", end is 4
    // and pos becomes 5, which ends the loop. A final newline does not start an extra line.
    pos = end + 1;
    std::string message;
    if (!ParseLine(line, line_number, commands, message)) {
      error = "line " + std::to_string(line_number) + ": " + message;
      // Discards the commands of earlier, valid lines, so a caller cannot replay part of a broken
      // script.
      commands.clear();
      return false;
    }
  }
  return true;
}

}  // namespace sample_qt
