/*
 * Sends each message to one process-wide sink, after write() has flattened it to a single line. A
 * Capture swaps itself in as that sink and its destructor puts back the one it found, so nested
 * captures must end in reverse order of creation.
 */
#include "platform/Log.hpp"

#include <cstdio>

namespace Platform {

namespace {

void writeToStderr(LogLevel level, std::string_view text) {
  // A string_view need not end in a null character, so the precision passes its length.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(toString(level).size()),
               toString(level).data(), static_cast<int>(text.size()), text.data());
}

Log::Sink& sink() {
  static Log::Sink current = writeToStderr;
  return current;
}

}  // namespace

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view text) {
  if (text.find_first_of("\r\n") == std::string_view::npos) {
    sink()(level, text);
    return;
  }
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  sink()(level, line);
}

Log::Sink Log::setSink(Sink next) {
  Sink previous = std::move(sink());
  // An empty Sink selects stderr again, so sink() always holds something callable.
  sink() = next ? std::move(next) : Sink(writeToStderr);
  return previous;
}

Log::Capture::Capture(bool echo) {
  previous_ = setSink([this, echo](LogLevel level, std::string_view text) {
    entries_.push_back({level, std::string(text)});
    if (echo && previous_) previous_(level, text);
  });
}

Log::Capture::~Capture() {
  setSink(std::move(previous_));
}

// Entries hold text already flattened by write(): a message logged as "a\nb" is matched by "a b".
size_t Log::Capture::count(LogLevel level, std::string_view text) const {
  size_t n = 0;
  for (const Entry& e : entries_) n += (e.level == level && e.text == text) ? 1 : 0;
  return n;
}

size_t Log::Capture::countContaining(std::string_view part) const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace Platform
