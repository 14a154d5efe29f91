/*
 * Converts between Qt's UTF-16 text and the engine's Windows-1252 bytes, character by character,
 * with a failed lookup seen as a negative code.
 */
#include "qt/engine_text.h"

#include <QList>

#include "coinfold/amount_text.h"
#include "rtl/cp1252.h"

namespace coinfold::qt {

std::string ToEngineText(const QString& text, char replacement) {
  std::string out;
  out.reserve(std::size_t(text.size()));
  // toUcs4 joins surrogate pairs, so a character beyond U+FFFF yields one replacement, not two.
  for (const uint c : text.toUcs4()) {
    const int b = rtl::UnicodeToCp1252(c);
    out += b < 0 ? replacement : char(b);
  }
  return out;
}

QString FromEngineText(std::string_view text) {
  QString out;
  out.reserve(qsizetype(text.size()));
  // Without the unsigned cast a byte such as 0x80 could reach the lookup as -128.
  for (const char b : text) out += QChar(char16_t(rtl::Cp1252ToUnicode(static_cast<unsigned char>(b))));
  return out;
}

bool ToEngineChar(QChar c, char& out) {
  if (c.isSurrogate()) return false;
  const int b = rtl::UnicodeToCp1252(c.unicode());
  if (b < 0) return false;
  out = char(b);
  return true;
}

std::string AmountEngineText(const QString& text) {
  // SUB is a control character, never a separator, so cleaning drops it like any letter.
  return ToEngineText(text.left(qsizetype(kAmountTextLimit)), '\x1A');
}

}  // namespace coinfold::qt
