/*
 * Packs images into one fixed-width pixel buffer and mirrors it into a GL texture. Both insert
 * methods ask allocate() for a place, write the pixels there and widen the span of changed rows;
 * upload() later sends that span, or the whole buffer when its height has changed. Inserting makes
 * no GL calls, so only upload() and the destructor need a current context.
 */
#include "platform/gles3/TextureAtlas.hpp"

#include <algorithm>
#include <cstring>

#include "platform/Log.hpp"

namespace Platform::Gles3 {

namespace {
// A blank pixel between neighbours, so filtering never bleeds one into another.
constexpr int padding = 1;
}  // namespace

TextureAtlas::TextureAtlas() {
  pixels_.assign(static_cast<size_t>(width) * height_ * 4, 0);
  // A 4 x 4 white block whose centre texel is used: bilinear sampling there
  // reads only white.
  std::vector<uint8_t> block(4 * 4 * 4, 255);
  AtlasRect r = insert(4, 4, block.data(), 16);
  // Leaves out the block's outer ring, so the inner 2 x 2 texels have white neighbours on every
  // side.
  white_ = {r.x + 1, r.y + 1, 2, 2};
}

TextureAtlas::~TextureAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

AtlasRect TextureAtlas::allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w + padding > width) return {};
  int pw = w + padding;
  int ph = h + padding;
  // The lowest shelf tall enough (and not wastefully tall) with room left.
  for (Shelf& s : shelves_) {
    // The upper limit keeps small images off tall shelves: an image 16 high needs 17 and takes
    // shelves of 17 to 27.
    if (s.height >= ph && s.height <= ph + ph / 2 + 2 && s.used + pw <= width) {
      AtlasRect r{s.used, s.y, w, h};
      s.used += pw;
      return r;
    }
  }
  int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  if (top + ph > height_) {
    // Doubles until the shelf fits: at height 256, with top 250 and ph 300, 550 rows are needed
    // and the height becomes 1024.
    int grown = height_;
    while (top + ph > grown && grown < maxHeight) grown *= 2;
    if (top + ph > grown) {
      if (!fullWarned_) {
        Log::warning("render: the texture atlas is full; further glyphs and sprites are not drawn");
        fullWarned_ = true;
      }
      return {};
    }
    height_ = grown;
    // The width never changes, so new rows are added at the end and existing pixels keep their
    // offsets.
    pixels_.resize(static_cast<size_t>(width) * height_ * 4, 0);
  }
  shelves_.push_back({top, ph, pw});
  return {0, top, w, h};
}

AtlasRect TextureAtlas::insert(int w, int h, const uint8_t* rgba, int pitch) {
  AtlasRect r = allocate(w, h);
  if (!r.valid()) return r;
  for (int row = 0; row < h; ++row) {
    std::memcpy(&pixels_[(static_cast<size_t>(r.y + row) * width + r.x) * 4],
                rgba + static_cast<size_t>(row) * pitch, static_cast<size_t>(w) * 4);
  }
  // An empty span starts at the new image, not at row 0: inserting at rows 40..50 and then 5..13
  // gives 40..50, then 5..50.
  dirtyTop_ = dirtyTop_ == dirtyBottom_ ? r.y : std::min(dirtyTop_, r.y);
  dirtyBottom_ = std::max(dirtyBottom_, r.y + h);
  return r;
}

AtlasRect TextureAtlas::insertCoverage(int w, int h, const uint8_t* coverage, int pitch) {
  AtlasRect r = allocate(w, h);
  if (!r.valid()) return r;
  for (int row = 0; row < h; ++row) {
    uint8_t* out = &pixels_[(static_cast<size_t>(r.y + row) * width + r.x) * 4];
    const uint8_t* in = coverage + static_cast<size_t>(row) * pitch;
    for (int x = 0; x < w; ++x) {
      // Colour is white even where coverage is 0, so filtering across an edge does not mix in
      // black.
      out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 255;
      out[x * 4 + 3] = in[x];
    }
  }
  dirtyTop_ = dirtyTop_ == dirtyBottom_ ? r.y : std::min(dirtyTop_, r.y);
  dirtyBottom_ = std::max(dirtyBottom_, r.y + h);
  return r;
}

void TextureAtlas::upload() {
  glActiveTexture(GL_TEXTURE0);
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, texture_);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // textureHeight_ starts at 0, so the first upload allocates the texture and sends it whole.
  if (textureHeight_ != height_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
    textureHeight_ = height_;
  } else if (dirtyBottom_ > dirtyTop_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, width, dirtyBottom_ - dirtyTop_, GL_RGBA,
                    GL_UNSIGNED_BYTE, &pixels_[static_cast<size_t>(dirtyTop_) * width * 4]);
  }
  dirtyTop_ = dirtyBottom_ = 0;
  checkGl("atlas upload");
}

}  // namespace Platform::Gles3
