// RumbleVibrationBridge: the desktop's stand-in for the Android vibration
// plugin. It answers the Java bridge as an Android app with the plugin class
// com.example.vibratecontroller.VibrateController would, and plays what the
// game asks of that class on a connected game controller's rumble motors
// through SDL. The desktop host installs it when it finds a controller with
// rumble at start-up (windowed runs only: a headless run must not depend on
// what is plugged into the machine); otherwise the none bridge stays.
//
// What it pretends: any static field declared as android.app.Activity reads
// as the one activity; the plugin's constructor takes it; everything else
// Java would have (other classes, fields, methods) is absent, with one error
// line per attempt, as a missing class is on a phone.
//
// The plugin's contract on rumble motors:
//   HasVibrator               true while the controller is connected
//   HasAmplitudeControl, IsVibrationEffectsSupported,
//   IsPredefinedEffectsSupported, IsCompositionsSupported      true
//   EffectSupported           YES (1) for the four listed effects
//   PrimitivesSupported       true for the five listed primitives
//   Vibrate(ms, amplitude)    one pulse
//   VibrateWaveform(timings, amplitudes, repeat)  one segment per timing at
//                             its amplitude (0 is still)
//   VibrateWaveform(timings, repeat)  still and moving in turn, starting still
//   VibrateComposition(ids)   the primitives one after another, as short
//                             pulses and ramps
//   VibratePredefined(id)     click, double click, tick, heavy click as pulses
//   Cancel                    motors still at once
// Amplitudes are Android's: 1..255 from weakest to strongest, -1 for the
// device default (full strength here), 0 still. A repeat index of 0 or more
// starts the pattern over from that index until Cancel or the next play;
// -1 plays it once. Every play replaces the pattern before it.
//
// Input Android refuses is refused here with one error line and nothing
// played: amplitudes outside -1..255, timings and amplitudes of different
// lengths, a negative timing, a repeat index outside the pattern, and a
// repeating part that lasts no time at all (it would never let go).
//
// Timing: update() moves the pattern on to the clock's present and must be
// called once a frame (the host does). Each pulse is handed to SDL with a
// little slack beyond its length, so the motors stop by themselves if the
// updates stop. A segment longer than SDL's rumble limit (about a minute)
// ends early. A controller that is unplugged stops the pattern with one
// line; the bridge then answers HasVibrator false and stays silent for the
// rest of the run (a controller plugged in later is found at the next start).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/bridge/JavaBridge.hpp"

struct _SDL_Joystick;

namespace Platform::Desktop {

class RumbleVibrationBridge final : public JavaBridge {
 public:
  static constexpr std::string_view pluginClass = "com.example.vibratecontroller.VibrateController";
  static constexpr std::string_view activityClass = "android.app.Activity";
  // How long past its end a pulse keeps going if no update comes.
  static constexpr std::uint32_t slackMs = 250;

  // Milliseconds of a monotonic clock; SDL's ticks unless a test gives one.
  using Clock = std::function<std::uint64_t()>;

  // The first joystick with rumble motors, opened; null (with one
  // information line) when SDL has no joystick support or none has rumble.
  static std::unique_ptr<RumbleVibrationBridge> open(Clock clock = {});
  ~RumbleVibrationBridge() override;

  // Plays the pattern on to now; notices an unplugged controller.
  void update();

  bool connected() const { return joystick_ != nullptr; }
  const std::string& controllerName() const { return name_; }
  bool patternPlaying() const { return !segments_.empty(); }

 protected:
  JavaObject staticObjectField(std::string_view className, std::string_view fieldName,
                               std::string_view fieldClass) override;
  JavaObject construct(std::string_view className, std::span<const JavaArg> args) override;
  JavaResult invoke(JavaObject target, std::string_view method, JavaType returns,
                    std::span<const JavaArg> args) override;
  void releaseObject(JavaObject object) override;

 private:
  struct Segment {
    std::uint64_t ms = 0;
    std::uint16_t low = 0;   // the heavy, low-frequency motor
    std::uint16_t high = 0;  // the light, high-frequency motor
  };

  RumbleVibrationBridge(_SDL_Joystick* joystick, Clock clock);

  void play(std::vector<Segment> segments, int repeat);
  void stop();
  void startSegment();
  void motors(std::uint16_t low, std::uint16_t high, std::uint64_t ms);
  bool checkConnected();

  void vibrateWaveform(std::span<const JavaArg> args);
  void vibrateComposition(std::span<const JavaArg> args);
  void vibratePredefined(std::span<const JavaArg> args);
  void vibrateOnce(std::span<const JavaArg> args);

  _SDL_Joystick* joystick_ = nullptr;
  std::string name_;
  Clock clock_;
  std::set<std::uint64_t> activities_;
  std::set<std::uint64_t> plugins_;

  std::vector<Segment> segments_;  // empty: nothing playing
  int repeat_ = -1;
  size_t index_ = 0;
  std::uint64_t segmentEnd_ = 0;
};

}  // namespace Platform::Desktop
