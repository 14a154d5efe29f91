#include "tools/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "rtl/escape.h"
#include "tools/field_split.h"
#include "tools/plain_answer.h"

namespace coinfold::fmt {
namespace {

constexpr std::string_view kBadRequest = "bad request";
constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::size_t kWriteThreshold = 1 << 20;

// Answers up to this long are escaped on the stack and appended in one go; longer ones (only
// error messages that quote a long field) directly.
constexpr std::size_t kShortAnswer = 512;
constexpr std::size_t kLongestTag = 6;  // "error\t"

void AppendAnswer(bool ok, std::string_view text, std::string& out) {
  const std::string_view tag = ok ? std::string_view("ok\t") : std::string_view("error\t");
  if (text.size() > kShortAnswer) {
    out.append(tag);
    rtl::AppendEscaped(text, out);
    out += '\n';
    return;
  }
  char line[kLongestTag + rtl::MaxEscapedLength(kShortAnswer) + 1];
  // Both tags copied at a fixed length: one move, not a call; the bytes past the tag are
  // overwritten by the text.
  static_assert(kLongestTag <= 8);
  std::memcpy(line, ok ? "ok\t\0\0\0\0\0" : "error\t\0\0", 8);
  char* end = rtl::WriteEscaped(text, line + tag.size());
  *end++ = '\n';
  out.append(line, static_cast<std::size_t>(end - line));
}

bool WriteAll(int fd, std::string& buffer, std::ostream& diagnostics) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t wrote = ::write(fd, buffer.data() + done, buffer.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      diagnostics << "coinfold-fmt: cannot write the answers: " << std::strerror(errno) << "\n";
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  buffer.clear();
  return true;
}

}  // namespace

void BatchAnswerer::Answer(std::string_view line, std::string& out) {
  std::string_view raw[kMaxFields];
  const SplitLine split = SplitFields(line, raw, kMaxFields);
  if (split.too_many) {  // a fourth field: no request takes that many
    AppendAnswer(false, kBadRequest, out);
    return;
  }
  const std::size_t count = split.count;

  // The request and the field count are judged first: a line that names no request, or gives
  // it the wrong number of fields, is a bad request whatever its arguments hold.
  // A field without a backslash has nothing to decode and is used in place; the others are
  // decoded into FIELDS_. The split already tells whether the line has a backslash at all.
  const bool any_escape = split.any_backslash;
  std::string_view decoded[kMaxFields];
  auto decode = [&](std::size_t i) {
    if (!any_escape || raw[i].find('\\') == std::string_view::npos) {
      decoded[i] = raw[i];
      return true;
    }
    if (!rtl::UnescapeText(raw[i], fields_[i], error_)) return false;
    decoded[i] = fields_[i];
    return true;
  };
  const RequestInfo* request = decode(0) ? FindRequest(decoded[0]) : nullptr;
  if (request == nullptr || request->argument_count != count - 1) {
    AppendAnswer(false, kBadRequest, out);
    return;
  }
  for (std::size_t i = 1; i < count; ++i) {
    if (!decode(i)) {
      AppendAnswer(false, "field " + std::to_string(i + 1) + ": " + error_, out);
      return;
    }
  }
  if (RequestRunner::IsDisplay(*request)) {
    // The answer line is built around the text in one buffer; a text with nothing to escape
    // is appended as it stands, tag and LF included.
    constexpr std::string_view kOkTag = "ok\t";
    char answer[kOkTag.size() + rtl::kResultLimit + kPlainCheckSlack];
    std::memcpy(answer, kOkTag.data(), kOkTag.size());
    char* text = answer + kOkTag.size();
    const std::size_t length = runner_.DisplayInto(decoded[1], decoded[2], text);
    if (HoldsNoEscapedByte(text, length)) {
      text[length] = '\n';
      out.append(answer, kOkTag.size() + length + 1);
    } else {
      AppendAnswer(true, std::string_view(text, length), out);
    }
    return;
  }
  const bool ok = runner_.Run(*request, std::span(decoded + 1, count - 1), result_);
  AppendAnswer(ok, result_, out);
}

void BatchAnswerer::AnswerOverlongLine(std::string& out) {
  AppendAnswer(false, "request line longer than " + std::to_string(kMaxRequestLine) + " bytes",
               out);
}

std::string AnswerBatchText(std::string_view input, RequestRunner& runner) {
  BatchAnswerer answerer(runner);
  LineSplitter splitter;
  std::string out;
  const auto on_line = [&](std::string_view line, bool overlong) {
    if (overlong) {
      answerer.AnswerOverlongLine(out);
    } else {
      answerer.Answer(line, out);
    }
  };
  splitter.Feed(input, on_line);
  splitter.Finish(on_line);
  return out;
}

bool RunBatch(int in_fd, int out_fd, RequestRunner& runner, bool flush_each_line,
              std::ostream& diagnostics) {
  BatchAnswerer answerer(runner);
  LineSplitter splitter;
  std::string out;
  out.reserve(kWriteThreshold + 4096);
  bool write_ok = true;
  const auto on_line = [&](std::string_view line, bool overlong) {
    if (!write_ok) return;
    if (overlong) {
      answerer.AnswerOverlongLine(out);
    } else {
      answerer.Answer(line, out);
    }
    if (flush_each_line || out.size() >= kWriteThreshold) {
      write_ok = WriteAll(out_fd, out, diagnostics);
    }
  };

  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const ssize_t got = ::read(in_fd, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      diagnostics << "coinfold-fmt: cannot read the requests: " << std::strerror(errno) << "\n";
      splitter.Finish(on_line);  // what was read is still answered
      if (write_ok) WriteAll(out_fd, out, diagnostics);
      return false;
    }
    if (got == 0) break;
    splitter.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)), on_line);
    if (!write_ok) return false;
  }
  splitter.Finish(on_line);
  return write_ok && WriteAll(out_fd, out, diagnostics);
}

}  // namespace coinfold::fmt
