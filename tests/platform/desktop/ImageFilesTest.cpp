// The texture atlas's packing and PNG files.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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
  // Sets red and alpha to 255 in each 4-byte pixel and leaves green and blue at 0, giving opaque
  // red.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  Gles3::AtlasRect first = atlas.insert(40, 40, red.data(), 40 * 4);
  ASSERT_TRUE(first.valid());
  int startHeight = atlas.height();
  std::vector<uint8_t> coverage(90 * 90, 200);
  Gles3::AtlasRect last;
  // Sixty pieces of 90 by 90 come to 486,000 pixels, enough to outgrow the starting height, as the
  // check after the loop confirms.
  for (int i = 0; i < 60; ++i) {
    last = atlas.insertCoverage(90, 90, coverage.data(), 90);
    ASSERT_TRUE(last.valid()) << i;
  }
  EXPECT_GT(atlas.height(), startHeight);
  // The far corner of the first piece, read through the rectangle returned before the growth:
  // callers may keep their rectangles.
  EXPECT_EQ(atlas.pixel(first.x + 39, first.y + 39)[0], 255);
  // A coverage value lands in alpha while the colour is white, so a tint can be multiplied in when
  // drawing.
  EXPECT_EQ(atlas.pixel(last.x, last.y)[3], 200);
  EXPECT_EQ(atlas.pixel(last.x, last.y)[0], 255);
  // Coordinates are read against the current height.
  EXPECT_FLOAT_EQ(atlas.uv(0, static_cast<float>(atlas.height())).y, 1.0f);

  Log::Capture log;
  EXPECT_FALSE(atlas.insert(Gles3::TextureAtlas::width + 1, 4, red.data(), 0).valid());
  // Four pixels wide at 4 bytes each, which makes the row stride 16 below.
  std::vector<uint8_t> tall(static_cast<size_t>(Gles3::TextureAtlas::maxHeight) * 4 * 4);
  EXPECT_FALSE(atlas.insert(4, Gles3::TextureAtlas::maxHeight, tall.data(), 16).valid());
  // The same insert again: both are refused, but the full atlas is logged once and not per
  // attempt.
  EXPECT_FALSE(atlas.insert(4, Gles3::TextureAtlas::maxHeight, tall.data(), 16).valid());
  EXPECT_EQ(log.countContaining("texture atlas is full"), 1u);
}

TEST(Png, WritesAndReadsBackTheSamePixels) {
  Gles3::Bitmap image;
  image.width = 5;
  image.height = 3;
  // The fifteen pixels all differ, as red climbs in steps of 17 up to 238 without wrapping.
  // Swapped rows, columns or channels would therefore show in the comparison.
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
  // The capture still holds the line from the failed write, so the failed read brings the count to
  // two.
  EXPECT_EQ(log.countContaining("/nonexistent-folder/shot.png"), 2u);
}

// A PNG header that claims a huge picture is refused before its pixels are
// allocated (65535 x 65535 would be 17 GB), and one just past the side cap
// too; a FIFO at the path neither blocks nor is read.
TEST(PngFiles, APictureClaimingTooManyPixelsIsRefusedBeforeItsPixels) {
  // PNG's CRC-32, one bit at a time: 0 - (c & 1) is all ones when the low bit is set and zero
  // otherwise, which applies the polynomial without a branch. The checksums must be right, or a
  // reader could refuse the file for them and not for its size.
  const auto crc32 = [](const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  // PNG stores its integers with the highest byte first.
  const auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  const auto header = [&](uint32_t width, uint32_t height) {
    // IHDR: 8-bit RGBA, then an empty IDAT: no pixel data at all.
    const std::string ihdr = "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    // 13 is the length of the IHDR data: two 4-byte sides and 5 format bytes. A chunk's CRC covers
    // its type and data but not its length, so ihdr starts with the type name.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr)) + be32(0) +
           "IDAT" + be32(crc32("IDAT")) + be32(0) + "IEND" + be32(crc32("IEND"));
  };
  CornTest::TempFolder tmp;
  // The second picture is a single row, few pixels in all, so it is the limit on a side that has
  // to refuse it.
  for (const auto& [width, height] : {std::pair{65535u, 65535u}, std::pair{kMaxPngSide + 1, 1u}}) {
    const std::string path = (tmp / "huge.png").string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // readPng opens the path.
    std::ofstream(path, std::ios::binary) << header(width, height);
    Log::Capture log;
    Bitmap image;
    EXPECT_FALSE(readPng(path, image));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(log.countContaining("claims " + std::to_string(width) + "x" + std::to_string(height)),
              1u);
  }
  // No writer opens this FIFO, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo((tmp / "fifo.png").c_str(), 0600), 0);
  Log::Capture log;
  Bitmap image;
  EXPECT_FALSE(readPng((tmp / "fifo.png").string(), image));
  EXPECT_EQ(log.countContaining("is not a regular file"), 1u);
}

}  // namespace
