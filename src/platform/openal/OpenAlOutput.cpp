/*
 * Converts clips to 16-bit buffers and keeps two maps: clip address to device buffer, and the
 * audio system's voice id to device voice. start() fills both, while change() and stop() look the
 * id up and ignore unknown ones. The device is held by reference and used in the destructor, so it
 * must outlive this object.
 */
#include "platform/openal/OpenAlOutput.hpp"

#include <algorithm>
#include <cmath>

namespace Platform::OpenAl {

OpenAlOutput::~OpenAlOutput() {
  for (auto& [id, voice] : voices_) device_.stop(voice);
  for (auto& [clip, buffer] : buffers_) device_.deleteBuffer(buffer.id);
}

uint32_t OpenAlOutput::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->samples().empty() || clip->channels() > 2) return 0;
  Buffer& b = buffers_[clip.get()];
  if (b.id && !b.clip.expired()) return b.id;
  if (b.id) device_.deleteBuffer(b.id);  // a new clip where a freed one lived
  PcmSound pcm;
  pcm.channels = clip->channels();
  pcm.frequency = clip->frequency();
  pcm.samples.resize(clip->samples().size());
  std::span<const float> in = clip->samples();
  for (size_t i = 0; i < in.size(); ++i) {
    float s = std::isfinite(in[i]) ? std::clamp(in[i], -1.0f, 1.0f) : 0.0f;
    // 0.5 becomes 16383.5 and rounds to 16384; -1 gives -32767, so both signs share one scale.
    pcm.samples[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  b.clip = clip;
  b.id = device_.createBuffer(pcm);
  return b.id;
}

void OpenAlOutput::start(const AudioPlayback& p) {
  if (!device_.available()) return;
  uint32_t buffer = bufferFor(p.clip);
  if (!buffer) return;
  AudioDevice::Voice v = device_.play(buffer, p.pitch, p.volume, p.loop);
  if (!v) return;
  if (p.pitch <= 0.0f) device_.pause(v);
  voices_[p.voice] = v;
}

void OpenAlOutput::change(const AudioPlayback& p) {
  auto it = voices_.find(p.voice);
  if (it == voices_.end()) return;
  AudioDevice::Voice v = it->second;
  device_.setVolume(v, p.volume);
  device_.setLoop(v, p.loop);
  if (p.pitch <= 0.0f) {
    device_.pause(v);
  } else {
    device_.setPitch(v, p.pitch);
    // resume() acts on paused voices alone, so a change does not replay a finished sound.
    device_.resume(v);
  }
}

void OpenAlOutput::stop(uint64_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  device_.stop(it->second);
  voices_.erase(it);
}

void OpenAlOutput::prune() {
  std::erase_if(buffers_, [this](auto& kv) {
    if (!kv.second.clip.expired()) return false;
    // This also stops voices still on the buffer, so a sound whose clip is gone is cut off.
    device_.deleteBuffer(kv.second.id);
    return true;
  });
}

}  // namespace Platform::OpenAl
