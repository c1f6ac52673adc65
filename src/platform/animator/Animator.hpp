// Plays the states of an animation controller (AnimatorController.hpp) on
// each of its layers and blends them: play a state at once, or cross-fade to
// it. It computes, every frame, which states each layer shows with what weight
// and at what normalized time; the character's model reads that through
// stateWeights() and evaluates the states' poses.
//
// Names and hashes. States are addressed by stringToHash(name): 32-bit FNV-1a
// over the name's bytes (offset basis 2166136261, prime 16777619), read as a
// signed int. It is fixed, so hashes may be stored in content and saves.
//
// Time. Each state in a blend keeps its own clock, advanced every frame tick by
// the scaled frame time times the state's speed times the animator's speed.
// Its normalized time is that clock over the state's length: 0 at the start, 1
// after one cycle, growing past 1 (looping states repeat their pose, others
// hold the last one; see AnimatorStateWeight::phase).
//
// Cross-fades. crossFade(state, d) blends from what the layer shows now to the
// state over d lengths of the layer's current state, where a length is the
// seconds one cycle of that state takes at its speed. The weights move
// linearly: every state in the blend goes from the weight it had when the fade
// began down to 0, the target from its weight up to 1, so the weights always
// add up to 1. A new fade may begin while one runs; a state still in the blend
// keeps its clock, a state joining it starts at the given offset. Fading to the
// layer's current state (shown fully, or already the target of the running
// fade) changes nothing. A non-positive duration plays the state at once.
//
// The current state of a layer is the state played or cross-faded to last.
// Layer 0 is always blended in full: its weight reads 1 and cannot be set.
// Unknown states and layers give a warning or error line and change nothing.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/animator/AnimatorController.hpp"

namespace Platform {

struct AnimatorStateInfo {
  bool valid = false;  // false for a layer without states or a bad layer index
  int shortNameHash = 0;
  float normalizedTime = 0.0f;
  // Seconds one cycle takes at the state's speed.
  float length = 0.0f;
  // The state's own playback speed.
  float speed = 1.0f;
  bool loop = false;
};

struct AnimatorStateWeight {
  int stateIndex = -1;  // into the layer's states in the controller
  int nameHash = 0;
  float weight = 0.0f;
  float normalizedTime = 0.0f;
  // Where the pose is: the fractional part of the normalized time for a
  // looping state, the normalized time held to 0..1 for one that is not.
  float phase = 0.0f;
};

class Animator : public Component {
 public:
  // The most states one layer blends at once; a fade that would need more
  // drops the state with the least weight.
  static constexpr int maxBlendedStates = 4;

  static int stringToHash(std::string_view name);

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  Animator(const Animator& other);

  // Puts every layer in its default state at its default weight.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Multiplies the playback of every state and fade.
  float speed = 1.0f;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  float getLayerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);

  // A negative layer means the first layer that holds the state.
  void play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
  void crossFade(int stateHash, float normalizedDuration, int layer = -1,
                 float normalizedTimeOffset = 0.0f);

  AnimatorStateInfo currentStateInfo(int layer) const;
  bool isInTransition(int layer) const;
  bool hasState(int stateHash, int layer = -1) const;
  // The states the layer shows now, with weights adding up to 1.
  std::span<const AnimatorStateWeight> stateWeights(int layer) const;
  // The controller's state behind an entry of stateWeights(layer).
  const AnimatorState* state(int layer, int stateIndex) const;

  // Advances every layer by `deltaTime` seconds; the frame tick calls it.
  void advance(float deltaTime);

 protected:
  void update() override;

 private:
  struct Layer {
    std::array<AnimatorStateWeight, maxBlendedStates> blend{};
    std::array<float, maxBlendedStates> fadeFrom{};
    int count = 0;
    int current = -1;
    float weight = 0.0f;
    bool fading = false;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
  };

  // Inline for the per-frame readers; the refusal and its line are out of line.
  bool checkLayer(int layer, const char* call) const {
    return (layer >= 0 && layer < layerCount()) || refuseLayer(layer, call);
  }
  bool refuseLayer(int layer, const char* call) const;
  bool resolve(int stateHash, int layer, const char* call, int& foundLayer, int& foundState) const;
  const AnimatorState& stateOf(int layer, int stateIndex) const;
  float cycleSeconds(const AnimatorState& s) const;
  void restamp(int layer, AnimatorStateWeight& w) const;
  void reset();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Layer> layers_;
};

// The per-frame readers are inline: the character's pose asks them for every
// layer and state every frame.
inline float Animator::getLayerWeight(int layer) const {
  if (!checkLayer(layer, "getLayerWeight")) return 0.0f;
  return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

inline std::span<const AnimatorStateWeight> Animator::stateWeights(int layer) const {
  if (!checkLayer(layer, "stateWeights")) return {};
  const Layer& y = layers_[static_cast<size_t>(layer)];
  return {y.blend.data(), static_cast<size_t>(y.count)};
}

inline const AnimatorState* Animator::state(int layer, int stateIndex) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  const auto& states = controller_->layers()[static_cast<size_t>(layer)].states;
  if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= states.size()) return nullptr;
  return &states[static_cast<size_t>(stateIndex)];
}

}  // namespace Platform
