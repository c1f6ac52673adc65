/*
 * Refreshes the score label each time the window is shown; without a label or counter the text
 * stays as it was.
 */
#include "windows/Window_Result.hpp"

#include <string>

#include "ui/ScoreCounter.hpp"

void Window_Result::Show() {
  IWindow::Show();
  Corn::UI::ScoreCounter* counter = Corn::UI::ScoreCounter::Instance();
  if (_score && counter) _score->setText(std::to_string(counter->CurScore()));
}
