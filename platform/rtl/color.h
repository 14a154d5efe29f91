// TColor: a signed 32-bit colour. 0 and up are RGB values with red in the low byte; negative
// values name the system colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
inline constexpr TColor clScrollBar = -1, clBackground = -2, clActiveCaption = -3,
                        clInactiveCaption = -4, clMenu = -5, clWindow = -6, clWindowFrame = -7,
                        clMenuText = -8, clWindowText = -9, clCaptionText = -10,
                        clActiveBorder = -11, clInactiveBorder = -12, clAppWorkSpace = -13,
                        clHighlight = -14, clHighlightText = -15, clBtnFace = -16,
                        clBtnShadow = -17, clGrayText = -18, clBtnText = -19,
                        clInactiveCaptionText = -20, clBtnHighlight = -21;

// The colour's identifier ("clRed", "clBtnFace") or "$" and eight upper-case hex digits.
std::string ColorToString(TColor color);
// The inverse for identifiers and "$"/decimal numbers; false when TEXT is neither.
bool IdentToColor(const std::string& text, TColor& color);
// A signed 32-bit decimal number ("-22", "255") as a colour; false, leaving COLOR alone, for
// anything else (blanks, other characters, values outside the 32-bit range).
bool DecimalToColor(std::string_view text, TColor& color);

}  // namespace rtl
