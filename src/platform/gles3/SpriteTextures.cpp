/*
 * Resolves a sprite name to its place in the shared atlas, loading each name once. find() answers
 * from its map or calls load(), which computes a built-in shape pixel by pixel or decodes a PNG,
 * and stores the outcome. Failures are stored too, as the white block, so they are neither retried
 * nor logged again.
 */
#include "platform/gles3/SpriteTextures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.hpp"
#include "platform/gles3/PngWriter.hpp"

namespace Platform::Gles3 {

namespace {

// A white square whose alpha is `coverage(x, y)` for x, y in 0..1.
template <class F>
AtlasRect generate(TextureAtlas& atlas, int size, F coverage) {
  std::vector<uint8_t> alpha(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      alpha[static_cast<size_t>(y) * size + x] =
          static_cast<uint8_t>(std::clamp(coverage(u, v), 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return atlas.insertCoverage(size, size, alpha.data(), size);
}

}  // namespace

const AtlasRect& SpriteTextures::find(const std::string& name) {
  auto it = loaded_.find(name);
  if (it != loaded_.end()) return it->second;
  AtlasRect r = load(name);
  // A generated shape that found no room comes back invalid and turns white here. References into
  // an unordered_map survive later insertions.
  return loaded_.emplace(name, r.valid() ? r : atlas_.white()).first->second;
}

AtlasRect SpriteTextures::load(const std::string& name) {
  constexpr int size = 128;
  const float px = 1.0f / size;
  if (name.empty()) return atlas_.white();
  if (name == "generated/circle") {
    return generate(atlas_, size, [px](float u, float v) {
      float d = std::hypot(u - 0.5f, v - 0.5f);
      // Alpha is 0 on the rim and reaches 1 one and a half pixels inside it; farther in the value
      // passes 1 and generate() clamps it.
      return (0.5f - d) / (1.5f * px);
    });
  }
  if (name == "generated/rounded") {
    return generate(atlas_, size, [px](float u, float v) {
      const float radius = 0.25f;
      // Distance past the inner square that spans 0.25 to 0.75: at u = 0.9 dx is 0.15, at u = 0.6
      // it is 0.
      float dx = std::max(std::abs(u - 0.5f) - (0.5f - radius), 0.0f);
      float dy = std::max(std::abs(v - 0.5f) - (0.5f - radius), 0.0f);
      return (radius - std::hypot(dx, dy)) / (1.5f * px);
    });
  }
  std::string path = contentDir_.empty() ? name : contentDir_ + "/" + name;
  Bitmap image;
  if (!readPng(path, image)) {
    Log::error("render: the texture " + name + " cannot be read; drawn plain");
    return atlas_.white();
  }
  AtlasRect r = atlas_.insert(image.width, image.height, image.pixels.data(), image.width * 4);
  if (!r.valid()) {
    Log::error("render: the texture " + name + " (" + std::to_string(image.width) + "x" +
               std::to_string(image.height) + ") does not fit the atlas; drawn plain");
    return atlas_.white();
  }
  return r;
}

}  // namespace Platform::Gles3
