/*
 * Splits a CTA data block collection into fixed-size slots, one block in each, and answers
 * questions about them. Read fills the slots held by the base class; GetSlotType then classifies a
 * slot from its bytes, and the texts, edit check and support queries build on that number. Types
 * are worked out anew on each call, so they follow changes to the slot bytes. The size checks made
 * during classification are what allow later code to read certain bytes of a given type.
 */
#include "CEADataListClass.h"

#include <cstdio>
#include <cstring>

// Indexed by the result of GetSlotType, 0 to 32, so the order here and the numbers returned there
// must change together.
const char *const CEADataListClass::SlotTypeText[33] = {
    "Invalid",
    "Audio formats",
    "TV resolutions",
    "HDMI support",
    "HDMI 2.0 support",
    "HDMI 2.1 support",
    "FreeSync range",
    "Vendor-specific data",
    "Speaker setup",
    "Video capability",
    "Vendor-specific video",
    "HDR10+ video",
    "Dolby video",
    "HDMI video",
    "Colorimetry",
    "HDR static metadata",
    "HDR dynamic metadata",
    "Video preference",
    "4:2:0 resolutions",
    "4:2:0 capability map",
    "Vendor-specific audio",
    "Dolby audio",
    "HDMI audio",
    "Room configuration",
    "Speaker location",
    "InfoFrame data",
    "Detailed resolution",
    "Type 8 resolutions",
    "Type 10 resolutions",
    "Extension override",
    "Sink capability",
    "Extended",
    "Other",
};

// One header byte plus the 31 payload bytes that a five-bit length can express.
static const int BlockSlotSize = 32;

CEADataListClass::CEADataListClass(int capacity)
    : DataBlockListClass(capacity, BlockSlotSize)
{
}

CEADataListClass::~CEADataListClass() = default;

bool CEADataListClass::Read(const unsigned char *data, int length)
{
    // With reach equal to length, a block that crosses the end is cut there.
    return Read(data, length, length);
}

// The data must be readable for the larger of length and reach. Null data is refused before the
// present list is touched, while a refused size comes after DeleteAll.
bool CEADataListClass::Read(const unsigned char *data, int length, int reach)
{
    if (data == nullptr)
        return false;
    DeleteAll();
    if (reach < length)
        reach = length;
    if (!SetMaxSize(reach))
        return false;
    const int starts = length < MaxSize ? length : MaxSize;
    // CTA-861-H, 7.4: header bits 7-5 tag, bits 4-0 payload length. Blocks start inside the
    // length; one that runs past the reach is cut to what remains and its length says so; lone
    // 00h bytes are filler.
    int p = 0;
    // Reading also stops when the slots run out; blocks after that are not stored.
    while (Count < MaxCount && p + 1 <= starts) {
        const int h = data[p];
        int n = h & 0x1F;
        // With MaxSize 10, a header at offset 8 that announces 5 bytes is cut to 1. With MaxSize
        // 20 it keeps all 5.
        if (n > MaxSize - p - 1)
            n = MaxSize - p - 1;
        // A block with a nonzero tag is kept even when its payload is empty.
        if (n != 0 || (h >> 5) != 0) {
            unsigned char *slot = Slot(Count);
            memcpy(slot, data + p, static_cast<size_t>(n + 1));
            // GetSlotSize relies on this length, so it must match the bytes copied: header 0x67
            // cut to 3 bytes becomes 0x63.
            slot[0] = static_cast<unsigned char>((h & 0xE0) | n);
            Count++;
        }
        p += n + 1;
    }
    UpdateSize();
    // The room for more blocks stays that of the length (or of what was read beyond it).
    return SetMaxSize(length > Size ? length : Size);
}

// Counts the header byte, so a valid slot gives 1 to 32 (header 0x67 gives 8), and 0 marks a bad
// index.
int CEADataListClass::GetSlotSize(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return 0;
    return (Slot(index)[0] & 0x1F) + 1;
}

// Chooses by tag, then by vendor identifier or extended tag. Sizes are tested before the bytes
// they cover, and a block too short for its kind falls back to 32, 31 or the generic vendor type
// 7.
int CEADataListClass::GetSlotType(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return 0;
    const unsigned char *b = Slot(index);
    const int size = GetSlotSize(index);
    const int tag = b[0] >> 5;
    switch (tag) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3: {
        // Vendor-specific data blocks, OUI in bytes 1-3 least significant first.
        if (size < 4)
            return 32;
        if (size >= 6 && b[1] == 0x03 && b[2] == 0x0C && b[3] == 0x00)
            return 3;
        if (b[1] == 0xD8 && b[2] == 0x5D && b[3] == 0xC4) {
            // An upper half of zero in byte 7 gives type 4. A longer block, or a value such as
            // 0x60 there, gives type 5; fewer than 8 bytes end up as type 7.
            if (size == 8 && b[7] <= 0x0F)
                return 4;
            if (size > 8 || (size == 8 && b[7] > 0x0F))
                return 5;
        }
        // A zero minimum or a minimum above the maximum is not accepted as a range, and the block
        // then counts as type 7.
        if (size >= 9 && b[1] == 0x1A && b[2] == 0x00 && b[3] == 0x00 && b[6] != 0 && b[6] <= b[7])
            return 6;
        return 7;
    }
    case 4:
        return size >= 4 ? 8 : 32;
    case 7: {
        // The extended tag is in byte 1, which a lone header does not have.
        if (size < 2)
            return 32;
        const int extended = b[1];
        switch (extended) {
        case 0:
            // Three bytes are required so that UnderscanSupported can read byte 2.
            return size >= 3 ? 9 : 31;
        case 1:
            if (size < 5)
                return 31;
            // The vendor identifier starts one byte later than under tag 3, because byte 1 holds
            // the extended tag.
            if (b[2] == 0x8B && b[3] == 0x84 && b[4] == 0x90)
                return 11;
            if (b[2] == 0x46 && b[3] == 0xD0 && b[4] == 0x00)
                return 12;
            return 10;
        case 4:
            return 13;
        case 5:
            return size >= 4 ? 14 : 31;
        case 6:
            return size >= 4 ? 15 : 31;
        case 7:
            return 16;
        case 13:
            return 17;
        case 14:
            return 18;
        case 15:
            return 19;
        case 17:
            if (size < 5)
                return 31;
            return b[2] == 0x46 && b[3] == 0xD0 && b[4] == 0x00 ? 21 : 20;
        case 18:
            return 22;
        case 19:
            return 23;
        case 20:
            return 24;
        case 32:
            return 25;
        case 34:
            return 26;
        case 35:
            return 27;
        case 42:
            return 28;
        case 120:
            return 29;
        case 121:
            return 30;
        default:
            return 31;
        }
    }
    default:
        return 32;
    }
}

bool CEADataListClass::GetSlotTypeText(int index, char *text, int size)
{
    if (text == nullptr || size <= 0 || index < 0 || index >= Count)
        return false;
    const int type = GetSlotType(index);
    const unsigned char *b = Slot(index);
    // The number tells apart blocks that share a label: tag 6 reads "Other (6)", extended tag 2
    // reads "Extended (2)". Text that does not fit is truncated but still terminated.
    if (type == 32)
        snprintf(text, static_cast<size_t>(size), "%s (%d)", "Other", b[0] >> 5);
    else if (type == 31 && GetSlotSize(index) > 1)
        snprintf(text, static_cast<size_t>(size), "%s (%d)", "Extended", b[1]);
    else
        snprintf(text, static_cast<size_t>(size), "%s", SlotTypeText[type]);
    return true;
}

// The format must take an int and then a string, the plural ending.
static void Plural(char *text, int size, const char *format, int number, bool singular)
{
    snprintf(text, static_cast<size_t>(size), format, number, singular ? "" : "s");
}

bool CEADataListClass::GetSlotInfoText(int index, char *text, int size)
{
    if (text == nullptr || size <= 0 || index < 0 || index >= Count)
        return false;
    // Types without a summary return true with this empty text; false means bad arguments.
    text[0] = 0;
    const unsigned char *b = Slot(index);
    const int n = GetSlotSize(index);
    switch (GetSlotType(index)) {
    case 1:
        // Each format takes 3 bytes, so size 7 gives (7 - 1) / 3 = 2. Sizes 4 to 6 all give 1,
        // hence the singular range.
        Plural(text, size, "%d format%s", (n - 1) / 3, n >= 4 && n <= 6);
        break;
    case 2:
        Plural(text, size, "%d resolution%s", n - 1, n - 1 == 1);
        break;
    case 3:
        // Type 3 guarantees only 6 bytes, so byte 7 may be absent. It counts in steps of 5 MHz: 68
        // gives 340.
        if (n >= 8 && b[7] != 0)
            snprintf(text, static_cast<size_t>(size), "Max: %d MHz", b[7] * 5);
        break;
    case 4:
    case 5:
        if (n >= 8) {
            // Codes 1 and 2 give 9 and 18 Gbps, codes 3 to 6 give 24, 32, 40 and 48. Code 0 falls
            // back to byte 5 in steps of 5, so 120 gives 600 Mcsc; codes above 6 leave the text
            // empty.
            const int f = b[7] >> 4;
            if (f == 1 || f == 2)
                snprintf(text, static_cast<size_t>(size), "Max: %d Gbps", 9 * f);
            else if (f >= 3 && f <= 6)
                snprintf(text, static_cast<size_t>(size), "Max: %d Gbps", 8 * f);
            else if (f == 0 && b[5] != 0)
                snprintf(text, static_cast<size_t>(size), "Max: %d Mcsc", b[5] * 5);
        }
        break;
    case 6:
        if (n >= 8)
            snprintf(text, static_cast<size_t>(size), "%d-%d Hz", b[6], b[7]);
        break;
    case 7:
        // The identifier is stored least significant byte first, so it is printed in reverse.
        if (n >= 4)
            snprintf(text, static_cast<size_t>(size), "ID: 0x%02X%02X%02X", b[3], b[2], b[1]);
        break;
    case 8:
        // Only these exact speaker patterns get a name; other combinations leave the text empty.
        if (b[2] == 0 && b[3] == 0) {
            if (b[1] == 0x4F)
                snprintf(text, static_cast<size_t>(size), "7.1 surround");
            else if (b[1] == 0x0F)
                snprintf(text, static_cast<size_t>(size), "5.1 surround");
            else if (b[1] == 0x01)
                snprintf(text, static_cast<size_t>(size), "Stereo");
        }
        break;
    case 10:
    case 20:
        if (n >= 5)
            snprintf(text, static_cast<size_t>(size), "ID: 0x%02X%02X%02X", b[4], b[3], b[2]);
        break;
    case 18:
        // Header and extended tag are not resolutions, so size 5 gives 3.
        Plural(text, size, "%d resolution%s", n - 2, n == 3);
        break;
    default:
        break;
    }
    return true;
}

bool CEADataListClass::EditPossible(int index)
{
    if (index < 0 || index >= Count)
        return false;
    switch (GetSlotType(index)) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 14:
    case 15:
    case 18:
        return true;
    default:
        return false;
    }
}

bool CEADataListClass::HasType(int type)
{
    for (int index = 0; index < Count; index++) {
        if (GetSlotType(index) == type)
            return true;
    }
    return false;
}

bool CEADataListClass::HDMISupported()
{
    return HasType(3);
}

// A block is either type 4 or type 5, so a list with only a type 5 block answers false here. Ask
// HDMI21Supported as well to cover both.
bool CEADataListClass::HDMI2Supported()
{
    return HasType(4);
}

bool CEADataListClass::HDMI21Supported()
{
    return HasType(5);
}

bool CEADataListClass::AudioSupported()
{
    return HasType(1) || HasType(8);
}

bool CEADataListClass::UnderscanSupported()
{
    for (int index = 0; index < Count; index++) {
        // The mask isolates bits 3 and 2, which must hold the value 2: 0x0A matches, 0x0C does
        // not.
        if (GetSlotType(index) == 9 && (Slot(index)[2] & 0x0C) == 0x08)
            return true;
    }
    return false;
}
