/*
 * Draws the queued particles in one instanced call. init() records a fixed quad and a per-instance
 * buffer in one vertex array; draw() copies the queue into that buffer, and the vertex shader
 * spreads each quad along the camera's axes. Drawing empties the queue, so particles have to be
 * queued again for each camera. Face culling is left disabled afterwards.
 */
#include "platform/gles3/ParticlePass.hpp"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace Platform::Gles3 {

namespace {

// Corners run from -0.5 to 0.5, so size is the full width: size 2 puts the edges 1 unit from the
// centre. vCorner is doubled to give the circle inside the quad a radius of 1.
const char* particleVertexSource = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// d is the squared distance from the centre, which needs no square root. The quad's corners, where
// d reaches 2, are cut away. Alpha is full up to d = 0.55, about 0.74 of the radius, and fades to
// 0 at the rim.
const char* particleFragmentSource = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
  float d = dot(vCorner, vCorner);
  if (d > 1.0) discard;
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  outColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace

ParticlePass::~ParticlePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (corners_) glDeleteBuffers(1, &corners_);
  if (instances_) glDeleteBuffers(1, &instances_);
}

bool ParticlePass::init() {
  // The attributes below read a particle as two vec4s, position with size and then colour from
  // byte 16, so padding would break the layout.
  static_assert(sizeof(ParticleInstance) == 8 * sizeof(float));
  if (!program_.build("particles", particleVertexSource, particleFragmentSource)) return false;
  uViewProjection_ = program_.uniform("uViewProjection");
  uRight_ = program_.uniform("uRight");
  uUp_ = program_.uniform("uUp");
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                           -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // An attribute pointer remembers the buffer bound when it is set, so this binding must come
  // first. Growing the buffer in draw() keeps its name, and the layout stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  queued_.reserve(1024);
  return checkGl("particle pass init");
}

int ParticlePass::draw(const Matrix4& view, const Matrix4& projection) {
  if (queued_.empty() || !program_.valid()) {
    queued_.clear();
    return 0;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  if (queued_.size() > capacity_) {
    capacity_ = std::max(queued_.size(), capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ParticleInstance)),
                 nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(queued_.size() * sizeof(ParticleInstance)),
                  queued_.data());
  program_.use();
  Matrix4 viewProjection = projection * view;
  // The camera's right and up axes in world space: rows of the view's rotation.
  Vector3 right(view[0][0], view[1][0], view[2][0]);
  Vector3 up(view[0][1], view[1][1], view[2][1]);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Unit axes keep a particle's size independent of any scale in the view matrix.
  glUniform3fv(uRight_, 1, glm::value_ptr(glm::normalize(right)));
  glUniform3fv(uUp_, 1, glm::value_ptr(glm::normalize(up)));
  glEnable(GL_DEPTH_TEST);
  // Written depth would let the faded rim of one particle cut out others drawn later behind it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(queued_.size()));
  glBindVertexArray(0);
  // Depth writes go back on because another camera may follow, and its depth clear obeys this
  // mask.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  queued_.clear();
  checkGl("particle pass");
  return 1;
}

}  // namespace Platform::Gles3
