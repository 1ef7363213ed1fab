/*
 * Keeps detailed timings as 18-byte slots packed from slot 0, copying them in from a block and out
 * again. Read fills the slots and advances Count, Write copies Size bytes of the same buffer, and
 * GetNative decodes the timing in the first slot. The text functions label the slots given up to
 * other data, Capacity less MaxCount of them, through one shared helper.
 */
#include "DetailedResolutionListClass.h"

#include "DetailedResolutionClass.h"

#include <cstdio>
#include <cstring>

static const int DescriptorSize = 18;

DetailedResolutionListClass::DetailedResolutionListClass(int capacity)
    : ListClass(capacity, DescriptorSize)
{
}

DetailedResolutionListClass::~DetailedResolutionListClass() = default;

bool DetailedResolutionListClass::Read(const unsigned char *data, int length)
{
    // A null source leaves the present list as it was; past this check the list is cleared even if
    // SetMaxSize then fails.
    if (data == nullptr)
        return false;
    DeleteAll();
    if (!SetMaxSize(length))
        return false;
    // Display descriptors are skipped: timings are packed. A timing the model cannot hold
    // (outside its limits, say a negative back porch) is kept as its 18 bytes, so that it is
    // written back as read until it is replaced.
    for (int piece = 0; piece < length / DescriptorSize && Count < MaxCount; piece++) {
        const unsigned char *descriptor = data + piece * DescriptorSize;
        DetailedResolutionClass timing(0);
        // Count stays put when a descriptor is rejected, so a timing, a display descriptor and
        // another timing fill slots 0 and 1.
        if (!timing.Read(descriptor, DescriptorSize))
            continue;
        if (!timing.Write(Slot(Count), DescriptorSize))
            memcpy(Slot(Count), descriptor, DescriptorSize);
        Count++;
    }
    UpdateSize();
    return true;
}

bool DetailedResolutionListClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || Size > length)
        return false;
    memcpy(data, Data, static_cast<size_t>(Size));
    return true;
}

bool DetailedResolutionListClass::GetNative(DetailedResolutionClass &item)
{
    if (Data == nullptr || BufferSize < DescriptorSize)
        return false;
    if (item.Read(Data, DescriptorSize))
        return true;
    return item.Read(UndoData, DescriptorSize);
}

bool DetailedResolutionListClass::GivenUpText(int index, char *text, int size, const char *format, int whole, int left)
{
    int givenUp = Capacity - MaxCount;
    if (text == nullptr || size <= 0 || index < 0 || index >= givenUp)
        return false;
    // The last slot given up may be partly used: with whole 6 and left 8 it shows 6 - 8 % 6 = 4,
    // while left 12 shows the full 6.
    int number = index == givenUp - 1 ? whole - left % whole : whole;
    snprintf(text, static_cast<size_t>(size), format, number, number == 1 ? "" : "s");
    return true;
}

bool DetailedResolutionListClass::GetStandardText(int index, char *text, int size, int slotsLeft)
{
    return GivenUpText(index, text, size, "Standard resolutions (%d resolution%s)", 6, slotsLeft);
}

bool DetailedResolutionListClass::GetExtensionText(int index, char *text, int size, int bytesLeft)
{
    return GivenUpText(index, text, size, "Data blocks (%d byte%s)", 18, bytesLeft);
}

bool DetailedResolutionListClass::GetExtensionStandardText(int index, char *text, int size, int slotsLeft)
{
    return GivenUpText(index, text, size, "Standard resolutions (%d resolution%s)", 9, slotsLeft);
}
