/*
 * Drains GL's pending errors into the log and copies the framebuffer into a top-down bitmap. Both
 * functions need a current GL context, and a failed read is logged while the bitmap is still
 * returned.
 */
#include "platform/gles3/Gl.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace Platform::Gles3 {

bool checkGl(const char* where) {
  bool clean = true;
  // A lost context reports errors forever; a bound keeps the loop finite.
  for (int i = 0; i < 8; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    Log::error("gl: error 0x" +
               [e] {
                 char buf[16];
                 std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(e));
                 return std::string(buf);
               }() +
               " in " + where);
  }
  return clean;
}

}  // namespace Platform::Gles3

namespace Platform::Gles3 {

Bitmap readFramebuffer(int width, int height) {
  Bitmap image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  // Starts zeroed, so a read that fails and writes nothing gives a black picture.
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  // RGBA rows are a multiple of 4 bytes long, so this alignment adds no padding and the row
  // arithmetic below holds.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  image.pixels.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL's first row is the bottom one.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&image.pixels[static_cast<size_t>(y) * row],
                &raw[static_cast<size_t>(height - 1 - y) * row], row);
  }
  // Blending can leave alpha below 255, which would make the picture partly see-through.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  checkGl("read pixels");
  return image;
}

}  // namespace Platform::Gles3
