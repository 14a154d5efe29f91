// The 16-byte-block scans of the batch mode against plain byte loops, for every length around
// the block size and every place of the bytes they look for: the blocks, the overlapping last
// block and the tail beyond the text are where such scans go wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tools/field_split.h"
#include "tools/plain_answer.h"

namespace {

using coinfold::fmt::HoldsNoEscapedByte;
using coinfold::fmt::kPlainCheckSlack;
using coinfold::fmt::SplitFields;

constexpr std::size_t kLimit = 3;

// The split done the slow way; TOO_MANY tells of a fourth field.
std::vector<std::string_view> PlainSplit(std::string_view line, bool& too_many) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  too_many = fields.size() > kLimit;
  return fields;
}

void ExpectSameSplit(const std::string& line) {
  SCOPED_TRACE(testing::PrintToString(line));
  std::string_view fields[kLimit];
  const auto split = SplitFields(line, fields, kLimit);
  bool too_many = false;
  const auto expected = PlainSplit(line, too_many);
  ASSERT_EQ(split.too_many, too_many);
  if (too_many) return;
  EXPECT_EQ(split.any_backslash, line.find('\\') != std::string::npos);
  ASSERT_EQ(split.count, expected.size());
  for (std::size_t i = 0; i < split.count; ++i) {
    EXPECT_EQ(fields[i], expected[i]);
    // Views into the line itself, not copies.
    EXPECT_GE(fields[i].data(), line.data());
    EXPECT_LE(fields[i].data() + fields[i].size(), line.data() + line.size());
  }
}

TEST(SplitFields, AgreesWithAByteLoopWhereverTabsAndBackslashesFall) {
  for (std::size_t size = 0; size <= 50; ++size) {
    const std::string plain(size, 'a');
    ExpectSameSplit(plain);
    for (std::size_t a = 0; a < size; ++a) {
      std::string one = plain;
      one[a] = '\\';
      ExpectSameSplit(one);
      for (std::size_t b = a; b < size; ++b) {
        std::string two = plain;
        two[a] = '\t';
        two[b] = '\t';
        ExpectSameSplit(two);
        two[b] = '\\';  // a backslash after the TAB, in whichever block
        ExpectSameSplit(two);
      }
    }
  }
}

TEST(SplitFields, AFourthFieldIsTooManyWhereverItStarts) {
  for (std::size_t size = 3; size <= 40; ++size) {
    for (std::size_t third = 2; third < size; ++third) {
      std::string line(size, 'x');
      line[0] = '\t';
      line[1] = '\t';
      line[third] = '\t';
      ExpectSameSplit(line);
    }
  }
  ExpectSameSplit("display\t0.00\t1\t");  // an empty fourth field counts too
}

TEST(HoldsNoEscapedByte, FindsEachEscapedByteAtEveryPlaceAndIgnoresTheSlack) {
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string buffer(size + kPlainCheckSlack, '\x01');  // slack that would need escaping
    std::fill_n(buffer.begin(), size, '7');
    EXPECT_TRUE(HoldsNoEscapedByte(buffer.data(), size)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      for (const char c : {'\\', '\x1F', '\x7F', '\0', '\t'}) {
        std::fill_n(buffer.begin(), size, '7');
        buffer[at] = c;
        EXPECT_FALSE(HoldsNoEscapedByte(buffer.data(), size)) << size << " " << at << " " << int(c);
      }
      std::fill_n(buffer.begin(), size, '7');
      for (const char c : {' ', '~', '\x80', '\xFF'}) {  // kept as they are
        buffer[at] = c;
        EXPECT_TRUE(HoldsNoEscapedByte(buffer.data(), size)) << size << " " << at << " " << int(c);
      }
    }
  }
}

}  // namespace
