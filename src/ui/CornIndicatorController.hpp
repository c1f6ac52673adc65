// CornIndicatorController: one icon of the level indicator's row, standing for
// one cob of the current level. The row (LevelIndicatorController) shows it
// with the regular picture (Init), swaps in the gathered picture when its cob
// is won (Gather), and hides it when the level changes (Release, which raises
// onReleased once the fade-out has ended). Spawn hides it at once.
//
// States: Released (hidden, out of the row) -> Init -> Initialized once the
// fade-in has ended; any but Gathered -> Gather -> Gathered after the two-part
// picture change; Initialized or Gathered -> Release -> Released.
//
// One fade at a time: a new fade stops the one still running (whose callback
// then never runs), so a release during a gather leaves the icon Released and
// hidden rather than two fades fighting over its alpha. A fade time of 0 or
// less finishes in the frame it starts.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/UIGroup.hpp"
#include "ui/CornIndicatorData.hpp"

namespace Corn::UI {

class CornIndicatorController : public Platform::Component {
 public:
  enum class IndicatorState : std::int32_t { Initialized = 0, Gathered = 1, Released = 2 };

  Platform::Event<CornIndicatorController*> onReleased;
  Platform::Ref<Platform::UIGroup> group;
  Platform::Ref<Platform::LayoutElement> layout;
  Platform::Ref<Platform::Image> image;
  std::shared_ptr<const CornIndicatorData> data;
  Platform::RuntimeState<IndicatorState> state{IndicatorState::Released};

  void Spawn();
  void Init();
  void Gather();
  // True when a fade-out was started.
  bool Release();

 private:
  using Callback = void (CornIndicatorController::*)();

  void ReleaseHandler();
  void InitHandler();
  void GatherHandler();
  void startFade(Platform::Routine routine);
  Platform::Routine FadeElement(float sourceAlpha, float destinationAlpha, Callback callback);
  Platform::Routine FadeIcon(float sourceAlpha, float destinationAlpha,
                             Platform::SpriteHandle sprite, Callback callback);
  void setAlpha(float alpha);
  void setInRow(bool inRow);

  Platform::RuntimeState<Platform::RoutineHandle> _fade;
};

}  // namespace Corn::UI
