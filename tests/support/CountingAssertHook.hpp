// For a test that breaks one of the runtime's contracts on purpose: while it
// lives, the assertion hook counts broken checks instead of aborting or
// stopping a debugger, and the hook before it comes back when it goes.
// Release builds compile the checks away, so the count stays 0 there.
#pragma once

#include "platform/Assert.hpp"

namespace CornTest {

class CountingAssertHook {
 public:
  CountingAssertHook() : before_(Platform::setAssertHook(&count)) { counted() = 0; }
  ~CountingAssertHook() { Platform::setAssertHook(before_); }
  CountingAssertHook(const CountingAssertHook&) = delete;
  CountingAssertHook& operator=(const CountingAssertHook&) = delete;

  // Broken checks since this hook was installed.
  int count() const { return counted(); }

 private:
  static int& counted() {
    static int n = 0;
    return n;
  }
  static void count(const char*, const char*, const char*, int) { ++counted(); }

  Platform::AssertHook before_;
};

}  // namespace CornTest
