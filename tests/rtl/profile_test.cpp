/*
 * Checks the reader of INI-style profiles, first on text in memory through FromText and then on
 * real files through Load. Get finds a value by section and key in any letter case and returns
 * nullopt when there is none, which is distinct from a key with an empty value. Load adds the
 * rules for files: only a regular file within the size limit is read, and a failure returns false
 * with a message that names the path.
 */
#include "rtl/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "profile_test_" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode writes the bytes unchanged, which the exact file sizes of the size-limit test rely
  // on.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Profile, ReadsSectionsKeysAndValues) {
  // Blanks around keys and values are trimmed, and a line is split at its first "=", so "load=a=b"
  // has the value "a=b". The first setting of a key wins.
  const rtl::Profile profile = rtl::Profile::FromText(
      "; settings of the window system\r\n"
      "[Intl]\r\n"
      "  sDecimal =  ,  \r\n"
      "sThousand=.\r\n"
      "sCurrency=\r\n"
      "sDecimal=;\r\n"  // a later setting of the same key does not count
      "[windows]\n"
      "load=a=b\n");
  EXPECT_EQ(profile.Get("intl", "sdecimal"), ",");
  EXPECT_EQ(profile.Get("INTL", "SDECIMAL"), ",");
  EXPECT_EQ(profile.Get("intl", "sThousand"), ".");
  EXPECT_EQ(profile.Get("intl", "sCurrency"), "");
  EXPECT_EQ(profile.Get("windows", "load"), "a=b");
  EXPECT_EQ(profile.Get("windows", "sDecimal"), std::nullopt);
  EXPECT_EQ(profile.Get("fonts", "load"), std::nullopt);
}

TEST(Profile, IgnoresCommentsStrayLinesAndKeysOutsideSections) {
  const rtl::Profile profile = rtl::Profile::FromText(
      "orphan=1\n"
      "[intl\n"  // an unclosed bracket still names the section
      ";sDecimal=,\n"
      "just some words\n"
      "=no key\n"
      "sThousand=\xA0\n"
      "[ spaced ]\n"
      "k=v");  // no final line feed
  // A key before any section is dropped, not filed under an empty section name.
  EXPECT_EQ(profile.Get("", "orphan"), std::nullopt);
  EXPECT_EQ(profile.Get("intl", "sDecimal"), std::nullopt);
  // A line that starts with "=" does count, under the empty key.
  EXPECT_EQ(profile.Get("intl", ""), "no key");
  EXPECT_EQ(profile.Get("intl", "sThousand"), "\xA0");  // not a blank to trim
  EXPECT_EQ(profile.Get("spaced", "k"), "v");
}

TEST(Profile, ReadsAValueInOnePairOfDoubleQuotesWithoutThem) {
  // Trimming comes before the quotes are removed: the value of sThousand is first cut to the
  // quoted blank and then loses its quotes, which leaves one blank. A lone quote is too short to
  // be a pair.
  const rtl::Profile profile = rtl::Profile::FromText(
      "[intl]\n"
      "sDecimal=\",\"\n"
      "sThousand = \" \" \n"
      "sList=\"\"\n"
      "a=\"\n"
      "b=\"x\n"
      "c=x\"\n"
      "d=\"x\"y\"\n"
      "e='x'\n");
  EXPECT_EQ(profile.Get("intl", "sDecimal"), ",");
  EXPECT_EQ(profile.Get("intl", "sThousand"), " ");  // the quotes keep the blank
  EXPECT_EQ(profile.Get("intl", "sList"), "");
  EXPECT_EQ(profile.Get("intl", "a"), "\"");  // unmatched quotes stay characters
  EXPECT_EQ(profile.Get("intl", "b"), "\"x");
  EXPECT_EQ(profile.Get("intl", "c"), "x\"");
  EXPECT_EQ(profile.Get("intl", "d"), "x\"y");  // only the outer pair goes
  EXPECT_EQ(profile.Get("intl", "e"), "'x'");
}

TEST(Profile, SurvivesArbitraryBytes) {
  std::mt19937 random(20240601);
  // The length 15 covers the literal without its terminator. The NUL is appended separately,
  // because a string built from a plain literal would stop at it.
  const std::string alphabet = std::string("[]=;\r\n \tabcINTL", 15) + std::string(1, '\0');
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int length = int(random() % 200);
    for (int i = 0; i < length; ++i) {
      // About three characters in four come from the small alphabet, so that brackets, equals
      // signs and line ends meet often enough to form sections and keys; the rest are arbitrary
      // bytes.
      text += (random() % 4 == 0) ? char(random() % 256) : alphabet[random() % alphabet.size()];
    }
    const rtl::Profile profile = rtl::Profile::FromText(text);
    const auto value = profile.Get("intl", "a");
    // Most random texts need not hold the key, so a missing value is fine; the main point is that
    // parsing returns at all.
    if (value) {
      EXPECT_EQ(value->find('\n'), std::string::npos);  // values never run past their line
    }
  }
}

TEST(ProfileLoad, ReadsAFile) {
  const std::string path = TempPath("good.ini");
  WriteFile(path, "[intl]\nsDecimal=,\n");
  std::string error;
  rtl::Profile profile;
  ASSERT_TRUE(rtl::Profile::Load(path, profile, error)) << error;
  EXPECT_EQ(profile.Get("intl", "sDecimal"), ",");
  std::remove(path.c_str());
}

TEST(ProfileLoad, ReportsAMissingFileOrADirectoryByName) {
  std::string error;
  rtl::Profile profile;
  EXPECT_FALSE(rtl::Profile::Load(TempPath("missing.ini"), profile, error));
  EXPECT_NE(error.find("profile_test_missing.ini"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  // Cleared so that the message of the first failure cannot satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(rtl::Profile::Load(::testing::TempDir(), profile, error));
  EXPECT_NE(error.find(::testing::TempDir()), std::string::npos) << error;
}

// A FIFO with nobody writing to it (or a device) would hold the program up for ever: only a
// regular file is read.
TEST(ProfileLoad, RefusesAFifoWithoutWaitingForAWriter) {
  const std::string fifo = TempPath("fifo.ini");
  // A FIFO left over from an aborted run would make mkfifo fail.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  rtl::Profile profile;
  // If Load opened the FIFO in the ordinary blocking way, this call would hang instead of failing.
  EXPECT_FALSE(rtl::Profile::Load(fifo, profile, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_NE(error.find("fifo.ini"), std::string::npos) << error;
  std::remove(fifo.c_str());
}

// Desktop editors start a UTF-8 file with a byte-order mark; the first section still counts.
TEST(Profile, SkipsAByteOrderMarkBeforeTheFirstSection) {
  const auto profile = rtl::Profile::FromText("\xEF\xBB\xBF[intl]\nsDecimal=,\n");
  EXPECT_EQ(profile.Get("intl", "sDecimal"), ",");
  // Only at the very start: elsewhere the bytes are part of a name.
  EXPECT_FALSE(rtl::Profile::FromText("\n\xEF\xBB\xBF[intl]\nsDecimal=,\n")
                   .Get("intl", "sDecimal")
                   .has_value());
}

TEST(ProfileLoad, RefusesAFileOverTheSizeLimitWithAClearMessage) {
  const std::string at_limit = TempPath("at_limit.ini");
  // The two setting lines are 7 and 11 bytes long, 18 together, so the file has exactly kSizeLimit
  // bytes, which is still allowed. The filler is one long comment line.
  WriteFile(at_limit, "[intl]\nsDecimal=,\n" + std::string(rtl::Profile::kSizeLimit - 18, ';'));
  std::string error;
  rtl::Profile profile;
  ASSERT_TRUE(rtl::Profile::Load(at_limit, profile, error)) << error;
  EXPECT_EQ(profile.Get("intl", "sDecimal"), ",");

  const std::string too_big = TempPath("too_big.ini");
  // One byte more than the limit is enough to be refused.
  WriteFile(too_big, std::string(rtl::Profile::kSizeLimit + 1, ';'));
  EXPECT_FALSE(rtl::Profile::Load(too_big, profile, error));
  EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
  EXPECT_NE(error.find("too_big.ini"), std::string::npos) << error;
  std::remove(at_limit.c_str());
  std::remove(too_big.c_str());
}

}  // namespace
