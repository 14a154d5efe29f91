/*
 * Checks and stores the packed pixels of an icon, two to a byte, and unpacks them through the
 * palette into 32-bit colours.
 */
#include "vcl/icon.h"

#include "rtl/exceptions.h"
#include "vcl/class_builder.h"

namespace vcl {

const std::array<std::uint32_t, 16> TIcon::kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

const TClassInfo& TIcon::StaticClassInfo() {
  static const TClassInfo info = ClassBuilder<TIcon, TPersistent>("TIcon")
                                     .Binary("Data", &TIcon::Data, &TIcon::SetData)
                                     .Build();
  return info;
}

// The size is checked first, so refused data leaves the old picture and OnChange is not called.
// Empty data clears the icon and is announced like a new picture.
void TIcon::SetData(const std::vector<std::uint8_t>& data) {
  if (!data.empty() && data.size() != kDataSize) {
    throw rtl::EReadError("Icon data must be " + std::to_string(kDataSize) + " bytes, not " +
                          std::to_string(data.size()));
  }
  data_ = data;
  if (OnChange) OnChange(*this);
}

int TIcon::PixelIndex(int x, int y) const {
  if (data_.empty() || x < 0 || y < 0 || x >= kSize || y >= kSize) return 0;
  // Pixel (3, 1) is number 1 * 32 + 3 = 35, in byte 17; its x is odd, so it is the low nibble.
  const std::uint8_t b = data_[std::size_t(y * kSize + x) / 2];
  return (x % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

std::vector<std::uint32_t> TIcon::Pixels() const {
  std::vector<std::uint32_t> out;
  if (data_.empty()) return out;
  out.reserve(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) out.push_back(kPalette[std::size_t(PixelIndex(x, y))]);
  return out;
}

}  // namespace vcl
