// A script's key names as the Qt sample presses them: Qt names a character key by the character
// it bears with Shift applied, Shift+Tab is Backtab typing nothing, and the text is what the
// platform's sample types.
#include <gtest/gtest.h>

#include <string>

#include "harness/script_parser.h"
#include "sample-qt/script_keys.h"

namespace {

TEST(QtScriptKeys, KeyNamesBecomeQtKeystrokes) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  const Case cases[] = {
      {"a", Qt::Key_A, {}, "a"},
      {"A", Qt::Key_A, Qt::ShiftModifier, "A"},
      {"shift+a", Qt::Key_A, Qt::ShiftModifier, "A"},
      {"shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!"},
      {"exclam", Qt::Key_Exclam, Qt::ShiftModifier, "!"},
      {"period", Qt::Key_Period, {}, "."},
      {"space", Qt::Key_Space, {}, " "},
      {"ctrl+v", Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16))},
      {"ctrl+shift+1", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, ""},
      {"Tab", Qt::Key_Tab, {}, "\t"},
      {"shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, ""},
      {"Return", Qt::Key_Return, {}, "\r"},
      {"BackSpace", Qt::Key_Backspace, {}, "\b"},
      {"shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, ""},
      {"Prior", Qt::Key_PageUp, {}, ""},
      {"alt+F4", Qt::Key_F4, Qt::AltModifier, ""},
      {"F12", Qt::Key_F12, {}, ""},
      {"\xE9", Qt::Key_unknown, {}, QString(QChar(0xE9))},  // a letter no US key has
  };
  for (const Case& c : cases) {
    harness::ScriptKey key;
    std::string error;
    ASSERT_TRUE(harness::ParseKeyName(c.name, key, error)) << c.name << ": " << error;
    const sample_qt::QtKeystroke q = sample_qt::ToQtKeystroke(key);
    EXPECT_EQ(q.key, c.key) << c.name;
    EXPECT_EQ(q.modifiers, c.modifiers) << c.name;
    EXPECT_EQ(q.text, c.text) << c.name;
  }
}

TEST(QtScriptKeys, TypedCharactersKeepTheirWindows1252Meaning) {
  harness::ScriptKey key;
  ASSERT_TRUE(harness::KeyForCharacter(0x80, key));
  EXPECT_EQ(sample_qt::ToQtKeystroke(key).text, QString(QChar(0x20AC)));  // the euro sign
  ASSERT_TRUE(harness::KeyForCharacter('(', key));
  EXPECT_EQ(sample_qt::ToQtKeystroke(key).key, Qt::Key_ParenLeft);
}

}  // namespace
