// Keys as the input service names them. Printable keys use their lower-case
// ASCII code (Key('a'), Key('7')); hosts map their own key codes onto these.
#pragma once

namespace Platform {

enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Delete = 127,
  Left = 1000,
  Right,
  Up,
  Down,
  Home,
  End,
  KeypadEnter,
  Shift,
  Control,
  Alt,
  Back,  // the Android back button
};

}  // namespace Platform
