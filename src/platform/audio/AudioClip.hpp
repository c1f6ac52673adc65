// A sound as content: its name, its length in seconds and, when it has any,
// its samples (interleaved floats in -1..1, `channels` per frame at
// `frequency` frames a second). A clip without samples plays silently for its
// length, which is all headless runs need. Clips are shared by reference.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
 public:
  // A clip known by its length only. A negative or non-finite length reads 0.
  AudioClip(std::string name, float lengthSeconds);
  // A clip of samples; its length is the whole frames over the frequency. A
  // channel count or frequency below 1 is refused with an error line and gives
  // an empty clip of length 0.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples,
                                                int channels, int frequency);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  std::span<const float> samples() const { return samples_; }
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }

 private:
  std::string name_;
  float length_ = 0.0f;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> samples_;
};

}  // namespace Platform
