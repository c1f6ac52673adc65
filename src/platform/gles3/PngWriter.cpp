/*
 * Moves RGBA pictures between a Bitmap and a PNG file through libpng's simplified interface.
 * libpng gets a bare pixel pointer without a length, so both functions settle the size before
 * passing one. readPng() empties its output at the start and again if decoding fails, so the
 * caller gets either a whole picture or an empty Bitmap.
 */
#include "platform/gles3/PngWriter.hpp"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/Log.hpp"
#include "platform/files/BoundedFile.hpp"

namespace Platform::Gles3 {

bool writePng(const std::string& path, const Bitmap& image) {
  // Sides of zero or less are ruled out before the cast, which would turn a negative into a huge
  // number. A 2 x 2 image must hold exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::error("screenshot: " + path + ": the image is empty or malformed; nothing written");
    return false;
  }
  png_image out;
  std::memset(&out, 0, sizeof out);
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means tightly packed rows, which the size check above has ensured.
  if (!png_image_write_to_file(&out, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    Log::error("screenshot: cannot write " + path + ": " + out.message);
    png_image_free(&out);
    return false;
  }
  return true;
}

bool readPng(const std::string& path, Bitmap& image) {
  image = Bitmap{};
  std::string bytes, error;
  if (readBoundedFile(path, FileKind::Picture, bytes, error) != FileReadStatus::Read) {
    Log::error("png: " + printable(path) + " " + error);
    return false;
  }
  png_image in;
  std::memset(&in, 0, sizeof in);
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&in, bytes.data(), bytes.size())) {
    Log::error("png: cannot read " + printable(path) + ": " + in.message);
    return false;
  }
  // The header's size is the file's own claim: check it before the pixels
  // are allocated, so a small file cannot ask for gigabytes.
  const uint64_t pixels = uint64_t{in.width} * uint64_t{in.height};
  // The pixel count is multiplied in 64 bits; in 32 bits, 65536 x 65536 would wrap to 0.
  if (in.width == 0 || in.height == 0 || in.width > kMaxPngSide || in.height > kMaxPngSide ||
      pixels > kMaxPngPixels) {
    Log::error("png: " + printable(path) + " claims " + std::to_string(in.width) + "x" +
               std::to_string(in.height) + " pixels, more than the " + std::to_string(kMaxPngSide) +
               "x" + std::to_string(kMaxPngSide) + " read");
    png_image_free(&in);
    return false;
  }
  // Reading the header fills in the file's own format, so RGBA is requested only afterwards;
  // libpng then converts while decoding.
  in.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(in.width);
  image.height = static_cast<int>(in.height);
  image.pixels.assign(static_cast<size_t>(pixels) * 4, 0);
  if (!png_image_finish_read(&in, nullptr, image.pixels.data(), 0, nullptr)) {
    Log::error("png: cannot read " + printable(path) + ": " + in.message);
    png_image_free(&in);
    image = Bitmap{};
    return false;
  }
  return true;
}

}  // namespace Platform::Gles3
