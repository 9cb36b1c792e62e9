// The toolkit's libraries keep caches for the life of the process (the
// font configuration, the session bus connection, GLib's type data) that
// the leak checker of sanitizer builds would report at exit. Only those
// libraries are excused; leaks from our own code still fail the tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}
