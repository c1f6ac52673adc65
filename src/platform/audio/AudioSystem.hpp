// The scene's audio: runs the clock of every live audio source once a frame
// (before the tweens and particles of the late phase) and passes their starts,
// changes and stops to the audio output. Lists the live sources (enabled on
// active objects, in the order they were enabled) for the backend.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/audio/AudioOutput.hpp"

namespace Platform {

class AudioSource;

class AudioSystem : public SceneService, public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene);
  ~AudioSystem() override;

  // The output to use from now on; null restores the silent one. The output
  // must outlive its use: set null before destroying it.
  void setOutput(AudioOutput* output) { output_ = output ? output : &silent_; }
  AudioOutput& output() const { return *output_; }

  std::span<AudioSource* const> sources() const {
    compact();
    return sources_;
  }

  void latePhase(float deltaTime) override;

 private:
  friend class AudioSource;
  uint64_t nextVoice() { return ++voices_; }
  // A source leaving marks its place empty instead of shifting the rest (a
  // cob's thousands of seeds leave at once); the list closes its gaps when
  // half of it is empty or when it is read.
  void add(AudioSource& s);
  void remove(AudioSource& s);
  void compact() const;

  Scene& scene_;
  AudioOutput silent_;
  AudioOutput* output_ = &silent_;
  mutable std::vector<AudioSource*> sources_;  // null: a source that left
  mutable size_t holes_ = 0;
  // The sources playing, in the order they started: only these have a clock
  // to run, so a scene of thousands of silent sources (a cob's seeds) costs
  // nothing a frame. Stopped ones leave at the next latePhase.
  std::vector<AudioSource*> playing_;
  uint64_t voices_ = 0;
};

}  // namespace Platform
