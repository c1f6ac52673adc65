/*
 * Gathers textured, tinted triangles on the CPU and sends them to the GPU together. quad(), fan()
 * and the free-form calls append to one vertex list and one index list, which draw() copies into
 * two GL buffers, draws and empties. init() must succeed first, with a GL context current; without
 * a linked program draw() only drops what was gathered.
 */
#include "platform/gles3/UiBatch.hpp"

#include <algorithm>
#include <cstddef>

namespace Platform::Gles3 {

namespace {

// Pixels become clip coordinates from -1 to 1: on a screen 1920 wide, x = 480 gives -0.5. Both
// systems run upwards, so y is not flipped.
const char* vertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* fragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
  outColor = texture(uAtlas, vUv) * vColor;
}
)";

uint8_t channel(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

uint32_t UiBatch::pack(const Color& c) {
  // Opaque red packs to 0xFF0000FF. On a little-endian machine the bytes lie in memory as r, g, b,
  // a, the order the colour attribute reads.
  return static_cast<uint32_t>(channel(c.r)) | static_cast<uint32_t>(channel(c.g)) << 8 |
         static_cast<uint32_t>(channel(c.b)) << 16 | static_cast<uint32_t>(channel(c.a)) << 24;
}

UiBatch::~UiBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiBatch::init() {
  if (!program_.build("interface", vertexSource, fragmentSource)) return false;
  uScreen_ = program_.uniform("uScreen");
  uAtlas_ = program_.uniform("uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so draw() gets the index buffer back by binding vao_
  // alone. The array buffer is not recorded that way and has to be bound again there.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
  indices_.reserve(6144);
  return checkGl("interface pass init");
}

// For a rect at (10, 20) sized 8 x 4, place (0, 0) is the atlas point (10, 24) and (1, 1) is (18,
// 20), before scaling to texture coordinates.
Vector2 UiBatch::sourceUv(const AtlasRect& r, const TextureAtlas& atlas, Vector2 place) {
  // place.y runs up the image, atlas rows run down.
  return atlas.uv(static_cast<float>(r.x) + place.x * static_cast<float>(r.w),
                  static_cast<float>(r.y) + (1.0f - place.y) * static_cast<float>(r.h));
}

void UiBatch::quad(Vector2 min, Vector2 max, const AtlasRect& source, const TextureAtlas& atlas,
                   const Color& color) {
  quad(min, max, source, atlas, {0, 0}, {1, 1}, color);
}

void UiBatch::quad(Vector2 min, Vector2 max, const AtlasRect& source, const TextureAtlas& atlas,
                   Vector2 partMin, Vector2 partMax, const Color& color) {
  if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
  uint32_t c = pack(color);
  auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({min, sourceUv(source, atlas, partMin), c});
  vertices_.push_back({{max.x, min.y}, sourceUv(source, atlas, {partMax.x, partMin.y}), c});
  vertices_.push_back({max, sourceUv(source, atlas, partMax), c});
  vertices_.push_back({{min.x, max.y}, sourceUv(source, atlas, {partMin.x, partMax.y}), c});
  // The two triangles share the diagonal from bottom-left to top-right; with base 8 the indices
  // are 8, 9, 10 and 8, 10, 11.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::fan(const Vector2* positions, const Vector2* places, int count,
                  const AtlasRect& source, const TextureAtlas& atlas, const Color& color) {
  if (count < 3 || color.a <= 0.0f) return;
  uint32_t c = pack(color);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < count; ++i) {
    vertices_.push_back({positions[i], sourceUv(source, atlas, places[i]), c});
  }
  // Each triangle starts at the first point, so five points give (0, 1, 2), (0, 2, 3) and (0, 3,
  // 4). The whole outline must be visible from that point.
  for (int i = 1; i + 1 < count; ++i) {
    indices_.insert(indices_.end(),
                    {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i) + 1});
  }
}

int UiBatch::draw(TextureAtlas& atlas, int width, int height) {
  if (indices_.empty() || !program_.valid()) {
    // Dropping the geometry here too keeps a batch without a program from growing frame after
    // frame.
    discard();
    return 0;
  }
  // Also leaves the atlas bound to unit 0, which uAtlas reads below.
  atlas.upload();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > vertexCapacity_) {
    // At least doubles, so slow growth rarely reallocates: room for 100 and a need for 120 gives
    // 200.
    vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(UiVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                  vertices_.data());
  if (indices_.size() > indexCapacity_) {
    indexCapacity_ = std::max(indices_.size(), indexCapacity_ * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexCapacity_ * sizeof(uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data());
  program_.use();
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uAtlas_, 0);
  // Order alone decides what is on top, and fans may wind either way, so neither depth nor facing
  // may reject a triangle.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that it is not multiplied by itself: 0.5 over an opaque pixel gives 0.5 +
  // 0.5 = 1 instead of 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  discard();
  checkGl("interface pass");
  return 1;
}

}  // namespace Platform::Gles3
