#include <jni.h>
#include <EGL/egl.h>
