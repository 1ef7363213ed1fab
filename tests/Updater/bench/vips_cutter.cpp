// Reference cutter for the benchmark: one libvips process that decodes the picture once and
// writes one quality-75 JPEG per rectangle.
// Usage: vips_cutter <picture> <output folder> x,y,w,h [x,y,w,h ...]   (tiles named 0.jpg, 1.jpg, ...)

#include <vips/vips.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s picture folder x,y,w,h...\n", argv[0]);
        return 2;
    }
    // Random access: the loader decodes the picture once into memory and every crop reads there.
    VipsImage *picture = vips_image_new_from_file(argv[1], "access", VIPS_ACCESS_RANDOM, nullptr);
    if (!picture)
        vips_error_exit(nullptr);

    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &x, &y, &w, &h) != 4) {
            ++failures;
            continue;
        }
        VipsImage *tile = nullptr;
        if (vips_crop(picture, &tile, x, y, w, h, nullptr)) {
            ++failures;
            continue;
        }
        const std::string name = std::string(argv[2]) + "/" + std::to_string(i - 3) + ".jpg";
        if (vips_jpegsave(tile, name.c_str(), "Q", 75, nullptr))
            ++failures;
        g_object_unref(tile);
    }
    g_object_unref(picture);
    vips_shutdown();
    return failures == 0 ? 0 : 1;
}
