/*
 * Converts a two-byte standard timing to and from width, height, aspect code and refresh rate, and
 * matches it against a table of named modes. Mode selects a table row, and row MaxMode stands for
 * a size kept in the Other fields. Read fills this state from bytes and the setters store values
 * without range checks, so Write and GetText refuse to produce output until IsValid passes. Height
 * has no place in the two bytes and is derived from width and aspect.
 */
#include "StandardResolutionClass.h"

#include "Common.h"

#include <cstdio>

const int StandardResolutionClass::HAspect[4] = {16, 4, 5, 16};
const int StandardResolutionClass::VAspect[4] = {10, 3, 4, 9};

// Aspect codes: 0 = 16:10, 1 = 4:3, 2 = 5:4, 3 = 16:9; row 20 stands for any other timing.
const StandardResolutionClass::ModeRow StandardResolutionClass::Modes[21] = {
    {640, 1},  {720, 2},  {800, 1},  {1024, 1}, {1152, 1}, {1280, 3}, {1280, 0},
    {1280, 1}, {1280, 2}, {1440, 0}, {1600, 3}, {1600, 1}, {1680, 0}, {1792, 1},
    {1800, 2}, {1856, 1}, {1920, 3}, {1920, 0}, {1920, 1}, {2048, 1}, {0, 0},
};

StandardResolutionClass::StandardResolutionClass()
    : Mode(0)
    , Aspect(1)
    , Width(640)
    , Height(480)
    , OtherAspect(IntegerAbsent)
    , OtherWidth(IntegerAbsent)
    , OtherHeight(IntegerAbsent)
    , Rate(60)
{
}

bool StandardResolutionClass::Read(const unsigned char *data, int length)
{
    if (data == nullptr || length < 2)
        return false;
    // VESA E-EDID 1.4, 3.9.1: byte 0 = width / 8 - 31, byte 1 = aspect << 6 | rate - 60.
    Aspect = data[1] >> 6;
    // Bytes D1 C0 give (209 + 31) * 8 = 1920, aspect 3, height 1920 * 9 / 16 = 1080 and 60 Hz,
    // which matches row 16.
    Width = (data[0] + 31) * 8;
    Height = Width * VAspect[Aspect] / HAspect[Aspect];
    Rate = (data[1] & 0x3F) + 60;
    Mode = MaxMode;
    for (int row = 0; row < MaxMode; row++) {
        // Width alone is ambiguous: 1280 has four rows that differ in aspect.
        if (Modes[row].Width == Width && Modes[row].Aspect == Aspect) {
            Mode = row;
            break;
        }
    }
    if (Mode < MaxMode) {
        // A named mode clears the Other fields, so a later SetMode(MaxMode) starts with no size.
        OtherAspect = OtherWidth = OtherHeight = IntegerAbsent;
    } else {
        OtherAspect = Aspect;
        OtherWidth = Width;
        OtherHeight = Height;
    }
    // True means decoded, not usable: 01 01 and a first byte of 0 (width 248) get here too and are
    // rejected later by IsValid.
    return true;
}

bool StandardResolutionClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || length < 2 || !IsValid())
        return false;
    // IsValid keeps both results within a byte: at the upper limits 2288 / 8 - 31 = 255 and 3 * 64
    // + 123 - 60 = 255.
    data[0] = static_cast<unsigned char>(Width / 8 - 31);
    data[1] = static_cast<unsigned char>(Aspect * 64 + Rate - 60);
    return true;
}

bool StandardResolutionClass::IsEmptyPair() const
{
    // 01 01 marks an unused pair; it decodes to 256 x 160 at 61 Hz.
    return Width == 256 && Height == 160 && Rate == 61;
}

bool StandardResolutionClass::IsValid() const
{
    return IsValidMode() && IsValidWidth() && IsValidAspect() && !IsEmptyPair() && Rate >= MinRate && Rate <= MaxRate;
}

bool StandardResolutionClass::GetText(char *text, int size) const
{
    if (text == nullptr || size <= 0 || !IsValid())
        return false;
    snprintf(text, static_cast<size_t>(size), "%dx%d (%d:%d) @ %d Hz", Width, Height, HAspect[Aspect], VAspect[Aspect],
             Rate);
    return true;
}

bool StandardResolutionClass::GetModeText(int row, char *text, int size)
{
    if (text == nullptr || size <= 0 || row < 0 || row > MaxMode)
        return false;
    if (row == MaxMode) {
        snprintf(text, static_cast<size_t>(size), "Other resolution");
        return true;
    }
    const ModeRow &mode = Modes[row];
    snprintf(text, static_cast<size_t>(size), "%dx%d (%d:%d)", mode.Width,
             mode.Width * VAspect[mode.Aspect] / HAspect[mode.Aspect], HAspect[mode.Aspect], VAspect[mode.Aspect]);
    return true;
}

int StandardResolutionClass::GetMode() const
{
    return IsValidMode() ? Mode : -1;
}

bool StandardResolutionClass::IsValidMode() const
{
    return Mode >= MinMode && Mode <= MaxMode;
}

bool StandardResolutionClass::SetMode(int mode)
{
    // An out-of-range mode is stored as given and GetMode then reports -1. Rate is left unchanged
    // in all three branches.
    Mode = mode;
    if (mode < MinMode || mode > MaxMode) {
        Aspect = Width = Height = IntegerAbsent;
    } else if (mode == MaxMode) {
        Aspect = OtherAspect;
        Width = OtherWidth;
        Height = OtherHeight;
    } else {
        Aspect = Modes[mode].Aspect;
        Width = Modes[mode].Width;
        Height = Width * VAspect[Aspect] / HAspect[Aspect];
    }
    return true;
}

// Returns the first aspect code whose truncated height equals the given one, or IntegerAbsent.
// 1366 x 768 yields code 3 because 1366 * 9 / 16 truncates to 768, although IsValidWidth refuses
// 1366 for not being a multiple of 8. The product is 64-bit so that a large width cannot overflow.
int StandardResolutionClass::InferAspect(int width, int height)
{
    if (width == IntegerAbsent || height == IntegerAbsent)
        return IntegerAbsent;
    for (int aspect = 0; aspect <= MaxAspect; aspect++) {
        if (static_cast<long long>(height) == static_cast<long long>(width) * VAspect[aspect] / HAspect[aspect])
            return aspect;
    }
    return IntegerAbsent;
}

bool StandardResolutionClass::UpdateAspect()
{
    Aspect = OtherAspect = InferAspect(Width, Height);
    return true;
}

int StandardResolutionClass::GetAspect() const
{
    return Aspect;
}

int StandardResolutionClass::GetWidth() const
{
    return Width;
}

int StandardResolutionClass::GetHeight() const
{
    return Height;
}

int StandardResolutionClass::GetRate() const
{
    return Rate;
}

bool StandardResolutionClass::SetWidth(int width)
{
    // The size is mirrored into the Other fields so that SetMode can restore it after a named mode
    // was chosen. Mode itself does not change, and the aspect stays absent until both width and
    // height are known.
    Width = OtherWidth = width;
    return UpdateAspect();
}

bool StandardResolutionClass::SetHeight(int height)
{
    Height = OtherHeight = height;
    return UpdateAspect();
}

bool StandardResolutionClass::SetRate(int rate)
{
    Rate = rate;
    return true;
}

bool StandardResolutionClass::IsValidWidth() const
{
    return Width >= MinWidth && Width <= MaxWidth && Width % ModWidth == 0;
}

bool StandardResolutionClass::IsValidHeight() const
{
    // Without a usable width there is no ratio to test, so the height is checked against its range
    // alone. Otherwise a valid aspect shows that the height fits the width.
    if (Width == IntegerAbsent || Width == IntegerInvalid)
        return Height >= MinHeight && Height <= MaxHeight;
    return IsValidWidth() && IsValidAspect();
}

bool StandardResolutionClass::IsValidRate() const
{
    return !IsEmptyPair() && Rate >= MinRate && Rate <= MaxRate;
}

bool StandardResolutionClass::IsValidAspect() const
{
    return Aspect >= MinAspect && Aspect <= MaxAspect;
}

bool StandardResolutionClass::IsSupported() const
{
    return Mode >= MinMode && Mode < MaxMode;
}

bool StandardResolutionClass::IsOther() const
{
    return Mode == MaxMode;
}
