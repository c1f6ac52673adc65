// SoundManager: plays sounds by the name of their clip, from copies of
// authored template audio sources, so one sound can overlap itself. Content
// that wants overlapping plays calls SoundManager::Instance()->PlaySound(name,
// loop); the settings panel's sound switch does not gate it.
//
// Reuse: a request restarts the first idle copy of its clip; it makes a new
// copy when there is none yet, or when a copy of that clip still counts as
// playing (one clip length after each start, whatever its pitch or loop flag,
// in scaled game time). A copy made because another still plays keeps the
// template's loop flag and pitch; every other chosen copy takes the request's
// loop flag and the current SoundSpeed. Templates are authored to start
// playing as soon as a copy of them exists (playOnAwake): the manager never
// starts a new copy itself.
//
// The cap: every copy is a live voice and the device has a fixed number of
// them, so a clip gets at most maxCopiesPerClip copies (8 unless authored
// otherwise). A request that would make one more restarts instead the copy of
// that clip that started longest ago; it stands in for the new copy, so it
// takes the template's loop flag and pitch as a new copy would.
//
// One timed routine, started with the first sound and kept running while the
// manager is enabled, ends each count one clip length after its start, in
// start order: a routine per start would allocate its frame on every play,
// and sounds are played often.
//
// Copies are children of the manager's object and are never destroyed. The
// runtime keeps one scene for the whole run, so the manager outlives every
// level without being marked to survive a scene load.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/SceneSingleton.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/audio/AudioSource.hpp"

class SoundManager : public SceneSingleton<SoundManager> {
 public:
  // One copy and the moment (a serial over all starts) it last started,
  // which the cap uses to pick the copy to restart.
  struct Copy {
    Platform::Ref<Platform::AudioSource> source;
    std::uint64_t lastStart = 0;
  };

  // Authored: the templates, found by their clip's name (exact, case
  // sensitive); the first match wins.
  std::vector<Platform::Ref<Platform::AudioSource>> audioSources;
  // Authored: the most copies one clip may have; below 1 reads as 1.
  int maxCopiesPerClip = 8;

  void PlaySound(std::string_view clipName, bool loop);

  float SoundSpeed() const { return soundSpeed; }
  void SoundSpeed(float speed);
  // Gives every copy, playing or idle, the current speed as its pitch.
  void PlaySoundWithNewSpeed();

  // Every copy made so far, in creation order.
  const std::vector<Copy>& instantiatedAudioSources() const { return *_instantiated; }
  // The copies that count as playing, once per start still counted.
  const std::vector<Platform::Ref<Platform::AudioSource>>& playingSoundAudioSourcesList() const {
    return *_playing;
  }

 private:
  Platform::AudioSource* findTemplate(std::string_view clipName) const;
  // A new copy of the clip's template, or, at the cap, the oldest started
  // copy restarted; null when no template has that clip.
  Platform::AudioSource* makeCopy(std::string_view clipName);
  void markPlaying(Platform::AudioSource& copy);
  Platform::Routine removePlayingSoundFromList();

  // When a count of playing ends: as a wait of the clip's length that began
  // in frame `frame` would end.
  struct Expiry {
    Platform::Ref<Platform::AudioSource> copy;
    double until = 0;
    std::uint64_t frame = 0;
  };

  Platform::RuntimeState<std::vector<Copy>> _instantiated;
  Platform::RuntimeState<std::vector<Platform::Ref<Platform::AudioSource>>> _playing;
  Platform::RuntimeState<float> soundSpeed{1.0f};
  Platform::RuntimeState<std::uint64_t> _starts{0};
  Platform::RuntimeState<std::vector<Expiry>> _expiries;
  Platform::RuntimeState<Platform::RoutineHandle> _remover;
};
