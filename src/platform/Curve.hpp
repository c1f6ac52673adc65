// Authored mappings from a float (as a rule 0..1) to a float or a colour.
#pragma once

#include <vector>

#include "platform/Math.hpp"

namespace Platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per unit of time) arriving at and leaving the key. An
  // infinite out-tangent holds the key's value until the next key (a step).
  float inTangent = 0;
  float outTangent = 0;
};

// A float curve through its keys, cubic Hermite between neighbouring keys and
// clamped to the first and last key's values outside them. No keys reads 0;
// a NaN time reads the first key.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve constant(float t0, float t1, float value);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  void addKey(Keyframe k);

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

struct GradientColorKey {
  Color color = Colors::white;  // the alpha of a colour key is ignored
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

// A colour gradient: colour and alpha keys are evaluated separately. Blend
// interpolates linearly between neighbouring keys; Fixed takes the first key at
// or after t. Outside the keys the end keys hold. No keys reads white.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
           GradientMode mode = GradientMode::Blend);

  Color evaluate(float t) const;
  GradientMode mode = GradientMode::Blend;
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

 private:
  std::vector<GradientColorKey> colors_;  // sorted by time
  std::vector<GradientAlphaKey> alphas_;  // sorted by time
};

}  // namespace Platform
