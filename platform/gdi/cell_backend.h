// The drawing backend of the terminal display: every operation paints the pixels as the raster
// backend does (screenshots work on every display) and is also reported to the character-cell
// canvas the surface it draws on keeps (Surface::cells).
#pragma once

#include "gdi/cell_canvas.h"
#include "gdi/gdi.h"

namespace gdi {

// From now on every new device context draws through the cell backend (or the raster one).
void InstallCellBackend();
void UninstallCellBackend();

// The canvas of S, made on first use with the default font's text metrics as cell size.
CellCanvas& CanvasFor(const Surface& s);
void ForgetCanvas(const Surface& s);  // frees it before the surface goes
// The cell size the text metrics of FONT give: average character width by text height.
Size CellSizeOf(HFONT font);

}  // namespace gdi
