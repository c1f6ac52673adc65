// What the sanitizer tree needs to run Mesa in the test process; the plain
// build ignores these hooks.
//
// Mesa's EGL driver makes one-time allocations (inside pthread_once) that it
// never frees. The leak checker ignores allocations made under libEGL_mesa and
// still reports any made by our code. It can only see that an allocation
// comes from there with full stacks: Mesa is built without frame pointers, so
// the fast unwinder stops inside it.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\n";
}
