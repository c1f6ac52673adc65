// Linked into every test binary. Where the hook aborts (a sanitizer tree,
// CORN_ASSERT_ABORT=1) it stays, so a broken invariant stops the test binary
// at once; otherwise it is off, so a Debug test run does not stop at each
// deliberate misuse. A test that breaks a contract on purpose installs a
// CountingAssertHook around it and works either way.
#include "platform/Assert.hpp"

namespace {
const bool assertHookChosen =
    (Platform::setAssertHook(Platform::defaultAssertHook() == &Platform::abortOnAssert
                                 ? &Platform::abortOnAssert
                                 : nullptr),
     true);
}  // namespace
