#include "platform/render/Direct.hpp"

#include <GLES3/gl3.h>
#include "platform/gles3/Gl.hpp"
