// Names of shader properties ("_Heat", "_Grow") as small integers. Materials
// and override blocks store ids, so writing a property every frame compares
// integers and allocates nothing; the renderer turns ids back into names for
// the shader's uniforms. Main thread only, like the rest of the scene.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

class Shader {
 public:
  // The id of a property name; the same name always gives the same id for the
  // life of the process. The first use of a name stores it.
  static int propertyToId(std::string_view name);
  // The name of an id; an empty text for an id no name was given.
  static const std::string& propertyName(int id);
};

}  // namespace Platform
