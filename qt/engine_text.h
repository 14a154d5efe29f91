// The widget's texts on their way into and out of the number engine, which works in
// Windows-1252 with the locale separators (rtl/locale.h).
#pragma once

#include <QChar>
#include <QString>
#include <string>
#include <string_view>

namespace coinfold::qt {

// TEXT in Windows-1252; a character Windows-1252 lacks becomes REPLACEMENT.
std::string ToEngineText(const QString& text, char replacement);
QString FromEngineText(std::string_view text);

// The Windows-1252 byte of C; false when Windows-1252 has no such character.
bool ToEngineChar(QChar c, char& out);

// An amount text of the field as the engine reads it: its first 255 characters, and a
// character Windows-1252 lacks as a control character, which the cleaning rule drops.
std::string AmountEngineText(const QString& text);

}  // namespace coinfold::qt
