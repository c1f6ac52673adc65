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
// CORN_ASSERT also guards the runtime's own invariants (slot tables, the
// scene's call lists, routine slots), then the code goes on with a safe value:
//
//   CORN_ASSERT(slot < size(), "SlotTable: retire of a slot never made");
//   if (slot >= size()) return;
//
// In a Debug build a broken contract first calls the assertion hook, so a
// developer stops at the misuse itself rather than reading a log line later;
// release builds compile the check away and keep only the recovery.
//
// The hook a process starts with (defaultAssertHook) is one of two:
//  - abortOnAssert prints the broken check on one line and aborts, so the
//    sanitizer tree, the soak and CI stop at the first broken invariant. It
//    is the default of a build configured with CORN_ASSERT_ABORT=ON (on by
//    default with CORN_SANITIZE or CORN_FUZZ);
//  - breakIntoDebugger stops an attached debugger (SIGTRAP) and does nothing
//    without one, so a Debug run outside a debugger behaves as a release run.
// The environment variable CORN_ASSERT_ABORT picks at run time: "1" aborts,
// "0" does not, whatever the build's default. Test binaries start with the
// hook off unless it aborts; a test that breaks a contract on purpose
// installs a counting hook around it (tests/support/CountingAssertHook.hpp).
#pragma once

namespace Platform {

using AssertHook = void (*)(const char* condition, const char* message, const char* file, int line);

// Null switches the hook off. Returns the hook that was set before.
AssertHook setAssertHook(AssertHook hook);
AssertHook assertHook();
// Stops the debugger when one is attached; otherwise does nothing.
void breakIntoDebugger(const char* condition, const char* message, const char* file, int line);
// Writes "file:line: broken invariant: message (condition)" to stderr and
// aborts.
[[noreturn]] void abortOnAssert(const char* condition, const char* message, const char* file,
                                int line);
// The hook the environment and the build choose (see above).
AssertHook defaultAssertHook();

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
