// A game file that asks the browser itself.
#include <emscripten.h>
