// Glyphs of the interface's fonts, rendered once per pixel size with FreeType
// and kept in the texture atlas; text layout and drawing read them from here.
// Every GL host links the same FreeType, so the desktop and the browser draw
// the same glyphs: light hinting, 8-bit coverage, metrics rounded up to whole
// pixels (ascent, descent, line skip) as the line layout expects.
// Two faces: regular and bold, DejaVu Sans unless the host names other files.
// A font that cannot be opened leaves its text undrawn, with one error line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gles3/TextureAtlas.hpp"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace Platform::Gles3 {

enum class FontFace { Regular = 0, Bold = 1 };

struct Glyph {
  AtlasRect rect;   // invalid for blank glyphs (space) and missing ones
  int offsetX = 0;  // from the pen position to the image's left edge
  int offsetY = 0;  // from the line's top down to the image's top edge
  int advance = 0;  // pen movement after the glyph
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;   // negative: below the baseline
  int height = 0;    // ascent - descent
  int lineSkip = 0;  // from one line's top to the next
};

class GlyphCache {
 public:
  static constexpr int minPixelSize = 4;
  static constexpr int maxPixelSize = 256;
  static const char* defaultRegularPath;
  static const char* defaultBoldPath;

  explicit GlyphCache(TextureAtlas& atlas);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Checks that the files exist and open; false (with an error line naming the
  // file) for a face that does not. The bold face falls back to the regular.
  bool open(const std::string& regularPath = defaultRegularPath,
            const std::string& boldPath = defaultBoldPath);
  bool ready() const { return !paths_[0].empty(); }

  // Pixel sizes are clamped to minPixelSize..maxPixelSize.
  const FontMetrics& metrics(FontFace face, int pixelSize);
  const Glyph& glyph(FontFace face, int pixelSize, char32_t codepoint);
  int kerning(FontFace face, int pixelSize, char32_t previous, char32_t codepoint);
  // Width in pixels of one line of text (no line breaks).
  int measure(FontFace face, int pixelSize, std::string_view utf8);

  // Next code point of UTF-8 text at `at`, advancing it; malformed bytes read
  // as U+FFFD one byte at a time.
  static char32_t decode(std::string_view text, size_t& at);

 private:
  FT_Face font(FontFace face, int pixelSize);
  static uint64_t key(FontFace face, int pixelSize, char32_t c) {
    return static_cast<uint64_t>(face) << 60 | static_cast<uint64_t>(pixelSize) << 32 | c;
  }

  TextureAtlas& atlas_;
  std::string paths_[2];
  FT_Library library_ = nullptr;
  std::unordered_map<uint64_t, FT_Face> fonts_;
  std::unordered_map<uint64_t, FontMetrics> metrics_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  FontMetrics noMetrics_;
  Glyph noGlyph_;
};

}  // namespace Platform::Gles3
