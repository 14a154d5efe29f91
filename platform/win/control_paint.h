// Small drawing helpers the system window classes share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gdi/palette.h"
#include "win/internal.h"

namespace win::internal {

// Splits TEXT at "\r\n" or "\n" into lines.
std::vector<std::string_view> SplitLines(std::string_view text);

// The window's font (0: the system font).
HFONT FontOf(HWND hwnd);

// A text with '&' prefixes: the text to draw and the index of the underlined character (or -1).
// "&&" stands for one '&'.
struct PrefixText {
  std::string text;
  int underline = -1;
};
PrefixText StripPrefix(std::string_view text);

// Draws TEXT (with prefix handling unless NO_PREFIX) at X, Y and underlines the marked letter.
void DrawPrefixed(gdi::DC& dc, int x, int y, std::string_view text, bool no_prefix);
int PrefixedWidth(HFONT font, std::string_view text, bool no_prefix);

// Starts painting a white sunken box (an edit or a list box): the text colour (grey when
// disabled) and background as the parent answers WM_CTLCOLOR, the background and the sunken
// border drawn, the clip cut to INNER(hwnd) and text drawn transparently. Returns the window, or
// nullptr when it went away while the parent answered.
Window* BeginSunkenBox(HWND hwnd, gdi::DC& dc, RECT (*inner)(HWND));

}  // namespace win::internal
