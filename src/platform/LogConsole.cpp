/*
 * Writes each line to the file, if any, then filters by level and folds repeats for the console
 * alone.
 */
#include "platform/LogConsole.hpp"

namespace Platform {

LogConsole::LogConsole(std::FILE* console, std::optional<LogLevel> least, bool foldRepeats,
                       std::FILE* file)
    : console_(console), least_(least), fold_(foldRepeats), file_(file) {}

void LogConsole::print(std::FILE* to, LogLevel level, std::string_view text, long repeats) {
  if (!to) return;
  const std::string_view name = toString(level);
  if (repeats > 0) {
    std::fprintf(to, "%.*s: %.*s (repeated %ld times)\n", static_cast<int>(name.size()),
                 name.data(), static_cast<int>(text.size()), text.data(), repeats);
  } else {
    std::fprintf(to, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  }
  // A run killed later still leaves what it said.
  std::fflush(to);
}

void LogConsole::write(LogLevel level, std::string_view text) {
  print(file_, level, text);
  if (!least_ || level < *least_) return;
  // Three equal lines print once and leave repeats_ at 2. havePrevious_ keeps a first, empty Info
  // line from matching the initial fields.
  if (fold_ && havePrevious_ && level == previousLevel_ && text == previous_) {
    ++repeats_;
    return;
  }
  // Must run before previous_ changes, as the count belongs to the old line.
  flush();
  print(console_, level, text);
  if (fold_) {
    havePrevious_ = true;
    previousLevel_ = level;
    previous_.assign(text);
  }
}

void LogConsole::flush() {
  if (repeats_ > 0) print(console_, previousLevel_, previous_, repeats_);
  // previous_ stays, so the same line after a flush is counted, not printed.
  repeats_ = 0;
}

}  // namespace Platform
