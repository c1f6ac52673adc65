/*
 * Checks the generated primitives, the validation of supplied geometry and the upkeep of blend
 * shapes. Primitives are judged by their bounds, normals, winding and area. The other tests start
 * from a valid triangle and then offer other data: a refused call leaves the old geometry in
 * place, while an accepted one with a different vertex count discards the blend shapes.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/render/Mesh.hpp"

namespace {

using namespace Platform;

TEST(Mesh, GeneratedPrimitivesAreClosedOutwardFacingAndOfTheirSize) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 size;
  };
  // The short capsule asks for a height of 0.4, less than its diameter of 1, and comes out as high
  // as the diameter.
  const Case cases[] = {
      {"box", Mesh::box({2, 1, 3}), {2, 1, 3}},
      {"sphere", Mesh::sphere(0.5f, 12, 8), {1, 1, 1}},
      {"cylinder", Mesh::cylinder(0.5f, 2, 12), {1, 2, 1}},
      {"capsule", Mesh::capsule(0.5f, 2, 12, 4), {1, 2, 1}},
      {"short capsule", Mesh::capsule(0.5f, 0.4f, 12, 4), {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.normals().size(), m.vertexCount());
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m.bounds().size()[axis], c.size[axis], 1e-4f);
    float area = 0;
    for (size_t t = 0; t < m.indices().size(); t += 3) {
      Vector3 a = m.vertices()[m.indices()[t]];
      Vector3 b = m.vertices()[m.indices()[t + 1]];
      Vector3 d = m.vertices()[m.indices()[t + 2]];
      // The cross product's direction follows the winding, and its length is twice the triangle's
      // area.
      Vector3 n = glm::cross(b - a, d - a);
      area += glm::length(n) * 0.5f;
      // Every primitive is convex and centred: faces point away from the centre.
      EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f), 0) << "triangle " << t / 3;
    }
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      EXPECT_NEAR(glm::length(m.normals()[i]), 1.0f, 1e-4f);
      EXPECT_GE(glm::dot(m.normals()[i], m.vertices()[i]), 0);
    }
    EXPECT_GT(area, 0);
  }
  // A finely cut sphere's area approaches 4 pi r^2.
  auto fineMesh = Mesh::sphere(1, 96, 64);
  const Mesh& fine = *fineMesh;
  float area = 0;
  for (size_t t = 0; t < fine.indices().size(); t += 3) {
    Vector3 a = fine.vertices()[fine.indices()[t]];
    area += 0.5f * glm::length(glm::cross(fine.vertices()[fine.indices()[t + 1]] - a,
                                          fine.vertices()[fine.indices()[t + 2]] - a));
  }
  // Flat triangles between points on the sphere fall slightly short of its true area of about
  // 12.566, hence the tolerance.
  EXPECT_NEAR(area, 4 * 3.14159265f, 0.02f);
}

TEST(Mesh, RefusesInconsistentGeometryAndKeepsWhatItHad) {
  Mesh m;
  ASSERT_TRUE(m.setData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {0, 1, 2}));
  EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);  // computed, facing the clockwise side
  struct Case {
    const char* what;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
  };
  // One normal is too few for four vertices, two indices make no whole triangle, and index 4 is
  // past the last vertex, 3. Each attempt offers four vertices, so a count of 3 afterwards proves
  // that the old data stayed.
  const Case cases[] = {
      {"normals", {{0, 0, 1}}, {0, 1, 2}},
      {"triangles", {}, {0, 1}},
      {"names no vertex", {}, {0, 1, 4}},
  };
  for (const Case& c : cases) {
    Log::Capture log;
    EXPECT_FALSE(m.setData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, c.normals, c.indices));
    EXPECT_EQ(log.countContaining(c.what), 1u) << c.what;
    EXPECT_EQ(m.vertexCount(), 3u);
  }
}

TEST(Mesh, BlendShapesMustMatchTheVerticesAndGoWhenTheyNoLongerDo) {
  Mesh m;
  m.setData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {0, 1, 2});
  Log::Capture log;
  EXPECT_FALSE(m.addBlendShape("short", {{0, 0, 0}}));
  EXPECT_TRUE(m.addBlendShape("open", std::vector<Vector3>(3, Vector3(0, 0, 1))));
  // The length fits this time, so it is the repeated name that gets the shape refused.
  EXPECT_FALSE(m.addBlendShape("open", std::vector<Vector3>(3)));
  EXPECT_EQ(m.blendShapeCount(), 1);
  EXPECT_EQ(m.blendShapeIndex("open"), 0);
  EXPECT_EQ(m.blendShapeIndex("closed"), -1);
  EXPECT_EQ(m.blendShape(1), nullptr);

  m.setData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {}, {0, 1, 2, 1, 3, 2});
  EXPECT_EQ(m.blendShapeCount(), 0);
  EXPECT_EQ(log.countContaining("dropped"), 1u);
}

}  // namespace
