// A game file that reaches for the window library.
#include "level/PlantedInclude.hpp"
#include <SDL.h>
// #include <SDL.h> in a comment is no include.
