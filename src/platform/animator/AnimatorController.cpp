/*
 * Builds the layer and state tables that animators index into, and checks each state as it is
 * added so that playback can rely on it: hashes are unique within a layer, lengths positive and
 * speeds finite. Layers come first, then their states, then the choice of a default, because each
 * step looks up what the one before it stored.
 */
#include "platform/animator/AnimatorController.hpp"

#include <cmath>
#include <string>

#include "platform/Log.hpp"
#include "platform/animator/Animator.hpp"

namespace Platform {

int AnimatorController::addLayer(std::string layerName, AnimatorLayerBlending blending,
                                 float defaultWeight) {
  AnimatorLayer layer;
  layer.name = std::move(layerName);
  layer.blending = blending;
  // The first layer gets weight 1 whatever the caller passed.
  layer.defaultWeight = layers_.empty() ? 1.0f : defaultWeight;
  layers_.push_back(std::move(layer));
  return layerCount() - 1;
}

bool AnimatorController::addState(int layer, AnimatorState state) {
  if (layer < 0 || layer >= layerCount()) {
    Log::error("AnimatorController '" + name + "': state '" + state.name + "' for layer " +
               std::to_string(layer) + ", which does not exist");
    return false;
  }
  AnimatorLayer& l = layers_[static_cast<size_t>(layer)];
  state.nameHash = Animator::stringToHash(state.name);
  for (const AnimatorState& s : l.states) {
    // Comparing hashes instead of names also refuses two different names that collide; findState()
    // returns the first match, so the second state could not be reached.
    if (s.nameHash == state.nameHash) {
      Log::error("AnimatorController '" + name + "': layer '" + l.name + "' already holds '" +
                 s.name + "' with the hash of '" + state.name + "'");
      return false;
    }
  }
  // Written as a negation so that NaN is caught too. Animator::advance() divides by this length.
  if (!(state.length > 0.0f) || !std::isfinite(state.length)) {
    Log::error("AnimatorController '" + name + "': state '" + state.name + "' has length " +
               std::to_string(state.length) + "; using 1 second");
    state.length = 1.0f;
  }
  // Zero and negative speeds are kept: they freeze the state or play it backwards.
  if (!std::isfinite(state.speed)) state.speed = 1.0f;
  if (state.pose.empty()) state.pose = state.name;
  state.poseHash = Animator::stringToHash(state.pose);
  l.states.push_back(std::move(state));
  return true;
}

bool AnimatorController::addState(int layer, std::string stateName, float length, bool loop,
                                  std::string pose, float speed) {
  AnimatorState state;
  state.name = std::move(stateName);
  state.length = length;
  state.loop = loop;
  state.pose = std::move(pose);
  state.speed = speed;
  return addState(layer, std::move(state));
}

bool AnimatorController::setDefaultState(int layer, std::string_view stateName) {
  int l = 0, s = 0;
  // A negative layer is refused first, because findState() would take it as a search through all
  // layers.
  if (layer < 0 || !findState(Animator::stringToHash(stateName), layer, l, s)) {
    Log::error("AnimatorController '" + name + "': no state '" + std::string(stateName) +
               "' on layer " + std::to_string(layer) + " to make the default");
    return false;
  }
  layers_[static_cast<size_t>(l)].defaultState = s;
  return true;
}

bool AnimatorController::findState(int stateHash, int layer, int& foundLayer,
                                   int& foundState) const {
  // A negative layer scans from 0 to the last one; without layers, last is -1 and the loop does
  // not run. The output arguments are written only on a match.
  int first = layer < 0 ? 0 : layer;
  int last = layer < 0 ? layerCount() - 1 : layer;
  if (layer >= layerCount()) return false;
  for (int l = first; l <= last; ++l) {
    const auto& states = layers_[static_cast<size_t>(l)].states;
    for (size_t s = 0; s < states.size(); ++s) {
      if (states[s].nameHash == stateHash) {
        foundLayer = l;
        foundState = static_cast<int>(s);
        return true;
      }
    }
  }
  return false;
}

}  // namespace Platform
