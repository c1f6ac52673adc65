// Reads WAV files (PCM of 8, 16 or 32 bits, float, or ADPCM, as SDL reads
// them) into 16-bit samples for the sound device, keeping the channel count
// (mono or stereo) and rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Desktop {

struct PcmSound {
  int channels = 1;              // 1 or 2
  int frequency = 44100;         // samples per second per channel
  std::vector<int16_t> samples;  // interleaved
  float length() const {
    return samples.empty() ? 0.0f
                           : static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
                                 static_cast<float>(frequency);
  }
};

// Nothing, with one error line naming the file and the fault, for a file that
// is missing, is not a WAV, or has more than two channels.
std::optional<PcmSound> loadWav(const std::string& path);
std::optional<PcmSound> loadWavFromMemory(const void* data, size_t size, const std::string& name);

}  // namespace Platform::Desktop
