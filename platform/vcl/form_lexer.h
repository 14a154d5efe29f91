// The tokens of a form description (docs/form-description.md), with their line and column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

struct FormToken {
  enum Kind { End, Identifier, Integer, Float, String, Binary, Symbol };
  Kind kind = End;
  std::string text;                 // identifier, number as written, string value, symbol
  std::vector<std::uint8_t> bytes;  // Binary
  int line = 1, column = 1;
};

class FormLexer {
 public:
  explicit FormLexer(std::string_view text) : text_(text) {}
  // The next token; raises rtl::EReadError ("Line L, column C: ...") on a malformed one.
  FormToken Next();

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1, column_ = 1;

  char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  void Advance();
  void SkipBlanksAndComments();
  FormToken ReadString(FormToken t);
  FormToken ReadNumber(FormToken t);
  FormToken ReadBinary(FormToken t);
};

// "Line L, column C: MESSAGE" as an rtl::EReadError.
[[noreturn]] void ThrowReadError(int line, int column, const std::string& message);

}  // namespace vcl
