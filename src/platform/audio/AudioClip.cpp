/*
 * Makes clips from a stated length or from samples, whose length then follows from the frame
 * count.
 */
#include "platform/audio/AudioClip.hpp"

#include <cmath>

#include "platform/Log.hpp"

namespace Platform {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>(std::move(name), 0.0f);
  // Checked before the fields are set, because frames() divides by the channel count.
  if (channels < 1 || frequency < 1) {
    Log::error("AudioClip '" + clip->name_ + "': " + std::to_string(channels) + " channels at " +
               std::to_string(frequency) + " Hz refused; the clip is empty");
    return clip;
  }
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = std::move(samples);
  // For example, 66150 samples in 2 channels at 44100 Hz are 33075 frames, or 0.75 seconds.
  clip->length_ = static_cast<float>(static_cast<double>(clip->frames()) / frequency);
  return clip;
}

}  // namespace Platform
