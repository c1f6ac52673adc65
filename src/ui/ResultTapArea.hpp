// ResultTapArea: the tap element of the result screen; a click on it is the
// result screen's tap. Sits under the win or fail group, so it takes taps only
// while that group blocks the pointer.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/PointerReceivers.hpp"
#include "ui/ResultCanvasController.hpp"

namespace Corn::UI {

class ResultTapArea : public Platform::Component, public Platform::PointerClickReceiver {
 public:
  Platform::Ref<ResultCanvasController> resultCanvas;

 protected:
  void onPointerClick(const Platform::PointerEventData&) override;
};

}  // namespace Corn::UI
