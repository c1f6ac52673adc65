/*
 * Lays out the controls on a canvas that is asleep, hands them to a controller on a separate
 * object, and wakes the canvas last. The label, input field, toggle and buttons are kept in local
 * pointers just for this wiring; once the build returns, the controller holds the links and this
 * code has no further part.
 */
#include "game/screens/VibrationConsoleScreen.hpp"

#include "feedback/Vibrator.hpp"
#include "feedback/VibratorController.hpp"
#include "game/screens/ScreenKit.hpp"
#include "platform/ui/TextInputField.hpp"
#include "platform/ui/Toggle.hpp"

namespace Game {

using namespace Platform;
using namespace ScreenKit;

void buildVibrationConsoleScreen(Scene& scene) {
  camera(scene, {0, 0, -10}, {0, 0, 0}, {0.10f, 0.11f, 0.14f, 1});
  Transform& root = canvas(scene);
  // Built asleep: the controls show their state when they wake, which must
  // be after their graphics are assigned.
  root.gameObject().setActive(false);
  const Color ink{0.93f, 0.95f, 1.0f, 1};

  // Elements anchored at y 1 hang from the top edge and take negative offsets, those at y 0 stand
  // on the bottom edge and take positive ones, so a canvas of another height changes only the gap
  // between the two groups.
  GameObject* title = element(scene, "Title", root, {0.5f, 1}, {0, -110}, {1000, 100});
  label(title, "VIBRATION CONSOLE", 64, {1.0f, 0.85f, 0.4f, 1})->setFont("DejaVuSans-Bold");

  GameObject* consoleBack =
      element(scene, "Console Panel", root, {0.5f, 1}, {0, -740}, {1000, 1060});
  panel(consoleBack, {0, 0, 0, 0.55f});
  GameObject* consoleText =
      element(scene, "Console", consoleBack->transform(), {0.5f, 0.5f}, {0, 0}, {950, 1010});
  TextLabel* console = label(consoleText, "", 32, ink);
  console->setAlignment(Alignment::UpperLeft);

  GameObject* fieldObject = element(scene, "Timings", root, {0.5f, 0}, {0, 580}, {1000, 110});
  Image* fieldBack = panel(fieldObject, {0.92f, 0.93f, 0.96f, 1});
  auto* field = fieldObject->addComponent<TextInputField>();
  field->targetGraphic = fieldBack;
  // The typed text and the placeholder have the same rectangle, font size and alignment, so the
  // hint stands where the typing will appear.
  GameObject* typed =
      element(scene, "Text", fieldObject->transform(), {0.5f, 0.5f}, {0, 0}, {950, 100});
  field->textComponent = label(typed, "", 44, {0.08f, 0.09f, 0.12f, 1});
  field->textComponent->setAlignment(Alignment::MiddleLeft);
  GameObject* hint =
      element(scene, "Placeholder", fieldObject->transform(), {0.5f, 0.5f}, {0, 0}, {950, 100});
  TextLabel* placeholder =
      label(hint, "timings in ms: 100, 200, 300", 44, {0.45f, 0.47f, 0.52f, 1});
  placeholder->setAlignment(Alignment::MiddleLeft);
  field->placeholder = placeholder;

  GameObject* toggleObject = element(scene, "Repeat", root, {0.5f, 0}, {-440, 420}, {96, 96});
  Image* box = panel(toggleObject, {0.92f, 0.93f, 0.96f, 1});
  auto* repeat = toggleObject->addComponent<Toggle>();
  repeat->targetGraphic = box;
  GameObject* check =
      element(scene, "Check Mark", toggleObject->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
  Image* mark = panel(check, {0.2f, 0.65f, 0.35f, 1});
  // The mark covers the middle 60 of the box's 96 units; without this it could take a tap meant
  // for the toggle under it.
  mark->setRaycastTarget(false);
  repeat->graphic = mark;
  GameObject* repeatText = element(scene, "Repeat Label", root, {0.5f, 0}, {-90, 420}, {560, 96});
  label(repeatText, "Repeat until cancelled", 44, ink)->setAlignment(Alignment::MiddleLeft);

  Button* play = button(scene, "Play", root, {0.5f, 0}, {-255, 230}, {470, 150}, "PLAY",
                        {0.2f, 0.6f, 0.32f, 1});
  Button* cancel = button(scene, "Cancel", root, {0.5f, 0}, {255, 230}, {470, 150}, "CANCEL",
                          {0.72f, 0.22f, 0.2f, 1});

  // This object is outside the canvas, so it isn't asleep while being wired; the references arrive
  // only after addComponent() returns and can't be counted on before.
  GameObject* consoleObject = scene.createObject("Vibration Console");
  auto* vibrator = consoleObject->addComponent<QUOSK::Vibrator::Vibrator>();
  auto* controller = consoleObject->addComponent<QUOSK::Vibrator::VibratorController>();
  controller->vibrator = vibrator;
  controller->console = console;
  controller->timingsField = field;
  controller->repeat = repeat;
  controller->play = play;
  controller->cancel = cancel;
  root.gameObject().setActive(true);
}

}  // namespace Game
