// Scripts read a line at a time: line ends, the byte-order mark, the line length limit with its
// line number, and reading again from the start, from a file and from a stream that cannot
// seek (copied during the first pass).
#include "harness/script_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace {

using harness::ScriptReader;

// A stream that can only be read forward, as a pipe or a terminal is.
class ForwardOnly : public std::streambuf {
 public:
  explicit ForwardOnly(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 private:
  std::string text_;
};

std::vector<std::string> AllLines(ScriptReader& reader, std::string& error) {
  std::vector<std::string> lines;
  std::string line;
  error.clear();
  while (reader.Next(line, error)) lines.push_back(line);
  return lines;
}

TEST(ScriptReader, GivesEachLineOnceAndAgainAfterRewind) {
  const std::string text = "\xEF\xBB\xBF" "dump\r\ntype 12\n\n# note\nclose";
  const std::vector<std::string> want = {"dump", "type 12", "", "# note", "close"};
  for (const bool seekable : {true, false}) {
    SCOPED_TRACE(seekable);
    std::istringstream in_seekable(text);
    ForwardOnly buffer(text);
    std::istream in_forward(&buffer);
    std::istream& in = seekable ? static_cast<std::istream&>(in_seekable) : in_forward;
    ScriptReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open("-", in, error)) << error;
    EXPECT_EQ(AllLines(reader, error), want);
    EXPECT_EQ(error, "");
    EXPECT_EQ(reader.LineNumber(), 5);
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_TRUE(reader.Rewind(error)) << error;
      EXPECT_EQ(AllLines(reader, error), want);
    }
  }
}

TEST(ScriptReader, ALineOverTheLimitIsAnErrorWithItsNumber) {
  const std::string at_limit(ScriptReader::kLineLimit, 'x');
  std::istringstream in("dump\n" + at_limit + "\n" + at_limit + "y\ndump\n");
  ScriptReader reader;
  std::string error, line;
  ASSERT_TRUE(reader.Open("-", in, error));
  ASSERT_TRUE(reader.Next(line, error));
  ASSERT_TRUE(reader.Next(line, error)) << error;
  EXPECT_EQ(line.size(), ScriptReader::kLineLimit);
  EXPECT_FALSE(reader.Next(line, error));
  EXPECT_EQ(error, "line 3: longer than 1048576 bytes");
}

TEST(ScriptReader, AFolderOrAMissingFileCannotBeOpened) {
  std::istringstream unused;
  ScriptReader reader;
  std::string error;
  EXPECT_FALSE(reader.Open(::testing::TempDir(), unused, error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
  EXPECT_FALSE(reader.Open("/nonexistent/script", unused, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
