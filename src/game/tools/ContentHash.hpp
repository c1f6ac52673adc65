// A fingerprint of a content folder, so that a recording made with other
// content is refused instead of replaying into a different game.
#pragma once

#include <string>

namespace Game {

// 64-bit FNV-1a over every regular file below `folder`, in sorted order of
// their relative paths (path, then bytes), as 16 hex digits. Empty when the
// folder cannot be read.
std::string hashContentFolder(const std::string& folder);

}  // namespace Game
