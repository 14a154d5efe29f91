/*
 * Finds a request by name in a fixed table and runs it, giving one answer text or one error
 * message. FindRequest yields a table row and Run calls the member function it points to, after
 * the caller has matched the argument count. Handlers that take a NUMBER can fail in conversion,
 * while those that take an amount TEXT cut it to the field's length and always give an answer.
 * "format" and "display" share the compiled patterns, the only state that changes from one request
 * to the next.
 */
#include "tools/requests.h"

#include <array>
#include <cstdio>

#include "coinfold/amount_field_text.h"
#include "coinfold/amount_text.h"
#include "rtl/color.h"
#include "rtl/float_convert.h"

namespace coinfold::fmt {
namespace {

// The argument count must cover every index its handler reads, because the handlers do not check.
// The array size has to follow the rows: a size larger than the list would leave entries with an
// empty name and a null function.
constexpr std::array<RequestInfo, 9> kRequests{{
    {"clean", "TEXT", 1, &RequestRunner::Clean},
    {"convert", "NUMBER", 1, &RequestRunner::Convert},
    {"value", "TEXT", 1, &RequestRunner::Value},
    {"general", "NUMBER", 1, &RequestRunner::General},
    {"format", "PATTERN NUMBER", 2, &RequestRunner::Format},
    {"display", "PATTERN TEXT", 2, &RequestRunner::Display},
    {"sign", "TEXT", 1, &RequestRunner::Sign},
    {"color", "INTEGER", 1, &RequestRunner::Color},
    {"sum", "TEXT1 TEXT2", 2, &RequestRunner::Sum},
}};

constexpr std::size_t kDisplayRequest = 5;
// Reordering the table without changing the index fails to compile here; otherwise FindRequest and
// IsDisplay would pick another request.
static_assert(kRequests[kDisplayRequest].name == "display");

// A field's text, as reading the control yields it: at most its first 255 characters.
std::string_view FieldText(std::string_view text) {
  return text.substr(0, kAmountTextLimit);
}
// A pattern as the Format property holds it: at most 255 characters.
std::string_view StoredPattern(std::string_view pattern) {
  return pattern.substr(0, kAmountTextLimit);
}

// Marks for the two outcomes of the sign colour choice.
constexpr rtl::TColor kPositiveMark = rtl::clBlack;
// The two marks only have to differ: Sign compares the returned colour with the positive one and
// prints neither.
constexpr rtl::TColor kNegativeMark = rtl::clRed;

// Patterns are few in practice; a batch cycling through more only recompiles.
constexpr std::size_t kPatternCacheSize = 64;

// Converts NUMBER as the platform does; on failure puts the conversion's message in RESULT.
bool ConvertNumber(std::string_view number, char decimal_separator, rtl::Extended& value,
                   std::string& result) {
  // VALUE is for use only after true. After false RESULT already holds the message, so the
  // handlers just return false.
  if (rtl::TextToFloat(number, value, decimal_separator)) return true;
  result = rtl::InvalidFloatMessage(number);
  return false;
}

}  // namespace

// The pointer refers to the static table and stays valid for the whole run.
const RequestInfo* FindRequest(std::string_view name) {
  // Size and first letter first: one comparison of the whole name per line, not one per
  // request of that length; "display", the usual batch request, is tried first.
  const RequestInfo& usual = kRequests[kDisplayRequest];
  if (name.size() == usual.name.size() && name == usual.name) return &usual;
  for (const RequestInfo& request : kRequests) {
    // Comparing the sizes first also guards the reads of name[0]: an empty NAME equals no row's
    // size, so its first character is never touched.
    if (request.name.size() == name.size() && request.name[0] == name[0] && request.name == name)
      return &request;
  }
  return nullptr;
}

std::span<const RequestInfo> AllRequests() {
  return kRequests;
}

RequestRunner::RequestRunner(rtl::Separators separators) : separators_(separators) {}

bool RequestRunner::Run(const RequestInfo& request, std::span<const std::string_view> args,
                        std::string& result) {
  return (this->*request.run)(args, result);
}

bool RequestRunner::Clean(std::span<const std::string_view> args, std::string& result) {
  result = CleanAmountText(FieldText(args[0]), separators_.decimal);
  return true;
}

// The decimal separator applies to reading the number only; it is not passed on when the answer is
// written.
bool RequestRunner::Convert(std::span<const std::string_view> args, std::string& result) {
  rtl::Extended value;
  if (!ConvertNumber(args[0], separators_.decimal, value, result)) return false;
  result = rtl::FormatExtendedG21(value);
  return true;
}

bool RequestRunner::Value(std::span<const std::string_view> args, std::string& result) {
  const double value = AmountValue(FieldText(args[0]), separators_.decimal).ToDouble();
  // Seventeen significant digits let a double be read back exactly, so the one nearest 0.1 prints
  // as 0.10000000000000001. The longest finite results, such as -1.7976931348623157e+308, take 24
  // characters and fit easily.
  char text[40];
  const int length = std::snprintf(text, sizeof text, "%.17g", value);
  result.assign(text, static_cast<std::size_t>(length));
  return true;
}

bool RequestRunner::General(std::span<const std::string_view> args, std::string& result) {
  rtl::Extended value;
  if (!ConvertNumber(args[0], separators_.decimal, value, result)) return false;
  result = rtl::FloatToStr(value, separators_);
  return true;
}

bool RequestRunner::Format(std::span<const std::string_view> args, std::string& result) {
  rtl::Extended value;
  // The number is converted before the pattern is looked up, so a bad number costs no compilation
  // and no cache entry.
  if (!ConvertNumber(args[1], separators_.decimal, value, result)) return false;
  FormatWith(StoredPattern(args[0]), value, result);
  return true;
}

bool RequestRunner::Display(std::span<const std::string_view> args, std::string& result) {
  char text[rtl::kResultLimit];
  // Both arguments are evaluated before assign starts copying, so the buffer is filled by then.
  result.assign(text, DisplayInto(args[0], args[1], text));
  return true;
}

std::size_t RequestRunner::DisplayInto(std::string_view pattern, std::string_view text,
                                       char* out) {
  // What the field shows, which differs from the pattern formatting of "format" from 1E18 on.
  return DisplayTextOf(CompiledPattern(StoredPattern(pattern)), FieldText(text), separators_, out);
}

bool RequestRunner::IsDisplay(const RequestInfo& request) {
  // Compares addresses, not names: REQUEST must be the table's own row, as FindRequest returns it,
  // and a copy would give false.
  return &request == &kRequests[kDisplayRequest];
}

bool RequestRunner::Sign(std::span<const std::string_view> args, std::string& result) {
  const rtl::Extended value = AmountValue(FieldText(args[0]), separators_.decimal);
  result =
      SignColor(value, kPositiveMark, kNegativeMark) == kPositiveMark ? "positive" : "negative";
  return true;
}

bool RequestRunner::Color(std::span<const std::string_view> args, std::string& result) {
  rtl::TColor color = 0;
  if (!rtl::DecimalToColor(args[0], color)) {
    result = "'" + std::string(args[0]) + "' is not a signed 32-bit decimal colour";
    return false;
  }
  result = rtl::ColorToString(color);
  return true;
}

bool RequestRunner::Sum(std::span<const std::string_view> args, std::string& result) {
  // The sample adds the two published doubles, widened, in extended precision.
  const double amount = AmountValue(FieldText(args[0]), separators_.decimal).ToDouble();
  const double discount = AmountValue(FieldText(args[1]), separators_.decimal).ToDouble();
  result = BalanceText(amount, discount, separators_);
  return true;
}

// Looks through the recent entries, then the map, and compiles only when both miss. The reference
// is good until a later call empties the cache, so use it at once and do not store it.
const rtl::FloatPattern& RequestRunner::CompiledPattern(std::string_view pattern) {
  for (const RecentPattern& recent : recent_) {
    // The null test matters for an empty pattern, which would otherwise match the empty text of an
    // unused entry.
    if (recent.compiled != nullptr && recent.text == pattern) return *recent.compiled;
  }
  auto found = patterns_.find(std::string(pattern));
  if (found == patterns_.end()) {
    // The 65th distinct pattern empties the whole map. The recent entries point at objects the map
    // owns, so they must be reset with it or they would dangle.
    if (patterns_.size() >= kPatternCacheSize) {
      patterns_.clear();
      for (RecentPattern& recent : recent_) recent.compiled = nullptr;
    }
    found =
        patterns_.emplace(std::string(pattern), std::make_unique<rtl::FloatPattern>(pattern)).first;
  }
  // Entries are replaced in turn, from 0 to 7 and round again; a hit in the loop above does not
  // renew an entry. A pattern found only in the map takes a slot too.
  RecentPattern& slot = recent_[next_recent_];
  next_recent_ = (next_recent_ + 1) % kRecentPatterns;
  slot.text.assign(pattern);
  slot.compiled = found->second.get();
  return *slot.compiled;
}

void RequestRunner::FormatWith(std::string_view pattern, rtl::Extended value, std::string& result) {
  char text[rtl::kResultLimit];
  const std::size_t length = CompiledPattern(pattern).Format(value, separators_, text);
  result.assign(text, length);
}

}  // namespace coinfold::fmt
