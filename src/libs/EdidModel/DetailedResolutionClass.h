/*
 * Models one video timing that is edited field by field and checked against the limits of its
 * descriptor type. Each axis is held as active, front, sync, back, blank and total, next to
 * settable rates and clock and a second set of actual ones. The Calculate methods are declared as
 * building blocks and as whole timing modes that share one signature, so a table can hold them.
 * The inline helpers at the end derive composite limits from the current components and the
 * per-type tables, and the predicates compare against those. Type selects the table entry
 * throughout, so it has to be in range before a limit or predicate is asked for.
 */
#ifndef DETAILEDRESOLUTIONCLASS_H
#define DETAILEDRESOLUTIONCLASS_H

#include "edidmodel_export.h"

#include "ItemClass.h"

// Marks the texts that the editors show translated (context "DetailedResolutionClass") for
// lupdate; the model keeps them in English.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

// One detailed video timing as an editable model: the 18-byte EDID detailed timing
// descriptor (type 0) and the 20-byte DisplayID type I (1) and type VII (2) timings, the
// fourteen timing modes that derive the dependent values, the VESA CVT 1.2 and GTF formulas,
// the per-type limits and the texts of the timing editors.
//
// Vertical values of an interlaced type-0 timing are held as frame values (twice the field
// values, blanking and back porch one more); the vertical getters and setters work on field
// values. Rates are in 0.001 Hz (vertical) and Hz (horizontal), clocks in units of 1/P MHz.
class EDIDMODEL_EXPORT DetailedResolutionClass : public ItemClass
{
public:
    // Explicit, so that a plain int is not silently converted into a timing.
    explicit DetailedResolutionClass(int type = 0);

    bool Read(const unsigned char *data, int size) override;
    bool Write(unsigned char *data, int size) override;

    bool SetType(int type);
    int GetType() const;
    bool Init();
    bool UpdateReset();
    bool Reset();
    bool ResetPossible() const;

    bool SetTiming(int timing);
    int GetTiming() const;
    bool IsValidTiming() const;
    static bool GetTimingText(int index, char *text, int size);
    bool Update();

    int GetHActive() const;
    int GetHFront() const;
    int GetHSync() const;
    int GetHBack() const;
    int GetHBlank() const;
    int GetHTotal() const;
    int GetVActive() const;
    int GetVFront() const;
    int GetVSync() const;
    int GetVBack() const;
    int GetVBlank() const;
    int GetVTotal() const;
    bool GetHPolarity() const;
    bool GetVPolarity() const;
    bool GetInterlaced() const;
    bool GetPreferred() const;
    int GetStereo() const;
    long long GetVRate() const;
    long long GetHRate() const;
    long long GetPClock() const;
    long long GetActualVRate() const;
    long long GetActualHRate() const;
    long long GetActualPClock() const;
    int GetValue(int value) const;
    static bool Positive(int value);

    bool SetHActive(int value);
    bool SetHFront(int value);
    bool SetHSync(int value);
    bool SetHBack(int value);
    bool SetHBlank(int value);
    bool SetHTotal(int value);
    bool SetVActive(int value);
    bool SetVFront(int value);
    bool SetVSync(int value);
    bool SetVBack(int value);
    bool SetVBlank(int value);
    bool SetVTotal(int value);
    bool SetHPolarity(bool value);
    bool SetVPolarity(bool value);
    bool SetPreferred(bool value);
    bool SetVRate(long long value);
    bool SetHRate(long long value);
    bool SetPClock(long long value);
    bool SetLast(int value);
    bool SetLastRate(int value);
    bool SetInterlaced(bool value);

    bool IsLast(int index) const;
    bool IsLastRate(int index) const;
    static int GetVRateDigits();
    static int GetHRateDigits();
    // Needs an object, unlike the two rate counterparts: rates have one unit for all types, while
    // the clock unit follows the precision of the type.
    int GetPClockDigits() const;
    static bool InterlacedPossible();
    bool PreferredPossible() const;

    bool GetText(char *text, int size, const char *none) const;
    bool GetVActiveLinesText(char *text, int size) const;
    bool GetVFrontLinesText(char *text, int size) const;
    bool GetVSyncLinesText(char *text, int size) const;
    bool GetVBackLinesText(char *text, int size) const;
    bool GetVBlankLinesText(char *text, int size) const;
    bool GetVTotalLinesText(char *text, int size) const;
    bool GetActualVRateText(char *text, int size, const char *none) const;
    bool GetActualHRateText(char *text, int size, const char *none) const;
    bool GetActualPClockText(char *text, int size, const char *none) const;

    bool Copy();
    bool CopyPossible() const;
    bool Paste();
    bool PastePossible() const;
    bool PasteInterlacedPossible() const;
    bool PasteStereoPossible() const;

    // Timing modes.
    bool CalculateManual();
    bool CalculateAutomaticPC();
    bool CalculateAutomaticHDTV();
    bool CalculateAutomaticCRT();
    bool CalculateNativePC();
    bool CalculateNativeHDTV();
    bool CalculateExact();
    bool CalculateExactReduced();
    bool CalculateExactCRT();
    bool CalculateCVTStandard();
    bool CalculateCVTRBStandard();
    bool CalculateCVTRB2Standard();
    bool CalculateGTFStandard();
    bool CalculateManualVTotal();
    // The parameter keeps this one out of TimingFunction, whose entries take no arguments.
    bool CalculateNative(bool digital);

    // Building blocks: each computes one member.
    bool CalculateHBlank();
    bool CalculateHBack();
    bool CalculateHTotal();
    bool CalculateHBackFromHTotal();
    bool CalculateVBlank();
    bool CalculateVBack();
    bool CalculateVTotal();
    bool CalculateVBackFromVTotal();
    void CalculateBlanksFromTotals();
    bool CalculateVTotalFromFrequencies();
    bool CalculateActualVRate();
    bool CalculateActualHRate();
    bool CalculateActualPClockFromVRate();
    bool CalculateActualPClockFromHRate();

    // VESA CVT 1.2 and GTF.
    bool CalculateCVT();
    bool CalculateCVTRB();
    bool CalculateCVTRB2();
    bool CalculateGTF();
    bool CalculateActualPClockForCVT();
    bool CalculateActualPClockForCVTRB();
    bool CalculateActualPClockForCVTRB2();
    bool CalculateActualPClockForGTF();
    long long GetHPeriodForCVT() const;
    long long GetHPeriodForCVTRB() const;
    long long GetHPeriodForCVTRB2() const;
    long long GetHPeriodForGTF() const;
    int GetHBlankForCVT() const;
    int GetHBlankForGTF() const;
    int GetHFrontForCVT() const;
    int GetHSyncForCVT() const;
    int GetHBackForCVT() const;
    int GetHFrontForGTF() const;
    int GetHSyncForGTF() const;
    int GetHBackForGTF() const;
    int GetVFrontForCVT() const;
    int GetVSyncForCVT() const;
    int GetVBackForCVT() const;
    int GetVFrontForCVTRB() const;
    int GetVSyncForCVTRB() const;
    int GetVBackForCVTRB() const;
    int GetVFrontForCVTRB2() const;
    int GetVSyncForCVTRB2() const;
    int GetVBackForCVTRB2() const;
    int GetVFrontForGTF() const;
    int GetVSyncForGTF() const;
    int GetVBackForGTF() const;

    // Limits of the descriptor types (index 0 EDID, 1 DisplayID type I, 2 type VII).
    int GetMinHBack(int index) const;
    int GetMaxHBack(int index) const;
    int GetMinHBlank(int index) const;
    int GetMaxHBlank(int index) const;
    int GetMinHTotal(int index) const;
    int GetMaxHTotal(int index) const;
    int GetMinVBack(int index) const;
    int GetMaxVBack(int index) const;
    int GetMinVBlank(int index) const;
    int GetMaxVBlank(int index) const;
    int GetMinVTotal(int index) const;
    int GetMaxVTotal(int index) const;
    long long GetVRateDivisor() const;
    long long GetHRateDivisor() const;
    long long GetVRateLimit(int addend) const;
    long long GetHRateLimit(int addend) const;

    // Wider tier of checks: fixed bounds or the limits of index 1, whatever the type. A timing can
    // pass here and still fail the IsValid checks of its own type.
    bool IsSupportedHActive() const;
    bool IsSupportedHFront() const;
    bool IsSupportedHSync() const;
    bool IsSupportedHBack() const;
    bool IsSupportedHBlank() const;
    bool IsSupportedHTotal() const;
    bool IsSupportedVActive() const;
    bool IsSupportedVFront() const;
    bool IsSupportedVSync() const;
    bool IsSupportedVBack() const;
    bool IsSupportedVBlank() const;
    bool IsSupportedVTotal() const;
    bool IsSupportedVRate() const;
    bool IsSupportedHRate() const;
    bool IsSupportedPClock() const;
    bool IsSupportedActualPClock() const;
    bool IsSupported() const;

    // Strict tier: each value is compared with the limits of the timing's own type, so changing
    // Type can change the answer without any value being edited.
    bool IsValidHActive() const;
    bool IsValidHFront() const;
    bool IsValidHSync() const;
    bool IsValidHBack() const;
    bool IsValidHBlank() const;
    bool IsValidHTotal() const;
    bool IsValidVActive() const;
    bool IsValidVFront() const;
    bool IsValidVSync() const;
    bool IsValidVBack() const;
    bool IsValidVBlank() const;
    bool IsValidVTotal() const;
    bool IsValidPClock() const;
    bool IsValidActualPClock() const;
    bool IsValid() const;
    // The two rate checks stay outside IsValid(). IsValidVRate() itself calls IsValid(), so
    // calling it from there would recurse without end.
    bool IsValidVRate() const;
    bool IsValidHRate() const;

    // One row of a timing table; vertical values are model values (frame lines when interlaced).
    struct TimingRow
    {
        int HActive;
        int VActive;
        bool Interlaced;
        int MinVRate;
        int MaxVRate;
        int HFront;
        int HSync;
        int HBack;
        int VFront;
        int VSync;
        int VBack;
        bool HPolarity;
        bool VPolarity;
    };
    // Unlike TimingRow, this has a single rate instead of a range and no porches or sync, so a
    // match supplies no blanking by itself.
    struct NativeRow
    {
        int HActive;
        int VActive;
        bool Interlaced;
        int VRate;
    };
    // Gives one vertical sync width for a span of aspect ratios. CVT signals the aspect ratio
    // through that width, for example 4 lines for 4:3 and 5 for 16:9.
    struct AspectRow
    {
        int MinAspect;
        int MaxAspect;
        int VSync;
    };
    // Pointer to a non-const member without arguments, called on an object as (this->*function)().
    // A new mode must have exactly this signature to fit the table.
    typedef bool (DetailedResolutionClass::*TimingFunctionType)();

    // Clock units per MHz for each type. An entry must divide 1000000 evenly, or the rate divisors
    // are truncated, and must be at least 100, or ClockCeiling() becomes 0.
    static const int PClockPrecision[3];
    static const bool InterlacedAvailable[3];
    static const bool PreferredAvailable[3];
    static const int MinTiming;
    static const int MaxTiming;
    static const char *const TimingText[14];
    static const TimingFunctionType TimingFunction[14];
    // The bounds of these tables are left open, so sizeof works on them only where the definition
    // with its rows is visible.
    static const TimingRow AutomaticPC[];
    static const TimingRow AutomaticHDTV[];
    static const TimingRow AutomaticCRT[];
    static const NativeRow Native[];
    static const AspectRow AspectVSync[];

    // The per-type limits are inclusive at both ends.
    static const int MinHActive[3];
    static const int MaxHActive[3];
    static const int MinHFront[3];
    static const int MaxHFront[3];
    static const int MinHSync[3];
    static const int MaxHSync[3];
    static const int MinHBack[3];
    // Caps the whole horizontal blanking. There is no table for the largest back porch or total,
    // because both are worked out from this one and the current components.
    static const int MaxHBlank[3];
    // The vertical limits count field lines for an interlaced type-0 timing, so a stored value
    // must go through FieldValue() before it is compared with them.
    static const int MinVActive[3];
    static const int MaxVActive[3];
    static const int MinVFront[3];
    static const int MaxVFront[3];
    static const int MinVSync[3];
    static const int MaxVSync[3];
    static const int MinVBack[3];
    static const int MaxVBlank[3];
    // In the clock unit of the entry's own type, so entries of types with different precision are
    // not directly comparable.
    static const long long MinPClock[3];
    static const long long MaxPClock[3];

    static const int C;
    static const int J;
    static const int K;
    static const int M;
    static const int CPrime;
    static const int MPrime;
    static const long long MinTimeCVT;
    static const long long MinTimeCVTRB;
    static const long long MinTimeCVTRB2;
    static const long long MinTimeGTF;

    // DisplayID aspect-ratio code that leaves the aspect to the active size.
    static const int AspectUndefined = 8;

private:
    bool Recalculate();
    void ApplyClipboard();
    void ClearDerived();
    bool UpdateInterlaced();
    bool UpdateInterlacedRate();
    bool InputCheck() const;
    bool CalculateTable(const TimingRow *table, bool (DetailedResolutionClass::*fallback)());
    bool CalculateNativeMode(bool (DetailedResolutionClass::*automatic)());
    bool CalculateStandard(bool (DetailedResolutionClass::*standard)(), bool hPolarity, bool vPolarity);
    bool StoreClock(long long clock);
    int Precision() const;
    long long ClockCeiling() const;
    int FieldValue(int value) const;
    int ModelValue(int value, bool odd) const;
    int SubHActive(int index) const;
    int SubHFront(int index) const;
    int SubHSync(int index) const;
    int SubVActive(int index) const;
    int SubVFront(int index) const;
    int SubVSync(int index) const;
    int AspectSyncLines() const;
    static int LimitIndex(int index);
    static bool InRange(long long value, long long minimum, long long maximum);
    int HBlankForCVT(long long period) const;
    int HBlankForGTF(long long period) const;
    int VBackForCVT(long long period) const;
    int VBackForCVTRB(long long period) const;
    int VFrontForCVTRB2(long long period) const;
    int VBackForGTF(long long period) const;
    bool ClockForCVT(long long period);
    static long long HPeriod(long long vRate, int factor, long long minTime, long long lines);

    // Indexes the three-entry tables directly, without the clamping that limit indexes get, so it
    // must stay within 0 to 2.
    int Type;
    int Timing;
    int Last;
    int HActive;
    int HFront;
    int HSync;
    int HBack;
    // Blank is front plus sync plus back, and total is active plus blank. With 1920 active, front
    // 88, sync 44 and back 148, blank is 280 and total 2200. A change to one member has to be
    // carried through to the others, since each is checked separately.
    int HBlank;
    int HTotal;
    bool HPolarity;
    // Frame values when a type-0 timing is interlaced. For 1080 active with front 4, sync 10 and
    // back 31, blank is 45 and total 1125. Halved, these give 540, 2, 5, 15, 22 and 562, and the
    // sums still hold because the odd line sits in back, blank and total alike.
    int VActive;
    int VFront;
    int VSync;
    int VBack;
    int VBlank;
    int VTotal;
    bool VPolarity;
    int Stereo;
    int LastRate;
    long long VRate;
    long long HRate;
    long long PClock;
    // The actual values have no setters, unlike VRate, HRate and PClock. IsSupported() and
    // IsValid() judge ActualPClock, not PClock.
    long long ActualVRate;
    long long ActualHRate;
    long long ActualPClock;
    bool Interlaced;
    // Scales the vertical rate divisor. With totals of 2200 by 1125 at 60 Hz and a precision of
    // 100, factor 1 gives a clock of 14850 units and factor 2 gives 7425.
    int InterlaceFactor;
    bool Preferred;
    int AltVActive;
    int AltVFront;
    int AltVSync;
    int AltVBack;
    int AltVBlank;
    int AltVTotal;
    long long AltVRate;
    // Back porches, totals and rates have no reset copy because they follow from the rest: back is
    // blank minus front minus sync, total is active plus blank, and the rates come from the clock
    // and the totals.
    int ResetHActive;
    int ResetHFront;
    int ResetHSync;
    int ResetHBlank;
    bool ResetHPolarity;
    int ResetVActive;
    int ResetVFront;
    int ResetVSync;
    int ResetVBlank;
    bool ResetVPolarity;
    int ResetStereo;
    long long ResetPClock;
    bool ResetInterlaced;
    bool ResetPreferred;
    // DisplayID aspect-ratio code as read, and the active size it was read with.
    int Aspect;
    int AspectHActive;
    int AspectVActive;
    // EDID descriptor bytes the timing does not model, kept as read so that a descriptor is
    // written back as it came: byte 17 bits 4-0 (sync type, the two bits whose meaning depends
    // on it, and stereo bit 0, which counts only beside bits 6 and 5) and the borders of bytes
    // 15 and 16. A new timing has digital separate sync and no borders.
    int Sync;
    int HBorder;
    int VBorder;
    // EDID descriptor image size in mm (bytes 12-14) as read, and the active size it was read
    // with: written back while the active size is unchanged. A new timing, or one whose active
    // size was edited, is written with a quarter of its active size.
    int ImageWidth;
    int ImageHeight;
    int ImageHActive;
    int ImageVActive;

    // Static, so one clipboard serves all timings in the process and a copy can be pasted into a
    // different object. As with the reset values, only independent members are held, here together
    // with the type they came from.
    static bool Copied;
    static int CopyType;
    static int CopyHActive;
    static int CopyHFront;
    static int CopyHSync;
    static int CopyHBlank;
    static bool CopyHPolarity;
    static int CopyVActive;
    static int CopyVFront;
    static int CopyVSync;
    static int CopyVBlank;
    static bool CopyVPolarity;
    static int CopyStereo;
    static long long CopyPClock;
    static bool CopyInterlaced;
    static bool CopyPreferred;
};

// Small helpers the limit checks call many times per calculation.
inline int DetailedResolutionClass::Precision() const
{
    // Divides a clock into MHz: with a precision of 100, a stored 14850 means 148.5 MHz.
    return PClockPrecision[Type];
}

inline long long DetailedResolutionClass::ClockCeiling() const
{
    // The ceiling is the same frequency for any precision that is a multiple of 100: 16777216
    // units at 100 and 167772160 units at 1000 are both 167772.16 MHz. The cast widens the value
    // before the shift, so the result does not overflow an int.
    return static_cast<long long>(PClockPrecision[Type] / 100) << 24;
}

inline int DetailedResolutionClass::FieldValue(int value) const
{
    // The shift drops the extra frame line: 1080 becomes 540 and a blanking of 45 becomes 22.
    // Negative values, progressive timings and the DisplayID types pass through unchanged.
    return Type == 0 && Interlaced && value >= 0 ? value >> 1 : value;
}

// A component as the limit checks use it: its own value when it fits the own type, otherwise
// the minimum of limit index.
inline int DetailedResolutionClass::SubHActive(int index) const
{
    // The test uses the limits of the own type while the substitute comes from index, so the two
    // can refer to different types.
    return InRange(HActive, MinHActive[Type], MaxHActive[Type]) ? HActive : MinHActive[LimitIndex(index)];
}

inline int DetailedResolutionClass::SubHFront(int index) const
{
    return InRange(HFront, MinHFront[Type], MaxHFront[Type]) ? HFront : MinHFront[LimitIndex(index)];
}

inline int DetailedResolutionClass::SubHSync(int index) const
{
    return InRange(HSync, MinHSync[Type], MaxHSync[Type]) ? HSync : MinHSync[LimitIndex(index)];
}

inline int DetailedResolutionClass::SubVActive(int index) const
{
    // Tested and returned in field lines, so the sums built from the vertical helpers are in field
    // lines too.
    const int value = FieldValue(VActive);
    return InRange(value, MinVActive[Type], MaxVActive[Type]) ? value : MinVActive[LimitIndex(index)];
}

inline int DetailedResolutionClass::SubVFront(int index) const
{
    const int value = FieldValue(VFront);
    return InRange(value, MinVFront[Type], MaxVFront[Type]) ? value : MinVFront[LimitIndex(index)];
}

inline int DetailedResolutionClass::SubVSync(int index) const
{
    const int value = FieldValue(VSync);
    return InRange(value, MinVSync[Type], MaxVSync[Type]) ? value : MinVSync[LimitIndex(index)];
}

inline int DetailedResolutionClass::LimitIndex(int index)
{
    return index >= 0 && index <= 2 ? index : 0;
}

inline bool DetailedResolutionClass::InRange(long long value, long long minimum, long long maximum)
{
    // When a derived maximum ends up below its minimum, no value passes.
    return value >= minimum && value <= maximum;
}

inline int DetailedResolutionClass::GetMaxHBack(int index) const
{
    // What the blank limit leaves for the back porch: a limit of 4095 with front 88 and sync 44
    // leaves 3963. The result falls below the minimum back porch when front and sync use up the
    // limit, and then no back porch is accepted.
    return MaxHBlank[LimitIndex(index)] - SubHFront(index) - SubHSync(index);
}

inline int DetailedResolutionClass::GetMinHBlank(int index) const
{
    // Uses the smallest back porch, not the current HBack, so a wrong back porch does not shift
    // the lower bound of the blanking.
    return SubHFront(index) + SubHSync(index) + MinHBack[LimitIndex(index)];
}

inline int DetailedResolutionClass::GetMinHTotal(int index) const
{
    // With 1920 active, front 88, sync 44 and a minimum back porch of 1, the smallest total is
    // 2053.
    return SubHActive(index) + SubHFront(index) + SubHSync(index) + MinHBack[LimitIndex(index)];
}

inline int DetailedResolutionClass::GetMaxHTotal(int index) const
{
    // An active size that does not fit is replaced by the maximum here, but by the minimum in
    // GetMinHTotal(). The range is then at its widest, and a total is not refused merely because
    // the active size is wrong.
    int active = InRange(HActive, MinHActive[Type], MaxHActive[Type]) ? HActive : MaxHActive[LimitIndex(index)];
    return active + MaxHBlank[LimitIndex(index)];
}

inline int DetailedResolutionClass::GetMaxVBack(int index) const
{
    return MaxVBlank[LimitIndex(index)] - SubVFront(index) - SubVSync(index);
}

inline int DetailedResolutionClass::GetMinVBlank(int index) const
{
    // In field lines, like the other vertical limits, so it must be compared with a halved VBlank.
    return SubVFront(index) + SubVSync(index) + MinVBack[LimitIndex(index)];
}

inline int DetailedResolutionClass::GetMinVTotal(int index) const
{
    return SubVActive(index) + SubVFront(index) + SubVSync(index) + MinVBack[LimitIndex(index)];
}

inline int DetailedResolutionClass::GetMaxVTotal(int index) const
{
    int value = FieldValue(VActive);
    // Same widening as in GetMaxHTotal(), with the active size tested in field lines.
    int active = InRange(value, MinVActive[Type], MaxVActive[Type]) ? value : MaxVActive[LimitIndex(index)];
    return active + MaxVBlank[LimitIndex(index)];
}

inline bool DetailedResolutionClass::IsSupportedHTotal() const
{
    // Index 1 supplies the blank limit and the substitutes for every type, but components that fit
    // the own type still enter the sum.
    return InRange(HTotal, GetMinHTotal(1), GetMaxHTotal(1));
}

inline bool DetailedResolutionClass::IsSupportedVTotal() const
{
    return InRange(FieldValue(VTotal), GetMinVTotal(1), GetMaxVTotal(1));
}

inline bool DetailedResolutionClass::IsSupportedVRate() const
{
    // Zero passes in every timing mode except 13, where the rate must be positive.
    return Timing == 13 ? VRate > 0 : VRate >= 0;
}

inline bool DetailedResolutionClass::IsSupportedActualPClock() const
{
    // The lower bound belongs to the type, while the upper one is the common ceiling rather than
    // MaxPClock, so a clock can be supported and still not valid.
    return InRange(ActualPClock, MinPClock[Type], ClockCeiling());
}

#endif
