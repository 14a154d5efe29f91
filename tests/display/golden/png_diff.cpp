/*
 * Turns PNG files into arrays of colour words, measures how two of them differ and paints the
 * result, with libpng's simplified interface doing the file work. ReadPng fills the Image that the
 * other functions take. Compare and WriteDiffPng judge a pixel by the same ChannelStep test, so
 * with equal tolerances and sizes the magenta pixels are exactly the counted ones. Describe puts a
 * finished Difference into words.
 */
#include "png_diff.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace pngtest {

bool ReadPng(const std::string& path, Image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = path + ": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_BGRA;  // little-endian words of 0xAARRGGBB
  std::vector<std::uint32_t> pixels(std::size_t(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;
  // The caller's image is assigned after both reading steps have succeeded, so a failure leaves it
  // as it was.
  image.width = int(png.width);
  image.height = int(png.height);
  image.pixels = std::move(pixels);
  return true;
}

namespace {
// Takes the largest channel difference, not the sum: 0x102030 against 0x132028 differs by 3, 0 and
// 8, giving 8. The top byte is ignored.
int ChannelStep(std::uint32_t a, std::uint32_t b) {
  int step = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    step = std::max(step, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return step;
}
}  // namespace

Difference Compare(const Image& a, const Image& b, int tolerance) {
  Difference d;
  d.same_size = a.width == b.width && a.height == b.height;
  // With unequal sizes the count stays 0, so a caller must check same_size before reading 0 as a
  // match.
  if (!d.same_size) return d;
  // The box starts inside out, so the first differing pixel sets all four sides.
  d.left = a.width;
  d.top = a.height;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = std::size_t(y) * a.width + x;
      const int step = ChannelStep(a.pixels[i], b.pixels[i]);
      // Recorded before the tolerance test, so it can be above 0 while no pixel counts as
      // differing.
      d.largest_channel_step = std::max(d.largest_channel_step, step);
      if (step <= tolerance) continue;
      ++d.differing;
      d.left = std::min(d.left, x);
      d.top = std::min(d.top, y);
      // Right and bottom are exclusive: a lone pixel at (5,7) gives (5,7)-(6,8).
      d.right = std::max(d.right, x + 1);
      d.bottom = std::max(d.bottom, y + 1);
    }
  if (d.differing == 0) d.left = d.top = 0;
  return d;
}

bool WriteDiffPng(const Image& a, const Image& b, int tolerance, const std::string& path,
                  std::string& error) {
  const int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
  std::vector<std::uint32_t> out(std::size_t(w) * h, 0xFFFF00FFu);  // outside one: magenta
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x >= a.width || y >= a.height || x >= b.width || y >= b.height) continue;
      const std::uint32_t pa = a.pixels[std::size_t(y) * a.width + x];
      const std::uint32_t pb = b.pixels[std::size_t(y) * b.width + x];
      std::uint32_t& o = out[std::size_t(y) * w + x];
      if (ChannelStep(pa, pb) > tolerance) {
        o = 0xFFFF00FFu;
      } else {
        // Halving the average and adding 128 keeps the grey between 128 for black and 255 for
        // white.
        const std::uint32_t grey =
            (((pb >> 16) & 0xFF) + ((pb >> 8) & 0xFF) + (pb & 0xFF)) / 3 / 2 + 128;
        o = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
      }
    }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(w);
  png.height = png_uint_32(h);
  png.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, out.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    return false;
  }
  return true;
}

std::string Describe(const Difference& d, const Image& a, const Image& b) {
  if (!d.same_size)
    return "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) +
           " against " + std::to_string(b.width) + "x" + std::to_string(b.height);
  return std::to_string(d.differing) + " pixels differ, within (" + std::to_string(d.left) + "," +
         std::to_string(d.top) + ")-(" + std::to_string(d.right) + "," + std::to_string(d.bottom) +
         "); largest channel step " + std::to_string(d.largest_channel_step);
}

}  // namespace pngtest
