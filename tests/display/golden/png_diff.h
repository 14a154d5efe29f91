// Pixel comparison of PNG files for the screenshot tests: how many pixels differ, where, and a
// picture of the difference for a person to look at when a comparison fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row (alpha dropped)
};

// Reads PATH; false with ERROR when it cannot.
bool ReadPng(const std::string& path, Image& image, std::string& error);

struct Difference {
  bool same_size = false;
  long differing = 0;  // pixels whose colour differs by more than the tolerance
  int left = 0, top = 0, right = 0, bottom = 0;  // bounding box of those pixels
  int largest_channel_step = 0;                  // the largest difference of one colour channel
};

// Compares A with B; a channel difference up to TOLERANCE counts as equal.
Difference Compare(const Image& a, const Image& b, int tolerance = 0);

// Writes a picture of the difference to PATH: B faded to grey, differing pixels in magenta.
bool WriteDiffPng(const Image& a, const Image& b, int tolerance, const std::string& path,
                  std::string& error);

// A sentence for a failed comparison: size, count, box and the largest step.
std::string Describe(const Difference& d, const Image& a, const Image& b);

}  // namespace pngtest
