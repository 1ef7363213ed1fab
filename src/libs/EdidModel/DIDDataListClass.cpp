/*
 * Splits a DisplayID section into data blocks and describes them for display. Read copies one
 * block into each slot, and from then on the length byte in the slot is the source of the block
 * size. GetSlotType turns the tag into an index of SlotTypeText, and the edit check and both text
 * methods work from that index rather than from the tag. SetVersion affects the type text, where a
 * block of the other version's family gets a suffix.
 */
#include "DIDDataListClass.h"

#include <cstdio>
#include <cstring>

// The order is fixed by GetSlotType: 1 to 21 are the 1.x blocks, 22 to 32 the 2.x blocks, 33 fits
// both and 34 takes the rest. Moving an entry means changing the numbers in the methods below.
const char *const DIDDataListClass::SlotTypeText[35] = {
    "Invalid",
    "Product identification",
    "Display parameters",
    "Color characteristics",
    "Detailed resolutions",
    "Type 2 resolutions",
    "Type 3 resolutions",
    "Type 4 resolutions",
    "VESA resolutions",
    "CTA resolutions",
    "Range limits",
    "Serial number",
    "ASCII string",
    "Display device data",
    "Power sequencing",
    "Gamma curves",
    "Display interface",
    "Stereo display",
    "Type 5 resolutions",
    "Tiled display topology",
    "Type 6 resolutions",
    "Vendor-specific data",
    "Product identification",
    "Display parameters",
    "Detailed resolutions",
    "Type 8 resolutions",
    "Type 9 resolutions",
    "Dynamic range limits",
    "Display interface",
    "Stereo display",
    "Tiled display topology",
    "ContainerID",
    "Vendor-specific data",
    "CTA data blocks",
    "Other",
};

static const int BlockSlotSize = 121;

DIDDataListClass::DIDDataListClass(int capacity)
    : DataBlockListClass(capacity, BlockSlotSize)
    , Version(1)
{
}

DIDDataListClass::~DIDDataListClass() = default;

bool DIDDataListClass::Read(const unsigned char *data, int length)
{
    if (data == nullptr)
        return false;
    // The old blocks go first because SetMaxSize refuses a limit below the current Size. A null
    // pointer has already returned by now and leaves the list as it was.
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    // A block that runs past the section is cut to what remains. A header with tag 0 and no
    // payload ends the blocks: what follows it is filler (DisplayID 1.3, 4.1), written back as
    // zeros.
    int p = 0;
    // Stops at a full list or when fewer than three bytes, a whole header, remain. MaxSize is used
    // instead of length because SetMaxSize may have lowered it to the buffer size.
    while (MaxSize >= 3 && Count < MaxCount && p + 3 <= MaxSize) {
        if (data[p] == 0 && data[p + 2] == 0)
            break;
        int n = data[p + 2];
        if (n > MaxSize - p - 3)
            n = MaxSize - p - 3;
        unsigned char *slot = Slot(Count);
        memcpy(slot, data + p, static_cast<size_t>(n + 3));
        // GetSlotSize reads this byte, so it must match the cut payload: a block declaring 9 bytes
        // with 7 left is stored as 7 and has a size of 10.
        slot[2] = static_cast<unsigned char>(n);
        Count++;
        p += n + 3;
    }
    UpdateSize();
    return true;
}

int DIDDataListClass::GetSlotSize(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return 0;
    return Slot(index)[2] + 3;
}

int DIDDataListClass::GetSlotType(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return 0;
    const int tag = Slot(index)[0];
    const int size = GetSlotSize(index);
    // Tags 0 to 0x11 move up by one because index 0 means invalid: tag 0x03 gives 4, detailed
    // resolutions.
    if (tag <= 0x11)
        return tag + 1;
    switch (tag) {
    case 0x12:
        // A tiled display block needs 22 payload bytes after its header. A shorter one counts as
        // Other, which keeps it from being edited and keeps TileText from reading bytes it lacks.
        return size >= 25 ? 19 : 34;
    case 0x13:
        return 20;
    case 0x7F:
        return 21;
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
        // The eight tags keep their order from index 22 on, so 0x22 gives 24.
        return tag - 0x20 + 22;
    case 0x28:
        return size >= 25 ? 30 : 34;
    case 0x29:
        return 31;
    case 0x7E:
        return 32;
    case 0x81:
        return 33;
    default:
        return 34;
    }
}

bool DIDDataListClass::SetVersion(int version)
{
    Version = version;
    return true;
}

int DIDDataListClass::GetVersion() const
{
    return Version;
}

bool DIDDataListClass::AddPossible()
{
    // Asks for at least three free bytes, the size of an empty block: with MaxSize 121 a Size of
    // 118 passes and 119 does not.
    return Count >= 0 && Count < MaxCount && Size >= 0 && Size < MaxSize - 2;
}

bool DIDDataListClass::EditPossible(int index)
{
    if (index < 0 || index >= Count)
        return false;
    const int type = GetSlotType(index);
    // Detailed resolutions and tiled display topology, each in its 1.x and 2.x form.
    return type == 4 || type == 19 || type == 24 || type == 30;
}

bool DIDDataListClass::GetSlotTypeText(int index, char *text, int size)
{
    if (text == nullptr || size <= 0 || index < 0 || index >= Count)
        return false;
    const int type = GetSlotType(index);
    // The suffix appears only when the block family and the section version differ. Unknown blocks
    // show their tag in decimal, so tag 0x30 reads "Other (48)".
    if (type >= 1 && type <= 21)
        snprintf(text, static_cast<size_t>(size), "%s%s", SlotTypeText[type], Version == 1 ? "" : " (1.x)");
    else if (type >= 22 && type <= 32)
        snprintf(text, static_cast<size_t>(size), "%s%s", SlotTypeText[type], Version == 2 ? "" : " (2.x)");
    else if (type == 33)
        snprintf(text, static_cast<size_t>(size), "%s", SlotTypeText[type]);
    else
        snprintf(text, static_cast<size_t>(size), "%s (%d)", "Other", Slot(index)[0]);
    return true;
}

static void ResolutionCount(char *text, int size, int number, bool singular)
{
    snprintf(text, static_cast<size_t>(size), "%d resolution%s", number, singular ? "" : "s");
}

static bool Letter(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

// Tiled display topology (DisplayID 1.3, 4.14; 2.0, 4.9): tile counts and location.
static void TileText(const unsigned char *b, char *text, int size)
{
    // Each value has six bits: the low four sit in byte 4 or 5, the top two in byte 6. Counts are
    // stored less one, locations from zero. With byte 4 and byte 5 both 0x10 and byte 6 zero, this
    // gives 2 by 1 tiles and x = 1, shown as "2x1 (right)".
    const int h = ((b[4] >> 4) | (((b[6] >> 6) & 3) << 4)) + 1;
    const int v = ((b[4] & 0x0F) | (((b[6] >> 4) & 3) << 4)) + 1;
    const int x = (b[5] >> 4) | (((b[6] >> 2) & 3) << 4);
    const int y = (b[5] & 0x0F) | ((b[6] & 3) << 4);
    const size_t n = static_cast<size_t>(size);
    const char *where = nullptr;
    if (h == 1 && v == 1 && x == 0 && y == 0) {
        snprintf(text, n, "%dx%d", h, v);
        return;
    }
    // Only single rows or columns of two or three tiles have named places. Others show the
    // location counted from one.
    if (h == 2 && v == 1 && y == 0 && x <= 1)
        where = x == 0 ? "left" : "right";
    else if (h == 3 && v == 1 && y == 0 && x <= 2)
        where = x == 0 ? "left" : x == 1 ? "center" : "right";
    else if (h == 1 && v == 2 && x == 0 && y <= 1)
        where = y == 0 ? "top" : "bottom";
    else if (h == 1 && v == 3 && x == 0 && y <= 2)
        where = y == 0 ? "top" : y == 1 ? "middle" : "bottom";
    if (where != nullptr)
        snprintf(text, n, "%dx%d (%s)", h, v, where);
    else
        snprintf(text, n, "%dx%d (%d,%d)", h, v, x + 1, y + 1);
}

// Types without a summary, and vendor blocks too short for an ID, give empty text and still return
// true.
bool DIDDataListClass::GetSlotInfoText(int index, char *text, int size)
{
    if (text == nullptr || size <= 0 || index < 0 || index >= Count)
        return false;
    text[0] = 0;
    const unsigned char *b = Slot(index);
    const int n = GetSlotSize(index);
    switch (GetSlotType(index)) {
    case 4:
    case 24:
        // Leftover bytes do not count: sizes 23 to 42 all hold one whole 20-byte entry. The
        // singular ranges in the cases below follow the same rule for their entry sizes.
        ResolutionCount(text, size, (n - 3) / 20, n >= 23 && n <= 42);
        break;
    case 5:
        ResolutionCount(text, size, (n - 3) / 11, n >= 14 && n <= 24);
        break;
    case 6:
        ResolutionCount(text, size, (n - 3) / 3, n >= 6 && n <= 8);
        break;
    case 7:
        ResolutionCount(text, size, n - 3, n == 4);
        break;
    case 18:
        ResolutionCount(text, size, (n - 3) / 7, n >= 10 && n <= 16);
        break;
    case 25: {
        int count = n - 3;
        // With this revision bit set each entry takes two bytes, so a payload of 6 means three
        // resolutions.
        if (b[1] & 0x08)
            count /= 2;
        ResolutionCount(text, size, count, count == 1);
        break;
    }
    case 26:
        ResolutionCount(text, size, (n - 3) / 6, n >= 9 && n <= 14);
        break;
    case 19:
    case 30:
        TileText(b, text, size);
        break;
    case 21:
        if (n >= 6) {
            if (Letter(b[3]) && Letter(b[4]) && Letter(b[5]))
                snprintf(text, static_cast<size_t>(size), "ID: %c%c%c", b[3], b[4], b[5]);
            else
                snprintf(text, static_cast<size_t>(size), "ID: 0x%02X%02X%02X", b[3], b[4], b[5]);
        }
        break;
    case 32:
        if (n >= 6)
            snprintf(text, static_cast<size_t>(size), "ID: 0x%02X%02X%02X", b[3], b[4], b[5]);
        break;
    default:
        break;
    }
    return true;
}
