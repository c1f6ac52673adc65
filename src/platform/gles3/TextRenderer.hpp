// Lays text out in a rectangle and adds its glyph quads to the interface
// batch: lines break at "\n" and, when wrapping, between words that would pass
// the right edge (a word longer than the line stays whole and overflows).
// Lines that do not fit the height are still drawn, overflowing the rectangle
// as the alignment places them, so a label that is slightly too small stays
// readable.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.hpp"
#include "platform/gles3/GlyphCache.hpp"
#include "platform/gles3/UiBatch.hpp"

namespace Platform::Gles3 {

struct TextStyle {
  FontFace face = FontFace::Regular;
  int pixelSize = 16;
  Color color = Colors::white;
  // 0 left, 0.5 centre, 1 right.
  float horizontal = 0.0f;
  // 0 bottom, 0.5 middle, 1 top.
  float vertical = 1.0f;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

class TextRenderer {
 public:
  TextRenderer(GlyphCache& glyphs, TextureAtlas& atlas) : glyphs_(glyphs), atlas_(atlas) {
    lines_.reserve(32);
  }

  // Adds `text` laid out in [min, max] (pixels, origin bottom-left); returns
  // the number of lines.
  int draw(UiBatch& batch, std::string_view text, Vector2 min, Vector2 max, const TextStyle& style);

 private:
  // Splits into lines (byte ranges) no wider than `width` when wrapping.
  void breakLines(std::string_view text, float width, const TextStyle& style);

  GlyphCache& glyphs_;
  TextureAtlas& atlas_;
  std::vector<std::pair<size_t, size_t>> lines_;
};

}  // namespace Platform::Gles3
