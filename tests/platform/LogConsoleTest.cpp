// The run's log sink: the console's level, the file that keeps every line,
// and repeats folded as system loggers fold them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/LogConsole.hpp"

namespace {

using Platform::LogConsole;
using Platform::LogLevel;

std::string readBack(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
  return text;
}

struct Streams {
  std::FILE* console = std::tmpfile();
  std::FILE* file = std::tmpfile();
  ~Streams() {
    std::fclose(console);
    std::fclose(file);
  }
};

void writeSample(LogConsole& log) {
  log.write(LogLevel::Info, "start");
  log.write(LogLevel::Error, "hit");
  log.write(LogLevel::Error, "hit");
  log.write(LogLevel::Info, "between");  // hidden at error: does not end the run of hits
  log.write(LogLevel::Error, "hit");
  log.write(LogLevel::Warning, "slow");
  log.write(LogLevel::Warning, "slow");
  log.flush();
}

TEST(LogConsole, ShowsTheLevelsAskedForAndFoldsRepeatsInARow) {
  struct Case {
    std::optional<LogLevel> least;
    bool fold;
    const char* console;
  };
  const Case cases[] = {
      {LogLevel::Info, true,
       "info: start\nerror: hit\nerror: hit (repeated 1 times)\ninfo: between\nerror: hit\n"
       "warning: slow\nwarning: slow (repeated 1 times)\n"},
      {LogLevel::Error, true, "error: hit\nerror: hit (repeated 2 times)\n"},
      {LogLevel::Warning, false,
       "error: hit\nerror: hit\nerror: hit\nwarning: slow\nwarning: slow\n"},
      {std::nullopt, true, ""},
  };
  for (const Case& c : cases) {
    Streams s;
    {
      LogConsole log(s.console, c.least, c.fold, s.file);
      writeSample(log);
    }
    EXPECT_EQ(readBack(s.console), c.console);
    // The file keeps every line, unfolded, whatever the console shows.
    EXPECT_EQ(readBack(s.file),
              "info: start\nerror: hit\nerror: hit\ninfo: between\nerror: hit\nwarning: slow\n"
              "warning: slow\n");
  }
}

TEST(LogConsole, TheRunsEndPrintsTheRepeatsStillHeld) {
  Streams s;
  {
    LogConsole log(s.console, LogLevel::Info, true);
    Platform::Log::Sink previous = Platform::Log::setSink(log.sink());
    for (int i = 0; i < 4; ++i) Platform::Log::error("hit");
    Platform::Log::setSink(previous);
  }  // destroyed without a flush of its own
  EXPECT_EQ(readBack(s.console), "error: hit\nerror: hit (repeated 3 times)\n");
}

}  // namespace
