/*
 * Keeps blocks of differing length in equal slots and packs them end to end on Write. The subclass
 * supplies each length through GetSlotSize, and UpdateSize caches the sum in Size, which Write and
 * SetMaxSize check against. Size must therefore be brought up to date after a change of blocks,
 * before either is called.
 */
#include "DataBlockListClass.h"

#include <cstring>

DataBlockListClass::DataBlockListClass(int capacity, int slotSize)
    : ListClass(capacity, slotSize)
{
}

DataBlockListClass::~DataBlockListClass() = default;

bool DataBlockListClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || length < Size)
        return false;
    int p = 0;
    for (int index = 0; index < Count; index++) {
        const int size = GetSlotSize(index);
        memcpy(data + p, Slot(index), static_cast<size_t>(size));
        p += size;
    }
    return true;
}

const unsigned char *DataBlockListClass::GetSlotData(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return nullptr;
    return Slot(index);
}

bool DataBlockListClass::UpdateSize()
{
    Size = 0;
    for (int index = 0; index < Count; index++)
        Size += GetSlotSize(index);
    return true;
}

bool DataBlockListClass::SetMaxCount(int count)
{
    if (count < Count)
        return false;
    MaxCount = count < Capacity ? count : Capacity;
    return true;
}

bool DataBlockListClass::SetMaxSize(int size)
{
    // A limit that the stored blocks already exceed is refused, not applied by dropping blocks.
    if (size < Size)
        return false;
    MaxSize = size < BufferSize ? size : BufferSize;
    return true;
}
