/*
 * Places text glyph by glyph and hands each visible one to the batch as a textured quad. draw()
 * has breakLines() fill lines_ with byte ranges into the text, then walks them from the top down,
 * measuring each line to align it. lines_ is a member so that its storage is reused between calls.
 */
#include "platform/gles3/TextRenderer.hpp"

#include <cmath>

namespace Platform::Gles3 {

void TextRenderer::breakLines(std::string_view text, float width, const TextStyle& style) {
  lines_.clear();
  size_t lineStart = 0;
  // The <= lets a trailing newline add a last empty line: "a\n" gives (0, 1) and (2, 2). Empty
  // text gives one line, so lines_ is never empty afterwards.
  while (lineStart <= text.size()) {
    size_t newline = text.find('\n', lineStart);
    size_t paragraphEnd = newline == std::string_view::npos ? text.size() : newline;
    if (!style.wrap) {
      lines_.emplace_back(lineStart, paragraphEnd);
    } else {
      // Greedy: whole words while the line still fits; a word wider than
      // the line gets a line of its own.
      size_t start = lineStart;
      while (true) {
        size_t fit = start;
        size_t scan = start;
        while (scan < paragraphEnd) {
          size_t space = text.find(' ', scan);
          size_t wordEnd =
              space == std::string_view::npos || space > paragraphEnd ? paragraphEnd : space;
          auto w = static_cast<float>(
              glyphs_.measure(style.face, style.pixelSize, text.substr(start, wordEnd - start)));
          // fit > start means an earlier word already fits, so this one moves to the next line.
          // With room for "aa bb" only, "aa bb cc" gives (0, 5) and then (6, 8).
          if (w > width && fit > start) break;
          fit = wordEnd;
          scan = wordEnd + 1;
          if (w > width) break;
        }
        lines_.emplace_back(start, fit);
        start = fit;
        while (start < paragraphEnd && text[start] == ' ') ++start;
        if (start >= paragraphEnd) break;
      }
    }
    if (newline == std::string_view::npos) break;
    lineStart = newline + 1;
  }
}

int TextRenderer::draw(UiBatch& batch, std::string_view text, Vector2 min, Vector2 max,
                       const TextStyle& style) {
  if (text.empty() || !glyphs_.ready() || style.color.a <= 0.0f) return 0;
  breakLines(text, max.x - min.x, style);
  const FontMetrics& m = glyphs_.metrics(style.face, style.pixelSize);
  float lineStep = std::round(static_cast<float>(m.lineSkip) * style.lineSpacing);
  // With a box from 0 to 100 and a block of 40, the top comes out at 40, 70 or 100 for vertical 0,
  // 0.5 or 1.
  float blockHeight =
      static_cast<float>(m.height) + lineStep * static_cast<float>(lines_.size() - 1);
  // Top of the first line, whole pixels so glyphs stay crisp.
  float top = std::round(min.y + (max.y - min.y - blockHeight) * style.vertical + blockHeight);
  for (const auto& [from, to] : lines_) {
    std::string_view line = text.substr(from, to - from);
    float lineWidth = static_cast<float>(glyphs_.measure(style.face, style.pixelSize, line));
    float pen = std::round(min.x + (max.x - min.x - lineWidth) * style.horizontal);
    char32_t previous = 0;
    for (size_t at = 0; at < line.size();) {
      // decode() moves `at` past the character it reads; the loop has no step of its own.
      char32_t c = GlyphCache::decode(line, at);
      pen += static_cast<float>(glyphs_.kerning(style.face, style.pixelSize, previous, c));
      const Glyph& g = glyphs_.glyph(style.face, style.pixelSize, c);
      if (g.rect.valid()) {
        // y runs up while offsetY counts down from the line's top, so the quad's bottom lies
        // offsetY + rect.h below it.
        Vector2 gmin(pen + static_cast<float>(g.offsetX),
                     top - static_cast<float>(g.offsetY + g.rect.h));
        Vector2 gmax(gmin.x + static_cast<float>(g.rect.w), gmin.y + static_cast<float>(g.rect.h));
        batch.quad(gmin, gmax, g.rect, atlas_, style.color);
      }
      pen += static_cast<float>(g.advance);
      previous = c;
    }
    top -= lineStep;
  }
  return static_cast<int>(lines_.size());
}

}  // namespace Platform::Gles3
