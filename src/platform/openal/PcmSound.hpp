// Sound samples as the sound device takes them: 16-bit, interleaved, mono or
// stereo, at the sound's own rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::OpenAl {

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

}  // namespace Platform::OpenAl
