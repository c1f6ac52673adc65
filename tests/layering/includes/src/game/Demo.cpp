#include "platform/Scene.hpp"
#include <glm/glm.hpp>
