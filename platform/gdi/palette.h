// The system colours as a fixed palette of the 16-bit desktop, and TColor to COLORREF.
#pragma once

#include "gdi/gdi.h"
#include "rtl/color.h"

namespace gdi {

// COLOR_* indexes of the window system (TColor -1 is index 0, ..., -21 is index 20).
inline constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
                     COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5,
                     COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
                     COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11,
                     COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
                     COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
                     COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20;

COLORREF GetSysColor(int index);
// RGB values as they are (the top byte dropped); system colours from the palette.
COLORREF ColorToRGB(rtl::TColor color);

}  // namespace gdi
