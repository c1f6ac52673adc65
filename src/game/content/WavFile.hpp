// Reads the game's sound files: RIFF WAVE with 16-bit PCM samples, one or two
// channels, as the repository's sound generator writes them. The content
// loader uses it to turn sounds.json entries into clips; the desktop backend
// has its own reader for whatever its device takes, which the game's code
// may not reach.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.hpp"

namespace Game {

// Null with `error` set (what is wrong with the file) when it cannot be read
// (platform/files/BoundedFile.hpp) or is not 16-bit PCM WAVE.
std::shared_ptr<Platform::AudioClip> readWav(const std::string& path, const std::string& name,
                                             std::string& error);
// The same for a file's bytes already read.
std::shared_ptr<Platform::AudioClip> decodeWav(std::string_view bytes, const std::string& name,
                                               std::string& error);

}  // namespace Game
