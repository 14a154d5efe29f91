// The script language of --script=FILE: one command per line, every line checked before
// anything of it runs (script_commands.h reads a file so, a line at a time).
//
//   key K [K...]     each key in turn: key down with the character it types, key up. Names as
//                    in xdotool (Tab, Return, Escape, BackSpace, Delete, Insert, Left, Right,
//                    Up, Down, Home, End, Prior, Next, F1..F12, space, minus, period, ...),
//                    or a single character; modifiers shift+, ctrl+, alt+ in front
//   type TEXT        one keystroke per character of the rest of the line
//   click NAME       press and release the left button at the centre of the named control
//   clipboard TEXT   the rest of the line on the clipboard (\\ \t \n \r \xHH escapes)
//   dump             the state dump on standard output
//   trace on|off     print "event NAME.EVENT" for every event the class library fires
//   screenshot FILE  the main window's client area as PNG
//   close            close the main window as its close box does
//
// The file is UTF-8 (a leading byte-order mark is skipped); its text becomes Windows-1252, so a
// character Windows-1252 lacks is an error. Lines whose first non-blank character is "#" and
// blank lines are ignored; a line may end in CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "harness/key_codes.h"

namespace harness {

// One keystroke: the virtual key, the modifiers held (MOD_*) and the character it types
// (0: none).
struct ScriptKey {
  KeyCode vk = 0;
  unsigned mods = 0;
  unsigned char typed = 0;
  bool operator==(const ScriptKey&) const = default;
};

struct ScriptCommand {
  enum class Kind { Keys, Type, Click, Clipboard, Dump, Trace, Screenshot, Close };
  Kind kind = Kind::Dump;
  int line = 0;                 // 1-based line number in the file
  std::vector<ScriptKey> keys;  // Keys and Type
  std::string text;             // Click: the control name; Clipboard: the Windows-1252 text;
                                // Screenshot: the file name as written (UTF-8)
  bool on = false;              // Trace
};

// Parses one line of a script (without its end): a command appended to OUT, or nothing for a
// blank or comment line. False with ERROR = what is wrong (without the line number).
bool ParseScriptLine(std::string_view utf8_line, int line_number, std::vector<ScriptCommand>& out,
                     std::string& error);

// Parses the whole script. On the first line that cannot be understood returns false with
// ERROR = "line N: what is wrong" and leaves COMMANDS empty.
bool ParseScript(std::string_view utf8, std::vector<ScriptCommand>& commands, std::string& error);

// One key of a "key" line ("shift+Tab", "a", "ctrl+v", "space"). False with ERROR for a name
// that is not known.
bool ParseKeyName(std::string_view name, ScriptKey& key, std::string& error);

// The keystroke that types the Windows-1252 character C (as "type" does). False for control
// characters other than TAB.
bool KeyForCharacter(unsigned char c, ScriptKey& key);

// The ASCII character the key VK of a US keyboard types, with Shift held when SHIFT ('a', 'A',
// '5', '%', ' '); 0 for a key that types no printable character. A toolkit that names its keys
// by the character they bear maps a keystroke so.
char KeyCharacter(KeyCode vk, bool shift);

}  // namespace harness
