/*
 * Collects the standard timings of a base block or an extension into a list of two-byte entries
 * and writes them back. Reading passes each pair through StandardResolutionClass, so unused or
 * invalid pairs are dropped and the rest close up. In a base block the first eight entries go to
 * the fixed pairs and later ones spill into descriptor slots, six to a slot; an extension is a
 * plain run of pairs.
 */
#include "StandardResolutionListClass.h"

#include "StandardResolutionClass.h"

#include <cstring>

// Offsets from base-block byte 38: the eight pairs, then the four descriptor slots.
static const int PairCount = 8;
// The data pointer starts at block byte 38, so the slots begin at 16, 34, 52 and 70, and the last
// one ends at 88.
static const int SlotOffsets[4] = {54 - 38, 72 - 38, 90 - 38, 108 - 38};
static const int PairsPerDescriptor = 6;

StandardResolutionListClass::StandardResolutionListClass(int capacity)
    : ListClass(capacity, 2)
{
}

StandardResolutionListClass::~StandardResolutionListClass() = default;

void StandardResolutionListClass::TakePair(const unsigned char *pair)
{
    if (Count >= MaxCount)
        return;
    StandardResolutionClass timing;
    timing.Read(pair, 2);
    // Write fails for 01 01 and for a width below 256; Count then stays put and the next pair
    // reuses this slot.
    if (timing.Write(Slot(Count), 2))
        Count++;
}

bool StandardResolutionListClass::Read(const unsigned char *data, int length)
{
    if (data == nullptr)
        return false;
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    if (length >= 2 * PairCount) {
        for (int pair = 0; pair < PairCount; pair++)
            TakePair(data + 2 * pair);
    }
    // VESA E-EDID 1.4, 3.10.3.8: standard timing identifier descriptors.
    for (int slot = 0; slot < 4; slot++) {
        const int offset = SlotOffsets[slot];
        if (offset + 18 > length)
            break;
        const unsigned char *descriptor = data + offset;
        if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[2] != 0 || descriptor[3] != 0xFA
            || descriptor[4] != 0)
            continue;
        for (int pair = 0; pair < PairsPerDescriptor; pair++)
            TakePair(descriptor + 5 + 2 * pair);
    }
    // TakePair raises Count alone, so Size has to be refreshed before the write methods compare it
    // with a length.
    UpdateSize();
    return true;
}

bool StandardResolutionListClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || Size > length || length < 2 * PairCount)
        return false;
    // 01 01 marks a pair as unused, so positions beyond the last entry read back as empty.
    memset(data, 0x01, 2 * PairCount);
    int written = 0;
    for (; written < Count && written < PairCount; written++)
        memcpy(data + 2 * written, Slot(written), 2);
    for (int slot = 0; slot < 4 && written < Count; slot++) {
        const int offset = SlotOffsets[slot];
        if (offset + 18 > length)
            break;
        unsigned char *descriptor = data + offset;
        // Just slots tagged 0x10 (dummy) are taken over, so other descriptors survive. The caller
        // must have the slots marked before this call. With 15 entries, eight fill the pairs, six
        // the first dummy slot and one the second.
        if (descriptor[0] != 0 || descriptor[1] != 0 || descriptor[2] != 0 || descriptor[3] != 0x10
            || descriptor[4] != 0)
            continue;
        descriptor[3] = 0xFA;
        memset(descriptor + 5, 0x01, 12);
        descriptor[17] = 0x0A;
        for (int pair = 0; pair < PairsPerDescriptor && written < Count; pair++, written++)
            memcpy(descriptor + 5 + 2 * pair, Slot(written), 2);
    }
    // False when the free slots ran out; the data has already been changed by then.
    return written == Count;
}

bool StandardResolutionListClass::ReadExtension(const unsigned char *data, int length)
{
    if (data == nullptr)
        return false;
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    // An odd trailing byte is ignored.
    for (int pair = 0; pair < length / 2 && Count < MaxCount; pair++)
        TakePair(data + 2 * pair);
    UpdateSize();
    return true;
}

bool StandardResolutionListClass::WriteExtension(unsigned char *data, int length)
{
    if (data == nullptr || Size > length)
        return false;
    // Bytes beyond Size are left as the caller had them.
    memcpy(data, Data, static_cast<size_t>(Size));
    return true;
}
