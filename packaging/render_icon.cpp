// packaging/render_icon.cpp: a build-time tool that draws the program's scalable mark as a square
// PNG of the size asked for (the icon theme's fixed sizes). Runs once per size during the build.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Usage: render_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    GError* error = nullptr;
    GdkPixbuf* icon = size > 0 ? gdk_pixbuf_new_from_file_at_size(argv[1], size, size, &error) : nullptr;
    if (!icon || !gdk_pixbuf_save(icon, argv[3], "png", &error, nullptr)) {
        std::fprintf(stderr, "render_icon: %s\n", error ? error->message : "the size must be a positive number");
        return 1;
    }
    g_object_unref(icon);
    return 0;
}
