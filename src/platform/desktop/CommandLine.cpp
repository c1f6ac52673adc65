/*
 * Turns argv into DesktopOptions, or into one line of error text. CLI11 only sorts the arguments
 * into flags and strings; parseCommandLine() then converts the strings itself, checks ranges,
 * refuses flags that contradict each other and last looks at the folders on disk. The first fault
 * ends the work. Values are written into the options as they pass, so after a false return the
 * options may already hold some of them.
 */
#include "platform/desktop/CommandLine.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Platform::Desktop {

namespace {

// Every preset is 960 high and its width follows from the ratio: 20:9 gives 960 * 9 / 20 = 432.
// The names are matched exactly by parseSize().
constexpr ScreenPreset presets[] = {
    {"16:9", 540, 960},    // the classic phone, and the default
    {"18:9", 480, 960},    //
    {"19.5:9", 444, 960},  // most current phones
    {"20:9", 432, 960},    //
    {"4:3", 720, 960},     // tablets
};

// Succeeds only if the number takes up the whole text, so "12x" fails, though it has by then
// written 12 to out. Leading spaces and a plus sign are refused, as is a number too large for T;
// an unsigned T also refuses a minus sign.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseSeconds(std::string_view text, float& out) {
  // from_chars for floats is not in every standard library this builds on.
  std::string copy(text);
  // strtof() needs a terminated string, which a string_view does not promise, hence the copy. It
  // also accepts "inf" and "nan" and turns an overflow into infinity; the isfinite() test refuses
  // all of these. out is overwritten even when the result is false.
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

}  // namespace

std::span<const ScreenPreset> screenPresets() {
  return presets;
}

bool parseSize(std::string_view text, int& width, int& height) {
  for (const ScreenPreset& p : presets) {
    if (text == p.name) {
      width = p.width;
      height = p.height;
      return true;
    }
  }
  // Splits at the first x, so "800x600" gives 800 and 600, while "1x2x3" fails because "2x3" is
  // not a whole number. The caller's width and height are written only once both sides have
  // passed.
  size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string_view::npos || !parseNumber(text.substr(0, x), w) ||
      !parseNumber(text.substr(x + 1), h)) {
    return false;
  }
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

namespace {

// The folder of --content must exist.
bool checkContentFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  // The error_code overload reports faults without throwing. A missing path may set ec as well, so
  // not_found is tested first to get the plainer message.
  auto status = std::filesystem::status(dir, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "--content names a folder that does not exist: \"" + dir + "\"";
  } else if (ec) {
    error = "--content cannot use \"" + dir + "\" (" + ec.message() + ")";
  } else if (!std::filesystem::is_directory(status)) {
    error = "--content names a file, not a folder: \"" + dir + "\"";
  } else {
    return true;
  }
  return false;
}

// The folder of --data-dir may not exist yet (the store makes it), but it
// must be able to: neither it nor a folder above it may be a file, and the
// nearest one that exists must be writable. Otherwise the record could only
// live in memory, which a player would not notice until it was lost.
bool checkDataFolder(const std::string& dir, std::string& error) {
  std::filesystem::path path = std::filesystem::absolute(dir);
  // Climbs from the folder towards the root until something exists. For /a/b/c with only /a
  // present, it passes c and b and judges /a. The path is made absolute first, so that a relative
  // name such as "data" has parents to climb to.
  for (std::filesystem::path p = path;; p = p.parent_path()) {
    std::error_code ec;
    auto status = std::filesystem::status(p, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
      // The root is its own parent; without this test the climb would never end.
      if (p == p.parent_path()) break;
      continue;
    }
    if (ec) {
      error = "--data-dir cannot use \"" + dir + "\" (" + ec.message() + ")";
      return false;
    }
    if (!std::filesystem::is_directory(status)) {
      error = p == path ? "--data-dir names a file, not a folder: \"" + dir + "\""
                        : "--data-dir lies under the file \"" + p.string() + "\"";
      return false;
    }
    // Making an entry in a folder takes both write and search permission on it.
    if (::access(p.c_str(), W_OK | X_OK) != 0) {
      error = "--data-dir cannot be written: \"" + p.string() + "\" (" + std::strerror(errno) + ")";
      return false;
    }
    break;
  }
  return true;
}

// One line for a fault CLI11 found, naming the flag.
std::string describe(const CLI::ParseError& e) {
  // These texts are matched against CLI11's own wording, so a change there makes a message fall
  // through to the last line and be shown as it came. "--size: 1 required TEXT missing" becomes
  // "--size needs a value".
  std::string what = e.what();
  if (size_t colon = what.find(": ");
      colon != std::string::npos && what.ends_with("required TEXT missing")) {
    return what.substr(0, colon) + " needs a value";
  }
  if (size_t at = what.find(" was given a disallowed flag override"); at != std::string::npos) {
    return "--" + what.substr(0, at) + " takes no value";
  }
  return what;
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, DesktopOptions& o, std::string& error) {
  CLI::App app{"corn"};
  // The library's built-in help flag would end parsing with an exception, which the catch below
  // would report as a fault.
  app.set_help_flag();  // help is an outcome of its own: main() prints usage()
  app.allow_extras();   // reported below as one line naming the first one
  // A flag given twice takes its last value, as a later flag overrides an
  // earlier one in most tools.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  // Numbers are taken as text first, so that a bad one gets the error lines written below instead
  // of the library's.
  std::string frames, fixedDt, size, seed, skill, levels, startLevel, checkDir;
  // With overrides disabled, a value attached to a flag, as in --headless=no, is an error that
  // describe() puts into words.
  app.add_flag("-h,--help", o.help)->disable_flag_override();
  app.add_flag("--headless", o.headless)->disable_flag_override();
  app.add_flag("--stats", o.stats)->disable_flag_override();
  app.add_flag("--demo", o.demo)->disable_flag_override();
  app.add_flag("--no-render", o.noRender)->disable_flag_override();
  app.add_flag("--autoplay", o.autoplay)->disable_flag_override();
  // The folder is optional: without one the shipped content is checked.
  app.add_option("--check-content", checkDir)->expected(0, 1);
  // One table serves both the registration and the checks after parsing, so a flag added to it
  // gets both.
  struct Valued {
    const char* flag;
    std::string* value;
  };
  const Valued valued[] = {
      {"--frames", &frames},      {"--fixed-dt", &fixedDt}, {"--screenshot", &o.screenshot},
      {"--size", &size},          {"--seed", &seed},        {"--content", &o.contentDir},
      {"--data-dir", &o.dataDir},
      {"--screen", &o.screen},    {"--analytics-url", &o.analyticsUrl},
      {"--app-link", &o.appLink}, {"--deferred-app-link", &o.deferredAppLink},
      {"--autoplay-skill", &skill}, {"--record", &o.recordPath},
      {"--replay", &o.replayPath},  {"--event-log", &o.eventLogPath},
      {"--levels", &levels},        {"--start-level", &startLevel},
  };
  for (const Valued& v : valued) app.add_option(v.flag, *v.value);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    error = describe(e);
    return false;
  }
  if (!app.remaining().empty()) {
    const std::string extra = app.remaining().front();
    error =
        (extra.starts_with("-") ? "unknown option \"" : "unexpected argument \"") + extra + "\"";
    return false;
  }
  for (const Valued& v : valued) {
    // A flag that was not given has an empty string too, which must not count as an empty value.
    if (app.count(v.flag) == 0) continue;
    // The text is cut at "=" before the lookup, so a swallowed "--size=800x600" is still
    // recognised as a flag. A value that starts with two dashes but names no known flag passes.
    const std::string& text = *v.value;
    // CLI11 takes the next argument as the value even when it is another
    // flag: `--content --data-dir D` must not read "--data-dir" as a folder.
    if (text.starts_with("--") && app.get_option_no_throw(text.substr(0, text.find('=')))) {
      error = std::string(v.flag) + " needs a value, not the flag " + text;
      return false;
    }
    // An app link may be given empty (the operating system may hand an
    // empty one); everything else needs a value.
    const std::string_view flag = v.flag;
    if (text.empty() && flag != "--app-link" && flag != "--deferred-app-link") {
      error = std::string(v.flag) + " needs a non-empty value";
      return false;
    }
  }
  // A folder given here replaces the one from --content; without one, that of --content stays.
  // This has to come before the folder check at the end, which then covers either.
  if (app.count("--check-content")) {
    o.checkContent = true;
    if (checkDir.starts_with("--")) {
      error = "--check-content takes a folder, not the flag " + checkDir;
      return false;
    }
    if (!checkDir.empty()) o.contentDir = checkDir;
  }
  // The count is tested first, so without the flag nothing is parsed and the default stays.
  if (app.count("--autoplay-skill") &&
      (!parseSeconds(skill, o.autoplaySkill) || o.autoplaySkill < 0.0f || o.autoplaySkill > 1.0f)) {
    error = "--autoplay-skill takes a number from 0 to 1, not \"" + skill + "\"";
    return false;
  }
  if (app.count("--levels") && (!parseNumber(levels, o.levels) || o.levels < 1)) {
    error = "--levels takes a whole number of levels, at least 1, not \"" + levels + "\"";
    return false;
  }
  if (app.count("--start-level")) {
    // Parsed into a local, so the optional stays unset until the level is valid.
    int level = -1;
    if (!parseNumber(startLevel, level) || level < 0) {
      error = "--start-level takes a level number from 0, not \"" + startLevel + "\"";
      return false;
    }
    o.startLevel = level;
  }
  if (o.noRender && !o.headless) {
    error = "--no-render needs --headless";
    return false;
  }
  if (o.noRender && !o.screenshot.empty()) {
    error = "--screenshot needs drawing: drop --no-render";
    return false;
  }
  if (!o.replayPath.empty() && (o.autoplay || !o.recordPath.empty())) {
    error = "--replay plays a recording: it takes neither --autoplay nor --record";
    return false;
  }
  // Tests whether the optional is set, not its number, so level 0 is held to the same rule.
  if (o.startLevel && (!o.headless || !o.dataDir.empty())) {
    error =
        "--start-level plays from a record kept in memory: it needs --headless, without "
        "--data-dir";
    return false;
  }
  if (app.count("--frames") && (!parseNumber(frames, o.frames) || o.frames < 1)) {
    error = "--frames takes a whole number of frames, at least 1, not \"" + frames + "\"";
    return false;
  }
  if (app.count("--fixed-dt") &&
      (!parseSeconds(fixedDt, o.fixedDt) || o.fixedDt <= 0.0f || o.fixedDt > 1.0f)) {
    error = "--fixed-dt takes seconds above 0 and at most 1, not \"" + fixedDt + "\"";
    return false;
  }
  if (app.count("--size") && !parseSize(size, o.width, o.height)) {
    error =
        "--size takes WxH (each side 64 to 8192) or a preset (16:9, 18:9, 19.5:9, 20:9, 4:3), "
        "not \"" +
        size + "\"";
    return false;
  }
  if (app.count("--seed")) {
    // The 32-bit unsigned type sets the range: both "-1" and "4294967296" fail to parse.
    uint32_t value = 0;
    if (!parseNumber(seed, value)) {
      error = "--seed takes a whole number from 0 to 4294967295, not \"" + seed + "\"";
      return false;
    }
    o.seed = value;
  }
  if (!o.contentDir.empty() && !checkContentFolder(o.contentDir, error)) return false;
  if (!o.dataDir.empty() && !checkDataFolder(o.dataDir, error)) return false;
  return true;
}

// The defaults and preset names in this text are typed by hand; they must be changed along with
// DesktopOptions and the presets table.
std::string usage() {
  return "usage: corn [options]\n"
         "  --headless          run without a window (offscreen video, silent sound)\n"
         "  --frames N          stop after N frames\n"
         "  --fixed-dt S        advance every frame by S seconds\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --size WxH|PRESET   window size (default 540x960; presets 16:9 18:9 19.5:9 20:9 4:3)\n"
         "  --seed N            seed of the random source\n"
         "  --content DIR       authored content folder\n"
         "  --data-dir DIR      folder of the saved preferences\n"
         "  --stats             show the frame-stats overlay (F3 toggles it); headless:\n"
         "                      print frames per second and frame times at exit\n"
         "  --check-content [DIR]  check a content folder and exit\n"
         "  --demo              show the runtime demo instead of the game\n"
         "  --screen NAME       a developer screen: vibration-console, workshop\n"
         "  --analytics-url URL post analytics events there (http or https)\n"
         "  --app-link URL      launch as if opened through this app link\n"
         "  --deferred-app-link URL  the deferred app link handed to the game\n"
         "  --no-render         with --headless: draw nothing, run frames as fast as possible\n"
         "  --autoplay          a bot plays the game through pointer input\n"
         "  --autoplay-skill S  the bot's skill, 0 to 1 (default 0.8)\n"
         "  --record FILE       write the run's pointer input for --replay\n"
         "  --replay FILE       play a recording back\n"
         "  --event-log FILE    write every game event, one line each (- for stdout)\n"
         "  --levels N          stop after N finished levels\n"
         "  --start-level N     start from a record at level N (headless, kept in memory)\n"
         "keys: F3 frame stats, F2 next screen preset, Escape quits\n";
}

}  // namespace Platform::Desktop
