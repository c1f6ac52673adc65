// What the sanitizer tree needs to run a JVM in the test process. The hooks
// are read by the sanitizers' runtimes only; the plain build ignores them.
//
// The JVM faults on purpose (implicit null checks, safepoint polls) and
// handles SIGSEGV itself, so AddressSanitizer must leave that signal to it.
// The JVM and the JDK's native libraries allocate for the life of the process
// and free little when the VM is destroyed; the leak checker ignores
// allocations made inside them, and still reports any made by our code.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "handle_segv=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\n"
         "leak:libjava.so\n"
         "leak:libzip.so\n"
         "leak:libz.so\n";
}
