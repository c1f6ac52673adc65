/*
 * Drives a manual test screen for the vibrator: a capability report first, then a typed waveform
 * that can be played and cancelled. start writes the report and connects whichever widgets are
 * present. Finishing an edit replaces both the stored timings and the error count; playing reads
 * these two and goes ahead only with no errors and a stored waveform. Messages are added below the
 * report in the same label.
 */
#include "feedback/VibratorController.hpp"

#include <array>
#include <charconv>

#include "platform/device/Device.hpp"

namespace QUOSK::Vibrator {

namespace {

const char* boolText(bool value) {
  return value ? "True" : "False";
}

void row(std::string& out, std::string_view name, std::string_view value) {
  out += "\n\t ";
  out += name;
  out += " \t| ";
  out += value;
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string VibratorController::report(const Vibrator& vibrator) {
  std::string out = "[DEVICE] Type: ";
  out += Platform::toString(Platform::Device::kind());
  out += "\n[DEVICE] Model: " + Platform::Device::model();
  out += "\n[DEVICE] Name: " + Platform::Device::name();
  // This answer includes the canVibrate switch, so False does not prove that the device lacks a
  // motor.
  out += std::string("\n[Vibrator] HasVibrator: ") + boolText(vibrator.HasVibrator());
  out +=
      std::string("\n[Vibrator] HasAmplitudeControl: ") + boolText(vibrator.HasAmplitudeControl());
  out += std::string("\n[Vibrator] IsVibrationEffectsSupported: ") +
         boolText(vibrator.IsVibrationEffectsSupported());
  out += std::string("\n[Vibrator] IsPredefinedEffectsSupported: ") +
         boolText(vibrator.IsPredefinedEffectsSupported());
  out += std::string("\n[Vibrator] IsCompositionsSupported: ") +
         boolText(vibrator.IsCompositionsSupported());

  out += "\n[Vibrator] Effects support:";
  if (auto effects = vibrator.EffectSupported()) {
    // Entry i of the array is taken as the answer for listed[i], by position and not by enum
    // value: EFFECT_HEAVY_CLICK is 5 but reads entry 3. Reordering the list would mislabel the
    // rows.
    constexpr std::array listed = {
        VibrationEffect::EFFECT_CLICK, VibrationEffect::EFFECT_DOUBLE_CLICK,
        VibrationEffect::EFFECT_TICK, VibrationEffect::EFFECT_HEAVY_CLICK};
    for (size_t i = 0; i < listed.size(); ++i) {
      row(out, toString(listed[i]), i < effects->size() ? toString((*effects)[i]) : "MISSING");
    }
  } else {
    out += "\n\tNONE";
  }

  out += "\n[Vibrator] Primitives support:";
  if (auto primitives = vibrator.PrimitivesSupported()) {
    // Paired by position too: PRIMITIVE_TICK is 7 but reads entry 4.
    constexpr std::array listed = {
        CompositionPrimitiveId::PRIMITIVE_CLICK, CompositionPrimitiveId::PRIMITIVE_QUICK_RISE,
        CompositionPrimitiveId::PRIMITIVE_SLOW_RISE, CompositionPrimitiveId::PRIMITIVE_QUICK_FALL,
        CompositionPrimitiveId::PRIMITIVE_TICK};
    for (size_t i = 0; i < listed.size(); ++i) {
      row(out, toString(listed[i]),
          i < primitives->size() ? boolText((*primitives)[i]) : "MISSING");
    }
  } else {
    out += "\n\tNONE";
  }
  return out;
}

// " +25 " gives 25. "+-5" keeps its plus sign and so fails, where dropping it would have let -5
// through.
std::optional<std::int32_t> VibratorController::parsePiece(std::string_view piece) {
  while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
  // from_chars takes a minus sign but not a plus sign.
  if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The error code catches "2147483648", which overflows; the end test catches "12ms", where
  // parsing stops after 12.
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

void VibratorController::start() {
  if (console && vibrator) console->setText(report(*vibrator));
  if (timingsField) {
    _subscriptions +=
        timingsField->onEndEdit.connect(this, &VibratorController::TimingsEditHandler);
  }
  if (play) _subscriptions += play->onClick.connect(this, &VibratorController::TestWaveForm);
  if (cancel) _subscriptions += cancel->onClick.connect(this, &VibratorController::CancelHandler);
}

// "100,,50x" stores {100, 0, 0} with two errors. An empty field is still one piece, so it stores
// {0} with one error, and a trailing comma also costs an error.
void VibratorController::TimingsEditHandler(const std::string& value) {
  _parseErrors = 0;
  std::vector<std::int64_t> parsed;
  size_t begin = 0;
  while (true) {
    size_t comma = value.find(',', begin);
    std::string_view piece = std::string_view(value).substr(
        begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (std::optional<std::int32_t> number = parsePiece(piece)) {
      parsed.push_back(*number);
    } else {
      // The zero keeps later pieces at their own index; it is not played, since the error count
      // blocks TestWaveForm.
      parsed.push_back(0);
      append("\n[ERROR] Can't parse " + std::string(piece));
      ++*_parseErrors;
    }
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  _timings = std::move(parsed);
}

void VibratorController::TestWaveForm() {
  if (_parseErrors >= 1) {
    append("\n[ERROR] Can't play having " + std::to_string(*_parseErrors) + " parse errors");
    return;
  }
  if (!_timings.get().has_value()) {
    append("\n[ERROR] Can't play: no waveform entered yet");
    return;
  }
  if (!vibrator) return;
  // The bridge takes the call either way; the tester must see that nothing
  // shook, not guess it from a still device.
  if (!vibrator->HasVibrator())
    append("\n[Vibrator] No vibrator to reach: the waveform played nowhere");
  // 0 starts over from the first timing, -1 plays once; a missing toggle counts as off.
  vibrator->VibrateWaveform(*_timings.get(), repeat && repeat->isOn() ? 0 : -1);
}

// Not gated by HasVibrator, so a repeating waveform can still be cancelled after canVibrate is
// turned off.
void VibratorController::CancelHandler() {
  if (vibrator) vibrator->Cancel();
}

void VibratorController::append(std::string_view text) {
  if (console) console->setText(console->text() + std::string(text));
}

}  // namespace QUOSK::Vibrator
