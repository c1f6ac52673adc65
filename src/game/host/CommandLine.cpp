/*
 * Turns argv into HostOptions, or into one line saying what is wrong. describeOptions is the
 * shared centre: parseCommandLine uses it to build a CLI11 parser that writes straight into the
 * caller's options, and helpText uses it to build another one just for printing. The validators it
 * attaches run on a value's text before that value is stored, so the callbacks that store can rely
 * on a checked text. What CLI11 throws is reworded by describe. After the parse come the rules
 * between flags, and the folder checks, which touch the disk, come last.
 */
#include "game/host/CommandLine.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/analytics/Uri.hpp"

namespace Game {

namespace {

// The table behind toString, consoleLogLevelNamed and the list of names in logLevelName's message.
// A new level needs a row here and a case in leastShown; without the row its name is refused and
// toString calls it "info".
constexpr std::array<std::pair<ConsoleLogLevel, std::string_view>, 5> logLevelNames{{
    {ConsoleLogLevel::Debug, "debug"},
    {ConsoleLogLevel::Info, "info"},
    {ConsoleLogLevel::Warning, "warning"},
    {ConsoleLogLevel::Error, "error"},
    {ConsoleLogLevel::Off, "off"},
}};

bool isDigits(std::string_view text) {
  // Empty text is not a number; parseSize relies on this to refuse "540x" and "x960".
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Decimal digits only, in range, handed on without leading zeros. CLI11's own
// conversion goes through strtoll with base 0, which would read "010" as
// eight, "0x10" as sixteen and " 7" as seven; a seed or a frame count typed by
// a person means what it shows. A transform, not a check, for the rewrite.
CLI::Validator wholeNumber(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        // isDigits comes first because from_chars would accept a leading minus. With a range of 1
        // to 100, "007" passes and is rewritten as "7", while "0" and "7s" are refused.
        if (isDigits(text) && std::from_chars(text.data(), end, value).ptr == end && value >= min &&
            value <= max) {
          text = std::to_string(value);
          return {};
        }
        return "takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", not \"" + text + "\"";
      },
      "");
}

// A plain decimal (digits, an optional fraction and exponent) in [min, max].
// strtod alone would take leading spaces, a sign, hexadecimal, "inf" and
// "nan", and denormals such as 1e-40 that no frame time can mean.
CLI::Validator decimal(double min, double max, std::string minText, std::string maxText,
                       std::string what) {
  // Captures by copy, because the validator is kept in the app and runs long after this call has
  // returned. The limits also come as text, since std::to_string would print 0.001 as "0.001000".
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        size_t i = 0;
        const auto digits = [&] {
          const size_t from = i;
          while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
          return i - from;
        };
        // Counts digits on both sides of the point together, so ".5" and "5." pass but "." alone
        // does not.
        size_t mantissa = digits();
        if (i < text.size() && text[i] == '.') {
          ++i;
          mantissa += digits();
        }
        bool ok = mantissa > 0;
        if (ok && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
          ++i;
          if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
          // An exponent needs a digit of its own: "1e-2" passes and "1e" does not.
          ok = digits() > 0;
        }
        // i must have reached the end, or trailing text such as the "s" of "0.5s" would be ignored
        // by strtod.
        if (ok && i == text.size()) {
          const double value = std::strtod(text.c_str(), nullptr);
          if (std::isfinite(value) && value >= min && value <= max) return {};
        }
        return "takes " + what + " from " + minText + " to " + maxText + ", not \"" + text + "\"";
      },
      "");
}

// A non-empty value that is not one of the options: CLI11 takes the next
// argument as the value even when it is another flag, and
// `--content --data-dir D` must not read "--data-dir" as a folder.
CLI::Validator valueNotFlag(const CLI::App& app, bool mayBeEmpty) {
  // Holds the app by reference, so the app must stay where it is while the validator can run. It
  // is looked up at parse time, which lets an option registered early recognise flags that are
  // added after it.
  return CLI::Validator(
      [&app, mayBeEmpty](std::string& text) -> std::string {
        if (text.empty() && !mayBeEmpty) return "needs a non-empty value";
        // Cuts at '=' so that "--data-dir=D" is recognised too. Text that begins with "--" but
        // names no option is let through, and so is a single "-", which --event-log takes as
        // standard output.
        if (text.starts_with("--") && app.get_option_no_throw(text.substr(0, text.find('=')))) {
          return "needs a value, not the flag " + text;
        }
        return {};
      },
      "");
}

// The collector's address: an absolute http or https URI with a host.
// uriparser refuses spaces and control characters.
CLI::Validator collectorUrl() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<Platform::Uri> uri = Platform::Uri::parseAbsolute(text);
        // The scheme stays empty when the address did not parse, and the message below then covers
        // that case as well.
        const std::string scheme = uri ? uri->lowerScheme() : "";
        if (uri && (scheme == "http" || scheme == "https") && !uri->host.empty()) return {};
        return "takes an http or https address with a host, not \"" + text + "\"";
      },
      "");
}

CLI::Validator sizeOrPreset() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The sizes are thrown away: this step just accepts or refuses, and the --size callback
        // parses the same text again to store them.
        int w = 0, h = 0;
        if (parseSize(text, w, h)) return {};
        std::string names;
        for (const Platform::Desktop::ScreenPreset& p : Platform::Desktop::screenPresets()) {
          names += (names.empty() ? "" : ", ") + std::string(p.name);
        }
        return "takes WxH (each side 64 to 8192) or a preset (" + names + "), not \"" + text + "\"";
      },
      "");
}

CLI::Validator logLevelName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // A text that passes here is sure to be found again by the --log-level callback, which
        // uses the same lookup.
        if (consoleLogLevelNamed(text)) return {};
        std::string names;
        for (const auto& [level, name] : logLevelNames) {
          names += (names.empty() ? "" : ", ") + std::string(name);
        }
        return "takes one of " + names + ", not \"" + text + "\"";
      },
      "");
}

// The folder of --content (or --check-content, named by `flag`) must exist.
bool checkContentFolder(const std::string& dir, const std::string& flag, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(dir, ec);
  // Must be tested before ec, because status() may set ec for a missing path too, and the message
  // would then be the vaguer one.
  if (status.type() == std::filesystem::file_type::not_found) {
    error = flag + " names a folder that does not exist: \"" + dir + "\"";
  } else if (ec) {
    error = flag + " cannot use \"" + dir + "\" (" + ec.message() + ")";
  } else if (!std::filesystem::is_directory(status)) {
    error = flag + " names a file, not a folder: \"" + dir + "\"";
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
  std::error_code absoluteError;
  // Made absolute so that the climb below can get past a relative name: "saves" has an empty
  // parent, and the working directory that would hold it would never be looked at.
  std::filesystem::path path = std::filesystem::absolute(dir, absoluteError);
  if (absoluteError) {
    error = "--data-dir cannot use \"" + dir + "\" (" + absoluteError.message() + ")";
    return false;
  }
  // Climbs from the wanted folder to the nearest path that exists and judges that one. For
  // /home/u/a/b where just /home/u exists, b and a are skipped and /home/u must be a writable
  // folder. Nothing is created here.
  for (std::filesystem::path p = path;; p = p.parent_path()) {
    std::error_code ec;
    auto status = std::filesystem::status(p, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
      // The root is its own parent, so the climb has to stop there or it would never end.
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
    // Making an entry in a folder takes both write and search permission, so W_OK alone would not
    // be enough.
    if (::access(p.c_str(), W_OK | X_OK) != 0) {
      error = "--data-dir cannot be written: \"" + p.string() + "\" (" + std::strerror(errno) + ")";
      return false;
    }
    break;
  }
  return true;
}

// One line for a fault CLI11 found, naming the flag. CLI11 writes
// "--flag: <what>"; ours read as "--flag <what>".
std::string describe(const CLI::ParseError& e) {
  std::string what = e.what();
  const size_t colon = what.find(": ");
  // Matches a message such as "--frames: 1 required INT missing", which becomes "--frames needs a
  // value". These tests depend on CLI11's wording, so compare them with its messages when the
  // library is updated; a message that matches nothing is returned unchanged.
  if (colon != std::string::npos && what.find(" required ", colon) != std::string::npos &&
      what.ends_with(" missing")) {
    return what.substr(0, colon) + " needs a value";
  }
  if (size_t at = what.find(" was given a disallowed flag override"); at != std::string::npos) {
    // This message names the flag without its dashes, so they are put back.
    return "--" + what.substr(0, at) + " takes no value";
  }
  // Limited to validation errors, where the text after the colon comes from the validators above
  // and is written to follow the flag: "--frames: takes a whole number" loses its colon. In other
  // errors a colon may belong to the sentence.
  if (dynamic_cast<const CLI::ValidationError*>(&e) && colon != std::string::npos) {
    return what.substr(0, colon) + " " + what.substr(colon + 2);
  }
  return what;
}

// The one list of the options: the parser and the help are both made from it.
// `checkDir` receives --check-content's optional folder.
void describeOptions(CLI::App& app, HostOptions& o, std::string& checkDir) {
  app.description(
      "corn: a character eats a spinning corn cob. Plays the game unless told otherwise.");
  app.footer(
      "Levels count from 0 here and in the event log (0 is the player's LEVEL 1).\n"
      "Keys in the window: F3 frame stats, F2 next screen preset, Escape quits.");
  app.set_help_flag();  // help is an outcome of its own: main() prints helpText()
  app.allow_extras();   // reported as one line naming the first one
  // A flag given twice takes its last value, as a later flag overrides an
  // earlier one in most tools.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  constexpr long long maxInt = std::numeric_limits<int>::max();

  // Without disable_flag_override CLI11 would accept "--headless=false"; with it that is an error,
  // which describe() words as "--headless takes no value".
  const auto flag = [&](const char* name, bool& target, const char* text) {
    app.add_flag(name, target, text)->disable_flag_override();
  };
  // Refusing empty values here is what lets parseCommandLine read an empty string as "flag not
  // given".
  const auto text = [&](const char* name, std::string& target, const char* type, const char* help) {
    app.add_option(name, target, help)->type_name(type)->check(valueNotFlag(app, false));
  };
  const auto link = [&](const char* name, std::string& target, const char* help) {
    // The operating system may hand an empty link.
    app.add_option(name, target, help)->type_name("URL")->check(valueNotFlag(app, true));
  };

  // These names are free because set_help_flag() above removed CLI11's own help option; adding
  // them beside it would throw. As a plain flag, it does not end the parse.
  flag("-h,--help", o.help, "Print this help and exit");
  flag("--headless", o.headless, "Run without a window (offscreen video, silent sound)");
  app.add_option("--frames", o.frames, "Stop after N frames")
      ->type_name("N")
      ->transform(wholeNumber(1, maxInt));
  app.add_option("--fixed-dt", o.fixedDt, "Advance every frame by S seconds (0.001 to 1)")
      ->type_name("S")
      ->check(decimal(0.001, 1.0, "0.001", "1", "seconds"));
  text("--screenshot", o.screenshot, "FILE", "Write a PNG of the last frame");
  // One text fills two fields, hence a callback. Its result can be ignored because sizeOrPreset()
  // has already accepted the same text.
  app.add_option_function<std::string>(
         "--size", [&o](const std::string& s) { parseSize(s, o.width, o.height); },
         "Window size in points (default 540x960; presets 16:9 18:9 19.5:9 20:9 4:3)")
      ->type_name("WxH|PRESET")
      ->check(sizeOrPreset());
  app.add_option_function<uint32_t>(
         "--seed", [&o](uint32_t seed) { o.seed = seed; }, "Seed of the random source")
      ->type_name("N")
      ->transform(wholeNumber(0, std::numeric_limits<uint32_t>::max()));
  text("--content", o.contentDir, "DIR", "Authored content folder");
  text("--data-dir", o.dataDir, "DIR",
       "Folder of the saved record (made when missing; headless runs keep it in memory "
       "without one)");
  flag("--stats", o.stats,
       "Show the frame-stats overlay (F3 toggles it); headless: print frames per second and "
       "frame times at exit");
  // The folder is optional: without one the shipped content is checked.
  app.add_option("--check-content", checkDir,
                 "Check a content folder (the shipped one without DIR), print one line per "
                 "fault and exit (status 2 on faults)")
      ->type_name("[DIR]")
      ->expected(0, 1)
      ->check(valueNotFlag(app, true));
  flag("--demo", o.demo, "Show the runtime demo instead of the game");
  text("--screen", o.screen, "NAME",
       "A developer screen instead of the game: vibration-console, workshop");
  app.add_option("--analytics-url", o.analyticsUrl,
                 "Post analytics events there (http or https); they wait in the data folder's "
                 "outbox until delivered")
      ->type_name("URL")
      ->check(valueNotFlag(app, false))
      ->check(collectorUrl());
  link("--app-link", o.appLink, "Launch as if opened through this app link");
  link("--deferred-app-link", o.deferredAppLink, "The deferred app link handed to the game");
  flag("--no-render", o.noRender, "With --headless: draw nothing, run frames as fast as possible");
  flag("--autoplay", o.autoplay, "A bot plays the game through pointer input");
  app.add_option("--autoplay-skill", o.autoplaySkill, "The bot's skill, 0 to 1 (default 0.8)")
      ->type_name("S")
      ->check(decimal(0.0, 1.0, "0", "1", "a number"));
  // The name is parsed twice, once by the check into a throwaway and once here into the options,
  // so an unknown name is reported before the strategy is touched.
  app.add_option_function<std::string>(
         "--autoplay-strategy",
         [&o](const std::string& name) { AutoplayBot::parseStrategy(name, o.autoplayStrategy); },
         "How --autoplay plays: bot (the default, as its skill says), hold (press once, never "
         "let go), tap (a short tap every quarter second) or hold-after-hit (the bot until a "
         "hit, then held)")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            AutoplayBot::Strategy unused;
            if (AutoplayBot::parseStrategy(text, unused)) return {};
            return "takes one of bot, hold, tap, hold-after-hit, not \"" + text + "\"";
          },
          ""));
  text("--record", o.recordPath, "FILE", "Write the run's pointer input for --replay");
  text("--replay", o.replayPath, "FILE",
       "Play a recording back (it brings its seed and frame time)");
  text("--event-log", o.eventLogPath, "FILE",
       "Write every game event, one line each, with its frame (- for standard output)");
  app.add_option("--levels", o.levels, "Stop after N finished levels")
      ->type_name("N")
      ->transform(wholeNumber(1, maxInt));
  app.add_option_function<int>(
         "--start-level", [&o](int level) { o.startLevel = level; },
         "Start from a record at level N, counted from 0 (headless, without --data-dir; the "
         "record is kept in memory)")
      ->type_name("N")
      ->transform(wholeNumber(0, maxInt));
  flag("--watch-content", o.watchContent,
       "Check the content folder again when a file in it changes and use it from the next "
       "level");
  // The dereference depends on the logLevelName() check below, which refuses unknown names before
  // this callback runs. Removing that check would make it undefined behaviour.
  app.add_option_function<std::string>(
         "--log-level", [&o](const std::string& name) { o.logLevel = *consoleLogLevelNamed(name); },
         "What reaches the console: debug, info, warning, error or off (default info)")
      ->type_name("LEVEL")
      ->check(logLevelName());
  text("--log-file", o.logFile, "FILE", "Keep every log line in FILE, whatever --log-level says");
}

}  // namespace

// The lowest platform level to show, or nothing when the console is to stay silent. Debug and Info
// share a threshold, so at this point choosing debug shows no more than info does.
std::optional<Platform::LogLevel> leastShown(ConsoleLogLevel level) {
  switch (level) {
    case ConsoleLogLevel::Debug:
    case ConsoleLogLevel::Info:
      return Platform::LogLevel::Info;
    case ConsoleLogLevel::Warning:
      return Platform::LogLevel::Warning;
    case ConsoleLogLevel::Error:
      return Platform::LogLevel::Error;
    case ConsoleLogLevel::Off:
      return std::nullopt;
  }
  // Reached by a value outside the enum, such as one cast from an integer; it is treated as Info,
  // matching toString's fallback.
  return Platform::LogLevel::Info;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view toString(ConsoleLogLevel level) {
  for (const auto& [value, name] : logLevelNames) {
    if (value == level) return name;
  }
  return "info";
}

// Compares exactly, case included: "warning" is found, "Warning" and "warn" are not.
std::optional<ConsoleLogLevel> consoleLogLevelNamed(std::string_view name) {
  for (const auto& [value, known] : logLevelNames) {
    if (known == name) return value;
  }
  return std::nullopt;
}

// Takes a preset's name or WxH, and writes width and height just when it succeeds, so a caller's
// defaults survive a false. Presets are tried first and are not held to the 64 to 8192 range.
bool parseSize(std::string_view text, int& width, int& height) {
  for (const Platform::Desktop::ScreenPreset& p : Platform::Desktop::screenPresets()) {
    if (text == p.name) {
      width = p.width;
      height = p.height;
      return true;
    }
  }
  // Splits at the first 'x': "540x960" gives "540" and "960", while "1x2x3" leaves "2x3", which
  // isDigits refuses.
  const size_t x = text.find('x');
  if (x == std::string_view::npos || !isDigits(text.substr(0, x)) ||
      !isDigits(text.substr(x + 1))) {
    return false;
  }
  int w = 0, h = 0;
  const auto read = [](std::string_view digits, int& out) {
    return std::from_chars(digits.data(), digits.data() + digits.size(), out).ec == std::errc();
  };
  // The digits are known to be plain by now, so what can still fail is a number too large for int.
  if (!read(text.substr(0, x), w) || !read(text.substr(x + 1), h)) return false;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// The options and checkDir are throwaways, but they must live until help() has returned, since the
// app's options refer to them.
std::string helpText() {
  CLI::App app{"", "corn"};
  HostOptions unused;
  std::string checkDir;
  describeOptions(app, unused, checkDir);
  return app.help();
}

// False comes with one line in error. By then o may already hold values from the flags that were
// read, so it should not be used after a failure.
bool parseCommandLine(int argc, const char* const* argv, HostOptions& o, std::string& error) {
  CLI::App app{"", "corn"};
  std::string checkDir;
  describeOptions(app, o, checkDir);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    error = describe(e);
    return false;
  }
  // allow_extras() lets unknown words through the parse, so they have to be refused here. For
  // "--foo 5" the message names "--foo", the first of the two.
  if (!app.remaining().empty()) {
    const std::string extra = app.remaining().front();
    error =
        (extra.starts_with("-") ? "unknown option \"" : "unexpected argument \"") + extra + "\"";
    return false;
  }
  // Remembers which flag named the folder, for the error text. A bare --check-content leaves
  // contentDir alone, so "--check-content --content D" checks D; with a folder of its own,
  // --check-content overrides --content.
  std::string contentFlag = "--content";
  if (app.count("--check-content")) {
    o.checkContent = true;
    if (!checkDir.empty()) {
      o.contentDir = checkDir;
      contentFlag = "--check-content";
    }
  }
  // Rules between flags wait for the end of the parse because flags may come in any order.
  if (o.noRender && !o.headless) {
    error = "--no-render needs --headless";
    return false;
  }
  if (o.noRender && !o.screenshot.empty()) {
    error = "--screenshot needs drawing: drop --no-render";
    return false;
  }
  // The recording supplies the pointer input, which a bot would also produce, so the two cannot be
  // combined.
  if (!o.replayPath.empty() && (o.autoplay || !o.recordPath.empty())) {
    error = "--replay plays a recording: it takes neither --autoplay nor --record";
    return false;
  }
  if (o.startLevel && (!o.headless || !o.dataDir.empty())) {
    error =
        "--start-level plays from a record kept in memory: it needs --headless, without "
        "--data-dir";
    return false;
  }
  // Covers the folder from either flag. An empty contentDir means none was named, and there is
  // nothing to check.
  if (!o.contentDir.empty() && !checkContentFolder(o.contentDir, contentFlag, error)) return false;
  if (!o.dataDir.empty() && !checkDataFolder(o.dataDir, error)) return false;
  return true;
}

}  // namespace Game
