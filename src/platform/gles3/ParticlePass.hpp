// Draws particles as camera-facing quads, instanced: all particles queued in
// a frame go up in one buffer and down in one draw call per camera. Each quad
// is a soft round spot drawn in the fragment shader, so no texture is needed.
// Particles blend over the scene and test depth without writing it.
#pragma once

#include <vector>

#include "platform/Math.hpp"
#include "platform/gles3/ShaderProgram.hpp"

namespace Platform::Gles3 {

struct ParticleInstance {
  Vector3 position{0, 0, 0};  // world
  float size = 1.0f;          // world units across
  Color color = Colors::white;
};

class ParticlePass {
 public:
  ~ParticlePass();
  bool init();

  void reserve(size_t count) { queued_.reserve(count); }
  void queue(const ParticleInstance& p) { queued_.push_back(p); }
  // Draws and empties the queue; returns the draw calls made (0 or 1).
  int draw(const Matrix4& view, const Matrix4& projection);
  void discard() { queued_.clear(); }
  size_t queued() const { return queued_.size(); }

 private:
  ShaderProgram program_;
  GLuint vao_ = 0;
  GLuint corners_ = 0;
  GLuint instances_ = 0;
  size_t capacity_ = 0;
  std::vector<ParticleInstance> queued_;
  GLint uViewProjection_ = -1, uRight_ = -1, uUp_ = -1;
};

}  // namespace Platform::Gles3
