// Plays an audio clip. play() starts the clip from the beginning (a playing
// source restarts); it then plays until stop(), until its clip's length has
// elapsed at its pitch (a 1 second clip at pitch 2 ends after half a second),
// or, looping, until stopped. The audio system runs the clock on the host's
// unscaled frame time, since sound plays on in real time, from the frame after
// the one it started in; the audio output (AudioOutput.hpp) makes it heard.
//
// A source works only while it is enabled on an active object: play()
// elsewhere or without a clip does nothing but log a warning line, and
// disabling a playing source stops it. Enabling it plays it when playOnAwake
// is set. Copies (instantiate) take the settings, not the playback.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioOutput.hpp"

namespace Platform {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
  AudioSource(const AudioSource& other) = default;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A playing source stops first.
  void setClip(std::shared_ptr<const AudioClip> clip);

  bool playOnAwake = true;

  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // 1 plays at the recorded speed and pitch, 2 twice as fast and an octave
  // up. Below 0 (or not a number) is refused with an error line; 0 holds the
  // clip where it is.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  // 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void setVolume(float volume);

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float playbackTime() const { return time_; }
  // The current voice (AudioOutput.hpp), 0 when not playing.
  uint64_t voice() const { return playing_ ? *voice_ : 0; }
  AudioPlayback playback() const;

  // Moves the clock on by `seconds` of real time; the audio system calls it.
  void advance(float seconds);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  void changed();

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  // Playback starts over in a copy: it has not been played.
  RuntimeState<bool> playing_{false};
  RuntimeState<float> time_{0.0f};
  RuntimeState<uint64_t> startFrame_{0};
  RuntimeState<uint64_t> voice_{0};
  RuntimeState<int> listIndex_{-1};  // in the audio system's source list while listed
};

}  // namespace Platform
