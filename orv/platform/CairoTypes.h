/*
 * Owning pointers for cairo surfaces, contexts, patterns and GObject references, each released
 * once through its deleter when the pointer goes away.
 */
#pragma once

// The platform layer's side of the drawing types: what the public headers only name.

#include <cairo.h>
#include <glib-object.h>

#include <memory>

namespace Orv {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// Drops one GObject reference; the pointer must therefore hold a reference it owns.
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

// Holds the cairo surface that Bitmap keeps behind a pointer.
struct BitmapSurface {
    CairoSurfacePtr surface;
};

}  // namespace Orv
