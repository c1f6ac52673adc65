/*
 * Turns stored particle settings into one concrete number or colour per call; the mode decides
 * which fields count.
 */
#include "platform/particles/ParticleValues.hpp"

#include "platform/Random.hpp"

namespace Platform {

float ParticleValue::sample() const {
  if (mode == Mode::Constant) return constant;
  return Random::range(constantMin, constantMax);
}

Color ParticleColor::sample(float playback) const {
  switch (mode) {
    case ParticleColorMode::RandomColor:
      return gradient.evaluate(Random::value());
    case ParticleColorMode::Gradient:
      return gradient.evaluate(playback);
    // Falls out to the fixed colour, which `playback` does not affect.
    case ParticleColorMode::Color:
      break;
  }
  return color;
}

}  // namespace Platform
