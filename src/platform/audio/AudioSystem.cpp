#include "platform/audio/AudioSystem.hpp"

#include "platform/audio/AudioSource.hpp"

namespace Platform {

AudioSystem::AudioSystem(Scene& scene) : scene_(scene) {
  sources_.reserve(64);
  playing_.reserve(64);
  scene_.addSystem(*this, SystemOrder::Audio);
}

AudioSystem::~AudioSystem() {
  scene_.removeSystem(*this);
}

void AudioSystem::latePhase(float) {
  // Real time, not game time: a slowed or paused game does not slow its sound.
  float seconds = scene_.time().unscaledDeltaTime;
  for (size_t i = 0; i < playing_.size(); ++i) playing_[i]->advance(seconds);
  std::erase_if(playing_, [](const AudioSource* s) { return !s->isPlaying(); });
}

}  // namespace Platform
