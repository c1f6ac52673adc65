// Holds the mesh a mesh renderer on the same object draws. The mesh is
// content shared by reference: copies of the object draw the same mesh.
#pragma once

#include <memory>

#include "platform/Component.hpp"
#include "platform/render/Mesh.hpp"

namespace Platform {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

  std::shared_ptr<Mesh> sharedMesh;

  size_t vertexCount() const;
};

}  // namespace Platform
