// The floor bench_app measures the program's first frame against: the least the program itself must do
// before its first frame reaches the screen, done the way the program does it. SDL's video starts with
// the program's hints (no accelerated framebuffer, the X11 driver unless SDL_VIDEODRIVER names one), a
// hidden borderless 1280 x 780 window is made and shown, the program's font file is registered with
// fontconfig, and one fill and one line of text, laid out in a Pango context of its own font map as the
// library lays out text, are drawn straight into the window's ARGB surface and presented. The frame is
// announced as the library announces frames under ORV_TRACE_FRAMES; then it waits to be ended.
// Usage: floor_window [FONT_FILE]   (the program's Open Sans by default)
#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void Announce() {
    const char* value = std::getenv("ORV_TRACE_FRAMES");
    if (!value) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[96];
    const int length = std::snprintf(line, sizeof line, "orv-frame %lld.%09ld 1280x780\n",
                                     static_cast<long long>(now.tv_sec), now.tv_nsec);
    if (length > 0 && ::write(std::atoi(value), line, std::size_t(length)) < 0) return;
}

int Fail(const char* what) {
    std::fprintf(stderr, "floor_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* fontFile = argc > 1 ? argv[1] : VANTREL_PROGRAM_DIR "/font/OpenSans-Semibold.ttf";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("no video");
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 780,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!window) return Fail("no window");
    SDL_ShowWindow(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return Fail("no surface");
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(fontFile))) {
        std::fprintf(stderr, "floor_window: cannot register %s\n", fontFile);
        return 1;
    }
    SDL_LockSurface(surface);
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_ARGB32,
                                            surface->w, surface->h, surface->pitch);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Open Sans");
    pango_font_description_set_absolute_size(font, 14 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Vell Mouse", -1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 600, 20);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(target);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    Announce();

    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
