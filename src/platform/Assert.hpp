// CORN_ASSERT(condition, message) and CORN_MISUSE(message): the runtime's
// contract checks, written where the runtime refuses a misuse (a negative
// collider size, a routine on a disabled component, a tween update inside an
// update) and then recovers. CORN_MISUSE goes inside the branch that refuses:
//
//   if (!(radius >= 0)) {
//     CORN_MISUSE("SphereCollider: negative radius");
//     Log::error(...);
//     return;
//   }
//
// In a Debug build a broken contract first calls the assertion hook, so a
// developer stops at the misuse itself rather than reading a log line later;
// release builds compile the check away and keep only the recovery. The
// default hook stops an attached debugger (SIGTRAP) and does nothing without
// one, so a Debug run outside a debugger behaves as a release run does. Test
// binaries switch the hook off, since their misuse tests break contracts on
// purpose; a test that wants to see the hook sets its own.
#pragma once

namespace Platform {

using AssertHook = void (*)(const char* condition, const char* message, const char* file, int line);

// Null switches the hook off. Returns the hook that was set before.
AssertHook setAssertHook(AssertHook hook);
AssertHook assertHook();
// Stops the debugger when one is attached; otherwise does nothing.
void breakIntoDebugger(const char* condition, const char* message, const char* file, int line);

namespace detail {
void assertFailed(const char* condition, const char* message, const char* file, int line);
}

}  // namespace Platform

#ifdef NDEBUG
#define CORN_ASSERT(condition, message) ((void)0)
#define CORN_MISUSE(message) ((void)0)
#else
#define CORN_MISUSE(message) ::Platform::detail::assertFailed("misuse", message, __FILE__, __LINE__)
#define CORN_ASSERT(condition, message) \
  ((condition) ? (void)0                \
               : ::Platform::detail::assertFailed(#condition, message, __FILE__, __LINE__))
#endif
