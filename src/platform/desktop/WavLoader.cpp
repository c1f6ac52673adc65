/*
 * Decodes WAV data into 16-bit samples through SDL. File loading reads the bytes within a
 * size-limited reader and hands them to the memory loader, so both routes end in decode, which
 * checks the channels and converts the sample format while keeping channel count and rate.
 * loadAudioClip goes one step further and turns the result into floats.
 */
#include "platform/desktop/WavLoader.hpp"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/Log.hpp"
#include "platform/files/BoundedFile.hpp"

namespace Platform::Desktop {

namespace {

std::optional<PcmSound> decode(SDL_RWops* rw, const std::string& name) {
  if (!rw) {
    Log::error("audio: cannot open " + name + ": " + SDL_GetError());
    return std::nullopt;
  }
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw whether or not loading succeeds, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
    Log::error("audio: " + name + " is not a readable WAV file: " + SDL_GetError());
    return std::nullopt;
  }
  if (format.channels < 1 || format.channels > 2) {
    Log::error("audio: " + name + " has " + std::to_string(format.channels) +
               " channels; only mono and stereo are played");
    SDL_FreeWAV(buffer);
    return std::nullopt;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                        format.channels, format.freq) < 0) {
    Log::error("audio: " + name +
               " has a sample format that cannot be converted: " + SDL_GetError());
    SDL_FreeWAV(buffer);
    return std::nullopt;
  }
  // Conversion happens in place, so the buffer must hold the data at its largest: 1000 bytes of
  // 8-bit sound with a len_mult of 2 need 2000 bytes, and len_cvt then gives the size of the
  // result.
  std::vector<Uint8> work(static_cast<size_t>(length) *
                          static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  size_t bytes = length;
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::error("audio: " + name + " cannot be converted: " + SDL_GetError());
      return std::nullopt;
    }
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  PcmSound sound;
  sound.channels = format.channels;
  sound.frequency = format.freq;
  sound.samples.resize(bytes / sizeof(int16_t));
  std::memcpy(sound.samples.data(), work.data(), sound.samples.size() * sizeof(int16_t));
  return sound;
}

}  // namespace

std::optional<PcmSound> loadWav(const std::string& path) {
  std::string bytes, error;
  if (readBoundedFile(path, FileKind::Sound, bytes, error) != FileReadStatus::Read) {
    Log::error("audio: " + printable(path) + " " + error);
    return std::nullopt;
  }
  return loadWavFromMemory(bytes.data(), bytes.size(), path);
}

// The data is borrowed, not copied, and only has to live until this call returns.
std::optional<PcmSound> loadWavFromMemory(const void* data, size_t size, const std::string& name) {
  return decode(SDL_RWFromConstMem(data, static_cast<int>(size)), name);
}

std::shared_ptr<AudioClip> loadAudioClip(const std::string& path) {
  std::optional<PcmSound> sound = loadWav(path);
  if (!sound) return nullptr;
  std::vector<float> samples(sound->samples.size());
  // Scales to -1 up to just under 1: -32768 gives -1.0 and 16384 gives 0.5.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = sound->samples[i] / 32768.0f;
  return AudioClip::fromSamples(std::filesystem::path(path).stem().string(), std::move(samples),
                                sound->channels, sound->frequency);
}

}  // namespace Platform::Desktop
