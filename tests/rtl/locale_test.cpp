/*
 * Checks how the decimal and thousands separators are picked: from the [intl] section of a
 * profile, from the locale when no profile is named, or else '.' and ','. Most tests write a small
 * profile into the test folder, load it through the fixture and compare the resulting pair, often
 * with the messages too. The fixture unsets the profile variable and selects the C locale first,
 * so the machine's own settings cannot change a result. Later tests call the character conversion
 * and the separator check directly, and the last one goes through the values kept for the whole
 * program.
 */
#include "rtl/locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "rtl/profile.h"
#include "support/scoped_env.h"

namespace {

using testing_support::ScopedEnv;

// The environment of a machine whose locale says nothing beyond the C locale.
class LocaleTest : public ::testing::Test {
 protected:
  std::string WriteProfile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "locale_test_" + name;
    // The temporary stream closes at the end of this statement, so the text is complete before
    // Load opens the file. Binary mode keeps \r\n and bytes such as \xA0 as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  rtl::Separators Load(const std::string& path) {
    // Clears earlier messages, so a check after several loads sees those of the last load only.
    diagnostics_.str("");
    return rtl::LoadLocaleSeparators(path, diagnostics_);
  }

  ScopedEnv profile_{"COINFOLD_PROFILE", nullptr};
  ScopedEnv lc_all_{"LC_ALL", "C"};
  std::ostringstream diagnostics_;
};

void ExpectSeparators(rtl::Separators seps, char decimal, char thousands) {
  EXPECT_EQ(seps.decimal, decimal);
  EXPECT_EQ(seps.thousands, thousands);
}

TEST_F(LocaleTest, ProfileGivesTheFirstCharacterOfEachValue) {
  ExpectSeparators(Load(WriteProfile("eu.ini", "[intl]\r\nsDecimal=,x\r\nsThousand=.\r\n")), ',',
                   '.');
  EXPECT_EQ(diagnostics_.str(), "");
  // Section and key names match in any case, and trimming a value must not take the no-break space
  // \xA0 for a blank.
  ExpectSeparators(Load(WriteProfile("nbsp.ini", "[Intl]\nSDECIMAL=,\nsThousand=\xA0\n")), ',',
                   '\xA0');
  // The enclosing quotes come off before the first character is taken; otherwise both separators
  // would be '"'.
  ExpectSeparators(Load(WriteProfile("quoted.ini", "[intl]\nsDecimal=\",\"\nsThousand=\".\"\n")),
                   ',', '.');
}

TEST_F(LocaleTest, EmptyOrMissingProfileValuesGiveTheDefaults) {
  ExpectSeparators(Load(WriteProfile("empty.ini", "[intl]\nsDecimal=\nsThousand=   \n")), '.', ',');
  ExpectSeparators(Load(WriteProfile("other.ini", "[windows]\nsDecimal=,\n")), '.', ',');
  // A lone quote has no partner to strip, so it stays as the separator.
  ExpectSeparators(Load(WriteProfile("half.ini", "[intl]\nsThousand='\n")), '.', '\'');
  EXPECT_EQ(diagnostics_.str(), "");
}

TEST_F(LocaleTest, ProfileComesFromTheEnvironmentWhenNoPathIsGiven) {
  const std::string path = WriteProfile("env.ini", "[intl]\nsDecimal=,\nsThousand=.\n");
  ScopedEnv env("COINFOLD_PROFILE", path.c_str());
  ExpectSeparators(Load(""), ',', '.');
  // An explicit path wins over the environment.
  ExpectSeparators(Load(WriteProfile("explicit.ini", "[intl]\nsDecimal=/\n")), '/', ',');
}

TEST_F(LocaleTest, UnreadableProfileIsReportedAndGivesTheDefaults) {
  const std::string path = ::testing::TempDir() + "locale_test_no_such.ini";
  ExpectSeparators(Load(path), '.', ',');
  EXPECT_NE(diagnostics_.str().find(path), std::string::npos) << diagnostics_.str();
  EXPECT_NE(diagnostics_.str().find("using the separators '.' and ','"), std::string::npos)
      << diagnostics_.str();
}

TEST_F(LocaleTest, RefusesSeparatorsThatBreakAmountTexts) {
  for (const char* bad : {"5", "0", "+", "-", "(", "E", "e", "\x01", "\x7F"}) {
    // Both values are refused one by one, so the result is the default pair with a message for
    // each.
    ExpectSeparators(Load(WriteProfile("bad.ini", std::string("[intl]\nsDecimal=") + bad +
                                                      "\nsThousand=" + bad + "\n")),
                     '.', ',');
    EXPECT_NE(diagnostics_.str().find("decimal separator"), std::string::npos) << bad;
    EXPECT_NE(diagnostics_.str().find("thousands separator"), std::string::npos) << bad;
    EXPECT_NE(diagnostics_.str().find("refused"), std::string::npos) << bad;
  }
  // A blank only survives the trimming of profile values when it is not the whole value.
  ExpectSeparators(Load(WriteProfile("blank.ini", "[intl]\nsDecimal= x\nsThousand=\t'\n")), 'x',
                   '\'');
}

TEST_F(LocaleTest, EqualSeparatorsKeepTheDecimalOneAndMoveTheThousandsOne) {
  // The thousands separator gives way: it becomes ',' unless the decimal one is ',', in which case
  // it becomes '.'.
  ExpectSeparators(Load(WriteProfile("commas.ini", "[intl]\nsDecimal=,\nsThousand=,\n")), ',', '.');
  EXPECT_NE(diagnostics_.str().find("both ','"), std::string::npos) << diagnostics_.str();
  ExpectSeparators(Load(WriteProfile("points.ini", "[intl]\nsDecimal=.\nsThousand=.\n")), '.', ',');
  ExpectSeparators(Load(WriteProfile("slashes.ini", "[intl]\nsDecimal=/\nsThousand=/\n")), '/',
                   ',');
  // The defaults themselves can collide with a given separator.
  ExpectSeparators(Load(WriteProfile("comma_dec.ini", "[intl]\nsDecimal=,\n")), ',', '.');
  // Here the decimal '.' is the default and the thousands '.' was given, yet the given one still
  // moves.
  ExpectSeparators(Load(WriteProfile("point_thou.ini", "[intl]\nsThousand=.\n")), '.', ',');
  EXPECT_NE(diagnostics_.str().find("both '.'"), std::string::npos) << diagnostics_.str();
}

TEST_F(LocaleTest, PosixCLocaleGivesThePointAndTheDefaultThousandsSeparator) {
  // An unknown locale name acts like C, without a message.
  for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    ScopedEnv lc_all("LC_ALL", name);
    ExpectSeparators(Load(""), '.', ',');
    EXPECT_EQ(diagnostics_.str(), "") << name;
  }
}

TEST(LocaleText, ConvertsFromTheLocaleCharacterSetToWindows1252) {
  EXPECT_EQ(rtl::LocaleTextToWindows1252(",", "UTF-8"), ',');
  EXPECT_EQ(rtl::LocaleTextToWindows1252("\xC2\xA0", "UTF-8"), '\xA0');      // no-break space
  EXPECT_EQ(rtl::LocaleTextToWindows1252("\xE2\x80\x99", "UTF-8"), '\x92');  // right quote
  EXPECT_EQ(rtl::LocaleTextToWindows1252("\xA0", "ISO-8859-1"), '\xA0');
  EXPECT_EQ(rtl::LocaleTextToWindows1252(".", "ANSI_X3.4-1968"), '.');
  // A plain ASCII character is accepted even when the character set is unknown; a high byte such
  // as \xA0 is not, as its meaning depends on the set.
  EXPECT_EQ(rtl::LocaleTextToWindows1252(".", "NO-SUCH-CHARSET"), '.');
}

TEST(LocaleText, AnythingButOneWindows1252CharacterIsNotUsable) {
  EXPECT_EQ(rtl::LocaleTextToWindows1252("", "UTF-8"), std::nullopt);  // the C locale's thousands
  // A single character, but Windows-1252 has no byte for it.
  EXPECT_EQ(rtl::LocaleTextToWindows1252("\xE2\x80\xAF", "UTF-8"), std::nullopt);  // U+202F
  EXPECT_EQ(rtl::LocaleTextToWindows1252("..", "UTF-8"), std::nullopt);
  EXPECT_EQ(rtl::LocaleTextToWindows1252("\xC2", "UTF-8"), std::nullopt);  // cut sequence
  EXPECT_EQ(rtl::LocaleTextToWindows1252("\xA0", "NO-SUCH-CHARSET"), std::nullopt);
}

TEST(Separator, UsableCharacters) {
  // Bytes from \x80 up are negative where char is signed, so a plain "below space" test for
  // control characters would wrongly refuse \xA0.
  for (char c : {'.', ',', '\'', '/', ')', '$', 'x', '_', '\xA0', '\x92', '\xFF'}) {
    EXPECT_TRUE(rtl::IsUsableSeparator(c)) << rtl::DescribeSeparator(c);
  }
  for (char c : {'0', '9', ' ', '\t', '\0', '\x1F', '\x7F', '+', '-', '(', 'E', 'e'}) {
    EXPECT_FALSE(rtl::IsUsableSeparator(c)) << rtl::DescribeSeparator(c);
  }
  EXPECT_EQ(rtl::DescribeSeparator(','), "','");
  EXPECT_EQ(rtl::DescribeSeparator('\xA0'), "\\xA0");
}

TEST_F(LocaleTest, InitLocaleStoresTheSeparators) {
  rtl::InitLocale(WriteProfile("init.ini", "[intl]\nsDecimal=,\nsThousand=.\n"), diagnostics_);
  EXPECT_EQ(rtl::DecimalSeparator, ',');
  EXPECT_EQ(rtl::ThousandSeparator, '.');
  ExpectSeparators(rtl::LocaleSeparators(), ',', '.');
  // An empty profile brings back the defaults instead of keeping the previous pair, which also
  // leaves them set for later tests in this process.
  rtl::InitLocale(WriteProfile("init_default.ini", ""), diagnostics_);
  ExpectSeparators(rtl::LocaleSeparators(), '.', ',');
}

}  // namespace
