#include <GLES3/gl3.h>
#include <ft2build.h>
#include <SDL2/SDL.h>
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/gles3/Gl.hpp"
