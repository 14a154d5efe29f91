// The batch protocol of coinfold-fmt: one request per line, fields separated by TAB, answers
// "ok<TAB>RESULT" or "error<TAB>MESSAGE", one line each.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "tools/requests.h"

namespace coinfold::fmt {

// A request line longer than this is answered with an error instead of being held in memory.
inline constexpr std::size_t kMaxRequestLine = std::size_t{1} << 20;

// Answers one request line (without its LF) by appending one answer line, LF included, to OUT.
class BatchAnswerer {
 public:
  explicit BatchAnswerer(RequestRunner& runner) : runner_(runner) {}
  void Answer(std::string_view line, std::string& out);
  void AnswerOverlongLine(std::string& out);

 private:
  static constexpr std::size_t kMaxFields = 3;  // the request and at most two arguments

  RequestRunner& runner_;
  std::string fields_[kMaxFields];  // decoded fields, kept to reuse their storage
  std::string result_;
  std::string error_;
};

// Cuts a byte stream into request lines: each LF ends one; a last line without LF counts too.
class LineSplitter {
 public:
  // Calls ON_LINE(line, overlong) for each line that DATA completes; an overlong line is
  // reported once, with an empty text.
  // Lines are views that stay valid only during the call.
  template <class OnLine>
  void Feed(std::string_view data, OnLine&& on_line);
  template <class OnLine>
  void Finish(OnLine&& on_line);

 private:
  std::string pending_;
  bool overlong_ = false;
  bool any_pending_ = false;
};

// Answers all of INPUT, as the batch mode answers standard input.
std::string AnswerBatchText(std::string_view input, RequestRunner& runner);

// Reads request lines from IN_FD to its end and writes the answers to OUT_FD, in large writes,
// or after every line when FLUSH_EACH_LINE. Returns false (with a message on DIAGNOSTICS) when
// reading or writing fails.
bool RunBatch(int in_fd, int out_fd, RequestRunner& runner, bool flush_each_line,
              std::ostream& diagnostics);

template <class OnLine>
void LineSplitter::Feed(std::string_view data, OnLine&& on_line) {
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    const bool complete = end != std::string_view::npos;
    const std::string_view piece = data.substr(0, end);
    if (complete && pending_.empty() && !overlong_ && piece.size() <= kMaxRequestLine) {
      on_line(piece, false);  // a whole line inside DATA: answered without copying
    } else {
      if (!overlong_ && pending_.size() + piece.size() > kMaxRequestLine) {
        overlong_ = true;
        std::string().swap(pending_);
      }
      if (!overlong_) pending_.append(piece);
      any_pending_ = true;
      if (!complete) return;
      on_line(std::string_view(pending_), overlong_);
      pending_.clear();
      overlong_ = false;
      any_pending_ = false;
    }
    data.remove_prefix(end + 1);
  }
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& on_line) {
  if (any_pending_) on_line(std::string_view(pending_), overlong_);
  pending_.clear();
  overlong_ = false;
  any_pending_ = false;
}

}  // namespace coinfold::fmt
