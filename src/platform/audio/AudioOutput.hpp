// Where playing audio sources are heard. The desktop backend implements it to
// make sound; the default one, used headless, is silent. The audio system
// calls it on the main thread, as sources start, change and stop; an
// implementation that mixes on another thread copies what it needs here.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.hpp"

namespace Platform {

struct AudioPlayback {
  // Names one playing of a source, from its start to its stop; a restart is a
  // new voice.
  uint64_t voice = 0;
  std::shared_ptr<const AudioClip> clip;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // A source began its clip from the start.
  virtual void start(const AudioPlayback&) {}
  // A playing source changed its pitch, volume or loop flag.
  virtual void change(const AudioPlayback&) {}
  // The voice ended: stopped, restarted, disabled, destroyed, or its clip ran
  // out on the runtime's clock. Sent once per voice.
  virtual void stop(uint64_t /*voice*/) {}
};

}  // namespace Platform
