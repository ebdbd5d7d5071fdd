// Mesa's GL driver and D-Bus keep per-process allocations they never free (some from JIT
// code the leak checker cannot even name), so window tests check memory errors, not leaks.
// The engine's own leak checks run in the headless suites.

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
