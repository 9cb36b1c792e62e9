// WebKit and the toolkit under it keep caches for the life of the process
// (JavaScript's heap, the web context, fonts, the session bus, GLib's type
// data, the toolkit's image handlers and class registrations) that the
// leak checker of sanitizer builds would report at exit.
// Only those libraries are excused; leaks from our own code still fail.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libwebkit2gtk-4.0.so\n"
           "leak:libjavascriptcoregtk-4.0.so\n"
           "leak:libsoup-2.4.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libwx_gtk3u_webview-3.2.so\n"
           "leak:libwx_gtk3u_core-3.2.so\n"
           "leak:libwx_baseu-3.2.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libglib-2.0.so\n";
}

// The graphics libraries under the toolkit are built without frame
// pointers, so the quick stack walk at each allocation stops inside them
// and their caches could not be told from our leaks; the full walk reaches
// the toolkit frames that the list above excuses. The full walk is most of
// a test's time, so it stops at 16 frames: the caches' allocations reach
// an excused frame within 10, and a shorter stack can only report more,
// never excuse a leak that the whole stack would show.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0:malloc_context_size=16";
}

// The false type mismatches that WebKit's objects give the undefined-
// behaviour checker (the file it names says why); the options set in the
// environment still apply.
#ifdef ORV_UBSAN_SUPPRESSIONS
extern "C" const char* __ubsan_default_options()
{
    return "suppressions=" ORV_UBSAN_SUPPRESSIONS;
}
#endif
