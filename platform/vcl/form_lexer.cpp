/*
 * Cuts the text of a form description into tokens, one for each call of Next, stamped with the
 * line and column where the token starts. Next picks a reader from the first character or two, and
 * the reader completes the token it was handed. The code here moves forward through Advance, which
 * keeps position, line and column in step. Malformed input throws EReadError with a position
 * instead of yielding a token.
 */
#include "vcl/form_lexer.h"

#include <cctype>

#include "rtl/exceptions.h"

namespace vcl {

namespace {
bool IsIdentStart(char c) {
  // The cast matters because std::isalpha is undefined for negative values, which a plain char
  // above 127 can have.
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Negative for a character that is no hex digit, which the readers use as their stop test.
  return -1;
}
}  // namespace

void ThrowReadError(int line, int column, const std::string& message) {
  throw rtl::EReadError("Line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": " + message);
}

void FormLexer::Advance() {
  if (AtEnd()) return;
  if (text_[pos_] == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
  ++pos_;
}

void FormLexer::SkipBlanksAndComments() {
  for (;;) {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
      Advance();
    if (Peek() == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n') Advance();
      // The line break is left in place, and the next round skips it with the blanks that follow.
      continue;
    }
    return;
  }
}

FormToken FormLexer::Next() {
  SkipBlanksAndComments();
  FormToken t;
  t.line = line_;
  t.column = column_;
  // The end of the text is reported as a token that still has its default kind.
  if (AtEnd()) return t;
  const char c = Peek();
  if (IsIdentStart(c)) {
    t.kind = FormToken::Identifier;
    // There is no AtEnd test in this loop, so it relies on Peek giving a character outside
    // identifiers at the end of the text.
    while (IsIdentChar(Peek())) {
      t.text += Peek();
      Advance();
    }
    return t;
  }
  if (c == '\'' || c == '#') return ReadString(t);
  // A sign starts a number only when a digit or $ follows. Alone it is not a symbol either and
  // ends in the error below.
  if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$')))
    return ReadNumber(t);
  if (c == '{') return ReadBinary(t);
  if (std::string_view("=:.,[]()").find(c) != std::string_view::npos) {
    t.kind = FormToken::Symbol;
    t.text = std::string(1, c);
    Advance();
    return t;
  }
  ThrowReadError(
      line_, column_,
      std::string("Unexpected character '") +
          (std::isprint(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string("?")) +
          "'");
}

// 'text' with '' for a quote, and #N character codes, written next to each other.
FormToken FormLexer::ReadString(FormToken t) {
  // Adjacent pieces join into one token: 'It''s'#33 yields It's! as its text.
  t.kind = FormToken::String;
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '\'') {
      // Kept so that the error points at the opening quote of this piece, not at the place where
      // the line ran out.
      const int line = line_, column = column_;
      Advance();
      for (;;) {
        if (AtEnd() || Peek() == '\n') ThrowReadError(line, column, "Unterminated string");
        if (Peek() == '\'') {
          if (Peek(1) == '\'') {
            t.text += '\'';
            Advance();
            Advance();
            continue;
          }
          Advance();
          break;
        }
        t.text += Peek();
        Advance();
      }
    } else {
      const int line = line_, column = column_;
      Advance();
      if (!IsDigit(Peek())) ThrowReadError(line, column, "Expected a character code after #");
      int code = 0;
      while (IsDigit(Peek())) {
        code = code * 10 + (Peek() - '0');
        // Checked after each digit, so code never passes 2559 and a long run of digits cannot
        // overflow it.
        if (code > 255) ThrowReadError(line, column, "Character code above 255");
        Advance();
      }
      t.text += char(code);
    }
  }
  return t;
}

// Decimal integers, $hex integers, and decimal fractions with an optional exponent.
FormToken FormLexer::ReadNumber(FormToken t) {
  t.kind = FormToken::Integer;
  if (Peek() == '-' || Peek() == '+') {
    t.text += Peek();
    Advance();
  }
  if (Peek() == '$') {
    // Sign and $ stay in the text, so -$1F arrives whole and its user can tell hex from decimal.
    t.text += '$';
    Advance();
    if (HexValue(Peek()) < 0) ThrowReadError(t.line, t.column, "Expected hexadecimal digits");
    while (HexValue(Peek()) >= 0) {
      t.text += Peek();
      Advance();
    }
  } else {
    while (IsDigit(Peek())) {
      t.text += Peek();
      Advance();
    }
    // A point with no digit after it is left to become a separate symbol.
    if (Peek() == '.' && IsDigit(Peek(1))) {
      t.kind = FormToken::Float;
      t.text += '.';
      Advance();
      while (IsDigit(Peek())) {
        t.text += Peek();
        Advance();
      }
    }
    // The exponent is taken only when a digit follows, directly or after a sign. 1e5 is a Float
    // even without a fraction, while 2e stops before the e and fails the check below.
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
      t.kind = FormToken::Float;
      t.text += Peek();
      Advance();
      if (Peek() == '-' || Peek() == '+') {
        t.text += Peek();
        Advance();
      }
      while (IsDigit(Peek())) {
        t.text += Peek();
        Advance();
      }
    }
  }
  // Refuses 12ab as a whole instead of splitting it into a number and an identifier.
  if (IsIdentChar(Peek())) ThrowReadError(line_, column_, "Invalid number");
  return t;
}

// {hex digits, blanks and line breaks between them allowed}
FormToken FormLexer::ReadBinary(FormToken t) {
  t.kind = FormToken::Binary;
  Advance();
  // Holds the first digit of a pair, or -1 between pairs. It survives skipped blanks, so {1 F}
  // gives the single byte 0x1F.
  int high = -1;
  for (;;) {
    SkipBlanksAndComments();
    if (AtEnd()) ThrowReadError(t.line, t.column, "Unterminated binary data");
    const char c = Peek();
    if (c == '}') {
      if (high >= 0) ThrowReadError(line_, column_, "Odd number of hexadecimal digits");
      Advance();
      return t;
    }
    const int v = HexValue(c);
    if (v < 0) ThrowReadError(line_, column_, "Invalid hexadecimal digit in binary data");
    if (high < 0) {
      high = v;
    } else {
      t.bytes.push_back(std::uint8_t(high << 4 | v));
      high = -1;
    }
    Advance();
  }
}

}  // namespace vcl
