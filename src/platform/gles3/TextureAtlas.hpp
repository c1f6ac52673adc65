// One RGBA texture that the interface pass draws everything from: glyphs
// (white with their coverage as alpha), generated sprites and a white block for
// plain colour, so a whole canvas draws in one call. Images are packed on
// shelves; a full atlas grows taller (up to maxHeight) without moving what it
// holds, so rectangles handed out stay valid. The CPU copy is the master;
// upload() sends the rows changed since the last upload.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.hpp"
#include "platform/gles3/Gl.hpp"

namespace Platform::Gles3 {

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;  // pixels; y counts down from the atlas's first row
  bool valid() const { return w > 0 && h > 0; }
};

class TextureAtlas {
 public:
  static constexpr int width = 1024;
  static constexpr int maxHeight = 4096;

  TextureAtlas();
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Copies a w x h RGBA image (rows `pitch` bytes apart, first row on top);
  // an invalid rect when it does not fit even at the largest height.
  AtlasRect insert(int w, int h, const uint8_t* rgba, int pitch);
  // As insert, for an 8-bit coverage image drawn in white.
  AtlasRect insertCoverage(int w, int h, const uint8_t* coverage, int pitch);

  // A texel of pure white, for untextured quads.
  AtlasRect white() const { return white_; }
  int height() const { return height_; }
  // Texture coordinates of a pixel position in the atlas.
  Vector2 uv(float x, float y) const {
    return {x / static_cast<float>(width), y / static_cast<float>(height_)};
  }
  // RGBA of one pixel of the CPU copy (tests).
  const uint8_t* pixel(int x, int y) const {
    return &pixels_[(static_cast<size_t>(y) * width + x) * 4];
  }

  // Makes the GL texture match the CPU copy; binds it to texture unit 0.
  void upload();
  GLuint texture() const { return texture_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  AtlasRect allocate(int w, int h);

  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int height_ = 256;
  int dirtyTop_ = 0;
  int dirtyBottom_ = 0;  // exclusive; equal to dirtyTop_ when clean
  int textureHeight_ = 0;
  GLuint texture_ = 0;
  AtlasRect white_;
  bool fullWarned_ = false;
};

}  // namespace Platform::Gles3
