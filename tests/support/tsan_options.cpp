// In the ThreadSanitizer build every test program reads the project's list of accepted
// races (tests/tsan.supp) and fails when anything else is reported.
#ifdef TORVANE_TSAN_SUPPRESSIONS
extern "C" const char* __tsan_default_options() {
    return "suppressions=" TORVANE_TSAN_SUPPRESSIONS ":second_deadlock_stack=1:history_size=4";
}
#endif
