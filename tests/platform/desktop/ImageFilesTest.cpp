// The texture atlas's packing and PNG files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/gles3/PngWriter.hpp"
#include "platform/gles3/TextureAtlas.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Platform;
using namespace Platform::Gles3;

TEST(TextureAtlas, GrowsWithoutMovingWhatItHolds) {
  Gles3::TextureAtlas atlas;
  std::vector<uint8_t> red(40 * 40 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  Gles3::AtlasRect first = atlas.insert(40, 40, red.data(), 40 * 4);
  ASSERT_TRUE(first.valid());
  int startHeight = atlas.height();
  std::vector<uint8_t> coverage(90 * 90, 200);
  Gles3::AtlasRect last;
  for (int i = 0; i < 60; ++i) {
    last = atlas.insertCoverage(90, 90, coverage.data(), 90);
    ASSERT_TRUE(last.valid()) << i;
  }
  EXPECT_GT(atlas.height(), startHeight);
  EXPECT_EQ(atlas.pixel(first.x + 39, first.y + 39)[0], 255);
  EXPECT_EQ(atlas.pixel(last.x, last.y)[3], 200);
  EXPECT_EQ(atlas.pixel(last.x, last.y)[0], 255);
  // Coordinates are read against the current height.
  EXPECT_FLOAT_EQ(atlas.uv(0, static_cast<float>(atlas.height())).y, 1.0f);

  Log::Capture log;
  EXPECT_FALSE(atlas.insert(Gles3::TextureAtlas::width + 1, 4, red.data(), 0).valid());
  std::vector<uint8_t> tall(static_cast<size_t>(Gles3::TextureAtlas::maxHeight) * 4 * 4);
  EXPECT_FALSE(atlas.insert(4, Gles3::TextureAtlas::maxHeight, tall.data(), 16).valid());
  EXPECT_FALSE(atlas.insert(4, Gles3::TextureAtlas::maxHeight, tall.data(), 16).valid());
  EXPECT_EQ(log.countContaining("texture atlas is full"), 1u);
}

TEST(Png, WritesAndReadsBackTheSamePixels) {
  Gles3::Bitmap image;
  image.width = 5;
  image.height = 3;
  for (int i = 0; i < 15; ++i) {
    image.pixels.insert(image.pixels.end(),
                        {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i),
                         static_cast<uint8_t>(i % 2 * 255), 255});
  }
  CornTest::TempFolder tmp;
  std::string path = (tmp / "image.png").string();
  ASSERT_TRUE(Gles3::writePng(path, image));
  Gles3::Bitmap back;
  ASSERT_TRUE(Gles3::readPng(path, back));
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, image.pixels);

  Log::Capture log;
  EXPECT_FALSE(Gles3::writePng("/nonexistent-folder/shot.png", image));
  EXPECT_EQ(log.countContaining("/nonexistent-folder/shot.png"), 1u);
  EXPECT_FALSE(Gles3::readPng("/nonexistent-folder/shot.png", back));
  EXPECT_EQ(log.countContaining("/nonexistent-folder/shot.png"), 2u);
}

}  // namespace
