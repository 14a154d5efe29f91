// The script language of --script=FILE, as the platform's sample reads it, with each keystroke
// as Qt names it. One command per line, read and checked as a whole before anything of it runs:
//
//   key K [K...]     each key in turn, pressed and released. Names as in xdotool (Tab, Return,
//                    Escape, BackSpace, Delete, Insert, Left, Right, Up, Down, Home, End, Prior,
//                    Next, F1..F12, space, minus, period, ...) or a single character; modifiers
//                    shift+, ctrl+, alt+ in front
//   type TEXT        one keystroke per character of the rest of the line
//   click NAME       a left click at the centre of the named control
//   clipboard TEXT   the rest of the line on the clipboard (\\ \t \n \r \xHH escapes)
//   dump             the state dump on standard output
//   trace on|off     print "event NAME.EVENT" for every event the form's controls fire
//   screenshot FILE  the main window as PNG
//   close            close the main window as its close box does
//
// The file is UTF-8 (a leading byte-order mark is skipped); texts must be Windows-1252
// characters, as in the platform's sample. "#" starts a comment line; blank lines are ignored.
#pragma once

#include <Qt>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace sample_qt {

// One keystroke: the key, the modifiers held and the text it types (empty: none).
struct ScriptKey {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

struct ScriptCommand {
  enum class Kind { Keys, Type, Click, Clipboard, Dump, Trace, Screenshot, Close };
  Kind kind = Kind::Dump;
  int line = 0;                 // 1-based line number in the file
  std::vector<ScriptKey> keys;  // Keys and Type
  QString text;                 // Click: the control; Clipboard: the text; Screenshot: the file
  bool on = false;              // Trace
};

// Parses the whole script. On the first line that cannot be understood returns false with
// ERROR = "line N: what is wrong" and leaves COMMANDS empty.
bool ParseScript(std::string_view utf8, std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace sample_qt
