/*
 * Declares the value type for one standard timing, with its mode table and limits. Width, height
 * and aspect depend on one another: choosing a mode sets all three, while setting a width or
 * height infers the aspect again. Setters accept out-of-range values, and the IsValid family
 * reports whether the result can be encoded.
 */
#ifndef STANDARDRESOLUTIONCLASS_H
#define STANDARDRESOLUTIONCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

#include "ItemClass.h"

// One two-byte standard timing (VESA E-EDID 1.4, 3.9): width, aspect and refresh rate, with
// the table of twenty named modes.
class EDIDMODEL_EXPORT StandardResolutionClass : public ItemClass
{
public:
    StandardResolutionClass();

    bool Read(const unsigned char *data, int length) override;
    bool Write(unsigned char *data, int length) override;

    bool IsValid() const;
    bool GetText(char *text, int size) const;
    static bool GetModeText(int row, char *text, int size);
    int GetMode() const;
    bool IsValidMode() const;
    bool SetMode(int mode);
    bool UpdateAspect();
    int GetAspect() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetRate() const;
    bool SetWidth(int width);
    bool SetHeight(int height);
    bool SetRate(int rate);
    bool IsValidWidth() const;
    bool IsValidHeight() const;
    bool IsValidRate() const;
    bool IsValidAspect() const;
    bool IsSupported() const;
    bool IsOther() const;

    struct ModeRow
    {
        int Width;
        int Aspect;
    };

    // Horizontal and vertical ratio terms, both indexed by the two-bit aspect code.
    static const int HAspect[4];
    static const int VAspect[4];
    static const ModeRow Modes[21];
    static const int MinMode = 0;
    static const int MaxMode = 20;
    static const int MinAspect = 0;
    static const int MaxAspect = 3;
    // Width limits follow from the encoding: (1 + 31) * 8 = 256 and (255 + 31) * 8 = 2288.
    static const int MinWidth = 256;
    static const int MaxWidth = 2288;
    static const int ModWidth = 8;
    // Heights at the extremes: 256 * 9 / 16 = 144 and 2288 * 4 / 5 = 1830, truncated.
    static const int MinHeight = 144;
    static const int MaxHeight = 1830;
    static const int MinRate = 60;
    // Six bits of rate above 60 Hz reach 60 + 63 = 123.
    static const int MaxRate = 123;

private:
    static int InferAspect(int width, int height);
    bool IsEmptyPair() const;

    int Mode;
    int Aspect;
    int Width;
    int Height;
    int OtherAspect;
    int OtherWidth;
    int OtherHeight;
    int Rate;
};

#endif
