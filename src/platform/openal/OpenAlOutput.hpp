// Makes the scene's audio sources heard through the sound device: the audio
// system tells it when a voice starts, changes and stops; each clip's samples
// go to the device once, as a buffer shared by every voice playing it. A pitch
// of 0 holds the sound where it is (the voice pauses until the pitch rises).
// Clips without samples, and everything when the device is silent, play
// nothing; the runtime's clock still runs them.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/audio/AudioOutput.hpp"
#include "platform/openal/AudioDevice.hpp"

namespace Platform::OpenAl {

class OpenAlOutput : public AudioOutput {
 public:
  explicit OpenAlOutput(AudioDevice& device) : device_(device) {
    voices_.reserve(AudioDevice::maxVoices * 2);
  }
  ~OpenAlOutput() override;

  void start(const AudioPlayback& playback) override;
  void change(const AudioPlayback& playback) override;
  void stop(uint64_t voice) override;

  // Frees the buffers of clips no longer owned by anyone.
  void prune();
  size_t playingVoices() const { return voices_.size(); }

 private:
  uint32_t bufferFor(const std::shared_ptr<const AudioClip>& clip);

  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    uint32_t id = 0;
  };

  AudioDevice& device_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::unordered_map<uint64_t, AudioDevice::Voice> voices_;
};

}  // namespace Platform::OpenAl
