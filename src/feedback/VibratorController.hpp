// VibratorController: the vibration test screen of the maker's library. At its
// first frame it writes a report of the device and of every capability the
// vibration bridge reports into its console label; the tester then types a
// waveform as comma-separated milliseconds, plays it once or repeating, and
// cancels it. Nothing in the game uses it; Game::buildScreen makes a scene of it.
//
// Parsing: every comma starts a new piece; each piece is a decimal integer
// in the 32-bit signed range, with white space around it and a leading sign
// allowed. A piece that is not one adds "\n[ERROR] Can't parse <piece>" to the
// console, counts as an error and leaves its slot 0. Play is refused, with one
// console line, while the last edit had errors.
//
// Decisions where the screen's contract left room:
//   - Play before any edit has been finished refuses with the console line
//     "\n[ERROR] Can't play: no waveform entered yet" and hands the bridge
//     nothing, rather than an absent array.
//   - A capability array shorter than the rows the report lists gets the row
//     "MISSING" for each entry it lacks; entries beyond those rows are not
//     shown. Either way the report never reads past the array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feedback/Vibrator.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextInputField.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/Toggle.hpp"

namespace QUOSK::Vibrator {

class VibratorController : public Platform::Component {
 public:
  // Authored.
  Platform::Ref<Vibrator> vibrator;
  Platform::Ref<Platform::TextLabel> console;
  Platform::Ref<Platform::TextInputField> timingsField;
  Platform::Ref<Platform::Toggle> repeat;
  Platform::Ref<Platform::Button> play;
  Platform::Ref<Platform::Button> cancel;

  void TimingsEditHandler(const std::string& value);
  void TestWaveForm();
  void CancelHandler();
  // Free for authored buttons; they do nothing.
  void TestVibrate() {}
  void TestEffect() {}
  void TestComposition() {}

  // The last parsed waveform; absent until the first edit is finished.
  const std::optional<std::vector<std::int64_t>>& timings() const { return *_timings; }
  int parseErrors() const { return _parseErrors; }

  // The report the first frame writes, from the bridge's answers now.
  static std::string report(const Vibrator& vibrator);
  // A piece of the field as a number, or absent when it is not one.
  static std::optional<std::int32_t> parsePiece(std::string_view piece);

 protected:
  void start() override;

 private:
  void append(std::string_view text);

  Platform::RuntimeState<std::optional<std::vector<std::int64_t>>> _timings;
  Platform::RuntimeState<int> _parseErrors{0};
  Platform::Connections _subscriptions;
};

}  // namespace QUOSK::Vibrator
