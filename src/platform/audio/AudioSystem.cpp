/*
 * Advances the clocks of the playing sources once a frame and keeps the list of live ones,
 * registered with the scene for its own lifetime.
 */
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
  // Indexing stays valid even if a call adds to playing_ and the vector moves; stopped sources are
  // dropped afterwards.
  for (size_t i = 0; i < playing_.size(); ++i) playing_[i]->advance(seconds);
  std::erase_if(playing_, [](const AudioSource* s) { return !s->isPlaying(); });
}

void AudioSystem::add(AudioSource& s) {
  s.listIndex_ = static_cast<int>(sources_.size());
  sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
  int at = s.listIndex_;
  if (at < 0) return;
  sources_[static_cast<size_t>(at)] = nullptr;
  s.listIndex_ = -1;
  // With 5 entries the third hole closes the gaps, since 3 * 2 exceeds 5.
  if (++holes_ * 2 > sources_.size()) compact();
}

void AudioSystem::compact() const {
  if (holes_ == 0) return;
  size_t out = 0;
  for (AudioSource* s : sources_) {
    if (!s) continue;
    s->listIndex_ = static_cast<int>(out);
    sources_[out++] = s;
  }
  sources_.resize(out);
  holes_ = 0;
}

}  // namespace Platform
