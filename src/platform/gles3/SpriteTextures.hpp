// The pictures sprites name, placed in the texture atlas on first use:
//   ""                   no texture: plain white, so the image shows its colour
//   "generated/circle"   a white disc with a soft edge
//   "generated/rounded"  a white rectangle with rounded corners
//   anything else        a PNG file under the content folder (content/<name>)
// A texture that cannot be read is reported once, naming the file, and drawn
// as plain white, so a missing picture never hides the element or its colour.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/gles3/TextureAtlas.hpp"

namespace Platform::Gles3 {

class SpriteTextures {
 public:
  explicit SpriteTextures(TextureAtlas& atlas) : atlas_(atlas) {}

  void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
  // The atlas rectangle of a texture name.
  const AtlasRect& find(const std::string& name);

 private:
  AtlasRect load(const std::string& name);

  TextureAtlas& atlas_;
  std::string contentDir_;
  std::unordered_map<std::string, AtlasRect> loaded_;
};

}  // namespace Platform::Gles3
