// Linked into every sanitized program, so that it behaves the same however it is started.
// Suppressions name third-party code only.

// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

[[gnu::visibility("default")]] const char* __asan_default_options()
{
    // The runtime can misjudge the bounds of a loaded library's thread-local block, which crashes the leak check.
    return "detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0";
}

[[gnu::visibility("default")]] const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

[[gnu::visibility("default")]] const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

[[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libjavascriptcoregtk\n"
           "leak:cairo_surface_observer_add_\n"
           "leak:libopenal\n"
           "leak:libX11\n"
           // Its 7z reader never frees the memory stream it makes for each file it opens.
           "leak:libphysfs\n";
}

// Keeps the graphics driver loaded to the end: once it is gone, what its globals hold would count as leaked.
[[gnu::visibility("default")]] int dlclose(void* /*library*/)
{
    return 0;
}

[[gnu::visibility("default")]] const char* __tsan_default_options()
{
    return "halt_on_error=1";
}

[[gnu::visibility("default")]] const char* __tsan_default_suppressions()
{
    return "called_from_lib:libopenal\n";
}
}
// NOLINTEND(bugprone-reserved-identifier)
