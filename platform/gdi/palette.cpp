// The system colours of the 16-bit desktop's default colour scheme, fixed: the program looks the
// same on every machine, whatever the Linux desktop's theme.
#include "gdi/palette.h"

#include <array>

namespace gdi {
namespace {

constexpr std::array<COLORREF, 21> kSystemColors = {
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_SCROLLBAR
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_BACKGROUND (the desktop)
    RGB(0x00, 0x00, 0x80),  // COLOR_ACTIVECAPTION
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_INACTIVECAPTION
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_WINDOW
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00),  // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_WINDOWTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_CAPTIONTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_ACTIVEBORDER
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_INACTIVEBORDER
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_APPWORKSPACE
    RGB(0x00, 0x00, 0x80),  // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_HIGHLIGHTTEXT
    RGB(0xC0, 0xC0, 0xC0),  // COLOR_BTNFACE
    RGB(0x80, 0x80, 0x80),  // COLOR_BTNSHADOW
    RGB(0x80, 0x80, 0x80),  // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_BTNTEXT
    RGB(0x00, 0x00, 0x00),  // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF),  // COLOR_BTNHIGHLIGHT
};

}  // namespace

// An index outside the table gives black, as the window system answers for unknown indexes.
COLORREF GetSysColor(int index) {
  if (index < 0 || index >= int(kSystemColors.size())) return 0;
  return kSystemColors[std::size_t(index)];
}

COLORREF ColorToRGB(rtl::TColor color) {
  if (color < 0) return GetSysColor(-color - 1);
  return COLORREF(color) & 0x00FFFFFFu;
}

}  // namespace gdi
