/*
 * Checks in two stages how command-line arguments become separators. The parsing tests pass
 * argument lists to ParseOptions and look at the resulting Options or the exact error text. The
 * separator tests fill Options directly, so they do not depend on parsing, and run
 * ChooseSeparators under a fixed environment.
 */
#include "tools/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace {

using coinfold::fmt::ChooseSeparators;
using coinfold::fmt::Options;
using coinfold::fmt::ParseOptions;

// A failed parse is reported with its error text but does not stop the test, so the caller still
// gets whatever options were filled in.
Options Parsed(const std::vector<std::string>& args) {
  Options options;
  std::string error;
  EXPECT_TRUE(ParseOptions(args, options, error)) << error;
  return options;
}

std::string ParseError(const std::vector<std::string>& args) {
  Options options;
  std::string error;
  EXPECT_FALSE(ParseOptions(args, options, error));
  return error;
}

TEST(ParseOptions, OptionsComeBeforeTheRequest) {
  Options o = Parsed({"--decimal", ",", "--thousands=.", "format", "0.00", "-5"});
  EXPECT_EQ(o.decimal, ',');
  EXPECT_EQ(o.thousands, '.');
  EXPECT_EQ(o.request, (std::vector<std::string>{"format", "0.00", "-5"}));

  // A bare "--" ends the options and is dropped itself, so "--decimal" after it is request text
  // and needs no value.
  o = Parsed({"--", "--decimal"});
  EXPECT_EQ(o.decimal, std::nullopt);
  EXPECT_EQ(o.request, (std::vector<std::string>{"--decimal"}));
}

TEST(ParseOptions, NoRequestOrADashMeansBatch) {
  EXPECT_TRUE(Parsed({}).request.empty());
  EXPECT_TRUE(Parsed({"-"}).request.empty());
  EXPECT_TRUE(Parsed({"--decimal=,", "-"}).request.empty());
  EXPECT_EQ(Parsed({"-", "x"}).request.size(), 2u);  // not batch: an unknown request "-"
}

TEST(ParseOptions, ReportsBadOptions) {
  EXPECT_EQ(ParseError({"--bogus", "clean", "1"}), "unknown option '--bogus'");
  EXPECT_EQ(ParseError({"-x"}), "unknown option '-x'");
  EXPECT_EQ(ParseError({"--decimal"}), "--decimal needs a character");
  EXPECT_EQ(ParseError({"--thousands", ""}), "--thousands takes exactly one character, not ''");
  EXPECT_EQ(ParseError({"--decimal=ab"}), "--decimal takes exactly one character, not 'ab'");
  // The name before '=' must match as a whole; the message quotes the entire argument.
  EXPECT_EQ(ParseError({"--decimalx=,"}), "unknown option '--decimalx=,'");
}

class ChooseSeparatorsTest : public ::testing::Test {
 protected:
  // A machine whose locale says nothing beyond the C locale.
  testing_support::ScopedEnv profile_{"COINFOLD_PROFILE", nullptr};
  testing_support::ScopedEnv lc_all_{"LC_ALL", "C"};

  // Clears the messages but not seps_, which carries over between calls: after ',' and '.', a
  // decimal of '.' shows that the second call wrote it.
  bool Choose(std::optional<char> decimal, std::optional<char> thousands) {
    Options options;
    options.decimal = decimal;
    options.thousands = thousands;
    diagnostics_.str("");
    error_.clear();
    return ChooseSeparators(options, seps_, error_, diagnostics_);
  }
  rtl::Separators seps_{'?', '?'};
  std::string error_;
  std::ostringstream diagnostics_;
};

TEST_F(ChooseSeparatorsTest, GivenSeparatorsWinAndTheLocaleFillsTheRest) {
  ASSERT_TRUE(Choose(',', '.'));
  EXPECT_EQ(seps_.decimal, ',');
  EXPECT_EQ(seps_.thousands, '.');
  ASSERT_TRUE(Choose(std::nullopt, '\''));
  EXPECT_EQ(seps_.decimal, '.');
  EXPECT_EQ(seps_.thousands, '\'');
  ASSERT_TRUE(Choose(std::nullopt, std::nullopt));
  EXPECT_EQ(seps_.decimal, '.');
  EXPECT_EQ(seps_.thousands, ',');
  EXPECT_EQ(diagnostics_.str(), "");
}

TEST_F(ChooseSeparatorsTest, ACollisionWithTheLocaleIsMendedLikeTheLocaleMendsIt) {
  // The given ',' equals the thousands separator the locale would supply, so the thousands side
  // gives way and becomes '.'.
  ASSERT_TRUE(Choose(',', std::nullopt));
  EXPECT_EQ(seps_.decimal, ',');
  EXPECT_EQ(seps_.thousands, '.');
  EXPECT_NE(diagnostics_.str().find("both ','"), std::string::npos) << diagnostics_.str();
}

TEST_F(ChooseSeparatorsTest, RefusedOrEqualGivenSeparatorsAreUsageErrors) {
  // The other side stays unset, so each refusal is due to the character itself and not to two
  // equal separators.
  for (char bad : {'5', '-', '+', '(', 'E', 'e', ' ', '\t'}) {
    EXPECT_FALSE(Choose(bad, std::nullopt)) << bad;
    EXPECT_NE(error_.find("--decimal"), std::string::npos) << error_;
    EXPECT_FALSE(Choose(std::nullopt, bad)) << bad;
    EXPECT_NE(error_.find("cannot be a separator"), std::string::npos) << error_;
  }
  EXPECT_FALSE(Choose('/', '/'));
  EXPECT_EQ(error_, "--decimal and --thousands must differ");
}

}  // namespace
