#include "platform/Assert.hpp"

#include <csignal>
#include <fstream>
#include <string>

namespace Platform {

namespace {

constinit AssertHook currentHook = &breakIntoDebugger;

// Linux and Android both say in /proc who traces the process.
bool debuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      return line.find_first_not_of(" \t0", sizeof("TracerPid:") - 1) != std::string::npos;
    }
  }
  return false;
}

}  // namespace

AssertHook setAssertHook(AssertHook hook) {
  AssertHook before = currentHook;
  currentHook = hook;
  return before;
}

AssertHook assertHook() {
  return currentHook;
}

void breakIntoDebugger(const char*, const char*, const char*, int) {
  if (debuggerAttached()) std::raise(SIGTRAP);
}

namespace detail {
void assertFailed(const char* condition, const char* message, const char* file, int line) {
  if (AssertHook hook = currentHook) hook(condition, message, file, line);
}
}  // namespace detail

}  // namespace Platform
