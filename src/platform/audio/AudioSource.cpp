/*
 * Runs a source's playback on the frame clock and reports starts, changes and stops to the audio
 * system's output. play() takes a new voice and enters the source in the system's playing_ list,
 * and advance() then moves the time until the clip loops or runs out. Stopping ends the voice but
 * does not touch the list; onDisable() erases the entry.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace Platform {

AudioPlayback AudioSource::playback() const {
  return {voice(), clip_, pitch_, volume_, loop_};
}

// Nothing is sent while the source is stopped; the next play() passes the current values along
// through playback().
void AudioSource::changed() {
  if (playing_) scene().service<AudioSystem>().output().change(playback());
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // Stopping before the swap ends the old clip's voice; the new clip waits for its own play().
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  changed();
}

void AudioSource::setPitch(float pitch) {
  // The negated test refuses NaN as well as negative values. Pitch 0 is accepted and holds the
  // playback time still.
  if (!(pitch >= 0.0f) || !std::isfinite(pitch)) {
    Log::error("AudioSource on '" + gameObject().name + "': pitch " + std::to_string(pitch) +
               " refused, keeping " + std::to_string(pitch_));
    return;
  }
  if (pitch == pitch_) return;
  pitch_ = pitch;
  changed();
}

void AudioSource::setVolume(float volume) {
  float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
  if (v == volume_) return;
  volume_ = v;
  changed();
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    Log::warning("AudioSource on '" + gameObject().name +
                 "': play ignored, the source is not enabled on an active object");
    return;
  }
  if (!clip_) {
    Log::warning("AudioSource on '" + gameObject().name + "': play ignored, it has no clip");
    return;
  }
  AudioSystem& audio = scene().service<AudioSystem>();
  // A source that is already playing is in the list, so only its old voice has to end before the
  // new one starts.
  if (playing_) {
    audio.output().stop(voice_);
  } else if (std::find(audio.playing_.begin(), audio.playing_.end(), this) ==
             audio.playing_.end()) {
    // Stopped this frame, it may still be listed.
    audio.playing_.push_back(this);
  }
  playing_ = true;
  time_ = 0.0f;
  startFrame_ = time().frameCount;
  voice_ = audio.nextVoice();
  audio.output().start(playback());
}

void AudioSource::stop() {
  // This check keeps a repeated stop(), or one after the clip ran out, from ending the same voice
  // twice.
  if (!playing_) return;
  playing_ = false;
  time_ = 0.0f;
  scene().service<AudioSystem>().output().stop(voice_);
}

void AudioSource::advance(float seconds) {
  if (!playing_ || !(seconds > 0.0f)) return;
  // The frame time of the frame a clip starts in was spent before the start.
  if (startFrame_ == time().frameCount) return;
  float length = clip_ ? clip_->length() : 0.0f;
  time_ += seconds * pitch_;
  if (time_ < length) return;
  // The remainder keeps the overshoot, even over several cycles: 4.5 seconds into a 2-second clip
  // continues at 0.5.
  if (loop_) {
    // A zero-length clip loops in place.
    time_ = length > 0.0f ? std::fmod(time_, length) : 0.0f;
    return;
  }
  playing_ = false;
  time_ = 0.0f;
  scene().service<AudioSystem>().output().stop(voice_);
}

void AudioSource::onEnable() {
  scene().service<AudioSystem>().add(*this);
  if (playOnAwake && clip_) play();
}

// The list holds plain pointers, so the entry is erased here and cannot outlast the source's
// enabled time.
void AudioSource::onDisable() {
  stop();
  AudioSystem& audio = scene().service<AudioSystem>();
  audio.remove(*this);
  std::erase(audio.playing_, this);
}

}  // namespace Platform
