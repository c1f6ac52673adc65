// UIGroup: fades and switches a whole branch of the interface at once. Its
// alpha multiplies into every graphic on its object and below; its
// interactable flag gates the buttons, toggles and fields there; its
// blocks-pointer flag, when off, lets pointer events pass through the
// graphics there as if they were not raycast targets.
//
// Groups nest: the values multiply (alpha) and combine with "and" (flags) up
// the tree, stopping after a group that ignores its parent groups. Only
// enabled groups count. Each change reaches the UIGroupChangeReceivers on the
// group's object and below it at once, so a receiver reading the group inside
// the hook sees the new value.
#pragma once

#include "platform/Component.hpp"

namespace Platform {

class UIGroup final : public Component {
 public:
  float alpha() const { return alpha_; }
  // Clamped to 0..1; a value that is not a number reads as 0.
  void setAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  bool blocksPointer() const { return blocksPointer_; }
  void setBlocksPointer(bool on);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on);

  // The combined values of the groups on `object` and above it.
  static float alphaFor(const GameObject& object);
  static bool interactableFor(const GameObject& object);
  static bool blocksPointerFor(const GameObject& object);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void notifyChanged();
  static void notifyTree(GameObject& object);

  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksPointer_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Platform
