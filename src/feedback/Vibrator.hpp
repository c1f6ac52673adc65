// Vibrator: the game's only access to the phone's vibration motor. At creation
// it makes one instance of the Android vibration plugin (the Java class
// com.example.vibratecontroller.VibrateController) with the running activity,
// and then forwards each operation to the same-named Java method of that
// instance. The level controller vibrates while the character eats; the
// vibration test console exercises every operation; the settings panel sets
// the class-wide switch canVibrate.
//
// Java is reached through Platform::JavaBridge::current() (see JavaBridge.hpp).
//
// The Android host's side of the contract:
//   - the activity class com.quosk.corn.CornActivity declares
//       public static android.app.Activity currentActivity;
//     and sets it in onCreate, before the first scene is built;
//   - the plugin has a public constructor VibrateController(android.app.Activity)
//     and the public methods below, with exactly these JNI signatures:
//       HasVibrator ()Z                 HasAmplitudeControl ()Z
//       IsVibrationEffectsSupported ()Z IsPredefinedEffectsSupported ()Z
//       IsCompositionsSupported ()Z     EffectSupported ()[I
//       PrimitivesSupported ()[Z        Vibrate (JI)V
//       VibratePredefined (I)V          VibrateWaveform ([J[II)V
//       VibrateWaveform ([JI)V          VibrateComposition ([I)V
//       Cancel ()V
//     A waveform whose repeat index is 0 or more keeps repeating until Cancel.
//
// Without Java or without the plugin (desktop, or the class missing from the
// app) there is no plugin instance: the bridge has said why in one line at
// creation, and from then on every operation does nothing and every query
// answers false or an absent array. HasVibrator is then false, so callers that
// test it first stay silent.
//
// Apart from HasVibrator, operations are not gated by canVibrate or by the
// device's answer: callers test HasVibrator() first where they must stay
// quiet. Arrays go to Java as they are (an empty span is an empty Java array).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/bridge/JavaBridge.hpp"

namespace QUOSK::Vibrator {

// The integer values are the Android platform's; they travel as plain ints.
enum class VibrationEffect : std::int32_t {
  EFFECT_CLICK = 0,
  EFFECT_DOUBLE_CLICK = 1,
  EFFECT_TICK = 2,
  EFFECT_HEAVY_CLICK = 5,
};

enum class VibrationEffectSupport : std::int32_t {
  VIBRATION_EFFECT_SUPPORT_UNKNOWN = 0,
  VIBRATION_EFFECT_SUPPORT_YES = 1,
  VIBRATION_EFFECT_SUPPORT_NO = 2,
};

enum class CompositionPrimitiveId : std::int32_t {
  PRIMITIVE_CLICK = 1,
  PRIMITIVE_QUICK_RISE = 4,
  PRIMITIVE_SLOW_RISE = 5,
  PRIMITIVE_QUICK_FALL = 6,
  PRIMITIVE_TICK = 7,
};

// Member names ("EFFECT_TICK"); a value that names no member, which a plugin
// may hand back, is written as its number.
std::string toString(VibrationEffect value);
std::string toString(VibrationEffectSupport value);
std::string toString(CompositionPrimitiveId value);

class Vibrator : public Platform::Component {
 public:
  static constexpr std::string_view pluginClass = "com.example.vibratecontroller.VibrateController";
  static constexpr std::string_view activityClass = "com.quosk.corn.CornActivity";
  static constexpr std::string_view activityField = "currentActivity";
  static constexpr std::string_view activityType = "android.app.Activity";

  // The vibration switch, set by the settings panel; outlives every instance.
  static inline bool canVibrate = true;

  // The device's answer, asked once at creation, and canVibrate. No Java call.
  bool HasVibrator() const { return _hasVibrator && canVibrate; }
  bool HasAmplitudeControl() const;
  bool IsVibrationEffectsSupported() const;
  bool IsPredefinedEffectsSupported() const;
  bool IsCompositionsSupported() const;
  // Absent when the plugin returned no array; otherwise one entry per Java entry.
  std::optional<std::vector<VibrationEffectSupport>> EffectSupported() const;
  std::optional<std::vector<bool>> PrimitivesSupported() const;

  void Vibrate(std::int64_t duration, std::int32_t amplitude) const;
  void VibratePredefined(std::int32_t effectId) const;
  // `repeat` is the index in `timings` to start over from, -1 for once.
  void VibrateWaveform(std::span<const std::int64_t> timings,
                       std::span<const std::int32_t> amplitudes, std::int32_t repeat) const;
  void VibrateWaveform(std::span<const std::int64_t> timings, std::int32_t repeat) const;
  void VibrateComposition(std::span<const std::int32_t> primitiveIds) const;
  void Cancel() const;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  bool query(std::string_view method) const;
  void call(std::string_view method, Platform::JavaBridge::Args args = {}) const;

  // A copy makes its own plugin instance when it is created; it never shares
  // the original's.
  Platform::RuntimeState<Platform::JavaObject> vibrator;  // while the component lives
  Platform::RuntimeState<bool> _hasVibrator{false};
};

}  // namespace QUOSK::Vibrator
