#include <SDL2/SDL.h>
#include <jni.h>
#include "platform/gles3/Gl.hpp"
