// Writes RGBA images as PNG files (libpng): screenshots of headless runs and
// of the real-renderer tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gles3 {

struct Bitmap {
  int width = 0;
  int height = 0;
  // RGBA8, rows top to bottom.
  std::vector<uint8_t> pixels;

  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                   4];
  }
};

// False, with one error line naming the file, when it cannot be written.
bool writePng(const std::string& path, const Bitmap& image);

// The largest picture readPng takes: 4096 on a side and 16 million pixels
// (64 MB as RGBA), beyond any sprite or screenshot the game makes.
inline constexpr uint32_t kMaxPngSide = 4096;
inline constexpr uint64_t kMaxPngPixels = uint64_t{4096} * 4096;

// Reads a PNG written by writePng (any 8-bit PNG, as RGBA); false with one
// error line naming the file otherwise (platform/files/BoundedFile.hpp's
// rules, or a header claiming more than kMaxPngSide on a side).
bool readPng(const std::string& path, Bitmap& image);

}  // namespace Platform::Gles3
