// Pango matches fonts on a thread of its own and keeps fontconfig's patterns in caches that live as long as
// the process, and SDL's x11 driver keeps a D-Bus connection; LeakSanitizer reports those as leaks at exit.
// Only allocations made inside these libraries are ignored, so a leak of our own objects (layouts, font
// maps, windows) is still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so.1\nleak:libpangoft2-1.0.so.0\nleak:libdbus-1.so.3\n";
}

// Like GLib (see tests/tsan.supp), Pango, fontconfig and gdk-pixbuf with its loaders are not built with
// ThreadSanitizer and lock in ways it cannot follow. Only calls made from inside them are ignored; our own
// code is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libpango-1.0.so.0\ncalled_from_lib:libpangoft2-1.0.so.0\n"
           "called_from_lib:libpangocairo-1.0.so.0\ncalled_from_lib:libfontconfig.so.1\n"
           "called_from_lib:libgdk_pixbuf-2.0.so.0\n"
           // one entry per loader: a pattern that matches two loaded libraries is an error
           "called_from_lib:libpixbufloader-png.so\ncalled_from_lib:libpixbufloader-gif.so\n"
           "called_from_lib:libpixbufloader-bmp.so\ncalled_from_lib:libpixbufloader-jpeg.so\n"
           "called_from_lib:libpixbufloader-ico.so\n";
}
