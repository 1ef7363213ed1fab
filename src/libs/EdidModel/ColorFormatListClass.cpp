/*
 * Holds the two YCbCr flags as a current pair plus an undo pair and a redo pair. Read and Write
 * move the current pair from and to bits 4 and 5 of a flag byte, and the setters change only that
 * pair. UpdateUndo marks a starting point, after which Undo and Redo swap between it and the
 * edited state.
 */
#include "ColorFormatListClass.h"

ColorFormatListClass::ColorFormatListClass()
    : YCbCr422(false)
    , UndoYCbCr422(false)
    , RedoYCbCr422(false)
    , YCbCr444(false)
    , UndoYCbCr444(false)
    , RedoYCbCr444(false)
{
}

bool ColorFormatListClass::Read(const unsigned char *flags)
{
    if (flags == nullptr)
        return false;
    YCbCr422 = (*flags & 0x10) != 0;
    YCbCr444 = (*flags & 0x20) != 0;
    return true;
}

// Read-modify-write: the mask 0xCF clears just the two flag bits, so 0xF1 with only 4:4:4 on
// becomes 0xE1.
bool ColorFormatListClass::Write(unsigned char *flags) const
{
    if (flags == nullptr)
        return false;
    *flags = static_cast<unsigned char>((*flags & 0xCF) | (YCbCr422 ? 0x10 : 0) | (YCbCr444 ? 0x20 : 0));
    return true;
}

bool ColorFormatListClass::Get(ColorFormatListClass &other) const
{
    other.YCbCr422 = YCbCr422;
    other.YCbCr444 = YCbCr444;
    return true;
}

bool ColorFormatListClass::Set(const ColorFormatListClass &other)
{
    YCbCr422 = other.YCbCr422;
    YCbCr444 = other.YCbCr444;
    return true;
}

bool ColorFormatListClass::GetYCbCr422() const
{
    return YCbCr422;
}

bool ColorFormatListClass::SetYCbCr422(bool on)
{
    YCbCr422 = on;
    return true;
}

bool ColorFormatListClass::GetYCbCr444() const
{
    return YCbCr444;
}

bool ColorFormatListClass::SetYCbCr444(bool on)
{
    YCbCr444 = on;
    return true;
}

bool ColorFormatListClass::UpdateUndo()
{
    UndoYCbCr422 = RedoYCbCr422 = YCbCr422;
    UndoYCbCr444 = RedoYCbCr444 = YCbCr444;
    return true;
}

bool ColorFormatListClass::UndoPossible() const
{
    return YCbCr422 != UndoYCbCr422 || YCbCr444 != UndoYCbCr444;
}

bool ColorFormatListClass::RedoPossible() const
{
    return YCbCr422 != RedoYCbCr422 || YCbCr444 != RedoYCbCr444;
}

// Meant for when UndoPossible is true: a second call in a row would copy the restored pair over
// the redo pair and lose the edit.
bool ColorFormatListClass::Undo()
{
    RedoYCbCr422 = YCbCr422;
    RedoYCbCr444 = YCbCr444;
    YCbCr422 = UndoYCbCr422;
    YCbCr444 = UndoYCbCr444;
    return true;
}

bool ColorFormatListClass::Redo()
{
    UndoYCbCr422 = YCbCr422;
    UndoYCbCr444 = YCbCr444;
    YCbCr422 = RedoYCbCr422;
    YCbCr444 = RedoYCbCr444;
    return true;
}
