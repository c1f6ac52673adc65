// Linked into every test binary. Misuse tests break the runtime's contracts on
// purpose, so the assertion hook, which would stop a debugger at each one, is
// off from the start; a test of the hook sets its own and puts this back.
#include "platform/Assert.hpp"

namespace {
const bool assertHookOff = (Platform::setAssertHook(nullptr), true);
}  // namespace
