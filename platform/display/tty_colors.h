// Window colours to terminal colours: direct colour where the terminal takes RGB values, the
// 256-colour palette's cube and grey ramp, the 8 basic colours, or none (monochrome, where
// attributes stand in for colours).
#pragma once

#include "gdi/gdi.h"

namespace display::tty {

enum class ColorDepth { Mono, Basic8, Indexed256, Direct };

// COLORS as ncurses reports it; DIRECT when the terminal description says RGB.
ColorDepth DepthFor(bool has_colors, int colors, bool direct);

// The terminal colour number for C at DEPTH (-1 for Mono).
int TerminalColor(gdi::COLORREF c, ColorDepth depth);

// Whether a background is dark enough to need light text (monochrome shows it reversed).
bool IsDarkColor(gdi::COLORREF c);
// Whether a text colour stands out from plain black/grey text (monochrome shows it bold).
bool IsVividColor(gdi::COLORREF c);

}  // namespace display::tty
