// Value to text: the general format and pattern formatting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/extended.h"
#include "rtl/fixed_decimals_writer.h"
#include "rtl/separators.h"

namespace rtl {

struct DecimalImage;

// Results of both conversions are held in at most this many characters.
inline constexpr std::size_t kResultLimit = 255;
// Only this many characters of a pattern take part in formatting.
inline constexpr std::size_t kPatternLimit = 223;

// General format with 15 significant digits ("970.33", "1E15", "1.5E-5", "0").
std::string FloatToStr(Extended value, Separators seps);
std::string FloatToStr(Extended value);  // with the locale separators

// A pattern compiled once ("#,##0.00;(#,##0.00)") and used for any number of values.
class FloatPattern {
 public:
  explicit FloatPattern(std::string_view pattern);
  // Writes at most kResultLimit characters to OUT (which has room for kResultLimit) and returns
  // how many were written.
  std::size_t Format(Extended value, Separators seps, char* out) const;
  std::string Format(Extended value, Separators seps) const;
  // As Format for the extended nearest to DIGITS x 10^-DECIMALS (negative when NEGATIVE), for
  // the usual amounts only: written from the decimal, without the extended. False leaves the
  // value to Format.
  bool TryFormatDecimal(bool negative, std::uint64_t digits, int decimals, Separators seps,
                        char* out, std::size_t& length) const {
    return fixed_.TryWriteDecimal(negative, digits, decimals, seps, out, length);
  }
  // As Format, always through the decimal image: the reference the fixed-decimals way of the
  // usual amounts is checked against.
  std::size_t FormatWithoutFixedDecimals(Extended value, Separators seps, char* out) const;

  // What FormatWide may leave out of a result so that it fits.
  struct Decoration {
    bool grouping = true;  // the thousands separators
    // The digits after the point of a section that is not scientific: without them the value is
    // rounded to a whole number.
    bool decimals = true;
  };
  struct WideResult {
    std::size_t length;  // of the whole result: more than kResultLimit when it did not fit
    bool general;        // the result is the general format of the value (see FormatWide)
  };
  // As Format, except that values of 1E18 and more keep the pattern (every integer digit written
  // out, as the placeholder steps give them) instead of the general format, and that DECORATION
  // can turn grouping and decimals off. Writes at most kResultLimit characters to OUT (its first
  // kResultLimit when the result is longer). The general format remains where the pattern gives
  // it (an empty first section), for infinities and NaNs, and for a value with more integer
  // digits than a result can hold.
  WideResult FormatWide(Extended value, Separators seps, Decoration decoration, char* out) const;

 private:
  // One ";"-separated part of the pattern with what a scan of it finds.
  struct Section {
    std::uint8_t begin = 0;  // the section is pattern_[begin, end)
    std::uint8_t end = 0;
    std::uint8_t digit_count = 0;    // "#" and "0" placeholders
    std::uint8_t decimal_index = 0;  // placeholders before the first "."
    std::uint8_t required_integer = 0;   // placeholders from the first "0" to the point
    std::uint8_t required_fraction = 0;  // placeholders from the point to the last "0"
    bool scientific = false;  // holds "E+" or "E-" (either case)
    bool grouping = false;    // holds ","
    // Literal text, then one run of "#0.,", then literal text: written in one go from the
    // image; the texts (quotes removed) are literals_[prefix, +prefix_length) and the suffix.
    bool simple = false;
    std::uint8_t prefix = 0, prefix_length = 0, suffix = 0, suffix_length = 0;
    bool Empty() const { return begin == end; }
  };

  // Format and FormatWide.
  std::size_t Write(Extended value, Separators seps, Decoration decoration, bool wide, char* out,
                    WideResult* result) const;
  // INDEX if that section exists and is not empty, else the first.
  int SectionOrFirst(int index) const;
  void ScanSection(Section& section) const;
  void CompileSimple(Section& section, std::size_t& literal_end);
  // Both write at most kResultLimit characters and return how many; WANTED, when given, gets
  // the length of the whole result.
  std::size_t WriteSimple(const Section& section, const DecimalImage& image, bool minus,
                          Separators seps, char* out, std::size_t* wanted = nullptr) const;
  std::size_t WriteSection(const Section& section, const DecimalImage& image,
                           bool minus, Separators seps, char* out,
                           std::size_t* wanted = nullptr) const;

  // The compiled sections; no allocation on the format path.
  char pattern_[kPatternLimit] = {};
  char literals_[kPatternLimit] = {};
  std::uint8_t length_ = 0;
  std::uint8_t section_count_ = 0;
  Section sections_[3];
  FixedDecimalsWriter fixed_;
};

inline std::size_t FloatPattern::Format(Extended value, Separators seps, char* out) const {
  std::size_t length = 0;
  if (fixed_.TryWrite(value, seps, out, length)) return length;
  return FormatWithoutFixedDecimals(value, seps, out);
}

// Formats VALUE with PATTERN (at most the first kPatternLimit characters, a NUL ends it earlier).
std::string FormatFloat(std::string_view pattern, Extended value, Separators seps);
std::string FormatFloat(std::string_view pattern, Extended value);  // locale separators

}  // namespace rtl
