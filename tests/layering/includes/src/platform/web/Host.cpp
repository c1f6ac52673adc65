#include <AL/al.h>
#include <EGL/egl.h>
#include <emscripten/html5.h>
#include "platform/gles3/Renderer.hpp"
