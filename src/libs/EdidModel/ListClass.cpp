/*
 * Keeps a list in three equally sized byte buffers: the live slots, an undo snapshot and a redo
 * snapshot. Items pass through ItemClass, whose Write fills a slot and whose Read takes the item
 * back. Edits change the live buffer with its Count and Size; UpdateUndo marks a state to return
 * to, and Undo and Redo then move whole buffers. Delete and DeleteAll zero the slots they free,
 * because changes are found by comparing full buffers.
 */
#include "ListClass.h"

#include <cstdio>
#include <cstring>

static unsigned char *NewBuffer(int size)
{
    // A zero size still allocates one byte, so a null Data pointer means that there are no
    // buffers, not that the list has no room.
    unsigned char *buffer = new unsigned char[size > 0 ? size : 1];
    memset(buffer, 0, static_cast<size_t>(size > 0 ? size : 1));
    return buffer;
}

ListClass::ListClass(int capacity, int slotSize)
    : Count(0)
    , UndoCount(0)
    , RedoCount(0)
    , MaxCount(capacity > 0 ? capacity : 0)
    , Capacity(capacity > 0 ? capacity : 0)
    , SlotSize(slotSize > 0 ? slotSize : 0)
    , Size(0)
    , UndoSize(0)
    , RedoSize(0)
    , MaxSize(Capacity * SlotSize)
    , BufferSize(Capacity * SlotSize)
    , Data(NewBuffer(BufferSize))
    , UndoData(NewBuffer(BufferSize))
    , RedoData(NewBuffer(BufferSize))
{
}

ListClass::ListClass(const ListClass &other)
    : Data(nullptr)
    , UndoData(nullptr)
    , RedoData(nullptr)
{
    // Copy starts by freeing the buffers, so the three pointers must be null by now.
    Copy(other);
}

ListClass &ListClass::operator=(const ListClass &other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

ListClass::~ListClass()
{
    Delete();
}

bool ListClass::Copy(const ListClass &other)
{
    if (this == &other)
        return true;
    // The new buffers are sized from other, so its capacity and slot size are taken over along
    // with its items and undo state.
    Delete();
    Count = other.Count;
    UndoCount = other.UndoCount;
    RedoCount = other.RedoCount;
    MaxCount = other.MaxCount;
    Capacity = other.Capacity;
    SlotSize = other.SlotSize;
    Size = other.Size;
    UndoSize = other.UndoSize;
    RedoSize = other.RedoSize;
    MaxSize = other.MaxSize;
    BufferSize = other.BufferSize;
    // A list whose buffers were released is copied as such, with null pointers.
    if (other.Data != nullptr) {
        Data = NewBuffer(BufferSize);
        UndoData = NewBuffer(BufferSize);
        RedoData = NewBuffer(BufferSize);
        memcpy(Data, other.Data, static_cast<size_t>(BufferSize));
        memcpy(UndoData, other.UndoData, static_cast<size_t>(BufferSize));
        memcpy(RedoData, other.RedoData, static_cast<size_t>(BufferSize));
    }
    return true;
}

void ListClass::Delete()
{
    // Nulling the pointers lets the destructor run after an explicit Delete(), and it is what the
    // editing methods test before they touch a slot.
    delete[] Data;
    delete[] UndoData;
    delete[] RedoData;
    Data = nullptr;
    UndoData = nullptr;
    RedoData = nullptr;
}

unsigned char *ListClass::Slot(int index)
{
    return Data + index * SlotSize;
}

bool ListClass::Equal(const unsigned char *a, const unsigned char *b) const
{
    // Covers the slots behind Count too; stale bytes there would count as a change.
    return memcmp(a, b, static_cast<size_t>(BufferSize)) == 0;
}

int ListClass::GetCount()
{
    return Count;
}

int ListClass::GetMaxCount()
{
    return MaxCount;
}

int ListClass::GetSize()
{
    return Size;
}

int ListClass::GetMaxSize()
{
    return MaxSize;
}

int ListClass::GetSlotSize(int index)
{
    return index >= 0 && index < Count ? SlotSize : 0;
}

int ListClass::GetMaxSlotSize(int index)
{
    // What the item at index uses now plus what is free, capped at one slot. With 128-byte slots,
    // MaxSize 384 and Size 256, index 2 is the next free slot and gets 0 + 384 - 256 = 128.
    int size = GetSlotSize(index) + MaxSize - Size;
    return SlotSize < size ? SlotSize : size;
}

int ListClass::GetSlotsLeft()
{
    return MaxCount - Count;
}

int ListClass::GetBytesLeft()
{
    return MaxSize - Size;
}

bool ListClass::GetSlotsLeftText(const char *prefix, char *text, int size)
{
    if (text == nullptr || size <= 0)
        return false;
    if (prefix == nullptr)
        prefix = "";
    if (MaxCount < 1)
        snprintf(text, static_cast<size_t>(size), "%s(no space left) ", prefix);
    else
        snprintf(text, static_cast<size_t>(size), "%s(%d slot%s left) ", prefix, GetSlotsLeft(),
                 GetSlotsLeft() == 1 ? "" : "s");
    return true;
}

bool ListClass::GetBytesLeftText(const char *prefix, char *text, int size)
{
    if (text == nullptr || size <= 0)
        return false;
    if (prefix == nullptr)
        prefix = "";
    snprintf(text, static_cast<size_t>(size), "%s(%d byte%s left) ", prefix, GetBytesLeft(),
             GetBytesLeft() == 1 ? "" : "s");
    return true;
}

bool ListClass::UpdateSize()
{
    Size = Count * SlotSize;
    return true;
}

bool ListClass::SetMaxCount(int count)
{
    // A limit below the number of stored items is refused with nothing changed; one above Capacity
    // is cut to it, as the buffers are not enlarged here.
    if (count < Count)
        return false;
    MaxCount = count < Capacity ? count : Capacity;
    MaxSize = MaxCount * SlotSize;
    return true;
}

bool ListClass::SetMaxSize(int size)
{
    if (SlotSize <= 0)
        return false;
    // Rounds down to whole slots: 300 bytes with 128-byte slots allow 2 items.
    return SetMaxCount(size / SlotSize);
}

bool ListClass::AddPossible()
{
    return Count >= 0 && Count < MaxCount && Size >= 0 && Size < MaxSize;
}

bool ListClass::Add(ItemClass &item)
{
    if (Data == nullptr || Count < 0 || Count >= MaxCount)
        return false;
    if (!item.Write(Slot(Count), GetMaxSlotSize(Count)))
        return false;
    // Counted after the item was stored, so a refused item leaves the list as long as before.
    Count++;
    UpdateSize();
    return true;
}

bool ListClass::EditPossible(int index)
{
    return index >= 0 && index < Count;
}

bool ListClass::Get(int index, ItemClass &item)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return false;
    return item.Read(Slot(index), GetMaxSlotSize(index));
}

bool ListClass::Set(int index, ItemClass &item)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return false;
    if (!item.Write(Slot(index), GetMaxSlotSize(index)))
        return false;
    UpdateSize();
    return true;
}

bool ListClass::DeletePossible(int index)
{
    return index >= 0 && index < Count;
}

bool ListClass::Delete(int index)
{
    if (Data == nullptr || index < 0 || index >= Count)
        return false;
    // With 4 items, deleting index 1 moves two slots down and clears slot 3. For the last item the
    // move covers 0 bytes.
    memmove(Slot(index), Slot(index + 1), static_cast<size_t>((Count - index - 1) * SlotSize));
    memset(Slot(Count - 1), 0, static_cast<size_t>(SlotSize));
    Count--;
    UpdateSize();
    return true;
}

bool ListClass::DeleteAllPossible()
{
    return Count != 0;
}

bool ListClass::DeleteAll()
{
    // The snapshots are left alone, so Undo can still bring back the state marked by UpdateUndo.
    if (Data != nullptr)
        memset(Data, 0, static_cast<size_t>(BufferSize));
    Count = 0;
    Size = 0;
    return true;
}

bool ListClass::UpdateUndo()
{
    if (Data == nullptr)
        return false;
    // Both snapshots take the current state, so right after this call UndoPossible and
    // RedoPossible are false. With 2 items marked here and one added later, Undo returns to 2 and
    // Redo to 3.
    memcpy(UndoData, Data, static_cast<size_t>(BufferSize));
    memcpy(RedoData, Data, static_cast<size_t>(BufferSize));
    UndoCount = RedoCount = Count;
    UndoSize = RedoSize = Size;
    return true;
}

bool ListClass::UndoPossible()
{
    if (Data == nullptr)
        return false;
    // SetMaxCount may have lowered the limits since the snapshot was taken; one that no longer
    // fits is not restored.
    if (UndoCount < 0 || UndoCount > MaxCount || UndoSize < 0 || UndoSize > MaxSize)
        return false;
    return UndoCount != Count || !Equal(UndoData, Data);
}

bool ListClass::Undo()
{
    if (Data == nullptr)
        return false;
    if (UndoCount < 0 || UndoCount > MaxCount || UndoSize < 0 || UndoSize > MaxSize)
        return false;
    // The live state has to be saved for Redo before it is overwritten. UndoData keeps its
    // content, so UndoPossible is false afterwards.
    memcpy(RedoData, Data, static_cast<size_t>(BufferSize));
    memcpy(Data, UndoData, static_cast<size_t>(BufferSize));
    RedoCount = Count;
    RedoSize = Size;
    Count = UndoCount;
    Size = UndoSize;
    return true;
}

bool ListClass::RedoPossible()
{
    if (Data == nullptr)
        return false;
    if (RedoCount < 0 || RedoCount > MaxCount || RedoSize < 0 || RedoSize > MaxSize)
        return false;
    return RedoCount != Count || !Equal(RedoData, Data);
}

bool ListClass::Redo()
{
    if (Data == nullptr)
        return false;
    if (RedoCount < 0 || RedoCount > MaxCount || RedoSize < 0 || RedoSize > MaxSize)
        return false;
    // Mirrors Undo: the state being left becomes the undo snapshot, so the two calls can be
    // alternated.
    memcpy(UndoData, Data, static_cast<size_t>(BufferSize));
    memcpy(Data, RedoData, static_cast<size_t>(BufferSize));
    UndoCount = Count;
    UndoSize = Size;
    Count = RedoCount;
    Size = RedoSize;
    return true;
}

bool ListClass::ExchangePossible(int index1, int index2)
{
    return index1 >= 0 && index1 < Count && index2 >= 0 && index2 < Count;
}

bool ListClass::Exchange(int index1, int index2)
{
    if (Data == nullptr || !ExchangePossible(index1, index2))
        return false;
    return ExchangeData(Slot(index1), Slot(index2), SlotSize);
}

bool ListClass::ExchangeData(unsigned char *a, unsigned char *b, int count)
{
    if (a == nullptr || b == nullptr)
        return false;
    if (a == b || count <= 0)
        return true;
    // Swaps in place, which needs ranges that do not overlap; two different slots never do.
    for (int index = 0; index < count; index++) {
        unsigned char value = a[index];
        a[index] = b[index];
        b[index] = value;
    }
    return true;
}
