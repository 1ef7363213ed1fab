/*
 * Keeps four byte buffers of equal size: the flags in use, a pattern of possible flags, and one
 * snapshot each for undo and redo. Edits touch only the flags in use, so UpdateUndo has to be
 * called before an edit that should be reversible. The methods that ask whether an action is
 * possible compare buffers, which makes them true only when the action would change something.
 * After Delete the buffers are null and the operations on flags return false.
 */
#include "BitListClass.h"

#include <cstring>

static unsigned char *NewBits(int count)
{
    // At least one byte is allocated, so an empty list still has non-null buffers and null can
    // mean deleted.
    unsigned char *bits = new unsigned char[count > 0 ? count : 1];
    memset(bits, 0, static_cast<size_t>(count > 0 ? count : 1));
    return bits;
}

// ByteCount is declared before the other members and therefore initialised first, which lets them
// be computed from it. With byteCount 4 there are 32 flags, all clear. A null pattern stays zero;
// otherwise it must supply byteCount bytes.
BitListClass::BitListClass(int byteCount, const unsigned char *possible)
    : ByteCount(byteCount > 0 ? byteCount : 0)
    , BitCount(8 * ByteCount)
    , Possible(NewBits(ByteCount))
    , Current(NewBits(ByteCount))
    , UndoBits(NewBits(ByteCount))
    , RedoBits(NewBits(ByteCount))
{
    if (possible != nullptr)
        memcpy(Possible, possible, static_cast<size_t>(ByteCount));
}

// The pointers must be null before Copy runs, because Copy begins by deleting the present buffers.
BitListClass::BitListClass(const BitListClass &other)
    : ByteCount(0)
    , BitCount(0)
    , Possible(nullptr)
    , Current(nullptr)
    , UndoBits(nullptr)
    , RedoBits(nullptr)
{
    Copy(other);
}

BitListClass &BitListClass::operator=(const BitListClass &other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

BitListClass::~BitListClass()
{
    Delete();
}

bool BitListClass::Copy(const BitListClass &other)
{
    // Without this check, Delete would free the very buffers that are about to be copied.
    if (this == &other)
        return true;
    Delete();
    ByteCount = other.ByteCount;
    BitCount = other.BitCount;
    // A deleted source passes on its counts but no buffers, leaving this object deleted too.
    if (other.Current == nullptr)
        return true;
    Possible = NewBits(ByteCount);
    Current = NewBits(ByteCount);
    UndoBits = NewBits(ByteCount);
    RedoBits = NewBits(ByteCount);
    memcpy(Possible, other.Possible, static_cast<size_t>(ByteCount));
    memcpy(Current, other.Current, static_cast<size_t>(ByteCount));
    memcpy(UndoBits, other.UndoBits, static_cast<size_t>(ByteCount));
    memcpy(RedoBits, other.RedoBits, static_cast<size_t>(ByteCount));
    return true;
}

void BitListClass::Delete()
{
    delete[] Possible;
    delete[] Current;
    delete[] UndoBits;
    delete[] RedoBits;
    Possible = Current = UndoBits = RedoBits = nullptr;
}

int BitListClass::GetByteCount() const
{
    return ByteCount;
}

int BitListClass::GetBitCount() const
{
    return BitCount;
}

bool BitListClass::Get(int index) const
{
    if (Current == nullptr || index < 0 || index >= BitCount)
        return false;
    // Index 10 lies in byte 1 and is shifted down by 7 - 2 = 5, so it tests mask 0x20. A false
    // result can also mean an index out of range.
    return (Current[index / 8] >> (7 - index % 8)) & 1;
}

// The result tells whether the index was accepted, not the flag's old value. Possible is not
// consulted here.
bool BitListClass::Set(int index, bool on)
{
    if (Current == nullptr || index < 0 || index >= BitCount)
        return false;
    unsigned char bit = static_cast<unsigned char>(1 << (7 - index % 8));
    if (on)
        Current[index / 8] |= bit;
    else
        Current[index / 8] &= static_cast<unsigned char>(~bit);
    return true;
}

bool BitListClass::Differ(const unsigned char *a, const unsigned char *b) const
{
    return a != nullptr && b != nullptr && memcmp(a, b, static_cast<size_t>(ByteCount)) != 0;
}

// True when the flags are not yet equal to the pattern, that is, when All would change them.
bool BitListClass::AllPossible()
{
    return Differ(Current, Possible);
}

bool BitListClass::All()
{
    if (Current == nullptr)
        return false;
    memcpy(Current, Possible, static_cast<size_t>(ByteCount));
    return true;
}

bool BitListClass::NonePossible()
{
    for (int index = 0; Current != nullptr && index < ByteCount; index++)
        if (Current[index] != 0)
            return true;
    return false;
}

bool BitListClass::None()
{
    if (Current == nullptr)
        return false;
    memset(Current, 0, static_cast<size_t>(ByteCount));
    return true;
}

bool BitListClass::UpdateUndo()
{
    if (Current == nullptr)
        return false;
    memcpy(UndoBits, Current, static_cast<size_t>(ByteCount));
    // With both snapshots equal to the flags, neither undo nor redo is offered until the next
    // change.
    memcpy(RedoBits, Current, static_cast<size_t>(ByteCount));
    return true;
}

bool BitListClass::UndoPossible()
{
    return Differ(Current, UndoBits);
}

bool BitListClass::Undo()
{
    if (Current == nullptr)
        return false;
    // The present flags must be saved before they are overwritten. If the snapshot is F0 and the
    // flags are 70, Undo leaves flags F0 and redo 70. A second Undo would replace that 70 with F0,
    // so ask UndoPossible first.
    memcpy(RedoBits, Current, static_cast<size_t>(ByteCount));
    memcpy(Current, UndoBits, static_cast<size_t>(ByteCount));
    return true;
}

bool BitListClass::RedoPossible()
{
    return Differ(Current, RedoBits);
}

bool BitListClass::Redo()
{
    if (Current == nullptr)
        return false;
    // Mirrors Undo: the flags being left become the undo snapshot, so the two calls can alternate.
    memcpy(UndoBits, Current, static_cast<size_t>(ByteCount));
    memcpy(Current, RedoBits, static_cast<size_t>(ByteCount));
    return true;
}
