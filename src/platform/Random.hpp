// The runtime's uniform random source. Seedable, so headless runs and tests
// repeat exactly; the sequence for a seed is the same on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace Platform {

class Random {
 public:
  static void seed(uint32_t seed);
  // Uniform in [0, 1], both ends included.
  static float value() {
    // 24 bits are all a float holds; dividing by 2^24 - 1 reaches 1 exactly.
    return static_cast<float>(engine()() >> 8) / 16777215.0f;
  }
  // Uniform in [min, max] for floats.
  static float range(float min, float max) { return min + (max - min) * value(); }
  // Uniform in [min, max) for integers; min when the range is empty.
  static int range(int min, int max);
  // Moves on as `count` calls of value() would, without making the numbers.
  static void skip(unsigned count) { engine().discard(count); }

 private:
  // The draws are in the header so that they cost no calls: the particles
  // of an eaten seed take several numbers.
  static std::mt19937& engine() {
    static std::mt19937 e(5489u);
    return e;
  }
};

}  // namespace Platform
