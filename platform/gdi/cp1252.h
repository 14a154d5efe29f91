// Windows-1252 bytes to Unicode code points, for finding glyphs.
#pragma once

#include <cstdint>

namespace gdi {

// The code point of byte B; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to themselves (C1 controls), which no font has a glyph for.
char32_t Cp1252ToUnicode(unsigned char b);

}  // namespace gdi
