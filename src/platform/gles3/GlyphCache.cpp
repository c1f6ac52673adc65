/*
 * Renders glyphs and font metrics on demand with FreeType and caches them by face, pixel size and
 * code point. open must succeed first, because it starts the library and stores the paths; until
 * then lookups return blank glyphs and zero metrics. glyph takes the sized face from font and the
 * ascent from metrics, then stores the inked pixels in the atlas, and measure walks a line with
 * decode, adding kerning and advances. Nothing is locked, so calls must not overlap between
 * threads.
 */
#include "platform/gles3/GlyphCache.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "platform/Log.hpp"

namespace Platform::Gles3 {

namespace {

// 26.6 fixed point to whole pixels, rounding up and down as the layout needs.
int ceilPixels(FT_Pos v) {
  // A pixel is 64 units, and adding 63 before masking rounds up for either sign: 65 gives 2 and
  // -65 gives -1.
  return static_cast<int>((v + 63) & -64) / 64;
}
int floorPixels(FT_Pos v) {
  // Masking rounds down where plain division would round toward zero: -1 gives -1, not 0.
  return static_cast<int>(v & -64) / 64;
}

std::string ftError(FT_Error e) {
  const char* text = FT_Error_String(e);
  // FreeType built without error strings returns null here, so the number stands in.
  return text ? text : "FreeType error " + std::to_string(e);
}

}  // namespace

const char* GlyphCache::defaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* GlyphCache::defaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

GlyphCache::GlyphCache(TextureAtlas& atlas) : atlas_(atlas) {
  fonts_.reserve(16);
  glyphs_.reserve(512);
}

GlyphCache::~GlyphCache() {
  for (auto& [k, f] : fonts_) {
    // Null entries record sizes that failed to open. Faces are released before the library, which
    // would otherwise discard them itself.
    if (f) FT_Done_Face(f);
  }
  if (library_) FT_Done_FreeType(library_);
}

bool GlyphCache::open(const std::string& regularPath, const std::string& boldPath) {
  if (!library_) {
    FT_Error e = FT_Init_FreeType(&library_);
    if (e) {
      library_ = nullptr;
      Log::error("text: FreeType does not start: " + ftError(e));
      return false;
    }
  }
  // Opens a face only to test it and closes it again; font later opens one for each size in use.
  auto probe = [this](const std::string& path) {
    FT_Face f = nullptr;
    FT_Error e = FT_New_Face(library_, path.c_str(), 0, &f);
    if (e || !FT_IS_SCALABLE(f)) {
      Log::error("text: cannot open the font " + path + ": " +
                 (e ? ftError(e) : std::string("not a scalable font")) + "; text is not drawn");
      if (f) FT_Done_Face(f);
      return false;
    }
    FT_Done_Face(f);
    return true;
  };
  if (!probe(regularPath)) return false;
  // A non-empty first path is what makes ready() true, so it is set only after the regular face
  // has passed.
  paths_[0] = regularPath;
  paths_[1] = probe(boldPath) ? boldPath : regularPath;
  return true;
}

FT_Face GlyphCache::font(FontFace face, int pixelSize) {
  if (!ready()) return nullptr;
  uint64_t k = key(face, pixelSize, 0);
  auto it = fonts_.find(k);
  if (it != fonts_.end()) return it->second;
  FT_Face f = nullptr;
  if (FT_New_Face(library_, paths_[static_cast<int>(face)].c_str(), 0, &f) != 0 ||
      FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    if (f) FT_Done_Face(f);
    f = nullptr;
  }
  // A failure is stored as null too, so a font that does not open is not tried again on every
  // lookup.
  fonts_.emplace(k, f);
  return f;
}

const FontMetrics& GlyphCache::metrics(FontFace face, int pixelSize) {
  // Clamped before the key is built, so sizes 300 and 256 share one entry.
  pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
  uint64_t k = key(face, pixelSize, 0);
  auto it = metrics_.find(k);
  if (it != metrics_.end()) return it->second;
  FT_Face f = font(face, pixelSize);
  if (!f) return noMetrics_;
  FT_Fixed scale = f->size->metrics.y_scale;
  FontMetrics m;
  // The face's values are in font units and y_scale turns them into 26.6 pixels. Each is rounded
  // up on its own, so a descender of -4.7 pixels becomes -4.
  m.ascent = ceilPixels(FT_MulFix(f->ascender, scale));
  m.descent = ceilPixels(FT_MulFix(f->descender, scale));
  m.height = ceilPixels(FT_MulFix(f->ascender - f->descender, scale));
  m.lineSkip = ceilPixels(FT_MulFix(f->height, scale));
  return metrics_.emplace(k, m).first->second;
}

const Glyph& GlyphCache::glyph(FontFace face, int pixelSize, char32_t c) {
  pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
  uint64_t k = key(face, pixelSize, c);
  auto it = glyphs_.find(k);
  if (it != glyphs_.end()) return it->second;
  FT_Face f = font(face, pixelSize);
  if (!f) return noGlyph_;
  const int ascent = metrics(face, pixelSize).ascent;
  Glyph g;
  // A character the font lacks gives index 0, which loads the font's own missing-glyph shape.
  FT_UInt index = FT_Get_Char_Index(f, c);
  if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
    // Set before rendering, so a glyph without ink still moves the pen.
    g.advance = ceilPixels(f->glyph->metrics.horiAdvance);
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = f->glyph->bitmap;
      const auto* px = bm.buffer;
      const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      // Only the inked part goes into the atlas.
      int left = w, right = -1, top = h, bottom = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Rows are `pitch` bytes apart, which may differ from the width.
          if (px[y * bm.pitch + x] == 0) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      // Without ink `right` is still -1, and the glyph keeps its invalid rect.
      if (right >= left) {
        int iw = right - left + 1, ih = bottom - top + 1;
        std::vector<uint8_t> coverage(static_cast<size_t>(iw) * ih);
        for (int y = 0; y < ih; ++y) {
          for (int x = 0; x < iw; ++x) {
            coverage[static_cast<size_t>(y) * iw + x] = px[(top + y) * bm.pitch + left + x];
          }
        }
        g.rect = atlas_.insertCoverage(iw, ih, coverage.data(), iw);
        g.offsetX = f->glyph->bitmap_left + left;
        // bitmap_top counts up from the baseline and offsetY down from the line's top: ascent 19,
        // bitmap_top 14 and one trimmed row give 6.
        g.offsetY = ascent - f->glyph->bitmap_top + top;
      }
    }
  }
  // References into an unordered_map survive later inserts, so a returned glyph stays valid while
  // others are added.
  return glyphs_.emplace(k, g).first->second;
}

int GlyphCache::kerning(FontFace face, int pixelSize, char32_t previous, char32_t c) {
  // A previous code point of 0 marks the start of a line.
  if (!previous) return 0;
  FT_Face f = font(face, std::clamp(pixelSize, minPixelSize, maxPixelSize));
  if (!f || !FT_HAS_KERNING(f)) return 0;
  FT_Vector delta{};
  FT_Get_Kerning(f, FT_Get_Char_Index(f, previous), FT_Get_Char_Index(f, c), FT_KERNING_DEFAULT,
                 &delta);
  return floorPixels(delta.x);
}

int GlyphCache::measure(FontFace face, int pixelSize, std::string_view text) {
  int width = 0;
  char32_t previous = 0;
  for (size_t at = 0; at < text.size();) {
    // decode moves `at` forward by at least one byte, so the loop ends on malformed text too.
    char32_t c = decode(text, at);
    width += kerning(face, pixelSize, previous, c) + glyph(face, pixelSize, c).advance;
    previous = c;
  }
  return width;
}

char32_t GlyphCache::decode(std::string_view s, size_t& at) {
  // Needs `at` below the text's size.
  auto b = static_cast<unsigned char>(s[at]);
  int extra = 0;
  char32_t c = 0;
  if (b < 0x80) {
    ++at;
    // The fonts have no glyph for a tab; reports line columns up with them,
    // so one reads as the space it stands for.
    return b == '\t' ? U' ' : b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    ++at;
    return U'\uFFFD';
  }
  for (int i = 1; i <= extra; ++i) {
    if (at + i >= s.size() || (static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so E2 41 reads as U+FFFD and then as A.
      ++at;
      return U'\uFFFD';
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = c << 6 | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  }
  at += static_cast<size_t>(extra) + 1;
  return c;
}

}  // namespace Platform::Gles3
