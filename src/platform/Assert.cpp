#include "platform/Assert.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#ifndef CORN_ASSERT_ABORT_DEFAULT
#define CORN_ASSERT_ABORT_DEFAULT 0
#endif

namespace Platform {

namespace {

// Chosen at the first use rather than at static initialisation, so a hook
// set (or read) from another translation unit's initialiser sees the choice.
struct CurrentHook {
  AssertHook hook = nullptr;
  bool chosen = false;
};

CurrentHook& current() {
  static CurrentHook h;
  if (!h.chosen) {
    h.hook = defaultAssertHook();
    h.chosen = true;
  }
  return h;
}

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

AssertHook defaultAssertHook() {
  bool abort = CORN_ASSERT_ABORT_DEFAULT != 0;
  if (const char* env = std::getenv("CORN_ASSERT_ABORT"); env && *env) {
    abort = std::string_view(env) != "0";
  }
  return abort ? &abortOnAssert : &breakIntoDebugger;
}

AssertHook setAssertHook(AssertHook hook) {
  CurrentHook& h = current();
  AssertHook before = h.hook;
  h.hook = hook;
  return before;
}

AssertHook assertHook() {
  return current().hook;
}

void breakIntoDebugger(const char*, const char*, const char*, int) {
  if (debuggerAttached()) std::raise(SIGTRAP);
}

void abortOnAssert(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken invariant: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

namespace detail {
void assertFailed(const char* condition, const char* message, const char* file, int line) {
  if (AssertHook hook = current().hook) hook(condition, message, file, line);
}
}  // namespace detail

}  // namespace Platform
