// The sample's icon for a desktop's icon theme, made from the form's own 32 x 32 picture.
#pragma once

#include <cstdint>
#include <vector>

namespace sample {

// The picture PIXELS (SIDE * SIDE 0x00RRGGBB values, row by row) enlarged SCALE times, each
// pixel becoming a SCALE x SCALE block so that the drawing keeps its sharp edges, as 0xAARRGGBB
// values. The picture's background, the colour of its top left corner where it touches the
// edge and every pixel of that colour joined to it, becomes transparent; everything else is
// opaque. Empty for an empty picture, a SIDE that does not match, or a SCALE below 1.
std::vector<std::uint32_t> ThemeIconPixels(const std::vector<std::uint32_t>& pixels, int side,
                                           int scale);

}  // namespace sample
