/*
 * Writes part of an in-memory surface to a PNG file and reads it back with libpng, comparing pixel
 * by pixel, then checks that writes which cannot succeed return false.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "gdi/gdi.h"

using namespace gdi;

namespace {

// The process id keeps test processes running side by side off each other's files.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("coinfold_gdi_") + std::to_string(getpid()) + "_" + name))
      .string();
}

// A part of a surface written as PNG reads back with libpng as the same pixels.
TEST(PngTest, WrittenPartReadsBack) {
  Surface s;
  s.Resize(30, 20);
  // The odd factor gives each pixel its own value, and pixel 1 is 0x010203, so a shifted row or
  // swapped channels would show.
  for (int i = 0; i < 30 * 20; ++i) s.pixels[std::size_t(i)] = std::uint32_t(i * 0x010203) & 0xFFFFFF;
  const std::string path = TempPath("part.png");
  std::string error;
  ASSERT_TRUE(WritePng(s, Rect{5, 3, 25, 18}, path, error)) << error;

  // libpng's simplified reader needs a zeroed struct with its version set before the first call.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 20u);
  EXPECT_EQ(image.height, 15u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      // Right and bottom are exclusive, hence 20 by 15. Output pixel (0,0) is surface index 3 * 30
      // + 5 = 95.
      const std::uint32_t want = s.pixels[std::size_t((y + 3) * 30 + x + 5)];
      const png_byte* p = &rgb[std::size_t((y * 20 + x) * 3)];
      ASSERT_EQ(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2], want) << x << "," << y;
    }
  std::filesystem::remove(path);
}

TEST(PngTest, FailuresSayWhy) {
  Surface s;
  s.Resize(10, 10);
  std::string error;
  EXPECT_FALSE(WritePng(s, Rect{0, 0, 10, 10}, "/nonexistent-dir/x.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(WritePng(s, Rect{0, 0, 11, 10}, TempPath("big.png"), error));
  EXPECT_NE(error.find("outside"), std::string::npos) << error;
  EXPECT_FALSE(WritePng(s, Rect{4, 4, 4, 8}, TempPath("empty.png"), error));
}

}  // namespace
