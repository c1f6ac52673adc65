#include "platform/render/Direct.hpp"

#include <GLES3/gl3.h>
#include "platform/desktop/Gl.hpp"
