// Text layout on the glyph atlas (no GL needed: the atlas and the batch are
// filled on the CPU).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gles3/GlyphCache.hpp"
#include "platform/gles3/TextRenderer.hpp"
#include "platform/gles3/UiBatch.hpp"

namespace {

using namespace Platform;
using namespace Platform::Gles3;

// The expected strings fix how far decode moves `at`: a good sequence is consumed whole, a bad one
// a byte at a time. In "\xE2\x82a" both leading bytes therefore give their own U+FFFD, and the "a"
// behind them survives.
TEST(GlyphCache, DecodesUtf8AndReadsMalformedBytesAsReplacements) {
  const struct {
    std::string_view text;
    std::u32string expected;
  } cases[] = {
      {"Ab", U"Ab"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x8C\xBD", U"\U0001F33D"},
      {"\xC3", U"\uFFFD"},  // cut short
      {"\xE2\x82"
       "a",
       U"\uFFFD\uFFFDa"},  // cut short, then go on after the bad byte
      {"\xFF"
       "a",
       U"\uFFFDa"},
  };
  for (const auto& c : cases) {
    std::u32string out;
    // The for header has no step of its own, so the loop ends only because decode moves `at`
    // forward on each call, malformed bytes included.
    for (size_t at = 0; at < c.text.size();) out.push_back(Gles3::GlyphCache::decode(c.text, at));
    EXPECT_EQ(out, c.expected);
  }
}

class TextLayout : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test measures with a font that
  // did not open.
  void SetUp() override { ASSERT_TRUE(glyphs.open()); }

  // Declaration order matters: the glyph cache is built on the atlas and the renderer on both, and
  // members are constructed from top to bottom.
  Gles3::TextureAtlas atlas;
  Gles3::GlyphCache glyphs{atlas};
  Gles3::TextRenderer renderer{glyphs, atlas};
  Gles3::UiBatch batch;
};

TEST_F(TextLayout, GlyphsOfACachedSizeShareOneAtlasImage) {
  const Gles3::Glyph& a = glyphs.glyph(Gles3::FontFace::Regular, 24, U'A');
  const Gles3::Glyph& again = glyphs.glyph(Gles3::FontFace::Regular, 24, U'A');
  // Comparing addresses shows that the second lookup found the stored entry and made no new one.
  // The test goes on using `a` after further lookups, so the reference has to survive them.
  EXPECT_EQ(&a, &again);
  ASSERT_TRUE(a.rect.valid());
  EXPECT_GT(a.advance, 0);
  // A space moves the pen but has no image, so callers must check the rectangle before they use
  // it.
  EXPECT_FALSE(glyphs.glyph(Gles3::FontFace::Regular, 24, U' ').rect.valid());
  EXPECT_GT(glyphs.glyph(Gles3::FontFace::Regular, 24, U' ').advance, 0);
  // Ink is white with coverage as alpha.
  int inked = 0;
  for (int y = 0; y < a.rect.h; ++y) {
    for (int x = 0; x < a.rect.w; ++x) {
      const uint8_t* p = atlas.pixel(a.rect.x + x, a.rect.y + y);
      EXPECT_EQ(p[0], 255);
      inked += p[3] > 128 ? 1 : 0;
    }
  }
  // More than a sixth of the box must be over half covered, which catches a glyph that was given
  // room in the atlas but never drawn there.
  EXPECT_GT(inked, a.rect.w * a.rect.h / 6);
  EXPECT_GT(glyphs.measure(Gles3::FontFace::Bold, 24, "corn"),
            glyphs.measure(Gles3::FontFace::Regular, 24, "c"));
}

TEST_F(TextLayout, ATabIsMeasuredAndDrawnAsASpace) {
  EXPECT_EQ(glyphs.measure(FontFace::Regular, 24, "a\tb"),
            glyphs.measure(FontFace::Regular, 24, "a b"));
  // Without this the comparison above would also hold if both texts measured zero.
  EXPECT_GT(glyphs.measure(FontFace::Regular, 24, "\t"), 0);
}

TEST_F(TextLayout, WrapsBetweenWordsInsideTheWidthAndAlignsLines) {
  Gles3::TextStyle style;
  style.pixelSize = 20;
  const char* text = "eat every seed of the cob before it ends";
  int full = glyphs.measure(Gles3::FontFace::Regular, 20, text);
  // The text is 2.5 times as wide as the line, so two lines cannot hold it and three have room to
  // spare for breaks between words.
  float width = static_cast<float>(full) / 2.5f;
  EXPECT_EQ(renderer.draw(batch, text, {0, 0}, {width, 400}, style), 3);
  style.wrap = false;
  EXPECT_EQ(renderer.draw(batch, text, {0, 0}, {width, 400}, style), 1);
  // Wrapping is still off here, so the count comes from the line feeds alone: three of them make
  // four lines, the empty one included.
  EXPECT_EQ(renderer.draw(batch, "one\ntwo\n\nfour", {0, 0}, {width, 400}, style), 4);
  // A word longer than the line keeps a line of its own.
  style.wrap = true;
  // The long word is wider than 30 but is not split, and it shares its line with neither
  // neighbour: "a", the word and "b" make three.
  EXPECT_EQ(renderer.draw(batch, "a incomprehensibilities b", {0, 0}, {30, 400}, style), 3);
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
  // Horizontal 0 is left and 1 is right. Vertical 1 is the top, since y grows upwards: 100 + (100
  // - h) * 1 + h puts the upper edge at 200, while 0 puts it at 100 + h, with the block resting on
  // the bottom.
  const struct { float horizontal, vertical; } cases[] = {{0, 1}, {0.5f, 0.5f}, {1, 0}};
  for (const auto& c : cases) {
    Gles3::TextStyle style;
    style.pixelSize = 30;
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    // A batch of its own for each case keeps the vertices of earlier draws out of the bounds taken
    // below.
    Gles3::UiBatch local;
    renderer.draw(local, "Hi", {100, 100}, {300, 200}, style);
    ASSERT_GT(local.vertexCount(), 0u);
    // Where the block must sit, from the glyph cache's width and height.
    int w = glyphs.measure(Gles3::FontFace::Regular, 30, "Hi");
    const Gles3::FontMetrics& m = glyphs.metrics(Gles3::FontFace::Regular, 30);
    float left = 100 + (200 - static_cast<float>(w)) * c.horizontal;
    float top =
        100 + (100 - static_cast<float>(m.height)) * c.vertical + static_cast<float>(m.height);
    // The bounds start inside out, so the first vertex replaces both.
    Vector2 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < local.vertexCount(); ++i) {
      lo = glm::min(lo, local.vertex(i).position);
      hi = glm::max(hi, local.vertex(i).position);
    }
    // The sides may be off by 4 units, while vertically the ink only has to stay inside the block,
    // give or take one unit around the rounded top.
    EXPECT_NEAR(lo.x, left, 4) << c.horizontal;
    EXPECT_NEAR(hi.x, left + static_cast<float>(w), 4) << c.horizontal;
    EXPECT_LE(hi.y, std::round(top) + 1) << c.vertical;
    EXPECT_GE(lo.y, std::round(top) - static_cast<float>(m.height) - 1) << c.vertical;
  }
}

}  // namespace
