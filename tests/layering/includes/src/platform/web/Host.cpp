#include <emscripten/html5.h>
#include <AL/al.h>
#include "platform/gles3/Renderer.hpp"
#include <EGL/egl.h>
