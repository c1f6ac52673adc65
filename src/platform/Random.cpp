/*
 * Reseeds the shared engine and draws integers from it by remainder.
 */
#include "platform/Random.hpp"

namespace Platform {

void Random::seed(uint32_t s) {
  engine().seed(s);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow int.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return min + static_cast<int>(engine()() % span);
}

}  // namespace Platform
