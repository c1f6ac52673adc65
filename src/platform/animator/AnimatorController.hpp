// The content of an animation controller: its layers and, on each, the states
// an animator can play. A state names the pose function the character's model
// evaluates at the state's normalized time; how poses look is content of the
// model, how they blend is the animator's (Animator.hpp).
//
// Layer 0 is the base layer and is always blended in full; further layers
// override or add to it by their weight. Build a controller completely before
// handing it to an animator: an animator keeps indices into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorState {
  std::string name;
  // Seconds one cycle of the pose takes at speed 1.
  float length = 1.0f;
  bool loop = true;
  // Playback speed of the state (1: as authored).
  float speed = 1.0f;
  // The pose function the model evaluates for this state; the state's name
  // when left empty.
  std::string pose;
  // Animator::stringToHash(name), filled in by addState.
  int nameHash = 0;
  // Animator::stringToHash(pose), filled in by addState, so that a pose read
  // every frame is not hashed every frame.
  int poseHash = 0;
};

struct AnimatorLayer {
  std::string name;
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  float defaultWeight = 0.0f;
  // Index of the state the layer shows before anything is played.
  int defaultState = 0;
  std::vector<AnimatorState> states;
};

class AnimatorController {
 public:
  std::string name = "AnimatorController";

  // Returns the new layer's index.
  int addLayer(std::string layerName,
               AnimatorLayerBlending blending = AnimatorLayerBlending::Override,
               float defaultWeight = 0.0f);
  // Refused with an error line for a layer that does not exist or a name
  // (hash) the layer already holds. A length that is not a positive number is
  // replaced by 1 second, with an error line. The first state added to a layer
  // is its default state.
  bool addState(int layer, AnimatorState state);
  bool addState(int layer, std::string stateName, float length, bool loop = true,
                std::string pose = {}, float speed = 1.0f);
  bool setDefaultState(int layer, std::string_view stateName);

  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // The state of a name hash: on `layer`, or with a negative layer on the
  // first layer that holds it. False when there is none.
  bool findState(int stateHash, int layer, int& foundLayer, int& foundState) const;

 private:
  std::vector<AnimatorLayer> layers_;
};

}  // namespace Platform
