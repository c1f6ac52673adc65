// Draws the mesh of the mesh filter on the same object with the renderer's
// material; without a filter (or a mesh) it draws nothing.
#pragma once

#include "platform/render/MeshFilter.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform {

class MeshRenderer : public Renderer {
 public:
  MeshFilter* meshFilter() const;
  // The mesh to draw, or null.
  const Mesh* mesh() const;
};

}  // namespace Platform
