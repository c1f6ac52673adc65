/*
 * Turns the bytes of a RIFF WAVE file into a clip of float samples. readWav loads the bytes and
 * hands them to decodeWav, which walks the chunks, notes the format fields and where the sample
 * data lies, and converts after the walk. A failure gives null and a reason in the error string.
 */
#include "game/content/WavFile.hpp"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files/BoundedFile.hpp"

namespace Game {

namespace {

uint32_t u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t u16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::shared_ptr<Platform::AudioClip> readWav(const std::string& path, const std::string& name,
                                             std::string& error) {
  std::string bytes;
  if (Platform::readBoundedFile(path, Platform::FileKind::Sound, bytes, error) !=
      Platform::FileReadStatus::Read) {
    return nullptr;
  }
  return decodeWav(bytes, name, error);
}

std::shared_ptr<Platform::AudioClip> decodeWav(std::string_view file, const std::string& name,
                                               std::string& error) {
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(file.data()),
                                             file.size());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "is not a WAVE file";
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const size_t size = u32(chunk + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap; adding size
    // to body instead could.
    if (size > bytes.size() - body) {
      error = "has a chunk that runs past the end of the file";
      return nullptr;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = static_cast<int>(u32(chunk + 12));
      bits = u16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // An odd chunk is followed by a pad byte its size leaves out: 5 bytes at 20 put the next chunk
    // at 26.
    at = body + size + (size & 1);
  }
  // Checked after the walk, so the order of the chunks does not matter.
  if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 1) {
    error = "is not 16-bit PCM with one or two channels";
    return nullptr;
  }
  if (!data) {
    error = "has no sample data";
    return nullptr;
  }
  std::vector<float> samples(dataSize / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // The int16_t cast restores the sign: bytes 00 80 read as 32768, become -32768 and give -1.0.
    samples[i] = static_cast<float>(static_cast<int16_t>(u16(data + 2 * i))) / 32768.0f;
  }
  return Platform::AudioClip::fromSamples(name, std::move(samples), channels, rate);
}

}  // namespace Game
