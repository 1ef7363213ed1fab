/*
 * Turns the extension area of an EDID, a count byte and the 128-byte blocks behind the base block,
 * into list slots and back. Read passes a block through ExtensionBlockClass before storing it, so
 * a slot holds the normalised image; Write copies the slots out as they are. Editing and undo come
 * from ListClass.
 */
#include "ExtensionBlockListClass.h"

#include "ExtensionBlockClass.h"

#include <cstring>

static const int BlockSize = ExtensionBlockClass::BlockSize;

ExtensionBlockListClass::ExtensionBlockListClass(int capacity)
    : ListClass(capacity, BlockSize)
{
}

ExtensionBlockListClass::~ExtensionBlockListClass() = default;

bool ExtensionBlockListClass::Read(const unsigned char *data, int length)
{
    if (data == nullptr)
        return false;
    DeleteAll();
    // The two leading bytes are the count and base-block byte 127; length 898 leaves 896 bytes,
    // room for 7 blocks.
    if (length < 2 || !SetMaxSize(length - 2))
        return false;
    const int declared = data[0];
    ExtensionBlockClass block;
    for (int index = 0; index < declared && Count < MaxCount; index++) {
        // Blocks past the end of the area are not there to read.
        if (2 + BlockSize * (index + 1) > length)
            break;
        // A block that fails to read or write is skipped and the next one takes its slot, so Count
        // can end below declared.
        if (block.Read(data + 2 + BlockSize * index, BlockSize) && block.Write(Slot(Count), BlockSize))
            Count++;
    }
    UpdateSize();
    return true;
}

bool ExtensionBlockListClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || length < Size + 2)
        return false;
    memset(data, 0, static_cast<size_t>(length));
    data[0] = static_cast<unsigned char>(Count);
    memcpy(data + 2, Data, static_cast<size_t>(Size));
    return true;
}

bool ExtensionBlockListClass::WriteBlankExtension(unsigned char *data, int length)
{
    if (data == nullptr || length < BlockSize)
        return false;
    memset(data, 0, static_cast<size_t>(length));
    // An empty CTA-861 block whose bytes sum to 0 modulo 256.
    data[0] = 0x02;
    data[1] = 0x03;
    data[BlockSize - 1] = 0xFB;
    return true;
}

bool ExtensionBlockListClass::EditPossible(int index)
{
    ExtensionBlockClass block;
    return Get(index, block) && block.IsValidType();
}

const unsigned char *ExtensionBlockListClass::GetBlock(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return nullptr;
    return Slot(index);
}
