// The requests of coinfold-fmt ("clean", "convert", "display", ...): each takes its texts and
// gives one answer text or one error message. Shared by the argument mode and the batch mode.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rtl/float_format.h"

namespace coinfold::fmt {

class RequestRunner;

struct RequestInfo {
  std::string_view name;
  std::string_view arguments;  // for usage messages: "PATTERN NUMBER"
  std::size_t argument_count;
  // Puts the answer or the error message in RESULT; false for an error.
  bool (RequestRunner::*run)(std::span<const std::string_view> args, std::string& result);
};

// The request named NAME, or nullptr.
const RequestInfo* FindRequest(std::string_view name);
// Every request, in the order a usage message lists them.
std::span<const RequestInfo> AllRequests();

class RequestRunner {
 public:
  explicit RequestRunner(rtl::Separators separators);

  // Runs REQUEST with ARGS (exactly request.argument_count of them); see RequestInfo::run.
  bool Run(const RequestInfo& request, std::span<const std::string_view> args, std::string& result);

  bool Clean(std::span<const std::string_view> args, std::string& result);
  bool Convert(std::span<const std::string_view> args, std::string& result);
  bool Value(std::span<const std::string_view> args, std::string& result);
  bool General(std::span<const std::string_view> args, std::string& result);
  bool Format(std::span<const std::string_view> args, std::string& result);
  bool Display(std::span<const std::string_view> args, std::string& result);
  bool Sign(std::span<const std::string_view> args, std::string& result);
  bool Color(std::span<const std::string_view> args, std::string& result);
  bool Sum(std::span<const std::string_view> args, std::string& result);

  // "display" without the answer string: writes what the field shows for PATTERN and TEXT to
  // OUT (room for rtl::kResultLimit characters) and returns its length. The batch mode's usual
  // request, so it is called directly rather than through Run.
  std::size_t DisplayInto(std::string_view pattern, std::string_view text, char* out);
  static bool IsDisplay(const RequestInfo& request);

 private:
  // PATTERN compiled once: a batch uses few distinct patterns for many lines.
  const rtl::FloatPattern& CompiledPattern(std::string_view pattern);
  void FormatWith(std::string_view pattern, rtl::Extended value, std::string& result);

  // The patterns used last, looked up without building a key: a batch often takes turns
  // among a few.
  struct RecentPattern {
    std::string text;
    const rtl::FloatPattern* compiled = nullptr;
  };
  static constexpr std::size_t kRecentPatterns = 8;

  rtl::Separators separators_;
  std::unordered_map<std::string, std::unique_ptr<rtl::FloatPattern>> patterns_;
  RecentPattern recent_[kRecentPatterns];
  std::size_t next_recent_ = 0;  // the entry a new pattern replaces
};

}  // namespace coinfold::fmt
