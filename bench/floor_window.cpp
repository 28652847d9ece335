// The floor bench_app measures the program's first frame against: what any SDL program drawing with
// cairo and Pango pays before its first frame reaches the screen. It starts SDL's video, opens a
// 1280 x 780 window, draws one fill and one line of text straight into the window's surface, presents
// it, announces it as the library does under ORV_TRACE_FRAMES, and waits to be ended.
#include <SDL.h>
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

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 780, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_LockSurface(surface);
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24,
                                            surface->w, surface->h, surface->pitch);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 14px");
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
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
