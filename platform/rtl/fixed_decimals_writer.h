// The usual way of pattern formatting: an ordinary amount under a section that is literal text
// around one run of "#0.,", such as "#,##0.00" or "($#,##0.00)". The amount is rounded straight
// to the section's decimals as a whole number (RoundToDecimalsQuickly, the same two roundings as
// the decimal image) and written from that number with a three-digit table, without building
// the image. Whatever this way leaves (zero, large and tiny magnitudes, ties of the 18-digit
// step, other sections) FloatPattern writes its general way, with the same result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtl/decimal_digits.h"
#include "rtl/extended.h"
#include "rtl/extended_bits.h"
#include "rtl/rounding_to_decimals.h"
#include "rtl/separators.h"

namespace rtl {

class FixedDecimalsWriter {
 public:
  // Literal text before or after the digits that this way copies; longer texts are left to the
  // general way.
  static constexpr std::size_t kMaxLiteral = 16;
  // Required integer places ("0000.00") this way writes at most.
  static constexpr int kMaxIntegerPlaces = 15;
  // The most bytes TryWrite writes: a sign, the two literals (copied whole) and the number's
  // fixed-size copy of 32 bytes (room for kMaxIntegerPlaces, their thousands separators, the
  // point and the decimals); the bytes beyond the returned length mean nothing.
  static constexpr std::size_t kMaxWrite = 1 + 2 * kMaxLiteral + 32;

  // Section INDEX (0 to 2) of the pattern, a simple one: DECIMALS placeholders after the
  // point, the integer and fraction places always written, grouping on or off, and the literal
  // texts (quotes removed) before and after the run. A section too large for this way, or one
  // never given, is left to the general way.
  void AddSection(int index, int decimals, int required_integer, int required_fraction,
                  bool grouping, std::string_view prefix, std::string_view suffix);
  // The sections that values with the sign bit set use, and values that round to zero, after
  // the pattern's rules for missing and empty sections.
  void ChooseSections(int negative, int zero);

  // Writes VALUE as FloatPattern::Format writes it (to at most kMaxWrite bytes of OUT) and sets
  // LENGTH; false, with nothing decided, for a value left to the general way.
  bool TryWrite(Extended value, Separators seps, char* out, std::size_t& length) const;
  // As TryWrite for the extended nearest to DIGITS x 10^-DECIMALS (negative when NEGATIVE),
  // rounded from the decimal itself: up to 18 digits, the 18-digit step of that extended gives
  // the decimal back exactly (10^18 < 2^63), so only the rounding to the section's decimals
  // remains. False for what this way leaves: zero, 19 digits, more than 19 decimals, and the
  // magnitudes TryWrite leaves for their size.
  bool TryWriteDecimal(bool negative, std::uint64_t digits, int decimals, Separators seps,
                       char* out, std::size_t& length) const;

 private:
  struct Section {
    bool usable = false;
    bool grouping = false;
    std::uint8_t decimals = 0;
    std::uint8_t required_integer = 0;
    std::uint8_t required_fraction = 0;
    std::uint8_t prefix_length = 0;
    std::uint8_t suffix_length = 0;
    char prefix[kMaxLiteral] = {};  // copied whole, used for PREFIX_LENGTH
    char suffix[kMaxLiteral] = {};
  };

  // A value of sign NEGATIVE in the section its sign picks, or in the zero section when
  // ROUND(decimals, scaled) gives it no units there; false when ROUND leaves the value.
  template <class Round>
  bool WriteRounded(bool negative, Round&& round, Separators seps, char* out,
                    std::size_t& length) const;
  // SCALED (units of 10^-decimals) under SECTION, "-" first when MINUS; returns the length.
  static std::size_t Write(const Section& section, std::uint64_t scaled, bool minus,
                           Separators seps, char* out);

  Section sections_[3];
  std::uint8_t negative_ = 0;
  std::uint8_t zero_ = 0;
};

// Inline: the usual amount then costs its caller one call, to Write.
template <class Round>
inline bool FixedDecimalsWriter::WriteRounded(bool negative, Round&& round, Separators seps,
                                              char* out, std::size_t& length) const {
  const int index = negative ? negative_ : 0;
  const Section* section = &sections_[index];
  std::uint64_t scaled = 0;
  if (!section->usable || !round(section->decimals, scaled)) return false;
  // Only the first section shows the sign itself; a value that rounds to zero shows none, in
  // the zero section.
  bool minus = negative && index == 0;
  if (scaled == 0) {
    section = &sections_[zero_];
    if (!section->usable) return false;
    minus = false;
  }
  length = Write(*section, scaled, minus, seps, out);
  return true;
}

inline bool FixedDecimalsWriter::TryWrite(Extended value, Separators seps, char* out,
                                          std::size_t& length) const {
  // Zero picks its section by its sign before any rounding: the general way.
  if (value.significand == 0) return false;
  const UnpackedExtended u = Unpack(value);  // infinities and NaNs: too large, left too
  return WriteRounded(
      u.negative,
      [&u](int decimals, std::uint64_t& scaled) {
        return RoundToDecimalsQuickly(u, decimals, scaled);
      },
      seps, out, length);
}

inline bool FixedDecimalsWriter::TryWriteDecimal(bool negative, std::uint64_t digits,
                                                 int decimals, Separators seps, char* out,
                                                 std::size_t& length) const {
  constexpr std::uint64_t kLimit = 1000000000000000ULL;  // RoundToDecimalsQuickly's, 10^15
  if (digits == 0 || digits >= kPowersOfTen.of[18] || decimals < 0 || decimals > 19) {
    return false;
  }
  return WriteRounded(
      negative,
      [digits, decimals](int wanted, std::uint64_t& scaled) {
        // The value in units of 10^-(WANTED + 1), cut, then half up on that last digit.
        std::uint64_t tenths = 0;
        if (decimals <= wanted) {
          const int shift = wanted + 1 - decimals;  // 1 to 9
          if (digits >= kLimit / kPowersOfTen.of[shift]) return false;
          tenths = digits * kPowersOfTen.of[shift];
        } else {
          tenths = digits / kPowersOfTen.of[decimals - wanted - 1];
          if (tenths >= kLimit) return false;
        }
        scaled = (tenths + 5) / 10;
        return true;
      },
      seps, out, length);
}

}  // namespace rtl
