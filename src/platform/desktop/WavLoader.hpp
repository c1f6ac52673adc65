// Reads WAV files (PCM of 8, 16 or 32 bits, float, or ADPCM, as SDL reads
// them) into 16-bit samples for the sound device, keeping the channel count
// (mono or stereo) and rate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/openal/PcmSound.hpp"

namespace Platform::Desktop {

using OpenAl::PcmSound;

// Nothing, with one error line naming the file and the fault, for a file that
// is missing, is not a WAV, or has more than two channels.
std::optional<PcmSound> loadWav(const std::string& path);
std::optional<PcmSound> loadWavFromMemory(const void* data, size_t size, const std::string& name);

// A clip of the WAV file's samples, named after the file without its folder
// and extension; null (with the loader's error line) when it cannot be read.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& path);

}  // namespace Platform::Desktop
