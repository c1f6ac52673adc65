// The runtime's log: one line per message at information, warning or error
// level. Game code writes its few fixed lines here; tests read them back
// through a Log::Capture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  // Line breaks inside a message are written as spaces, so a message never
  // spans two lines of the output.
  static void write(LogLevel level, std::string_view text);

  // Replaces the sink (stderr by default); returns the previous one.
  static Sink setSink(Sink sink);

  struct Entry {
    LogLevel level;
    std::string text;
  };

  // Collects every line written while it lives (and still passes them on to the
  // previous sink when `echo` is set). Captures nest.
  class Capture {
   public:
    explicit Capture(bool echo = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    size_t count(LogLevel level, std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }
    // Lines whose text contains `part`, at any level.
    size_t countContaining(std::string_view part) const;
    void clear() { entries_.clear(); }

   private:
    std::vector<Entry> entries_;
    Sink previous_;
  };
};

}  // namespace Platform
