/*
 * Answers a request for a clip with a copy of its template and keeps three lists: the copies made,
 * those that count as playing, and when each count ends. PlaySound reads the playing list to
 * choose between restarting an idle copy and calling makeCopy, which applies the cap. Each start
 * passes through markPlaying, which fills the last two lists and starts the routine that later
 * empties them.
 */
#include "feedback/SoundManager.hpp"

#include <algorithm>

#include "platform/Log.hpp"

using Platform::AudioSource;
using Platform::Ref;

namespace {

bool hasClip(const AudioSource* source, std::string_view clipName) {
  return source && source->clip() && source->clip()->name() == clipName;
}

}  // namespace

void SoundManager::PlaySound(std::string_view clipName, bool loop) {
  for (const Ref<AudioSource>& playing : *_playing) {
    if (hasClip(playing.get(), clipName)) {
      // Overlapping itself: another voice, as the template has it.
      makeCopy(clipName);
      return;
    }
  }
  AudioSource* chosen = nullptr;
  // No copy of this clip counts as playing at this point, so the first match is an idle one.
  for (const Copy& copy : *_instantiated) {
    if (hasClip(copy.source.get(), clipName)) {
      chosen = copy.source.get();
      break;
    }
  }
  if (!chosen) {
    chosen = makeCopy(clipName);
    if (!chosen) return;
  } else {
    chosen->play();
    // Needed only in this branch, because makeCopy has already marked the copy it returns.
    markPlaying(*chosen);
  }
  chosen->setLoop(loop);
  chosen->setPitch(soundSpeed);
}

void SoundManager::SoundSpeed(float speed) {
  soundSpeed = speed;
  PlaySoundWithNewSpeed();
}

void SoundManager::PlaySoundWithNewSpeed() {
  for (const Copy& copy : *_instantiated) {
    if (AudioSource* source = copy.source.get()) source->setPitch(soundSpeed);
  }
}

AudioSource* SoundManager::findTemplate(std::string_view clipName) const {
  for (const Ref<AudioSource>& source : audioSources) {
    if (hasClip(source.get(), clipName)) return source.get();
  }
  return nullptr;
}

AudioSource* SoundManager::makeCopy(std::string_view clipName) {
  AudioSource* original = findTemplate(clipName);
  if (!original) {
    Platform::Log::warning("no audio required");
    return nullptr;
  }
  int copies = 0;
  Copy* oldest = nullptr;
  for (Copy& copy : *_instantiated) {
    if (!hasClip(copy.source.get(), clipName)) continue;
    ++copies;
    if (!oldest || copy.lastStart < oldest->lastStart) oldest = &copy;
  }
  // With a cap of 8, a ninth overlapping request reuses a copy. An authored 0 is raised to 1, so
  // the first request can still make its copy.
  if (oldest && copies >= std::max(1, maxCopiesPerClip)) {
    AudioSource* reused = oldest->source.get();
    reused->setLoop(original->loop());
    reused->setPitch(original->pitch());
    reused->play();
    markPlaying(*reused);
    return reused;
  }
  // The copy's creation hooks run inside instantiate, so a template authored
  // to play on awake is already sounding here.
  AudioSource* made = scene().instantiate(*original);
  if (!made) return nullptr;
  made->gameObject().setParent(&gameObject(), true);
  // Must come before markPlaying, which finds the copy in this list to stamp its start and replace
  // the 0.
  _instantiated->push_back(Copy{made, 0});
  markPlaying(*made);
  return made;
}

void SoundManager::markPlaying(AudioSource& copy) {
  for (Copy& entry : *_instantiated) {
    // A restart makes the copy the newest: of starts 1, 2 and 3, restarting the first gives it 4,
    // and the next capped request takes the one with 2.
    if (entry.source.get() == &copy) entry.lastStart = ++*_starts;
  }
  _playing->push_back(&copy);
  float length = copy.clip() ? copy.clip()->length() : 0.0f;
  const Platform::Time& now = time();
  _expiries->push_back(Expiry{&copy, now.time + static_cast<double>(length), now.frameCount});
  if (!_remover->running()) _remover = startRoutine(removePlayingSoundFromList());
}

Platform::Routine SoundManager::removePlayingSoundFromList() {
  // The same slack as the routine clock's own waits: accumulated frame times
  // drift by a few ulps, and a clip of exactly N frames must end on the Nth.
  constexpr double slack = 1e-6;
  while (true) {
    co_await Platform::NextFrame{};
    const Platform::Time& now = time();
    auto ended = [&](const Expiry& e) {
      // The frame test holds even a clip of length zero until the frame after its start.
      return now.frameCount > e.frame && now.time + slack >= e.until;
    };
    for (const Expiry& e : *_expiries) {
      if (!ended(e)) continue;
      AudioSource* target = e.copy.get();
      auto found = std::find_if(_playing->begin(), _playing->end(),
                                [&](const Ref<AudioSource>& p) { return p.get() == target; });
      // Removes one entry per ended count, so a copy restarted before its first count ran out
      // stays listed for the later one.
      if (found != _playing->end()) _playing->erase(found);
    }
    // Done after the loop, since erasing inside it would invalidate the iteration. The predicate
    // reads the same frame's time, so it picks the same entries.
    std::erase_if(*_expiries, ended);
  }
}
