// Feeds arbitrary files to the EDID image import (raw, hexadecimal, CSV, table, INF and the
// data-only container forms all see the same bytes) and exports what was taken in every form.
// Properties: nothing crashes, hangs or reads out of bounds; every export of an imported
// image is imported again to the same base block.
#include "DisplayClass.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string path(const char *suffix)
{
    return "/tmp/edid-image-fuzz-" + std::to_string(getpid()) + suffix;
}

void check(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input = path(".in");
    FILE *file = fopen(input.c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);

    DisplayClass display;
    const bool complete = size == 0 || (data[0] & 1) == 0;
    if (!display.Import(input.c_str(), complete))
        return 0;
    char text[256];
    for (int index = 0; index < display.GetFindingCount(); index++)
        check(display.GetFindingText(index, text, sizeof(text)));
    display.GetText(text, sizeof(text), true);

    const std::string bin = path(".bin");
    check(display.Export(bin.c_str(), 1, "Fuzz"));
    DisplayClass reference;
    check(reference.Import(bin.c_str(), true) == DisplayClass::IsValidData(display.GetData()));
    for (int type = 2; type <= 6; type++) {
        const std::string out = path(".out");
        check(display.Export(out.c_str(), type, "Fuzz \"model\" %s%n\r\n"));
        DisplayClass back;
        const bool taken = back.Import(out.c_str(), true);
        if (DisplayClass::IsValidData(display.GetData())) {
            check(taken);
            check(memcmp(back.GetData(), reference.GetData(), DisplayClass::BlockSize) == 0);
        }
        unlink(out.c_str());
    }
    unlink(bin.c_str());
    unlink(input.c_str());
    return 0;
}
