// The corn executable's command line, read once by main() with CLI11: the one
// list of the options, whose generated help (`corn --help`) is what the README
// lists (a test compares the two). A flag given twice takes its last value; a
// bad value gives one line naming the flag, and main() exits with status 2.
//
// Values are read as a person reads them: whole numbers in decimal digits
// only (no sign, spaces or base prefix), --fixed-dt from 0.001 s to 1 s
// (1000 frames a second to one; anything shorter is no frame a run can mean),
// --analytics-url an http or https address with a host.
//
// Levels count from 0 on the command line and in the event log, as the record
// keeps them: `--start-level 0` is the first level, the one the player sees as
// "LEVEL 1".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/tools/AutoplayBot.hpp"
#include "platform/Log.hpp"
#include "platform/desktop/DesktopOptions.hpp"

namespace Game {

// What reaches the console with --log-level. Every line of the runtime's log
// still goes to --log-file whatever this says.
enum class ConsoleLogLevel { Debug, Info, Warning, Error, Off };

// The name --log-level takes for `level` ("debug", "info", "warning", "error",
// "off"), and back; nullopt for a name that is none of those.
std::string_view toString(ConsoleLogLevel level);
std::optional<ConsoleLogLevel> consoleLogLevelNamed(std::string_view name);
// The lowest runtime log level the console shows at `level`; nullopt for off.
// The runtime writes no debug lines of its own, so debug shows what info does.
std::optional<Platform::LogLevel> leastShown(ConsoleLogLevel level);

// The desktop host's settings (handed to it as they are) and the game's own.
struct HostOptions : Platform::Desktop::DesktopOptions {
  bool help = false;
  std::string dataDir;  // empty: the user's data folder (windowed) or memory (headless)
  std::optional<uint32_t> seed;
  bool demo = false;
  bool checkContent = false;
  std::string screen;  // empty: the game; main() checks the name
  std::string analyticsUrl;
  std::string appLink;
  std::string deferredAppLink;
  // Tools that play and measure the game (see game/tools/RunTools.hpp).
  bool noRender = false;
  bool autoplay = false;
  float autoplaySkill = 0.8f;
  AutoplayBot::Strategy autoplayStrategy = AutoplayBot::Strategy::Bot;
  std::string recordPath;
  std::string replayPath;
  std::string eventLogPath;
  int levels = 0;                 // 0: no limit
  std::optional<int> startLevel;  // a record at this level, in memory only
  // Designer tools: content reloaded while the game runs, and the console's
  // level and a file that keeps every line.
  bool watchContent = false;
  ConsoleLogLevel logLevel = ConsoleLogLevel::Info;
  std::string logFile;
};

// Fills `options` from argv; false with `error` set (one line naming the flag
// and the fault) on a bad command line, including folders of --content,
// --check-content and --data-dir that cannot serve.
bool parseCommandLine(int argc, const char* const* argv, HostOptions& options, std::string& error);

// The help that `corn --help` prints, generated from the same option list.
std::string helpText();

// WxH or a preset name; false for anything else or a side outside 64..8192.
bool parseSize(std::string_view text, int& width, int& height);

}  // namespace Game
