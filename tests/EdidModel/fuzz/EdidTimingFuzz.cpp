// Feeds arbitrary bytes to the detailed-timing decoder and then edits the timing with values
// taken from the same input. Properties: nothing crashes or overflows, a timing that writes
// reads back to the same bytes, and the text functions stay within their buffers.
#include "Common.h"
#include "DetailedResolutionClass.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Takes the next four bytes in host byte order and moves the caller's cursor past them. With fewer
// than four left it returns 0 and consumes nothing. memcpy is used because the input need not be
// aligned for an int.
int takeInt(const uint8_t *&data, size_t &size)
{
    int value = 0;
    if (size >= 4) {
        memcpy(&value, data, 4);
        data += 4;
        size -= 4;
    }
    return value;
}

void check(bool condition)
{
    // abort() works in every build, unlike assert(), which NDEBUG removes, and the fuzzer records
    // it as a crash.
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int types[3] = {0, 1, 7};
    // The first byte picks the type: 5 % 3 is 2, which selects type 7 and a length of 20 bytes.
    const int type = types[data[0] % 3];
    const int length = type == 0 ? 18 : 20;
    data++;
    size--;

    DetailedResolutionClass timing(type);
    // Shorter input skips the decoder and leaves the timing as constructed, so small inputs still
    // reach the edits.
    if (size >= static_cast<size_t>(length)) {
        timing.Read(data, length);
        data += length;
        size -= length;
    }
    unsigned char first[20];
    // Arbitrary bytes may give a timing that cannot be written, which is allowed. Once it writes,
    // the comparison is with the first output and not with the input.
    if (timing.Write(first, length)) {
        DetailedResolutionClass again(type);
        check(again.Read(first, length));
        unsigned char second[20];
        check(again.Write(second, length));
        check(memcmp(first, second, static_cast<size_t>(length)) == 0);
    }

    // Edits: an operation code and a value per step.
    while (size >= 5) {
        // One byte of operation and four of value make the five the loop asks for, so takeInt()
        // always has a full value here. Operation 23 falls to the default case.
        const int operation = data[0] % 24;
        data++;
        size--;
        const int value = takeInt(data, size);
        switch (operation) {
        // The remainder keeps the sign of the value, so modes from -15 to 15 are tried, including
        // negative ones.
        case 0: timing.SetTiming(value % 16); break;
        case 1: timing.SetHActive(value); break;
        case 2: timing.SetHFront(value); break;
        case 3: timing.SetHSync(value); break;
        case 4: timing.SetHBack(value); break;
        case 5: timing.SetHBlank(value); break;
        case 6: timing.SetHTotal(value); break;
        case 7: timing.SetVActive(value); break;
        case 8: timing.SetVFront(value); break;
        case 9: timing.SetVSync(value); break;
        case 10: timing.SetVBack(value); break;
        case 11: timing.SetVBlank(value); break;
        case 12: timing.SetVTotal(value); break;
        // Widened before the multiplication, which would overflow an int for values above
        // 2,147,483.
        case 13: timing.SetVRate(static_cast<long long>(value) * 1000); break;
        case 14: timing.SetHRate(value); break;
        case 15: timing.SetPClock(value); break;
        case 16: timing.SetInterlaced(value & 1); break;
        case 17: timing.SetLastRate(value % 4); break;
        case 18: timing.SetLast(value % 4); break;
        // Unsigned, because a negative remainder would index before the start of the array.
        case 19: timing.SetType(types[static_cast<unsigned>(value) % 3]); break;
        case 20: timing.Copy(); break;
        case 21: timing.Paste(); break;
        case 22: timing.Reset(); break;
        default: timing.CalculateNative(value & 1); break;
        }
        char text[48];
        timing.GetText(text, sizeof text, Dash());
        timing.GetVBackLinesText(text, sizeof text);
        timing.GetActualPClockText(text, sizeof text, "?");
        timing.IsValidVRate();
        timing.PastePossible();
        timing.CopyPossible();
    }
    unsigned char out[20];
    if (timing.Write(out, 20)) {
        // The edits may have changed the type, so the reader is built from the current one; type 2
        // is read back through an instance made with 7.
        DetailedResolutionClass again(timing.GetType() == 2 ? 7 : timing.GetType());
        check(again.Read(out, timing.GetType() == 0 ? 18 : 20));
    }

    // The text conversions on the rest of the input as a string.
    char buffer[64];
    const size_t count = size < sizeof buffer - 1 ? size : sizeof buffer - 1;
    memcpy(buffer, data, count);
    buffer[count] = 0;
    const long long decimal = TextToDecimal(buffer, 3);
    char back[256];
    // The marker for an absent value is not a number and is left out of the round trip.
    if (DecimalToText(decimal, 255, 3, back, sizeof back) && decimal != DecimalAbsent)
        check(TextToDecimal(back, 3) == decimal);
    TextToInteger(buffer);
    unsigned char bytes[8];
    HexToData(buffer, bytes, 8, (count & 1) != 0);
    return 0;
}
