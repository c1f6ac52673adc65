// The sound device through OpenAL Soft: sample buffers made from PCM sounds,
// and voices (OpenAL sources from a fixed pool) that play them with pitch,
// volume and loop. A voice handle carries a generation, so a handle to a voice
// that has since been reused for another sound controls nothing.
//
// Without a device (none present, or the driver refuses) the device says so in
// one line and every call does nothing: the game runs silent. Headless runs
// select OpenAL's null output before opening (ALSOFT_DRIVERS=null).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/openal/PcmSound.hpp"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace Platform::OpenAl {

class AudioDevice {
 public:
  static constexpr int maxVoices = 64;

  struct Voice {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
  };

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output (the null output when `headless`); false, after
  // one information line, when there is none and the game runs silent.
  bool open(bool headless);
  void close();
  bool available() const { return context_ != nullptr; }

  // 0 when silent or refused.
  uint32_t createBuffer(const PcmSound& sound);
  void deleteBuffer(uint32_t buffer);

  // Starts `buffer` on a free voice; an empty voice when none is free or the
  // device is silent. A voice that finished is free again.
  Voice play(uint32_t buffer, float pitch, float volume, bool loop);
  void stop(Voice voice);
  void pause(Voice voice);
  void resume(Voice voice);
  bool isPlaying(Voice voice) const;
  void setPitch(Voice voice, float pitch);
  void setVolume(Voice voice, float volume);
  void setLoop(Voice voice, bool loop);
  // Seconds into the sound.
  float playbackTime(Voice voice) const;
  void setMasterVolume(float volume);
  // Stops and restarts the whole output, as a phone does for an app in the
  // background: every voice keeps its place, and voices started meanwhile
  // wait too. Uses OpenAL Soft's device pause where the library has it, else
  // pauses each playing voice.
  void pauseOutput();
  void resumeOutput();
  bool outputPaused() const { return outputPaused_; }

  int busyVoices() const;

 private:
  struct Slot {
    uint32_t source = 0;
    uint32_t generation = 1;
    uint32_t buffer = 0;
  };
  const Slot* slot(Voice voice) const;

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::vector<Slot> slots_;
  bool outputPaused_ = false;
  bool devicePaused_ = false;            // paused through OpenAL Soft's device pause
  std::vector<uint32_t> pausedSources_;  // without the device pause only
};

}  // namespace Platform::OpenAl
