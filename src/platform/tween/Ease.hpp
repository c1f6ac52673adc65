// Easing curves of the tween library: each maps the linear progress of a tween
// (0 at its start, 1 at its end) to the share of the change applied at that
// moment. Every curve gives 0 at 0 and 1 at 1; back and elastic overshoot in
// between. Authored content stores these identifiers, so their values are
// part of the content format: append new ones at the end, never reorder.
#pragma once

#include <cstdint>

namespace Platform {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The curve's value at `t`, with `t` clamped to 0..1. An identifier outside
// the set reads as Linear.
float evaluateEase(Ease ease, float t);

}  // namespace Platform
