/*
 * Groups queued copies by mesh and draws each group instanced. queue() stores a copy in a list
 * inside its GpuMesh and notes the mesh in touched_; draw() packs these lists into staging_,
 * uploads them together, and has drawList() use them up in the same order through a shared offset.
 * Packing order and drawing order must therefore match. touched_ holds bare pointers, so a queued
 * mesh has to stay alive until draw() or discard() has run.
 */
#include "platform/gles3/LitPass.hpp"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace Platform::Gles3 {

namespace {

// The model matrix arrives as four columns because one vertex attribute holds at most a vec4.
// Normals use the inverse transpose so they stay perpendicular to the surface under uneven
// scaling. vHeight is the vertex's share of the local height: in a range of -1 to 3, a vertex at Y
// 0 gets 0.25. A flat mesh gets 0, which avoids dividing by zero.
const char* litVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iSurface;
uniform mat4 uViewProjection;
uniform vec2 uHeightRange;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vSurface;
out float vHeight;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = iColor;
  vSurface = iSurface;
  float span = uHeightRange.y - uHeightRange.x;
  vHeight = span > 1e-6 ? (aPosition.y - uHeightRange.x) / span : 0.0;
  gl_Position = uViewProjection * world;
}
)";

// The small slack in the height test keeps rounding from cutting the top off a fully revealed
// mesh. The normal is flipped on back faces so that both sides are lit. Smoothness sets the
// highlight's exponent: 0 gives 2, 0.5 gives 64 and 1 gives 2048. Metals lose their diffuse part
// and tint the highlight with their own colour, while other surfaces reflect a faint grey.
const char* litFragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vSurface;
in float vHeight;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uHot;
out vec4 outColor;
void main() {
  if (vHeight > vSurface.w + 1e-4) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float metallic = clamp(vSurface.x, 0.0, 1.0);
  float smoothness = clamp(vSurface.y, 0.0, 1.0);
  float heat = clamp(vSurface.z, 0.0, 1.0);
  vec3 albedo = mix(vColor.rgb, uHot, heat);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 halfway = normalize(uToLight + toEye);
  float diffuseTerm = max(dot(n, uToLight), 0.0);
  float shininess = exp2(10.0 * smoothness + 1.0);
  float specularTerm = pow(max(dot(n, halfway), 0.0), shininess) * (shininess + 8.0) / 25.13;
  vec3 specularColor = mix(vec3(0.04), albedo, metallic);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 color = albedo * (1.0 - metallic) * (diffuseTerm * uLightColor + ambient)
             + specularColor * (specularTerm * diffuseTerm * smoothness * uLightColor + ambient * metallic);
  color += uHot * heat * 0.35;
  outColor = vec4(min(color, vec3(1.0)), vColor.a);
}
)";

constexpr GLsizei stride = sizeof(MeshInstance);

}  // namespace

bool LitPass::init() {
  // drawList() reads an instance as six vec4s without gaps: four matrix columns, colour and
  // surface. A new field in MeshInstance needs matching changes in the attribute loop and the
  // vertex shader.
  static_assert(sizeof(MeshInstance) == 24 * sizeof(float));
  if (!program_.build("lit", litVertexSource, litFragmentSource)) return false;
  uViewProjection_ = program_.uniform("uViewProjection");
  uCameraPosition_ = program_.uniform("uCameraPosition");
  uHeightRange_ = program_.uniform("uHeightRange");
  uToLight_ = program_.uniform("uToLight");
  uLightColor_ = program_.uniform("uLightColor");
  uSky_ = program_.uniform("uSky");
  uGround_ = program_.uniform("uGround");
  uHot_ = program_.uniform("uHot");
  glGenBuffers(1, &instanceBuffer_);
  touched_.reserve(64);
  staging_.reserve(1024);
  return checkGl("lit pass init");
}

void LitPass::queue(GpuMesh& mesh, const MeshInstance& instance) {
  // Two empty lists mean the mesh is not yet noted, so it enters touched_ once. A duplicate would
  // be packed twice but drawn once, and later meshes would read from the wrong offset.
  if (mesh.opaque.empty() && mesh.blended.empty()) touched_.push_back(&mesh);
  (instance.color.a < 0.999f ? mesh.blended : mesh.opaque).push_back(instance);
}

void LitPass::discard() {
  for (GpuMesh* mesh : touched_) {
    mesh->opaque.clear();
    mesh->blended.clear();
  }
  touched_.clear();
}

int LitPass::drawList(GpuMesh& mesh, std::vector<MeshInstance>& list, size_t& offset) {
  if (list.empty()) return 0;
  glBindVertexArray(mesh.vertexArray());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The attributes are pointed at this list's first instance. With an offset of 3 and 96 bytes per
  // instance the base is 288, and the colour, at i = 4, is read from byte 352.
  const auto base = static_cast<uintptr_t>(offset * sizeof(MeshInstance));
  for (GLuint i = 0; i < 6; ++i) {
    GLuint location = 2 + i;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    // A divisor of 1 moves the attribute on once per instance; without it each vertex would fetch
    // a different copy's data.
    glVertexAttribDivisor(location, 1);
  }
  glUniform2fv(uHeightRange_, 1, glm::value_ptr(mesh.heightRange()));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(list.size()));
  offset += list.size();
  list.clear();
  return 1;
}

int LitPass::draw(const Matrix4& view, const Matrix4& projection, const Lighting& lighting) {
  // The queues are emptied even when the program is not usable, so copies do not pile up from
  // frame to frame.
  if (touched_.empty() || !program_.valid()) {
    discard();
    return 0;
  }
  // All instances of the frame go up in one buffer upload, opaque runs first.
  staging_.clear();
  for (GpuMesh* mesh : touched_)
    staging_.insert(staging_.end(), mesh->opaque.begin(), mesh->opaque.end());
  for (GpuMesh* mesh : touched_)
    staging_.insert(staging_.end(), mesh->blended.begin(), mesh->blended.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Capacity counts instances and at least doubles, so a slowly rising count does not reallocate
  // each time: going from 100 to 101 makes room for 200. The null data only reserves storage,
  // which the next call fills from the start.
  if (staging_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max(staging_.size(), instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)),
                 nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)), staging_.data());

  program_.use();
  Matrix4 viewProjection = projection * view;
  // The translation column of the inverted view matrix is the camera's world position.
  Vector3 eye = Vector3(glm::inverse(view)[3]);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uCameraPosition_, 1, glm::value_ptr(eye));
  glUniform3fv(uToLight_, 1, glm::value_ptr(glm::normalize(lighting.toLight)));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(lighting.lightColor));
  glUniform3fv(uSky_, 1, glm::value_ptr(lighting.skyAmbient));
  glUniform3fv(uGround_, 1, glm::value_ptr(lighting.groundAmbient));
  glUniform3fv(uHot_, 1, glm::value_ptr(lighting.hotColor));

  int calls = 0;
  size_t offset = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (GpuMesh* mesh : touched_) calls += drawList(*mesh, mesh->opaque, offset);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through copies are still hidden by opaque ones in front, but must not hide each other.
  glDepthMask(GL_FALSE);
  for (GpuMesh* mesh : touched_) calls += drawList(*mesh, mesh->blended, offset);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  touched_.clear();
  checkGl("lit pass");
  return calls;
}

}  // namespace Platform::Gles3
