// The toolkit and the libraries below it keep caches and registrations for
// the life of the process (the font configuration, the session bus, GLib's
// type data, the toolkit's image handlers and class registrations), freed
// only by a toolkit clean-up that a test program never runs; the leak
// checker of sanitizer builds would report them at exit. Only those
// libraries are excused; leaks from our own code still fail the tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libwx_baseu-3.2.so\n"
           "leak:libwx_gtk3u_core-3.2.so\n";
}
