#include <SDL2/SDL.h>
#include <jni.h>
