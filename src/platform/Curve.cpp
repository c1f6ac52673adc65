/*
 * Evaluates keyframed curves and colour gradients. Constructors sort keys by time and addKey
 * inserts in order, because evaluation searches for the two keys around the requested time and
 * blends between them. Times outside the key range read the nearest end key, and empty key lists
 * give fixed fallback values.
 */
#include "platform/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The stable sort keeps keys of equal time in the order given.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time would divide by zero, so the slope falls back to 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::addKey(Keyframe k) {
  // Finds the first key later than k, so a key with an equal time goes in after those already
  // there.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  keys_.insert(at, k);
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // Written as "not after the first key" so that a NaN time reads the first
  // key instead of running the search below off the end of the keys.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The end checks leave t at or after the first key and before the last, so next is neither begin
  // nor end and next - 1 is valid.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& key) { return v < key.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // A non-finite tangent on either side makes the segment a step that holds the earlier value
  // until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // Cubic Hermite weights. With flat tangents from 0 to 10 over times 0 to 1, t = 0.25 gives h01 =
  // 0.15625 and a result of 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so span scales them to the 0 to 1 range of s.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
                   GradientMode m)
    : mode(m), colors_(std::move(colors)), alphas_(std::move(alphas)) {
  std::stable_sort(colors_.begin(), colors_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

namespace {

// Evaluates keys of one channel set: `value(key)` reads a key, `lerp` blends.
template <class Key, class Value, class Read>
Value evaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback,
                   Read read) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return read(keys.front());
  if (t >= keys.back().time) return read(keys.back());
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  // Fixed mode takes the later key: with keys at 0, 0.5 and 1, t = 0.25 reads the one at 0.5.
  if (mode == GradientMode::Fixed) return read(b);
  float span = b.time - a.time;
  float s = span > 0 ? (t - a.time) / span : 1.0f;
  return read(a) + (read(b) - read(a)) * s;
}

}  // namespace

// Colour and alpha have separate key lists, so their key times need not match. A list without keys
// gives white or full opacity.
Color Gradient::evaluate(float t) const {
  Vector3 rgb = evaluateKeys(colors_, t, mode, Vector3(1, 1, 1),
                             [](const GradientColorKey& k) { return Vector3(k.color); });
  float a = evaluateKeys(alphas_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(rgb, a);
}

}  // namespace Platform
