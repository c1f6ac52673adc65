/*
 * Reports the shared mesh's vertex count, or 0 without one.
 */
#include "platform/render/MeshFilter.hpp"

namespace Platform {

size_t MeshFilter::vertexCount() const {
  return sharedMesh ? sharedMesh->vertexCount() : 0;
}

}  // namespace Platform
