/*
 * Turns UTF-8 text into cached glyph pictures and widths through SDL_ttf. open() settles the font
 * files; each size is then opened on first use and kept until destruction. A glyph not yet cached
 * is rendered, trimmed to its inked pixels and placed in the shared atlas. Measuring decodes the
 * text and adds up the same advances, with kerning.
 */
#include "platform/desktop/GlyphCache.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/Log.hpp"

namespace Platform::Desktop {

const char* GlyphCache::defaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* GlyphCache::defaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

GlyphCache::GlyphCache(TextureAtlas& atlas) : atlas_(atlas) {
  fonts_.reserve(16);
  glyphs_.reserve(512);
}

GlyphCache::~GlyphCache() {
  // Fonts are closed before TTF_Quit, as SDL_ttf must still be running for that; null entries are
  // remembered failures.
  for (auto& [k, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  if (ttfInitialized_) TTF_Quit();
}

bool GlyphCache::open(const std::string& regularPath, const std::string& boldPath) {
  // The library starts once however often open() is called, so the single TTF_Quit in the
  // destructor balances it.
  if (!ttfInitialized_) {
    if (TTF_Init() != 0) {
      Log::error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
      return false;
    }
    ttfInitialized_ = true;
  }
  auto probe = [](const std::string& path) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
    if (!f) {
      Log::error("text: cannot open the font " + path + ": " + TTF_GetError() +
                 "; text is not drawn");
      return false;
    }
    TTF_CloseFont(f);
    return true;
  };
  if (!probe(regularPath)) return false;
  paths_[0] = regularPath;
  paths_[1] = probe(boldPath) ? boldPath : regularPath;
  return true;
}

TTF_Font* GlyphCache::font(FontFace face, int pixelSize) {
  if (!ready()) return nullptr;
  uint64_t k = key(face, pixelSize, 0);
  auto it = fonts_.find(k);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(paths_[static_cast<int>(face)].c_str(), pixelSize);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A null is stored too, so a file that fails at this size is not opened again on every call.
  fonts_.emplace(k, f);
  return f;
}

const FontMetrics& GlyphCache::metrics(FontFace face, int pixelSize) {
  // Clamped before the key is made, so all sizes beyond a limit share one entry.
  pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
  uint64_t k = key(face, pixelSize, 0);
  auto it = metrics_.find(k);
  if (it != metrics_.end()) return it->second;
  TTF_Font* f = font(face, pixelSize);
  if (!f) return noMetrics_;
  FontMetrics m;
  m.ascent = TTF_FontAscent(f);
  m.descent = TTF_FontDescent(f);
  m.height = TTF_FontHeight(f);
  m.lineSkip = TTF_FontLineSkip(f);
  return metrics_.emplace(k, m).first->second;
}

const Glyph& GlyphCache::glyph(FontFace face, int pixelSize, char32_t c) {
  pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
  uint64_t k = key(face, pixelSize, c);
  auto it = glyphs_.find(k);
  if (it != glyphs_.end()) return it->second;
  TTF_Font* f = font(face, pixelSize);
  if (!f) return noGlyph_;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
  // The rendered cell is as tall as the font with the glyph on its baseline;
  // only its inked part goes into the atlas.
  SDL_Surface* cell = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
  if (cell) {
    // In ABGR8888 the alpha byte comes last on little-endian machines, hence the + 3 below; the
    // text is white, so alpha alone is its coverage.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(cell, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(cell);
    if (rgba) {
      const auto* px = static_cast<const uint8_t*>(rgba->pixels);
      // The box starts inside out: a blank cell, such as a space, leaves right at -1, gets no
      // atlas rectangle and keeps only its advance.
      int left = rgba->w, right = -1, top = rgba->h, bottom = -1;
      for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
          if (px[y * rgba->pitch + x * 4 + 3] == 0) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      if (right >= left) {
        int w = right - left + 1, h = bottom - top + 1;
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            coverage[static_cast<size_t>(y) * w + x] =
                px[(top + y) * rgba->pitch + (left + x) * 4 + 3];
          }
        }
        g.rect = atlas_.insertCoverage(w, h, coverage.data(), w);
        // The cell starts at the pen, or left of it when minx is negative: minx -2 with ink from
        // column 0 gives -2, minx 3 with ink from column 3 gives 3.
        g.offsetX = std::min(0, minx) + left;
        g.offsetY = top;
      }
      SDL_FreeSurface(rgba);
    }
  }
  return glyphs_.emplace(k, g).first->second;
}

int GlyphCache::kerning(FontFace face, int pixelSize, char32_t previous, char32_t c) {
  if (!previous) return 0;
  // font() does not clamp, so the size is limited here to reach the same font as glyph().
  TTF_Font* f = font(face, std::clamp(pixelSize, minPixelSize, maxPixelSize));
  return f ? TTF_GetFontKerningSizeGlyphs32(f, previous, c) : 0;
}

int GlyphCache::measure(FontFace face, int pixelSize, std::string_view text) {
  int width = 0;
  char32_t previous = 0;
  for (size_t at = 0; at < text.size();) {
    char32_t c = decode(text, at);
    width += kerning(face, pixelSize, previous, c) + glyph(face, pixelSize, c).advance;
    previous = c;
  }
  return width;
}

// `at` must lie inside `s` and moves past what was read. The bytes E2 82 AC build up 0x2, 0x82,
// then 0x20AC, and `at` grows by 3.
char32_t GlyphCache::decode(std::string_view s, size_t& at) {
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
    // A cut-off or broken sequence uses up one byte only, so a valid character right after it is
    // still read.
    if (at + i >= s.size() || (static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) {
      ++at;
      return U'\uFFFD';
    }
    c = c << 6 | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  }
  at += static_cast<size_t>(extra) + 1;
  return c;
}

}  // namespace Platform::Desktop
