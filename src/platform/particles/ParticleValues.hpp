// The values a particle system draws for each new particle: a number that is
// constant or random between two constants, and a start colour in one of
// three modes.
#pragma once

#include <utility>

#include "platform/Curve.hpp"
#include "platform/Math.hpp"

namespace Platform {

struct ParticleValue {
  enum class Mode { Constant, RandomBetweenTwoConstants };
  Mode mode = Mode::Constant;
  float constant = 0.0f;
  float constantMin = 0.0f;
  float constantMax = 0.0f;

  ParticleValue() = default;
  ParticleValue(float value) : constant(value) {}  // NOLINT: a number reads as a constant
  static ParticleValue between(float min, float max) {
    ParticleValue v;
    v.mode = Mode::RandomBetweenTwoConstants;
    v.constantMin = min;
    v.constantMax = max;
    return v;
  }
  // Draws from the runtime's random source only in the random mode.
  float sample() const;
};

enum class ParticleColorMode {
  Color,        // every particle takes `color`
  RandomColor,  // each particle takes `gradient` at a uniformly random point
  Gradient,     // `gradient` at the system's playback position (0 at start, 1 at its duration)
};

struct ParticleColor {
  ParticleColorMode mode = ParticleColorMode::Color;
  Color color = Colors::white;
  Gradient gradient;

  ParticleColor() = default;
  ParticleColor(const Color& c) : color(c) {}  // NOLINT: a colour reads as a constant
  static ParticleColor randomColor(Gradient g) {
    ParticleColor c;
    c.mode = ParticleColorMode::RandomColor;
    c.gradient = std::move(g);
    return c;
  }
  static ParticleColor overPlayback(Gradient g) {
    ParticleColor c;
    c.mode = ParticleColorMode::Gradient;
    c.gradient = std::move(g);
    return c;
  }
  // `playback` is the system's position in its duration, 0..1.
  Color sample(float playback) const;
};

}  // namespace Platform
