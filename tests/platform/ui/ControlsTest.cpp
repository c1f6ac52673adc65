/*
 * Exercises Button, Toggle and TextInputField through simulated touches, mouse buttons, typed text
 * and keys. Each test builds its elements on the fixture's canvas, feeds events to input(), and
 * calls driver.step() to run the frame that delivers them. Except in the copy test, a
 * ClickListener on the same object records the callbacks, and its records are compared with what
 * the control should have reported.
 */
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextInputField.hpp"
#include "platform/ui/Toggle.hpp"

namespace UiTest {
namespace {

class ControlsTest : public UiFixture {
 protected:
  // Press and release fall in two separate frames at the same point, so the release lands on the
  // receiver that took the press and counts as a click.
  void tap(Vector2 p) {
    input().touchBegan(0, p);
    driver.step();
    input().touchEnded(0, p);
    driver.step();
  }
};

struct ClickListener : Component {
  int clicks = 0;
  std::vector<bool> states;
  std::vector<std::string> edits;
  void Clicked() { ++clicks; }
  void Changed(bool on) { states.push_back(on); }
  void Edited(const std::string& text) { edits.push_back(text); }
};

TEST_F(ControlsTest, ButtonListenersAreAddedAndRemoved) {
  GameObject* b = element("b", {300, 300}, {200, 100});
  b->addComponent<Image>();
  auto* button = b->addComponent<Button>();
  auto* listener = b->addComponent<ClickListener>();
  button->onClick.subscribe(listener, &ClickListener::Clicked);
  tap({300, 300});
  // A subscription is removed by the same object and method pair that added it, so the second tap
  // leaves the count at 1.
  button->onClick.unsubscribe(listener, &ClickListener::Clicked);
  tap({300, 300});
  EXPECT_EQ(listener->clicks, 1);

  button->onClick.subscribe(listener, &ClickListener::Clicked);
  // A control that is not interactable ignores both a tap and a direct click() call.
  button->setInteractable(false);
  tap({300, 300});
  button->click();
  EXPECT_EQ(listener->clicks, 1);
  button->setInteractable(true);
  input().mouseButtonDown(MouseButton::Right, {300, 300});  // only the primary button clicks
  driver.step();
  input().mouseButtonUp(MouseButton::Right, {300, 300});
  driver.step();
  EXPECT_EQ(listener->clicks, 1);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsEveryChange) {
  GameObject* t = element("t", {300, 300}, {100, 100});
  t->addComponent<Image>();
  auto* check = element("check", {50, 50}, {60, 60}, t)->addComponent<Image>();
  // The check mark covers the middle of the toggle, where the taps land; with its raycast target
  // off, the toggle's own image is what gets hit.
  check->setRaycastTarget(false);
  auto* toggle = t->addComponent<Toggle>();
  toggle->graphic = check;
  auto* listener = t->addComponent<ClickListener>();
  toggle->onValueChanged.subscribe(listener, &ClickListener::Changed);

  tap({300, 300});
  tap({300, 300});
  toggle->setIsOn(true);
  toggle->setIsOn(true);  // no change, no event
  // The silent setter skips the event but still updates the graphic: the recorded states end in
  // true while the check's tint alpha is already 0.
  toggle->setIsOnWithoutNotify(false);
  EXPECT_EQ(listener->states, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(check->tint().a, 0.0f);
  toggle->setIsOn(true);
  EXPECT_EQ(check->tint().a, 1.0f);
}

TEST_F(ControlsTest, TextFieldEditsAndReportsTheTextWhenEditingEnds) {
  GameObject* f = element("field", {500, 500}, {600, 80});
  f->addComponent<Image>();
  auto* label = element("text", {300, 40}, {580, 70}, f)->addComponent<TextLabel>();
  label->setRaycastTarget(false);
  auto* field = f->addComponent<TextInputField>();
  field->textComponent = label;
  auto* listener = f->addComponent<ClickListener>();
  field->onEndEdit.subscribe(listener, &ClickListener::Edited);

  input().textEntered("ignored");  // not focused yet
  tap({500, 500});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(input().textInputWanted());
  input().textEntered("100,2");
  driver.step();
  input().textEntered("00\n,é");
  driver.step();
  // The line break was dropped, so the text is "100,200,é" here. Backspace removes the whole é,
  // two bytes in UTF-8, and leaves "100,200,".
  input().keyDown(Key::Backspace);
  input().keyUp(Key::Backspace);
  driver.step();
  input().keyDown(Key::Return);
  driver.step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(listener->edits, (std::vector<std::string>{"100,200,"}));
  EXPECT_EQ(label->text(), "100,200,");
  EXPECT_FALSE(input().textInputWanted());

  // A press elsewhere ends the edit as well; so does disabling the field.
  tap({500, 500});
  tap({100, 1500});
  // The edit count goes from 1 (Return) to 2 (press elsewhere) to 3 (disabled after activate(),
  // which focuses the field without a pointer).
  field->activate();
  field->setEnabled(false);
  EXPECT_EQ(listener->edits.size(), 3u);

  field->setEnabled(true);
  field->characterLimit = 3;
  // The limit counts characters, not bytes: five é shrink to three, which take six bytes.
  field->setText("ééééé");
  EXPECT_EQ(field->text(), "ééé");
}

TEST_F(ControlsTest, CopiesKeepAuthoredValuesButNotThePressOrTheFocus) {
  GameObject* b = element("b", {300, 300}, {200, 100});
  auto* image = b->addComponent<Image>();
  auto* button = b->addComponent<Button>();
  button->targetGraphic = image;
  button->colors.pressed = {1, 0, 0, 1};
  auto* field = b->addComponent<TextInputField>();
  field->characterLimit = 4;
  field->setText("abc");
  // The touch is never released, so the source is both pressed and focused when it is copied.
  input().touchBegan(0, {300, 300});
  driver.step();
  field->activate();
  ASSERT_TRUE(button->isPressed());

  GameObject* copy = scene.instantiate(*b, &canvasObject->transform());
  auto* copiedButton = copy->getComponent<Button>();
  auto* copiedField = copy->getComponent<TextInputField>();
  EXPECT_FALSE(copiedButton->isPressed());
  // A reference to a component on the copied object must point at the copy's own Image; otherwise
  // the copy would tint the original.
  EXPECT_EQ(copiedButton->targetGraphic.get(), copy->getComponent<Image>());
  EXPECT_EQ(copiedButton->colors.pressed, Color(1, 0, 0, 1));
  EXPECT_FALSE(copiedField->isFocused());
  EXPECT_EQ(copiedField->text(), "abc");
  EXPECT_EQ(copiedField->characterLimit, 4);
}

}  // namespace
}  // namespace UiTest
