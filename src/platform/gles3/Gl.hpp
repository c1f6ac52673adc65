// The one include of the OpenGL ES 3.0 API for the desktop backend, and the
// error check its GL code shares.
#pragma once

#include <GLES3/gl3.h>

namespace Platform::Gles3 {

// Logs one error line naming `where` for every GL error raised since the last
// check; false when there was any.
bool checkGl(const char* where);

}  // namespace Platform::Gles3

#include "platform/gles3/PngWriter.hpp"

namespace Platform::Gles3 {

// The pixels of the bound framebuffer, top row first, fully opaque.
Bitmap readFramebuffer(int width, int height);

}  // namespace Platform::Gles3
