// PNG output through libpng's simplified writer: 8-bit RGB (or RGBA), no ancillary chunks that
// change between runs (no time stamp), so the same pixels always give the same file.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/gdi.h"
#include "rtl/file_write.h"

namespace gdi {
namespace {

// Encodes WIDTH x HEIGHT pixels of FORMAT (PNG_FORMAT_RGB or _RGBA, rows packed) and writes the
// file. Encoded in memory first, so that the file is written (and replaced) in one piece:
// libpng's own file writer removes the path it was given when a write fails.
bool EncodeAndWrite(int width, int height, png_uint_32 format, const png_byte* pixels,
                    const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  const int stride = width * int(PNG_IMAGE_PIXEL_CHANNELS(format));
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr)) {
    error = "cannot encode " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  std::vector<unsigned char> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels, stride, nullptr)) {
    error = "cannot encode " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return rtl::WriteWholeFile(
      path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size), error);
}

}  // namespace

bool WritePng(const Surface& surface, const Rect& r, const std::string& path, std::string& error) {
  const Rect part = Intersect(r, Rect{0, 0, surface.width, surface.height});
  if (part.IsEmpty() || part.left != r.left || part.top != r.top || part.right != r.right ||
      part.bottom != r.bottom) {
    error = "the area to write (" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
            std::to_string(r.right) + "," + std::to_string(r.bottom) +
            ") is empty or outside the " + std::to_string(surface.width) + "x" +
            std::to_string(surface.height) + " surface";
    return false;
  }
  const int w = part.Width(), h = part.Height();
  std::vector<png_byte> rgb(std::size_t(w) * std::size_t(h) * 3);
  png_byte* out = rgb.data();
  for (int y = part.top; y < part.bottom; ++y) {
    const std::uint32_t* row = surface.pixels.data() + std::ptrdiff_t(y) * surface.width;
    for (int x = part.left; x < part.right; ++x) {
      const std::uint32_t p = row[x];
      *out++ = png_byte(p >> 16);
      *out++ = png_byte(p >> 8);
      *out++ = png_byte(p);
    }
  }
  return EncodeAndWrite(w, h, PNG_FORMAT_RGB, rgb.data(), path, error);
}

bool WritePngWithAlpha(const std::vector<std::uint32_t>& argb, int width, int height,
                       const std::string& path, std::string& error) {
  if (width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height)) {
    error = "the pixels do not make a " + std::to_string(width) + "x" + std::to_string(height) +
            " picture";
    return false;
  }
  std::vector<png_byte> rgba;
  rgba.reserve(argb.size() * 4);
  for (std::uint32_t p : argb) {
    rgba.push_back(png_byte(p >> 16));
    rgba.push_back(png_byte(p >> 8));
    rgba.push_back(png_byte(p));
    rgba.push_back(png_byte(p >> 24));
  }
  return EncodeAndWrite(width, height, PNG_FORMAT_RGBA, rgba.data(), path, error);
}

}  // namespace gdi
