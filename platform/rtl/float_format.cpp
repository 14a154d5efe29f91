/*
 * Turns an extended value into text, either in a general format of up to 15 significant digits or
 * by a pattern of up to three sections for positive, negative and zero values. A pattern is parsed
 * once, in the constructor: each section is measured, simple ones are also split into prefix,
 * digit run and suffix, and those are handed to a fixed-decimals writer. Formatting then picks a
 * section, has the value rounded into a DecimalImage and lays out its digits, falling back on the
 * general format for specials, empty patterns and numbers too large. Formatting changes no pattern
 * state, and results go into caller buffers of kResultLimit characters without a terminator.
 */
#include "rtl/float_format.h"

#include <algorithm>
#include <cstring>

#include "rtl/decimal_image.h"
#include "rtl/locale.h"

namespace rtl {

namespace {

// The general format's precision and the pattern formatter's own.
constexpr int kGeneralPrecision = 15;
constexpr int kPatternPrecision = 18;
// Exponent digits a pattern can ask for.
constexpr int kMaxExponentDigits = 4;

// The fixed-decimals writer gets the caller's buffer directly, without ResultWriter's bounds
// check, so the most it can write has to fit there.
static_assert(FixedDecimalsWriter::kMaxWrite <= kResultLimit);

// Appends to a result buffer of kResultLimit characters; whatever does not fit is dropped.
class ResultWriter {
 public:
  explicit ResultWriter(char* out) : out_(out) {}
  void Put(char c) {
    // Counted before the limit check, so Wanted goes on growing after Length has stopped at
    // kResultLimit.
    ++wanted_;
    if (length_ < kResultLimit) out_[length_++] = c;
  }
  void Append(const char* text, std::size_t n) {
    wanted_ += n;
    // Cannot wrap below zero, because length_ never passes kResultLimit.
    const std::size_t room = kResultLimit - length_;
    if (n > room) n = room;
    std::memcpy(out_ + length_, text, n);
    length_ += n;
  }
  std::size_t Length() const { return length_; }
  // What the length would be without the limit.
  std::size_t Wanted() const { return wanted_; }

 private:
  char* out_;
  std::size_t length_ = 0;
  std::size_t wanted_ = 0;
};

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// The sign is part of the marker: in "0E+00" the E starts an exponent, while an E without a sign,
// or one at the very end of the section, is plain text.
bool IsExponentMarker(const char* p, std::size_t i, std::size_t end) {
  return (p[i] == 'E' || p[i] == 'e') && i + 1 < end && (p[i + 1] == '+' || p[i + 1] == '-');
}

// Writes the magnitude of EXPONENT with at least MIN_DIGITS digits.
void WriteExponentDigits(ResultWriter& w, int exponent, int min_digits) {
  // Room for the ten digits of a 32-bit magnitude; callers ask for at most kMaxExponentDigits of
  // padding. Digits are gathered lowest first and written out in reverse.
  char buffer[12];
  int n = 0;
  // Negating as unsigned keeps the lowest int, whose magnitude no int can hold, from overflowing.
  unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent)
                                    : static_cast<unsigned>(exponent);
  // Runs at least once, so that exponent 0 still gives the digit "0".
  do {
    buffer[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n < min_digits) buffer[n++] = '0';
  while (n > 0) w.Put(buffer[--n]);
}

// The general format of VALUE into OUT; returns its length.
std::size_t WriteGeneral(Extended value, Separators seps, char* out) {
  ResultWriter w(out);
  const DecimalImage image = MakeDecimalImage(value, kGeneralPrecision, kUnlimitedDecimals);
  if (image.special) {
    // The mask drops the top bit of the significand, which extended stores explicitly. For a
    // special value, anything left below it means NaN and nothing left means infinity.
    const bool nan = (value.significand & 0x7FFFFFFFFFFFFFFFULL) != 0;
    if (image.negative && !nan) w.Put('-');
    w.Append(nan ? "NAN" : "INF", 3);
    return w.Length();
  }
  if (image.IsZero()) {
    w.Put('0');
    return w.Length();
  }
  // The point stands after the first k digits: 1548.65 has the digits 154865 and k = 4, while 0.05
  // has the digit 5 and k = -1.
  const int k = image.exponent;
  if (k > 0 && k < image.count) {
    // The usual amount, "1548.65": its integer digits (one fixed-size copy, the extra bytes
    // overwritten or beyond the length), the separator, the rest. Far within the limit.
    char* p = out;
    if (image.negative) *p++ = '-';
    // Reads 16 bytes whatever the count, so the digits array must be at least that long; the
    // precision of 15 keeps the digits themselves within the copy.
    std::memcpy(p, image.digits, 16);
    p += k;
    *p++ = seps.decimal;
    for (int i = k; i < image.count; ++i) *p++ = image.digits[i];
    return static_cast<std::size_t>(p - out);
  }
  if (image.negative) w.Put('-');
  // Plain notation covers k from -3 to 15. 1E14 has k = 15 and is written out in full, 1E15 has k
  // = 16 and becomes "1E15"; 0.0001 has k = -3 and stays plain, 0.00001 has k = -4 and becomes
  // "1E-5".
  if (k > kGeneralPrecision || k < -3) {
    w.Put(image.digits[0]);
    if (image.count > 1) {
      w.Put(seps.decimal);
      w.Append(image.digits + 1, static_cast<std::size_t>(image.count - 1));
    }
    w.Put('E');
    if (k - 1 < 0) w.Put('-');
    // The mantissa shows one digit before the point where the image counts none, hence k - 1.
    WriteExponentDigits(w, k - 1, 1);
  } else if (k > 0) {
    // Zeros fill the places the image has no digits for: 1200 is held as "12" with k = 4.
    for (int i = 0; i < k; ++i) w.Put(i < image.count ? image.digits[i] : '0');
    if (image.count > k) {
      w.Put(seps.decimal);
      w.Append(image.digits + k, static_cast<std::size_t>(image.count - k));
    }
  } else {
    w.Put('0');
    w.Put(seps.decimal);
    // Zeros between the point and the first significant digit: for 0.05, k = -1 gives one.
    for (int i = 0; i < -k; ++i) w.Put('0');
    w.Append(image.digits, static_cast<std::size_t>(image.count));
  }
  return w.Length();
}

}  // namespace

std::string FloatToStr(Extended value, Separators seps) {
  // Left uninitialised and never terminated; only the returned length says how much of it is text.
  char buffer[kResultLimit];
  return std::string(buffer, WriteGeneral(value, seps, buffer));
}

std::string FloatToStr(Extended value) { return FloatToStr(value, LocaleSeparators()); }

// Takes the pattern up to kPatternLimit characters or the first NUL, whichever comes first.
// Positions within it are stored in single bytes, so the limit must stay below 256. Text after a
// third section's ";" is ignored.
FloatPattern::FloatPattern(std::string_view pattern) {
  std::size_t length = std::min(pattern.size(), kPatternLimit);
  const void* nul = std::memchr(pattern.data(), '\0', length);
  if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(nul) - pattern.data());
  std::memcpy(pattern_, pattern.data(), length);
  length_ = static_cast<std::uint8_t>(length);

  // Up to three sections, split at ";" outside quoted text; an unterminated quote runs to the
  // end of the pattern, so no section follows it.
  std::size_t i = 0;
  // Shared by all sections: each one appends its literals to literals_ where the last stopped. A
  // pattern character is copied at most once, so the literals never outgrow the pattern.
  std::size_t literal_end = 0;
  for (int s = 0; s < 3; ++s) {
    Section& section = sections_[s];
    section.begin = static_cast<std::uint8_t>(i);
    while (i < length && pattern_[i] != ';') {
      if (IsQuote(pattern_[i])) {
        const void* close = std::memchr(pattern_ + i + 1, pattern_[i], length - i - 1);
        i = close != nullptr ? static_cast<std::size_t>(static_cast<const char*>(close) - pattern_) + 1
                             : length;
      } else {
        ++i;
      }
    }
    section.end = static_cast<std::uint8_t>(i);
    ScanSection(section);
    // Scientific sections and those without placeholders are left to WriteSection.
    if (!section.scientific && section.digit_count > 0) CompileSimple(section, literal_end);
    section_count_ = static_cast<std::uint8_t>(s + 1);
    if (i >= length) break;
    ++i;  // the ";"
  }

  // The usual amounts take the fixed-decimals way, with Write's choice of section.
  for (int s = 0; s < section_count_; ++s) {
    const Section& section = sections_[s];
    if (!section.simple) continue;
    // The section keeps its own number s here, since ChooseSections below refers to the negative
    // and zero sections by that number.
    fixed_.AddSection(s, section.digit_count - section.decimal_index, section.required_integer,
                      section.required_fraction, section.grouping,
                      std::string_view(literals_ + section.prefix, section.prefix_length),
                      std::string_view(literals_ + section.suffix, section.suffix_length));
  }
  fixed_.ChooseSections(SectionOrFirst(1), SectionOrFirst(2));
}

// A missing or empty section falls back on the first, never on its neighbour: with "0.00;;nil"
// negative values use "0.00". The first may itself be empty, which callers have to check.
int FloatPattern::SectionOrFirst(int index) const {
  return index < section_count_ && !sections_[index].Empty() ? index : 0;
}

// Measures a section in placeholders, not characters. "#,##0.00" has digit_count 6 and
// decimal_index 4; its first zero is placeholder 3 and its last is 5, so one integer digit and two
// decimals are required.
void FloatPattern::ScanSection(Section& section) const {
  int digits = 0, decimal_index = -1, first_zero = -1, last_zero = -1;
  std::size_t i = section.begin;
  while (i < section.end) {
    const char c = pattern_[i];
    // Quoted characters are skipped whole, so a "0" or "." inside them is not counted.
    if (IsQuote(c)) {
      const void* close = std::memchr(pattern_ + i + 1, c, section.end - i - 1);
      i = close != nullptr ? static_cast<std::size_t>(static_cast<const char*>(close) - pattern_) + 1
                           : section.end;
      continue;
    }
    if (c == '#' || c == '0') {
      if (c == '0') {
        if (first_zero < 0) first_zero = digits;
        last_zero = digits;
      }
      ++digits;
    } else if (c == '.') {
      // Only the first point sets the position; later ones are ignored.
      if (decimal_index < 0) decimal_index = digits;
    } else if (c == ',') {
      section.grouping = true;
    } else if (IsExponentMarker(pattern_, i, section.end)) {
      section.scientific = true;
      i += 2;
      while (i < section.end && pattern_[i] == '0') ++i;  // exponent digits, not placeholders
      continue;
    }
    ++i;
  }
  // Without a point, every placeholder is an integer digit.
  if (decimal_index < 0) decimal_index = digits;
  section.digit_count = static_cast<std::uint8_t>(digits);
  section.decimal_index = static_cast<std::uint8_t>(decimal_index);
  section.required_integer = static_cast<std::uint8_t>(
      first_zero >= 0 && first_zero < decimal_index ? decimal_index - first_zero : 0);
  section.required_fraction = static_cast<std::uint8_t>(
      last_zero >= decimal_index ? last_zero + 1 - decimal_index : 0);
}

// Succeeds when all placeholders form one unbroken run, as in "EUR #,##0.00 net". The literals
// before and after it are stored with their quotes removed, so WriteSimple need not read the
// pattern again. The section is marked simple only at the end; an early return leaves it to
// WriteSection.
void FloatPattern::CompileSimple(Section& section, std::size_t& literal_end) {
  enum { kPrefix, kRun, kSuffix } phase = kPrefix;
  const std::size_t start = literal_end;
  std::size_t prefix_length = 0;
  std::size_t i = section.begin;
  while (i < section.end) {
    const char c = pattern_[i];
    if (c == '#' || c == '0' || c == '.' || c == ',') {
      if (phase == kSuffix) return;  // a second run: the general way
      // Fixed at the first character of the run; literals added from then on belong to the suffix.
      if (phase == kPrefix) prefix_length = literal_end - start;
      phase = kRun;
      ++i;
      continue;
    }
    if (phase == kRun) phase = kSuffix;
    if (IsQuote(c)) {
      // Quoted text up to its closing quote, or (unterminated) to the end of the pattern.
      const void* close = std::memchr(pattern_ + i + 1, c, length_ - i - 1);
      const std::size_t stop =
          close != nullptr ? static_cast<std::size_t>(static_cast<const char*>(close) - pattern_)
                           : length_;
      for (std::size_t j = i + 1; j < stop; ++j) literals_[literal_end++] = pattern_[j];
      if (close == nullptr) break;
      i = stop + 1;
    } else {
      literals_[literal_end++] = c;
      ++i;
    }
  }
  if (phase == kPrefix) prefix_length = literal_end - start;
  section.simple = true;
  section.prefix = static_cast<std::uint8_t>(start);
  section.prefix_length = static_cast<std::uint8_t>(prefix_length);
  section.suffix = static_cast<std::uint8_t>(start + prefix_length);
  section.suffix_length = static_cast<std::uint8_t>(literal_end - start - prefix_length);
}

// The same result as WriteSection for a simple section: the integer digits (required zeros
// included) grouped from the point, then the separator and the fraction digits.
std::size_t FloatPattern::WriteSimple(const Section& section, const DecimalImage& image,
                                      bool minus, Separators seps, char* out,
                                      std::size_t* wanted) const {
  const int k = image.IsZero() ? 0 : image.exponent;
  const int count = image.count;
  // Real integer digits or required zeros, whichever are more. With neither, as for 0.5 in "#.##",
  // nothing stands before the separator.
  const int integer_places = std::max<int>(std::max(k, 0), section.required_integer);
  // count - k is the number of decimals the image really has: 0.05 gives 1 - (-1) = 2. It is
  // negative for 1200 (2 - 4), and the required decimals then decide.
  const int fraction_places = std::max<int>(section.required_fraction, count - k);
  // Seven places need (7 - 1) / 3 = 2 separators, six need only one.
  const int groups = section.grouping && integer_places > 1 ? (integer_places - 1) / 3 : 0;
  const std::size_t length = (minus ? 1u : 0u) + section.prefix_length +
                             static_cast<std::size_t>(integer_places + groups) +
                             (fraction_places > 0 ? 1u + static_cast<std::size_t>(fraction_places) : 0u) +
                             section.suffix_length;
  // The full length, even when the text is cut below.
  if (wanted != nullptr) *wanted = length;
  // Longer results are built aside and cut; the usual ones go straight to OUT.
  char spare[4 * kResultLimit];
  char* const target = length <= kResultLimit ? out : spare;
  char* p = target;
  if (minus) *p++ = '-';
  for (int i = 0; i < section.prefix_length; ++i) *p++ = literals_[section.prefix + i];
  if (integer_places == k && k <= count) {
    // The usual amount: the integer digits are the image's first K, in groups of three.
    const char* digit = image.digits;
    // Size of the leading group, 1 to 3: k = 7 gives 1 and k = 6 gives 3. What follows is then a
    // multiple of three, so the loop never reads past digit k - 1. Without grouping all k digits
    // go here and that loop does not run.
    int first = groups != 0 ? (k - 1) % 3 + 1 : k;
    for (int i = 0; i < first; ++i) *p++ = digit[i];
    for (int i = first; i < k; i += 3) {
      p[0] = seps.thousands;
      p[1] = digit[i];
      p[2] = digit[i + 1];
      p[3] = digit[i + 2];
      p += 4;
    }
  } else {
    for (int place = integer_places; place >= 1; --place) {
      const int index = k - place;  // negative: a required leading zero
      *p++ = index >= 0 && index < count ? image.digits[index] : '0';
      // A separator follows the places 4, 7, 10 and so on, counted from the point.
      if (groups != 0 && place > 1 && place % 3 == 1) *p++ = seps.thousands;
    }
  }
  if (fraction_places > 0) {
    *p++ = seps.decimal;
    for (int j = 0; j < fraction_places; ++j) {
      // Negative for the zeros right after the point, as in 0.05, and past the count for required
      // trailing zeros.
      const int index = k + j;
      *p++ = index >= 0 && index < count ? image.digits[index] : '0';
    }
  }
  for (int i = 0; i < section.suffix_length; ++i) *p++ = literals_[section.suffix + i];
  if (target == out) return length;
  std::memcpy(out, spare, kResultLimit);
  return kResultLimit;
}

// Walks the pattern and feeds image digits to the placeholders as they come, so literals may stand
// between digits: 12345 in "0-00" gives "123-45" and 7 gives "0-07". Here place is the number of
// integer places still to fill, with 0 for the first decimal, and surplus is how many more integer
// digits the number has than the section has places for.
std::size_t FloatPattern::WriteSection(const Section& section, const DecimalImage& image,
                                       bool minus, Separators seps, char* out,
                                       std::size_t* wanted) const {
  ResultWriter w(out);
  if (minus) w.Put('-');
  const int decimal_index = section.decimal_index;
  const int k = image.IsZero() ? 0 : image.exponent;
  const int required_integer = section.required_integer;
  const int required_fraction = section.required_fraction;
  int place = section.scientific ? decimal_index : std::max(k, decimal_index);
  int surplus = section.scientific ? 0 : k - decimal_index;
  int next = 0;  // the next image digit

  auto put_digit = [&](char digit) {
    // The separator waits for the first decimal actually written, so a number without decimals
    // shows none.
    if (place == 0) w.Put(seps.decimal);
    w.Put(digit);
    if (section.grouping && place > 1 && place % 3 == 1) w.Put(seps.thousands);
    --place;
  };
  auto image_digit = [&] {
    if (next < image.count) {
      // Past the image's digits, zeros fill the integer places and the required decimals. Two
      // required decimals are the places 0 and -1, both above -2. Optional places beyond them only
      // move the count on.
      put_digit(image.digits[next++]);
    } else if (place > -required_fraction) {
      put_digit('0');
    } else {
      --place;
    }
  };

  std::size_t i = section.begin;
  while (i < section.end) {
    const char c = pattern_[i];
    if (c == '#' || c == '0') {
      if (surplus > 0) {
        // The first placeholder takes all the extra digits besides its own: 12345 in "0-00" has
        // surplus 2, so three digits go out before the "-".
        for (int n = surplus + 1; n > 0; --n) image_digit();
        surplus = 0;
      } else if (surplus < 0) {
        ++surplus;
        // The number is shorter than the section. Optional places stay blank and required ones get
        // a zero; places at or below 0 pass this test too, which supplies the zeros after the
        // point in 0.05.
        if (place <= required_integer) {
          put_digit('0');
        } else {
          --place;
        }
      } else {
        image_digit();
      }
      ++i;
    } else if (c == '.' || c == ',') {
      ++i;
    } else if (IsQuote(c)) {
      const void* close = std::memchr(pattern_ + i + 1, c, length_ - i - 1);
      if (close == nullptr) {
        // Unterminated: the rest of the pattern is copied and ends the result.
        w.Append(pattern_ + i + 1, length_ - i - 1);
        break;
      }
      const std::size_t j = static_cast<std::size_t>(static_cast<const char*>(close) - pattern_);
      w.Append(pattern_ + i + 1, j - i - 1);
      i = j + 1;
    } else if (IsExponentMarker(pattern_, i, section.end)) {
      const bool plus = pattern_[i + 1] == '+';
      i += 2;
      int zeros = 0;
      while (i < section.end && pattern_[i] == '0') {
        ++zeros;
        ++i;
      }
      // The mantissa shows decimal_index digits before the point, so those come off the exponent:
      // 1234 in "0.00E+00" has 4 - 1 = 3 and gives "1.23E+03".
      const int exponent = image.IsZero() ? 0 : image.exponent - decimal_index;
      w.Put(c);
      if (exponent < 0) {
        w.Put('-');
      } else if (plus) {
        w.Put('+');
      }
      // The zeros set a minimum width only; a longer exponent is still written in full.
      WriteExponentDigits(w, exponent, std::max(1, std::min(zeros, kMaxExponentDigits)));
    } else {
      w.Put(c);
      ++i;
    }
  }
  if (wanted != nullptr) *wanted = w.Wanted();
  return w.Length();
}

std::size_t FloatPattern::FormatWithoutFixedDecimals(Extended value, Separators seps,
                                                     char* out) const {
  // Goes past fixed_ on purpose, so the digits come from a DecimalImage even for sections that the
  // fixed-decimals writer holds.
  return Write(value, seps, Decoration{}, /*wide=*/false, out, nullptr);
}

FloatPattern::WideResult FloatPattern::FormatWide(Extended value, Separators seps,
                                                  Decoration decoration, char* out) const {
  WideResult result{0, false};
  // The fixed-decimals way writes only values far below 1E18 and far within the limit, where
  // the wide result is Format's.
  if (decoration.grouping && decoration.decimals &&
      fixed_.TryWrite(value, seps, out, result.length)) {
    return result;
  }
  Write(value, seps, decoration, /*wide=*/true, out, &result);
  return result;
}

// All pattern output other than the fixed-decimals way goes through here. A non-null result
// receives the uncut length for pattern text, or the written length and a true flag when the
// general format was used.
std::size_t FloatPattern::Write(Extended value, Separators seps, Decoration decoration, bool wide,
                                char* out, WideResult* result) const {
  auto general = [&] {
    const std::size_t length = WriteGeneral(value, seps, out);
    if (result != nullptr) *result = {length, true};
    return length;
  };
  std::size_t* const wanted = result != nullptr ? &result->length : nullptr;
  const bool zero = value.IsFinite() && value.significand == 0;
  // Positive zero takes the third section at once. Negative zero starts in the second and moves to
  // the third below, once its image proves zero.
  int index = SectionOrFirst(zero && !value.SignBit() ? 2 : (value.SignBit() ? 1 : 0));
  if (sections_[index].Empty()) return general();
  const Section* section = &sections_[index];
  // Without decimals the image itself is made for 0 decimals, so the rounding happens there and no
  // digits have to be dropped later.
  const bool whole = !decoration.decimals && !section->scientific;
  const DecimalImage image =
      section->scientific
          ? MakeDecimalImage(value, section->digit_count, kUnlimitedDecimals)
          : MakeDecimalImage(value, kPatternPrecision,
                             whole ? 0 : section->digit_count - section->decimal_index);
  if (image.special) return general();
  // 1E18 and more do not fit the pattern's fixed digits. Written wide, the integer digits
  // alone must still fit a result, which also keeps WriteSimple's longest text (255 digits,
  // their separators, 223 pattern characters) within its spare room.
  const int integer_digit_limit = wide ? static_cast<int>(kResultLimit) : kPatternPrecision;
  if (!section->scientific && !image.IsZero() && image.exponent > integer_digit_limit) {
    return general();
  }
  // The value may have become zero only by rounding: -0.001 in "0.00;(0.00);nil" starts in the
  // second section and ends as "nil". The image is kept, and only the section changes.
  if (image.IsZero()) {
    index = SectionOrFirst(2);
    if (sections_[index].Empty()) return general();
    section = &sections_[index];
  }
  // Only the first section shows the sign itself; the others carry it in their own characters.
  const bool minus = image.negative && index == 0;
  auto write = [&](const Section& chosen) {
    if (chosen.simple) return WriteSimple(chosen, image, minus, seps, out, wanted);
    return WriteSection(chosen, image, minus, seps, out, wanted);
  };
  if (decoration.grouping && decoration.decimals) return write(*section);
  // The change is made on a copy, so the compiled pattern stays as it was for the next call.
  Section undecorated = *section;
  if (!decoration.grouping) undecorated.grouping = false;
  // A scientific section keeps its required decimals, since they belong to the mantissa.
  if (!decoration.decimals && !undecorated.scientific) undecorated.required_fraction = 0;
  return write(undecorated);
}

std::string FloatPattern::Format(Extended value, Separators seps) const {
  char buffer[kResultLimit];
  return std::string(buffer, Format(value, seps, buffer));
}

// Parses the pattern on each call; for many values with one pattern, a FloatPattern kept by the
// caller spares that work.
std::string FormatFloat(std::string_view pattern, Extended value, Separators seps) {
  return FloatPattern(pattern).Format(value, seps);
}

std::string FormatFloat(std::string_view pattern, Extended value) {
  return FormatFloat(pattern, value, LocaleSeparators());
}

}  // namespace rtl
