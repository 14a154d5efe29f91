#include "rtl/fixed_decimals_writer.h"

#include <algorithm>
#include <cstring>

#include "rtl/decimal_digits.h"
#include "rtl/extended_bits.h"
#include "rtl/rounding_to_decimals.h"

namespace rtl {

namespace {

// The number is written from its last digit back into a scratch buffer ending at kNumberEnd,
// each group of three digits with one 4-byte store whose free byte, just before the digits,
// holds the thousands separator or is overwritten by the next group, then copied out with one
// fixed-size copy of kNumberCopy bytes.
//   Below kNumberEnd at most: the decimals in groups of three with their free byte (10 for 8
//   decimals), the point, and kMaxIntegerPlaces in five groups of four bytes (20): 31.
//   The longest number: 15 integer places, 4 separators, the point and 8 decimals: 28.
constexpr int kNumberEnd = 32;
constexpr std::size_t kNumberCopy = 32;
static_assert(kMaxQuickDecimals <= 8 && FixedDecimalsWriter::kMaxIntegerPlaces <= 15,
              "the scratch sizes above count on these limits");
static_assert(FixedDecimalsWriter::kMaxWrite ==
              1 + 2 * FixedDecimalsWriter::kMaxLiteral + kNumberCopy);

void StoreWord(char* at, std::uint32_t word) { std::memcpy(at, &word, 4); }

// floor(V / 10^K) for V below 2^63 by one multiplication: with 2^S <= 10^K and
// M = ceil(2^(64+S) / 10^K) (below 2^64), V x M / 2^(64+S) exceeds V / 10^K by less than
// V / 2^(64+S) < 2^63 / 2^(64+S) < 1 / 10^K, too little to reach the next whole number.
std::uint64_t DivideByPowerOfTen(std::uint64_t v, int k) {
  struct Divisors {
    std::uint64_t multiplier[kMaxQuickDecimals + 1];
    int shift[kMaxQuickDecimals + 1];
    constexpr Divisors() : multiplier(), shift() {
      for (int i = 1; i <= kMaxQuickDecimals; ++i) {
        const std::uint64_t power = kPowersOfTen.of[i];
        int s = 0;
        while ((std::uint64_t{2} << s) <= power) ++s;
        const u128 numerator = u128{1} << (64 + s);
        multiplier[i] = static_cast<std::uint64_t>(numerator / power + (numerator % power != 0));
        shift[i] = s;
      }
    }
  };
  static constexpr Divisors kDivisors;
  if (k == 0) return v;
  return static_cast<std::uint64_t>((u128{v} * kDivisors.multiplier[k]) >> 64) >>
         kDivisors.shift[k];
}

}  // namespace

void FixedDecimalsWriter::AddSection(int index, int decimals, int required_integer,
                                     int required_fraction, bool grouping,
                                     std::string_view prefix, std::string_view suffix) {
  Section& section = sections_[index];
  section = Section{};
  if (decimals > kMaxQuickDecimals || required_integer > kMaxIntegerPlaces ||
      prefix.size() > kMaxLiteral || suffix.size() > kMaxLiteral) {
    return;
  }
  section.usable = true;
  section.grouping = grouping;
  section.decimals = static_cast<std::uint8_t>(decimals);
  section.required_integer = static_cast<std::uint8_t>(required_integer);
  section.required_fraction = static_cast<std::uint8_t>(required_fraction);
  section.prefix_length = static_cast<std::uint8_t>(prefix.size());
  section.suffix_length = static_cast<std::uint8_t>(suffix.size());
  std::memcpy(section.prefix, prefix.data(), prefix.size());
  std::memcpy(section.suffix, suffix.data(), suffix.size());
}

void FixedDecimalsWriter::ChooseSections(int negative, int zero) {
  negative_ = static_cast<std::uint8_t>(negative);
  zero_ = static_cast<std::uint8_t>(zero);
}

std::size_t FixedDecimalsWriter::Write(const Section& section, std::uint64_t scaled, bool minus,
                                       Separators seps, char* out) {
  char number[kNumberEnd + kNumberCopy];
  char* end = number + kNumberEnd;
  char* q = end;  // the first character written so far
  const int decimals = section.decimals;
  std::uint64_t integer = DivideByPowerOfTen(scaled, decimals);  // below 10^15
  if (decimals > 0) {
    // Groups of three from the right; the zeros a short last group writes in front of the
    // decimals are overwritten by the point and the integer digits.
    const std::uint64_t fraction = scaled - integer * kPowersOfTen.of[decimals];
    std::uint64_t rest = fraction;
    for (int left = decimals; left > 0; left -= 3) {
      StoreWord(q - 4, kDigitTriples.word[rest % 1000]);
      rest /= 1000;
      q -= 3;
    }
    q = end - decimals - 1;
    *q = seps.decimal;
    if (section.required_fraction < decimals) {
      // "0.0#": the decimals beyond the required ones show only up to the last non-zero one.
      int shown = 0;
      if (fraction != 0) {
        shown = decimals;
        for (rest = fraction; rest % 10 == 0; rest /= 10) --shown;
      }
      shown = std::max<int>(shown, section.required_fraction);
      end -= decimals - shown + (shown == 0 ? 1 : 0);  // no decimals: no point either
    }
  }
  const int places =
      std::max<int>(integer == 0 ? 0 : DecimalDigitCount(integer), section.required_integer);
  const int groups = (places + 2) / 3;
  const int step = section.grouping ? 4 : 3;  // a group and, grouping, the separator before it
  const std::uint32_t separator = section.grouping ? InFreeByte(seps.thousands) : 0;
  for (int i = 0; i < groups; ++i) {
    StoreWord(q - 4, kDigitTriples.word[integer % 1000] | separator);
    integer /= 1000;
    q -= step;
  }
  // Past the separator before the first group and the zeros of a short first group.
  if (groups > 0) q += (step - 3) + (3 * groups - places);

  char* p = out;
  *p = '-';
  p += minus ? 1 : 0;
  std::memcpy(p, section.prefix, kMaxLiteral);
  p += section.prefix_length;
  std::memcpy(p, q, kNumberCopy);
  p += end - q;
  std::memcpy(p, section.suffix, kMaxLiteral);
  p += section.suffix_length;
  return static_cast<std::size_t>(p - out);
}

}  // namespace rtl
