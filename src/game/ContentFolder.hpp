// Where the game reads its content from: the folder given on the command
// line, else a "content" folder beside the executable (an installed or
// copied build), else the source tree's folder the build was configured
// from. main() asks once at start.
#pragma once

#include <string>

namespace Game {

// `given` is the --content value (may be empty); `builtIn` the source
// tree's folder known at build time (may be empty).
std::string findContentFolder(const std::string& given, const std::string& builtIn);

}  // namespace Game
