/*
 * Edits a line of UTF-8 text while focused. activate asks for text input and listens for presses
 * anywhere; update then feeds typed text and Backspace through setText, which filters, limits,
 * shows and announces each change. The ways of ending all meet in deactivate, which undoes what
 * activate set up.
 */
#include "platform/ui/TextInputField.hpp"

#include "platform/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Platform {

namespace {

bool continuation(unsigned char c) {
  // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point.
  return (c & 0xC0) == 0x80;
}

size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += continuation(c) ? 0 : 1;
  return n;
}

// The first `limit` code points of `s`.
void truncate(std::string& s, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (continuation(static_cast<unsigned char>(s[i]))) continue;
    // Cuts where the code point after the limit starts, so none is split: limit 2 on bytes 61 C3
    // A9 62 stops at i = 3 and keeps three bytes.
    if (n++ == limit) {
      s.resize(i);
      return;
    }
  }
}

void dropControls(std::string& s) {
  // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and drop them as
  // controls.
  std::erase_if(s, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

void TextInputField::setText(std::string text) {
  dropControls(text);
  if (characterLimit > 0) truncate(text, static_cast<size_t>(characterLimit));
  if (text == text_) return;
  text_ = std::move(text);
  show();
  onValueChanged.raise(text_);
}

void TextInputField::activate() {
  if (focused_ || !isInteractable()) return;
  focused_ = true;
  scene().service<Input>().setTextInputWanted(true);
  pressSomewhere_ =
      scene().service<EventSystem>().onPress.connect(this, &TextInputField::pressedSomewhere);
}

void TextInputField::deactivate() {
  if (!focused_) return;
  // Cleared before onEndEdit is raised, so a handler that calls deactivate again returns at once
  // and the event is not repeated.
  focused_ = false;
  scene().service<Input>().setTextInputWanted(false);
  pressSomewhere_.reset();
  onEndEdit.raise(text_);
}

void TextInputField::onEnable() {
  Selectable::onEnable();
  show();
}

void TextInputField::onDisable() {
  Selectable::onDisable();
  deactivate();
}

void TextInputField::onDestroy() {
  deactivate();
}

void TextInputField::onPointerClick(const PointerEventData& e) {
  if (e.button == MouseButton::Left) activate();
}

void TextInputField::pressedSomewhere(const PointerEventData& e) {
  const GameObject* at = e.rawPointerPress.get();
  // Climbing from the pressed object makes a press on a child, such as the label, count as on the
  // field. A press on nothing ends editing.
  for (const GameObject* o = at; o; o = o->parent()) {
    if (o == &gameObject()) return;  // on the field itself
  }
  deactivate();
}

void TextInputField::update() {
  if (!focused_) return;
  const Input& input = scene().service<Input>();
  if (!input.typedText().empty()) {
    std::string typed = input.typedText();
    dropControls(typed);
    if (characterLimit > 0) {
      // The min stops the unsigned subtraction from wrapping when the text is already longer than
      // the limit; room is then 0.
      size_t room = static_cast<size_t>(characterLimit) -
                    std::min(codePoints(text_), static_cast<size_t>(characterLimit));
      truncate(typed, room);
    }
    if (!typed.empty()) setText(text_ + typed);
  }
  if (input.keyPressed(Key::Backspace) && !text_.empty()) {
    std::string shorter = text_;
    size_t i = shorter.size();
    while (i > 0 && continuation(static_cast<unsigned char>(shorter[i - 1]))) --i;
    // i now stands just past the lead byte, so i - 1 removes the whole code point: for C3 A9, i
    // goes from 2 to 1 and the size becomes 0.
    shorter.resize(i > 0 ? i - 1 : 0);
    setText(std::move(shorter));
  }
  // Handled last, so onEndEdit includes text typed in the same frame.
  if (input.keyPressed(Key::Return) || input.keyPressed(Key::KeypadEnter)) deactivate();
}

void TextInputField::show() {
  if (TextLabel* label = textComponent.get()) label->setText(text_);
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

}  // namespace Platform
