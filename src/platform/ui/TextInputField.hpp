// TextInputField: a one-line text entry. A click focuses it (while it is
// interactable); while focused it takes the text typed each frame and
// Backspace, and the host is asked for a keyboard (Input::textInputWanted).
// Editing ends on Return, on a press anywhere else, when the field is
// disabled, or by deactivate(); the end raises onEndEdit with the text.
//
// The text is UTF-8; characterLimit (0: none) counts code points, and
// control characters that a keyboard may send along are dropped.
#pragma once

#include <string>

#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Platform {

class TextInputField : public Selectable, public PointerClickReceiver {
 public:
  // Authored: the label that shows the text, and what shows while it is empty.
  Ref<TextLabel> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  TextInputField() = default;
  // A copy starts unfocused: the focus is the original's.
  TextInputField(const TextInputField& other) = default;

  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes (after the limit is applied).
  void setText(std::string text);

  bool isFocused() const { return focused_; }
  // Focuses the field; refused unless it is interactable.
  void activate();
  // Ends editing (raising onEndEdit) if the field is focused.
  void deactivate();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;
  void onPointerClick(const PointerEventData& e) override;

 private:
  void pressedSomewhere(const PointerEventData& e);
  void show();

  std::string text_;
  RuntimeState<bool> focused_{false};
  Connection pressSomewhere_;  // while focused: a press elsewhere ends editing
};

}  // namespace Platform
