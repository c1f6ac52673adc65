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
  static float value();
  // Uniform in [min, max] for floats.
  static float range(float min, float max);
  // Uniform in [min, max) for integers; min when the range is empty.
  static int range(int min, int max);
  // Moves on as `count` calls of value() would, without making the numbers.
  static void skip(unsigned count);

 private:
  static std::mt19937& engine();
};

}  // namespace Platform
