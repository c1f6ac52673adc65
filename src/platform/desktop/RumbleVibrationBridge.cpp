/*
 * Turns vibration calls that arrive through a Java bridge into timed strengths for a controller's
 * two rumble motors. A caller reads an activity handle, constructs the plugin with it and invokes
 * methods on the plugin; the vibrate methods check their arguments and build a list of segments
 * for play. From there update, called regularly, moves through the list by comparing the clock
 * with segmentEnd_. All plugin handles share one joystick and one pattern, so a play or Cancel
 * through one handle replaces or ends what another started.
 */
#include "platform/desktop/RumbleVibrationBridge.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "platform/Log.hpp"

namespace Platform::Desktop {

namespace {

constexpr std::uint16_t full = 0xFFFF;
// 65535 divides evenly by 3 and 5, so nothing is lost: twoThirds is 43690, third 21845 and light
// 39321.
constexpr std::uint16_t twoThirds = full / 3 * 2;
constexpr std::uint16_t third = full / 3;
constexpr std::uint16_t light = full / 5 * 3;

// Count, order and type must all agree, with no widening from Int to Long. The asLong and asInt
// calls on the arguments rely on this.
bool matches(std::span<const JavaArg> args, std::initializer_list<JavaType> types) {
  if (args.size() != types.size()) return false;
  size_t i = 0;
  for (JavaType t : types) {
    if (args[i++].type() != t) return false;
  }
  return true;
}

// Android's amplitude as a motor strength; false outside -1..255.
bool strength(std::int64_t amplitude, std::uint16_t& out) {
  if (amplitude < -1 || amplitude > 255) return false;
  // 257 is 65535 / 255, so the scale ends exactly at full: 255 gives 65535, 128 gives 32896 and 0
  // stays 0.
  out = amplitude == -1 ? full : static_cast<std::uint16_t>(amplitude * 257);
  return true;
}

// Returns void so a void method can log and leave with one return statement. Callers refuse before
// reaching play, so the running pattern is left as it was.
void refuse(std::string_view method, std::string_view why) {
  Log::error("[Rumble] " + std::string(method) + " refused: " + std::string(why));
}

}  // namespace

std::unique_ptr<RumbleVibrationBridge> RumbleVibrationBridge::open(Clock clock) {
  // SDL counts subsystem starts, so a successful one needs a matching SDL_QuitSubSystem: at the
  // end of this method when no controller is found, otherwise in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    Log::info(std::string("[Rumble] no joystick support (") + SDL_GetError() +
              "): the desktop has no vibration motor");
    return nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_Joystick* joystick = SDL_JoystickOpen(i);
    if (!joystick) continue;
    if (SDL_JoystickHasRumble(joystick)) {
      if (!clock) clock = [] { return static_cast<std::uint64_t>(SDL_GetTicks64()); };
      return std::unique_ptr<RumbleVibrationBridge>(
          new RumbleVibrationBridge(joystick, std::move(clock)));
    }
    SDL_JoystickClose(joystick);
  }
  Log::info("[Rumble] no game controller with rumble: the desktop has no vibration motor");
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return nullptr;
}

RumbleVibrationBridge::RumbleVibrationBridge(SDL_Joystick* joystick, Clock clock)
    : joystick_(joystick), clock_(std::move(clock)) {
  const char* name = SDL_JoystickName(joystick);
  name_ = name ? name : "game controller";
  Log::info("[Rumble] vibration plays on " + name_);
}

RumbleVibrationBridge::~RumbleVibrationBridge() {
  if (joystick_) {
    SDL_JoystickRumble(joystick_, 0, 0, 0);
    SDL_JoystickClose(joystick_);
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Asks SDL again on each call while a joystick is held. The first call after an unplug drops the
// pattern and nulls the pointer, so the line is logged once and motors does nothing from then on.
bool RumbleVibrationBridge::checkConnected() {
  if (!joystick_) return false;
  if (SDL_JoystickGetAttached(joystick_)) return true;
  Log::info("[Rumble] " + name_ + " was disconnected: vibration stops");
  segments_.clear();
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  return false;
}

// Finds the segment that should be playing now, passing over those that ended between two calls.
// New ends are added to the old end, not to the clock, so late calls cause no drift. With 20, 80
// and 20 ms begun at 1000, a call at 1030 enters the second segment, which still ends at 1100,
// leaving 70 ms for the motors.
void RumbleVibrationBridge::update() {
  if (!checkConnected() || segments_.empty()) return;
  std::uint64_t now = clock_();
  if (now < segmentEnd_) return;
  // Play() refuses repeating parts that last no time, so this ends.
  while (now >= segmentEnd_) {
    ++index_;
    if (index_ >= segments_.size()) {
      if (repeat_ < 0) {
        stop();
        return;
      }
      index_ = static_cast<size_t>(repeat_);
    }
    segmentEnd_ += segments_[index_].ms;
  }
  startSegment();
}

// Replaces the current pattern; an empty list just stops it. repeat must be -1 or a valid index
// from which the segments last more than 0 ms in total, which vibrateWaveform checks before
// calling.
void RumbleVibrationBridge::play(std::vector<Segment> segments, int repeat) {
  if (!checkConnected()) return;
  if (segments.empty()) {
    stop();
    return;
  }
  segments_ = std::move(segments);
  repeat_ = repeat;
  index_ = 0;
  segmentEnd_ = clock_() + segments_[0].ms;
  // For still 0 ms, moving 100 ms, the first end is already reached, so update enters the second
  // segment at once instead of a frame later.
  if (segments_[0].ms == 0) {
    update();  // moves straight on to the first segment that lasts
  } else {
    startSegment();
  }
}

void RumbleVibrationBridge::stop() {
  segments_.clear();
  motors(0, 0, 0);
}

void RumbleVibrationBridge::startSegment() {
  const Segment& s = segments_[index_];
  motors(s.low, s.high, segmentEnd_ - clock_());
}

void RumbleVibrationBridge::motors(std::uint16_t low, std::uint16_t high, std::uint64_t ms) {
  if (!joystick_) return;
  // A 20 ms pulse is sent as 270 ms; the next segment or stop cuts it short, because each SDL
  // rumble call cancels the one before. Stillness needs no duration.
  std::uint64_t lasting = low || high ? ms + slackMs : 0;
  SDL_JoystickRumble(
      joystick_, low, high,
      static_cast<Uint32>(std::min<std::uint64_t>(lasting, std::numeric_limits<Uint32>::max())));
}

JavaObject RumbleVibrationBridge::staticObjectField(std::string_view className,
                                                    std::string_view fieldName,
                                                    std::string_view fieldClass) {
  if (fieldClass != activityClass) {
    Log::error("[Rumble] no static field " + std::string(className) + "." + std::string(fieldName) +
               " of class " + std::string(fieldClass) + " on the desktop");
    return {};
  }
  JavaObject activity = newHandle();
  activities_.insert(activity.id());
  return activity;
}

JavaObject RumbleVibrationBridge::construct(std::string_view className,
                                            std::span<const JavaArg> args) {
  if (className != pluginClass) {
    Log::error("[Rumble] no Java class " + std::string(className) + " on the desktop");
    return {};
  }
  // matches must come first: it proves there is exactly one Object argument before args[0] is
  // read. The activity's id must also not have been released yet.
  if (!matches(args, {JavaType::Object}) || args[0].asObject().declaredClass != activityClass ||
      !activities_.count(args[0].asObject().object.id())) {
    Log::error("[Rumble] " + std::string(pluginClass) + " is made with the running activity");
    return {};
  }
  JavaObject plugin = newHandle();
  plugins_.insert(plugin.id());
  return plugin;
}

void RumbleVibrationBridge::releaseObject(JavaObject object) {
  if (!plugins_.erase(object.id()) && !activities_.erase(object.id())) {
    Log::error("[Rumble] release of an object this bridge did not make");
  }
}

// Methods are chosen by name, return type and parameter list together. A target that is not a live
// plugin, or an unknown signature, logs an error and yields the default result.
JavaResult RumbleVibrationBridge::invoke(JavaObject target, std::string_view method,
                                         JavaType returns, std::span<const JavaArg> args) {
  JavaResult result;
  if (!plugins_.count(target.id())) {
    Log::error("[Rumble] " + std::string(method) + " called on an object that is not a live " +
               std::string(pluginClass));
    return result;
  }
  auto is = [&](std::string_view name, JavaType type, std::initializer_list<JavaType> params) {
    return method == name && returns == type && matches(args, params);
  };
  if (is("HasVibrator", JavaType::Boolean, {})) {
    result.boolean = checkConnected();
  } else if (is("HasAmplitudeControl", JavaType::Boolean, {}) ||
             is("IsVibrationEffectsSupported", JavaType::Boolean, {}) ||
             is("IsPredefinedEffectsSupported", JavaType::Boolean, {}) ||
             is("IsCompositionsSupported", JavaType::Boolean, {})) {
    result.boolean = true;
  } else if (is("EffectSupported", JavaType::IntArray, {})) {
    result.ints = std::vector<std::int32_t>(4, 1);  // VIBRATION_EFFECT_SUPPORT_YES
  } else if (is("PrimitivesSupported", JavaType::BooleanArray, {})) {
    result.booleans = std::vector<bool>(5, true);
  } else if (is("Vibrate", JavaType::Void, {JavaType::Long, JavaType::Int})) {
    vibrateOnce(args);
  } else if (is("VibratePredefined", JavaType::Void, {JavaType::Int})) {
    vibratePredefined(args);
  } else if (is("VibrateWaveform", JavaType::Void,
                {JavaType::LongArray, JavaType::IntArray, JavaType::Int}) ||
             is("VibrateWaveform", JavaType::Void, {JavaType::LongArray, JavaType::Int})) {
    vibrateWaveform(args);
  } else if (is("VibrateComposition", JavaType::Void, {JavaType::IntArray})) {
    vibrateComposition(args);
  } else if (is("Cancel", JavaType::Void, {})) {
    stop();
  } else {
    Log::error("[Rumble] " + std::string(pluginClass) + " has no method " + std::string(method) +
               " with these arguments and result");
  }
  return result;
}

void RumbleVibrationBridge::vibrateOnce(std::span<const JavaArg> args) {
  std::int64_t ms = args[0].asLong();
  std::uint16_t power = 0;
  if (ms <= 0) return refuse("Vibrate", "the duration must be above 0 ms");
  // strength accepts 0, which a waveform uses for stillness, so a single pulse has to refuse it
  // separately.
  if (!strength(args[1].asInt(), power) || power == 0) {
    return refuse("Vibrate", "the amplitude must be 1 to 255, or -1 for the default");
  }
  play({{static_cast<std::uint64_t>(ms), power, power}}, -1);
}

// Serves both overloads, told apart by the argument count. Without amplitudes, timings 0, 100, 50
// with repeat 1 become still 0 ms, full 100 ms and still 50 ms, and the last two go round. Empty
// timings with repeat -1 pass the checks and end as a stop.
void RumbleVibrationBridge::vibrateWaveform(std::span<const JavaArg> args) {
  std::span<const std::int64_t> timings = args[0].asLongArray();
  bool withAmplitudes = args.size() == 3;
  std::span<const std::int32_t> amplitudes =
      withAmplitudes ? args[1].asIntArray() : std::span<const std::int32_t>();
  int repeat = args.back().asInt();
  if (withAmplitudes && amplitudes.size() != timings.size()) {
    return refuse("VibrateWaveform", "timings and amplitudes differ in length");
  }
  if (repeat < -1 || (repeat >= 0 && static_cast<size_t>(repeat) >= timings.size())) {
    return refuse("VibrateWaveform",
                  "the repeat index " + std::to_string(repeat) + " is outside the pattern");
  }
  std::vector<Segment> segments;
  segments.reserve(timings.size());
  std::uint64_t repeating = 0;
  for (size_t i = 0; i < timings.size(); ++i) {
    if (timings[i] < 0) return refuse("VibrateWaveform", "a timing is negative");
    std::uint16_t power = 0;
    if (withAmplitudes) {
      if (!strength(amplitudes[i], power)) {
        return refuse("VibrateWaveform", "an amplitude is outside -1 to 255");
      }
    } else {
      power = i % 2 == 1 ? full : 0;  // still first, then moving, in turn
    }
    auto ms = static_cast<std::uint64_t>(timings[i]);
    // Only time from the repeat index on counts: timings 100, 0 with repeat 1 add up to 0 and are
    // refused below, since update's loop could never pass the present.
    if (repeat >= 0 && i >= static_cast<size_t>(repeat)) repeating += ms;
    segments.push_back({ms, power, power});
  }
  if (repeat >= 0 && repeating == 0) {
    return refuse("VibrateWaveform", "the repeating part lasts no time");
  }
  play(std::move(segments), repeat);
}

void RumbleVibrationBridge::vibratePredefined(std::span<const JavaArg> args) {
  switch (args[0].asInt()) {
    case 0:  // EFFECT_CLICK
      return play({{20, full, full}}, -1);
    case 1:  // EFFECT_DOUBLE_CLICK
      return play({{20, full, full}, {80, 0, 0}, {20, full, full}}, -1);
    case 2:  // EFFECT_TICK: the light motor only
      return play({{10, 0, light}}, -1);
    case 5:  // EFFECT_HEAVY_CLICK
      return play({{40, full, full}}, -1);
    default:
      return refuse("VibratePredefined", "no effect " + std::to_string(args[0].asInt()));
  }
}

// Joins the primitives without gaps: ids 1 and 4 give four segments lasting 20 + 3 * 40 = 140 ms.
// play runs only after the whole list is read, so one unknown id refuses everything and the
// earlier pattern goes on.
void RumbleVibrationBridge::vibrateComposition(std::span<const JavaArg> args) {
  std::vector<Segment> segments;
  for (std::int32_t id : args[0].asIntArray()) {
    switch (id) {
      case 1:  // PRIMITIVE_CLICK
        segments.push_back({20, full, full});
        break;
      case 4:  // PRIMITIVE_QUICK_RISE
        segments.insert(segments.end(),
                        {{40, third, third}, {40, twoThirds, twoThirds}, {40, full, full}});
        break;
      case 5:  // PRIMITIVE_SLOW_RISE
        segments.insert(segments.end(),
                        {{100, third, third}, {100, twoThirds, twoThirds}, {100, full, full}});
        break;
      case 6:  // PRIMITIVE_QUICK_FALL
        segments.insert(segments.end(),
                        {{40, full, full}, {40, twoThirds, twoThirds}, {40, third, third}});
        break;
      case 7:  // PRIMITIVE_TICK
        segments.push_back({10, 0, light});
        break;
      default:
        return refuse("VibrateComposition", "no primitive " + std::to_string(id));
    }
  }
  play(std::move(segments), -1);
}

}  // namespace Platform::Desktop
