// TapArea: turns presses and releases on the full-screen tap element into the
// current cob's Play and Stop while a cob is in play. It sits on the element's
// NonDrawingGraphic (or TapAreaGraphic). The start-level button also presses
// it, with no event, when the finger of the start tap is still down as the
// cob arrives.
//
// Held or free: a press with an event is held until any release (another
// finger's too), the release of the primary pointer that WaitForUp catches,
// or a disable. While held, further presses are ignored, so a second finger
// neither spins the cob again nor takes over the press. A press without an
// event plays the cob and leaves the area free, so the next real press
// registers.
//
// WaitForUp, armed at every enable, stops the cob at the first release of the
// primary pointer, even one the canvas never routed here (the finger that
// started the cob went down before the area was enabled).
#pragma once

#include <optional>

#include "level/LevelController.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/PointerReceivers.hpp"
#include "ui/NonDrawingGraphic.hpp"

namespace Corn::UI {

class TapArea : public Platform::Component,
                public Platform::PointerDownReceiver,
                public Platform::PointerUpReceiver {
 public:
  // Carried for the authored scene; the area neither sets nor forwards to them.
  Platform::Ref<Platform::Component> pointerDownInterceptor;
  Platform::Ref<Platform::Component> pointerUpInterceptor;
  Platform::Ref<LevelSystem::LevelController> levelController;
  // The graphic on the same object; the validation hook fills it in.
  Platform::Ref<NonDrawingGraphic> graphic;

  // Null `e`: the start-level button's press, which plays without holding.
  void OnPointerDown(const Platform::PointerEventData* e);
  void OnPointerUp();
  bool held() const { return eventData.get().has_value(); }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onValidate() override;
  void onPointerDown(const Platform::PointerEventData& e) override { OnPointerDown(&e); }
  void onPointerUp(const Platform::PointerEventData&) override { OnPointerUp(); }

 private:
  void CornAppearedHandler();
  Platform::Routine WaitForUp();
  LevelSystem::CornController* corn() const;

  Platform::RuntimeState<std::optional<Platform::PointerEventData>> eventData;
  Platform::RuntimeState<Platform::RoutineHandle> _start;
  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
