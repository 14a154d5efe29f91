// TIcon: a 32 x 32 picture in the 16 colours of the standard VGA palette, as a form shows for
// its minimised window and its title bar.
//
// Its Data (what a form description records) is 512 bytes: 32 rows top to bottom, each of 16
// bytes holding two pixels, the left one in the high nibble; each nibble is an index into the
// palette below. Empty data means no icon of the form's own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/object.h"

namespace vcl {

class TIcon : public TPersistent {
  VCL_CLASS_INFO()

 public:
  static constexpr int kSize = 32;
  static constexpr std::size_t kDataSize = kSize * kSize / 2;
  // The 16 colours (0x00RRGGBB): black, maroon, green, olive, navy, purple, teal, silver, gray,
  // red, lime, yellow, blue, fuchsia, aqua, white.
  static const std::array<std::uint32_t, 16> kPalette;

  TIcon() = default;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  bool Empty() const { return data_.empty(); }
  const std::vector<std::uint8_t>& Data() const { return data_; }
  // Raises rtl::EReadError unless DATA is empty or exactly kDataSize bytes.
  void SetData(const std::vector<std::uint8_t>& data);
  // Palette index of the pixel at (x, y); 0 for an empty icon.
  int PixelIndex(int x, int y) const;
  // The picture as kSize * kSize 0x00RRGGBB pixels, row by row (empty for an empty icon).
  std::vector<std::uint32_t> Pixels() const;

  // Called after SetData (the form hands the new picture to the display).
  std::function<void(TIcon& icon)> OnChange;

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace vcl
