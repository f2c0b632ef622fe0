// Built into every program of a sanitizer build, so that the settings hold
// however a program is started (ctest, a test's child process, by hand);
// variables in the environment still override them.
extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

// Allocations that system libraries keep for the life of the process.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\n";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
}
