// Where the runtime's log lines go in a run of the corn executable: the
// console shows the lines at or above a level, a log file (when one is given)
// keeps every line whatever that level, and runs without a window can fold a
// line repeated in a row. main() installs one as the log's sink for the run.
//
// Folding, as system loggers do: the first of a run of equal lines (same
// level, same text) is printed at once; the others are counted, and when a
// different line comes or the run ends (flush()) one more line says
// "<level>: <text> (repeated N times)", N the lines held back. The file is
// never folded. Nothing shown on the console is lost: a line the level hides
// neither prints nor breaks a run of repeats.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Log.hpp"

namespace Platform {

class LogConsole {
 public:
  // `least`: the lowest level shown on `console` (nullopt shows nothing).
  // `file`, when not null, receives every line. Neither stream is closed here.
  LogConsole(std::FILE* console, std::optional<LogLevel> least, bool foldRepeats,
             std::FILE* file = nullptr);
  ~LogConsole() { flush(); }
  LogConsole(const LogConsole&) = delete;
  LogConsole& operator=(const LogConsole&) = delete;

  void write(LogLevel level, std::string_view text);
  // Prints the count of repeats held back, if any; call before the run's last
  // line of its own.
  void flush();
  // A sink for Log::setSink that writes here; this object must outlive it.
  Log::Sink sink() {
    return [this](LogLevel level, std::string_view text) { write(level, text); };
  }

 private:
  void print(std::FILE* to, LogLevel level, std::string_view text, long repeats = 0);

  std::FILE* console_;
  std::optional<LogLevel> least_;
  bool fold_;
  std::FILE* file_;
  bool havePrevious_ = false;
  LogLevel previousLevel_ = LogLevel::Info;
  std::string previous_;
  long repeats_ = 0;
};

}  // namespace Platform
