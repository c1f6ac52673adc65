#include "platform/Random.hpp"

namespace Platform {

std::mt19937& Random::engine() {
  static std::mt19937 e(5489u);
  return e;
}

void Random::seed(uint32_t s) {
  engine().seed(s);
}

float Random::value() {
  // 24 bits are all a float holds; dividing by 2^24 - 1 reaches 1 exactly.
  return static_cast<float>(engine()() >> 8) / 16777215.0f;
}

void Random::skip(unsigned count) {
  engine().discard(count);
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return min + static_cast<int>(engine()() % span);
}

}  // namespace Platform
