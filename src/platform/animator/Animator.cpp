/*
 * Keeps a short array of blended states per layer, each entry with its own clock and weight.
 * play() replaces the array with one entry, while crossFade() adds or reuses an entry and records
 * the starting weights. advance(), which update() calls with the frame time, moves the clocks and
 * recomputes the weights from those starting values until the target alone remains. Entries hold
 * indices into the shared controller, so reset() rebuilds the layers whenever the controller is
 * replaced.
 */
#include "platform/animator/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

namespace Platform {

int Animator::stringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Reading the bytes as unsigned char keeps values above 127 from being sign-extended, which
  // would change the hash between platforms. The unsigned multiplication wraps modulo 2^32, as the
  // hash requires.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  reset();
}

// A copy shares the controller but starts in the default states: clocks, running fades and weights
// set through setLayerWeight() are not carried over.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), controller_(other.controller_) {
  reset();
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  reset();
}

void Animator::reset() {
  size_t n = controller_ ? controller_->layers().size() : 0;
  layers_.assign(n, Layer{});
  for (size_t l = 0; l < n; ++l) {
    const AnimatorLayer& def = controller_->layers()[l];
    Layer& y = layers_[l];
    y.weight = l == 0 ? 1.0f : def.defaultWeight;
    if (def.states.empty()) continue;
    // The default index is a plain field of the layer, so it is clamped before use. A layer
    // without states was skipped above and keeps count 0 and current -1.
    int s = std::clamp(def.defaultState, 0, static_cast<int>(def.states.size()) - 1);
    y.blend[0] = {s, def.states[static_cast<size_t>(s)].nameHash, 1.0f, 0.0f, 0.0f};
    y.count = 1;
    y.current = s;
  }
}

const AnimatorState& Animator::stateOf(int layer, int stateIndex) const {
  return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(stateIndex)];
}

// The absolute speed gives a state played backwards a positive duration too: length 2 at speed -4
// takes 0.5 seconds. Speed 0 would divide by zero, so the plain length stands in.
float Animator::cycleSeconds(const AnimatorState& s) const {
  float sp = std::abs(s.speed);
  return sp > 0.0f ? s.length / sp : s.length;
}

// Must follow every change of normalizedTime, since phase is stored rather than computed on
// reading. Taking floor makes reversed loops wrap as well: 2.25 gives 0.25, and -0.25 gives 0.75.
void Animator::restamp(int layer, AnimatorStateWeight& w) const {
  const AnimatorState& s = stateOf(layer, w.stateIndex);
  w.phase = s.loop ? w.normalizedTime - std::floor(w.normalizedTime)
                   : std::clamp(w.normalizedTime, 0.0f, 1.0f);
}

// The constant false result lets checkLayer() log and fail in one expression.
bool Animator::refuseLayer(int layer, const char* call) const {
  Log::error("Animator on '" + gameObject().name + "': " + call + " of layer " +
             std::to_string(layer) + ", it has " + std::to_string(layerCount()));
  return false;
}

bool Animator::resolve(int stateHash, int layer, const char* call, int& foundLayer,
                       int& foundState) const {
  if (controller_ && controller_->findState(stateHash, layer, foundLayer, foundState)) {
    return true;
  }
  Log::warning("Animator on '" + gameObject().name + "': " + call + " of state hash " +
               std::to_string(stateHash) + " found no such state" +
               (layer < 0 ? std::string() : " on layer " + std::to_string(layer)));
  return false;
}

void Animator::setLayerWeight(int layer, float weight) {
  if (!checkLayer(layer, "setLayerWeight") || layer == 0) return;
  if (!std::isfinite(weight)) {
    Log::error("Animator on '" + gameObject().name + "': layer weight " + std::to_string(weight) +
               " refused");
    return;
  }
  layers_[static_cast<size_t>(layer)].weight = weight;
}

// Restarts the state even if it is already current. Setting count to 1 discards the other entries,
// and with them any running fade.
void Animator::play(int stateHash, int layer, float normalizedTime) {
  int l = 0, s = 0;
  if (!resolve(stateHash, layer, "play", l, s)) return;
  Layer& y = layers_[static_cast<size_t>(l)];
  y.blend[0] = {s, stateHash, 1.0f, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f};
  restamp(l, y.blend[0]);
  y.count = 1;
  y.current = s;
  y.fading = false;
}

void Animator::crossFade(int stateHash, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
  int l = 0, s = 0;
  if (!resolve(stateHash, layer, "crossFade", l, s)) return;
  Layer& y = layers_[static_cast<size_t>(l)];
  if (y.current == s) return;
  float seconds = y.current < 0 ? 0.0f : normalizedDuration * cycleSeconds(stateOf(l, y.current));
  // The negated comparison also catches NaN. A duration of 0.25 from a state with a 2-second cycle
  // gives a 0.5-second fade. The found layer l is passed on, so play() does not search again from
  // a negative layer.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    play(stateHash, l, normalizedTimeOffset);
    return;
  }
  int target = -1;
  for (int i = 0; i < y.count; ++i) {
    if (y.blend[static_cast<size_t>(i)].stateIndex == s) target = i;
  }
  // The array is full and the target is not in it, so the lightest entry makes room. Later entries
  // shift down to keep the array contiguous, and the rest are rescaled to add up to 1: 0.4, 0.3,
  // 0.2 and 0.1 become about 0.44, 0.33 and 0.22.
  if (target < 0 && y.count == maxBlendedStates) {
    int least = 0;
    for (int i = 1; i < y.count; ++i) {
      if (y.blend[static_cast<size_t>(i)].weight < y.blend[static_cast<size_t>(least)].weight) {
        least = i;
      }
    }
    for (int i = least; i + 1 < y.count; ++i) {
      y.blend[static_cast<size_t>(i)] = y.blend[static_cast<size_t>(i) + 1];
    }
    --y.count;
    float sum = 0.0f;
    for (int i = 0; i < y.count; ++i) sum += y.blend[static_cast<size_t>(i)].weight;
    for (int i = 0; i < y.count; ++i) {
      auto& w = y.blend[static_cast<size_t>(i)];
      w.weight = sum > 0.0f ? w.weight / sum : 1.0f / static_cast<float>(y.count);
    }
  }
  // Taken after any removal, so that fadeFrom and blend share the same indices. advance()
  // interpolates from this snapshot, not from the previous frame's weights.
  for (int i = 0; i < y.count; ++i) {
    y.fadeFrom[static_cast<size_t>(i)] = y.blend[static_cast<size_t>(i)].weight;
  }
  if (target < 0) {
    AnimatorStateWeight& w = y.blend[static_cast<size_t>(y.count)];
    w = {s, stateHash, 0.0f, std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0.0f,
         0.0f};
    restamp(l, w);
    y.fadeFrom[static_cast<size_t>(y.count)] = 0.0f;
    ++y.count;
  }
  y.current = s;
  y.fading = true;
  y.fadeElapsed = 0.0f;
  y.fadeDuration = seconds;
}

// A zero, negative or non-finite deltaTime counts as a step of 0, which leaves clocks and fades
// where they are.
void Animator::advance(float deltaTime) {
  float d = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime * speed : 0.0f;
  if (!std::isfinite(d)) d = 0.0f;
  for (int l = 0; l < layerCount(); ++l) {
    Layer& y = layers_[static_cast<size_t>(l)];
    for (int i = 0; i < y.count; ++i) {
      AnimatorStateWeight& w = y.blend[static_cast<size_t>(i)];
      const AnimatorState& s = stateOf(l, w.stateIndex);
      // addState() replaces lengths that are not positive, so the divisor is above zero.
      w.normalizedTime += d * s.speed / s.length;
      restamp(l, w);
    }
    if (!y.fading) continue;
    // The absolute step lets a fade finish even when a negative animator speed runs the clocks
    // backwards. The states' own speeds play no part here.
    y.fadeElapsed += std::abs(d);
    float p = std::min(1.0f, y.fadeElapsed / y.fadeDuration);
    int keep = 0;
    for (int i = 0; i < y.count; ++i) {
      AnimatorStateWeight& w = y.blend[static_cast<size_t>(i)];
      bool isTarget = w.stateIndex == y.current;
      // With p at 0.5, a target that began at 0.3 reaches 0.15 + 0.5 = 0.65 while another state
      // falls from 0.7 to 0.35, so the sum stays 1.
      w.weight = y.fadeFrom[static_cast<size_t>(i)] * (1.0f - p) + (isTarget ? p : 0.0f);
      if (isTarget) keep = i;
    }
    if (p >= 1.0f) {
      // The target moves to slot 0 with its clock intact, so its pose does not jump when the fade
      // ends.
      y.blend[0] = y.blend[static_cast<size_t>(keep)];
      y.blend[0].weight = 1.0f;
      y.count = 1;
      y.fading = false;
    }
  }
}

void Animator::update() {
  advance(time().deltaTime);
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!checkLayer(layer, "currentStateInfo")) return info;
  const Layer& y = layers_[static_cast<size_t>(layer)];
  // Reports the fade's target during a transition. With no current state nothing matches, and info
  // is returned with valid still false.
  for (int i = 0; i < y.count; ++i) {
    const AnimatorStateWeight& w = y.blend[static_cast<size_t>(i)];
    if (w.stateIndex != y.current) continue;
    const AnimatorState& s = stateOf(layer, w.stateIndex);
    info.valid = true;
    info.shortNameHash = s.nameHash;
    info.normalizedTime = w.normalizedTime;
    info.length = cycleSeconds(s);
    info.speed = s.speed;
    info.loop = s.loop;
  }
  return info;
}

bool Animator::isInTransition(int layer) const {
  if (!checkLayer(layer, "isInTransition")) return false;
  return layers_[static_cast<size_t>(layer)].fading;
}

bool Animator::hasState(int stateHash, int layer) const {
  int l = 0, s = 0;
  return controller_ && controller_->findState(stateHash, layer, l, s);
}

}  // namespace Platform
