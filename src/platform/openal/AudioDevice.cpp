/*
 * Opens an OpenAL device and context, then hands out its sources as voices. Without a context,
 * calls return early or find no slot, so callers need no check of their own. play() picks an idle
 * source and returns its index with a generation; the other voice calls go through slot(), which
 * turns a stale pair into null. Pausing the output works on the device or source by source, and
 * devicePaused_ tells resumeOutput() which of the two to undo.
 */
#include "platform/openal/AudioDevice.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Log.hpp"

namespace Platform::OpenAl {

namespace {

// Without a sound card every driver OpenAL tries (and the ALSA library under
// it) prints its complaint to stderr, a dozen lines that say less than the
// one the device writes. They are sent to /dev/null while the device opens.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) {
      // Anything buffered so far belongs on the real stderr, so it goes out before the switch.
      std::fflush(stderr);
      dup2(null, STDERR_FILENO);
    }
    // After dup2 the stderr descriptor keeps /dev/null open by itself, so this one can go.
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Flushed before the restore, so text buffered in the meantime still lands in /dev/null.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

AudioDevice::~AudioDevice() {
  close();
}

bool AudioDevice::open(bool headless) {
  if (context_) return true;
  // OpenAL Soft reads its driver list when the device opens.
  if (headless) setenv("ALSOFT_DRIVERS", "null", 1);
  bool contextMade = false;
  {
    QuietStderr quiet;
    device_ = alcOpenDevice(nullptr);
    if (device_) {
      context_ = alcCreateContext(device_, nullptr);
      contextMade = context_ && alcMakeContextCurrent(context_);
    }
  }
  if (!device_) {
    Log::info("audio: no sound device; the game runs silent");
    return false;
  }
  // Creating the context can fail, and so can making it current, hence the check on context_
  // below. The context goes before the device, which cannot be closed while it has one. Both
  // pointers end null, so available() reports false and a later open() starts afresh.
  if (!contextMade) {
    Log::info("audio: the sound device refused a context; the game runs silent");
    if (context_) alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    return false;
  }
  slots_.reserve(maxVoices);
  for (int i = 0; i < maxVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Running out of sources is no failure: the pool is as long as the driver allowed, so a
    // refusal at i = 32 leaves 32 voices.
    if (alGetError() != AL_NO_ERROR) break;
    slots_.push_back({source, 1, 0});
  }
  return true;
}

void AudioDevice::close() {
  if (!context_) return;
  // Sources belong to the context, so they go while it is still current.
  for (Slot& s : slots_) {
    alSourceStop(s.source);
    alDeleteSources(1, &s.source);
  }
  slots_.clear();
  pausedSources_.clear();
  outputPaused_ = devicePaused_ = false;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

uint32_t AudioDevice::createBuffer(const PcmSound& sound) {
  if (!context_ || sound.samples.empty()) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // The size is in bytes: 1000 samples make 2000, whether they are 1000 mono frames or 500 stereo
  // ones.
  alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               sound.samples.data(), static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)),
               sound.frequency);
  if (alGetError() != AL_NO_ERROR) {
    Log::error("audio: the sound device refused a sound of " +
               std::to_string(sound.samples.size()) + " samples");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

void AudioDevice::deleteBuffer(uint32_t buffer) {
  if (!context_ || !buffer) return;
  // A buffer still attached to a source cannot be deleted: detach it first.
  for (Slot& s : slots_) {
    if (s.buffer == buffer) {
      alSourceStop(s.source);
      alSourcei(s.source, AL_BUFFER, 0);
      s.buffer = 0;
      // Handles to the cut voice go stale at once, without waiting for play() to reuse the slot.
      ++s.generation;
    }
  }
  alDeleteBuffers(1, &buffer);
}

const AudioDevice::Slot* AudioDevice::slot(Voice voice) const {
  if (!context_ || !voice || voice.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[voice.index];
  return s.generation == voice.generation ? &s : nullptr;
}

AudioDevice::Voice AudioDevice::play(uint32_t buffer, float pitch, float volume, bool loop) {
  if (!context_ || !buffer) return {};
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) continue;
    // Retires handles to the slot's earlier sound. Slots begin at generation 1, so the first play
    // on slot 3 returns {3, 2}; the next makes it 3, and slot() then answers null for {3, 2}.
    ++s.generation;
    s.buffer = buffer;
    alSourcei(s.source, AL_BUFFER, static_cast<ALint>(buffer));
    // OpenAL takes pitch in (0, inf): a pitch of 0 or below would be refused.
    alSourcef(s.source, AL_PITCH, std::max(pitch, 0.01f));
    alSourcef(s.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(s.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Relative to the listener at distance zero, so moving the listener changes nothing.
    alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s.source, AL_POSITION, 0, 0, 0);
    alSourcePlay(s.source);
    // Without the device pause, a voice started in the background waits
    // with the others.
    if (outputPaused_ && !devicePaused_) {
      alSourcePause(s.source);
      pausedSources_.push_back(s.source);
    }
    return {i, s.generation};
  }
  return {};
}

void AudioDevice::stop(Voice voice) {
  if (const Slot* s = slot(voice)) alSourceStop(s->source);
}

void AudioDevice::pause(Voice voice) {
  if (const Slot* s = slot(voice)) alSourcePause(s->source);
}

void AudioDevice::resume(Voice voice) {
  const Slot* s = slot(voice);
  if (!s) return;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  // Only a paused source may be played here: alSourcePlay would start a playing one over from the
  // beginning and bring a finished one back.
  if (state == AL_PAUSED) alSourcePlay(s->source);
}

bool AudioDevice::isPlaying(Voice voice) const {
  const Slot* s = slot(voice);
  if (!s) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioDevice::setPitch(Voice voice, float pitch) {
  if (const Slot* s = slot(voice)) alSourcef(s->source, AL_PITCH, std::max(pitch, 0.01f));
}

void AudioDevice::setVolume(Voice voice, float volume) {
  if (const Slot* s = slot(voice)) alSourcef(s->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void AudioDevice::setLoop(Voice voice, bool loop) {
  if (const Slot* s = slot(voice)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

float AudioDevice::playbackTime(Voice voice) const {
  const Slot* s = slot(voice);
  if (!s) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(s->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioDevice::setMasterVolume(float volume) {
  if (context_) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

int AudioDevice::busyVoices() const {
  int busy = 0;
  for (const Slot& s : slots_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    // Paused counts as busy, matching the test by which play() passes a slot over.
    if (state == AL_PLAYING || state == AL_PAUSED) ++busy;
  }
  return busy;
}

}  // namespace Platform::OpenAl

namespace Platform::OpenAl {

namespace {

using DevicePause = void (*)(ALCdevice*);

DevicePause deviceCall(ALCdevice* device, const char* name) {
  // The pause calls are an extension, looked up by name at run time; null sends pauseOutput() to
  // its source by source path.
  if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return nullptr;
  return reinterpret_cast<DevicePause>(alcGetProcAddress(device, name));
}

}  // namespace

void AudioDevice::pauseOutput() {
  if (outputPaused_) return;
  outputPaused_ = true;
  if (!context_) return;
  if (DevicePause pause = deviceCall(device_, "alcDevicePauseSOFT")) {
    pause(device_);
    devicePaused_ = true;
    return;
  }
  for (const Slot& s : slots_) {
    ALint state = 0;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    // Voices the caller had already paused stay off the list, so resumeOutput() does not start
    // them.
    if (state == AL_PLAYING) {
      alSourcePause(s.source);
      pausedSources_.push_back(s.source);
    }
  }
}

void AudioDevice::resumeOutput() {
  if (!outputPaused_) return;
  outputPaused_ = false;
  if (!context_) return;
  if (devicePaused_) {
    if (DevicePause resume = deviceCall(device_, "alcDeviceResumeSOFT")) resume(device_);
    devicePaused_ = false;
    return;
  }
  for (uint32_t source : pausedSources_) alSourcePlay(source);
  pausedSources_.clear();
}

}  // namespace Platform::OpenAl
