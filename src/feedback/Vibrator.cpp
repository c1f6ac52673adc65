/*
 * Carries vibration requests and capability questions to one Java plugin object and turns its
 * answers into C++ values. awake builds that object and asks it once whether there is a motor;
 * onDestroy gives the reference back. In between, operations go through query or call, which test
 * for the object first, while the two array queries make that test themselves. The toString
 * overloads give readable names to the numbers involved.
 */
#include "feedback/Vibrator.hpp"

#include "platform/Log.hpp"

namespace QUOSK::Vibrator {

using Platform::JavaArg;
using Platform::JavaBridge;

namespace {

std::string named(std::string_view name, std::int32_t value) {
  return name.empty() ? std::to_string(value) : std::string(name);
}

}  // namespace

// The switch has no default, so a number that names no member leaves `name` empty and named prints
// the digits: 5 gives "EFFECT_HEAVY_CLICK", 3 gives "3".
std::string toString(VibrationEffect value) {
  std::string_view name;
  switch (value) {
    case VibrationEffect::EFFECT_CLICK:
      name = "EFFECT_CLICK";
      break;
    case VibrationEffect::EFFECT_DOUBLE_CLICK:
      name = "EFFECT_DOUBLE_CLICK";
      break;
    case VibrationEffect::EFFECT_TICK:
      name = "EFFECT_TICK";
      break;
    case VibrationEffect::EFFECT_HEAVY_CLICK:
      name = "EFFECT_HEAVY_CLICK";
      break;
  }
  return named(name, static_cast<std::int32_t>(value));
}

std::string toString(VibrationEffectSupport value) {
  std::string_view name;
  switch (value) {
    case VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_UNKNOWN:
      name = "VIBRATION_EFFECT_SUPPORT_UNKNOWN";
      break;
    case VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_YES:
      name = "VIBRATION_EFFECT_SUPPORT_YES";
      break;
    case VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_NO:
      name = "VIBRATION_EFFECT_SUPPORT_NO";
      break;
  }
  return named(name, static_cast<std::int32_t>(value));
}

std::string toString(CompositionPrimitiveId value) {
  std::string_view name;
  switch (value) {
    case CompositionPrimitiveId::PRIMITIVE_CLICK:
      name = "PRIMITIVE_CLICK";
      break;
    case CompositionPrimitiveId::PRIMITIVE_QUICK_RISE:
      name = "PRIMITIVE_QUICK_RISE";
      break;
    case CompositionPrimitiveId::PRIMITIVE_SLOW_RISE:
      name = "PRIMITIVE_SLOW_RISE";
      break;
    case CompositionPrimitiveId::PRIMITIVE_QUICK_FALL:
      name = "PRIMITIVE_QUICK_FALL";
      break;
    case CompositionPrimitiveId::PRIMITIVE_TICK:
      name = "PRIMITIVE_TICK";
      break;
  }
  return named(name, static_cast<std::int32_t>(value));
}

void Vibrator::awake() {
  JavaBridge& bridge = JavaBridge::current();
  Platform::JavaObject activity =
      bridge.getStaticObjectField(activityClass, activityField, activityType);
  Platform::Log::info("[Vibrator] Creating vibrator object");
  // The declared type goes along with the object because JNI finds a constructor by its exact
  // parameter types, and the plugin's takes android.app.Activity.
  vibrator = bridge.newObject(pluginClass, {JavaArg(activity, activityType)});
  // The plugin keeps what it needs of the activity; our reference is not needed.
  bridge.release(activity);
  // Without a plugin object the && stops before the Java call. canVibrate is left out of the
  // stored answer, so flipping the switch later takes effect without asking again.
  _hasVibrator = vibrator && bridge.callBoolean(vibrator, "HasVibrator");
}

void Vibrator::onDestroy() {
  JavaBridge::current().release(vibrator);
}

// False has two meanings here: the plugin answered no, or there is no plugin to ask.
bool Vibrator::query(std::string_view method) const {
  return vibrator && JavaBridge::current().callBoolean(vibrator, method);
}

void Vibrator::call(std::string_view method, JavaBridge::Args args) const {
  if (vibrator) JavaBridge::current().callVoid(vibrator, method, args);
}

bool Vibrator::HasAmplitudeControl() const {
  return query("HasAmplitudeControl");
}
bool Vibrator::IsVibrationEffectsSupported() const {
  return query("IsVibrationEffectsSupported");
}
bool Vibrator::IsPredefinedEffectsSupported() const {
  return query("IsPredefinedEffectsSupported");
}
bool Vibrator::IsCompositionsSupported() const {
  return query("IsCompositionsSupported");
}

// Absent and empty differ: absent means no plugin or no returned array, an empty vector means the
// plugin returned an array without entries.
std::optional<std::vector<VibrationEffectSupport>> Vibrator::EffectSupported() const {
  if (!vibrator) return std::nullopt;
  auto ints = JavaBridge::current().callIntArray(vibrator, "EffectSupported");
  if (!ints) return std::nullopt;
  std::vector<VibrationEffectSupport> support;
  support.reserve(ints->size());
  // The cast checks nothing, so a number outside the enum stays in the result and toString later
  // shows it as digits.
  for (std::int32_t value : *ints) support.push_back(static_cast<VibrationEffectSupport>(value));
  return support;
}

std::optional<std::vector<bool>> Vibrator::PrimitivesSupported() const {
  if (!vibrator) return std::nullopt;
  return JavaBridge::current().callBooleanArray(vibrator, "PrimitivesSupported");
}

void Vibrator::Vibrate(std::int64_t duration, std::int32_t amplitude) const {
  call("Vibrate", {duration, amplitude});
}

void Vibrator::VibratePredefined(std::int32_t effectId) const {
  call("VibratePredefined", {effectId});
}

void Vibrator::VibrateWaveform(std::span<const std::int64_t> timings,
                               std::span<const std::int32_t> amplitudes,
                               std::int32_t repeat) const {
  call("VibrateWaveform", {timings, amplitudes, repeat});
}

// Shares its Java name with the overload above; only the argument list separates ([JI)V from
// ([J[II)V.
void Vibrator::VibrateWaveform(std::span<const std::int64_t> timings, std::int32_t repeat) const {
  call("VibrateWaveform", {timings, repeat});
}

void Vibrator::VibrateComposition(std::span<const std::int32_t> primitiveIds) const {
  call("VibrateComposition", {primitiveIds});
}

void Vibrator::Cancel() const {
  call("Cancel");
}

}  // namespace QUOSK::Vibrator
