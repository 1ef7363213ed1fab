/*
 * Derives the missing parts of a timing from those given: porches, blanks and totals first, then
 * the pixel clock, then the actual rates. The small Calculate methods each fill one field and
 * write the smallest value of its type on failure, which the range checks of the next step reject,
 * so an error carries through a chain without testing each result. The mode methods string these
 * steps together, taking geometry from user input, a table, a CVT formula or rounded totals. The
 * order matters, since clock and rates are computed from the totals.
 */
#include "DetailedResolutionClass.h"

#include <climits>

// Building blocks and the timing modes other than the VESA standards.

static bool Within(long long value, long long minimum, long long maximum)
{
    return value >= minimum && value <= maximum;
}

bool DetailedResolutionClass::InputCheck() const
{
    return Within(HActive, 1, 65536) && Within(FieldValue(VActive), 1, 65536) && IsSupportedVRate();
}

// The one place where a computed clock is checked against the range of the descriptor type before
// it is stored.
bool DetailedResolutionClass::StoreClock(long long clock)
{
    if (!Within(clock, MinPClock[Type], ClockCeiling())) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    ActualPClock = clock;
    return true;
}

// The parts are checked one by one and then as a sum, since parts within their own ranges can
// still add up to more than 65536.
bool DetailedResolutionClass::CalculateHBlank()
{
    if (!Within(HFront, 1, 32768) || !Within(HSync, 1, 65536) || !Within(HBack, 0, GetMaxHBack(1))) {
        HBlank = INT_MIN;
        return false;
    }
    HBlank = HFront + HSync + HBack;
    if (HBlank > 65536 || HBlank < SubHFront(1) + SubHSync(1)) {
        HBlank = INT_MIN;
        return false;
    }
    return true;
}

// The inverse of CalculateHBlank: a blank of 160 with front porch 48 and sync 32 leaves a back
// porch of 80. A blank too small for the other two fails on the negative result.
bool DetailedResolutionClass::CalculateHBack()
{
    if (!Within(HSync, 1, 65536) || !Within(HFront, 1, 32768) || HBlank > 65536
        || HBlank < SubHFront(1) + SubHSync(1)) {
        HBack = INT_MIN;
        return false;
    }
    HBack = HBlank - HFront - HSync;
    if (!Within(HBack, 0, GetMaxHBack(1))) {
        HBack = INT_MIN;
        return false;
    }
    return true;
}

// Adds up the parts instead of using HBlank, so it does not depend on CalculateHBlank having run.
bool DetailedResolutionClass::CalculateHTotal()
{
    if (!Within(HActive, 1, 65536) || !Within(HFront, 1, 32768) || !Within(HSync, 1, 65536)
        || !Within(HBack, 0, GetMaxHBack(1))) {
        HTotal = INT_MIN;
        return false;
    }
    HTotal = HActive + HFront + HSync + HBack;
    if (!IsSupportedHTotal()) {
        HTotal = INT_MIN;
        return false;
    }
    return true;
}

bool DetailedResolutionClass::CalculateHBackFromHTotal()
{
    if (!IsSupportedHTotal() || !Within(HActive, 1, 65536) || !Within(HFront, 1, 32768) || !Within(HSync, 1, 65536)) {
        HBack = INT_MIN;
        return false;
    }
    HBack = HTotal - HActive - HFront - HSync;
    if (!Within(HBack, 0, GetMaxHBack(1))) {
        HBack = INT_MIN;
        return false;
    }
    return true;
}

// Back porches and blanks of both directions from the totals just set.
void DetailedResolutionClass::CalculateBlanksFromTotals()
{
    // The blanks are summed from the back porches, so each back porch has to be computed before
    // its blank.
    CalculateHBackFromHTotal();
    CalculateHBlank();
    CalculateVBackFromVTotal();
    CalculateVBlank();
}

// Here and in the other vertical steps the ranges are tested on FieldValue, while the sums use the
// stored line counts.
bool DetailedResolutionClass::CalculateVBlank()
{
    if (!Within(FieldValue(VFront), 1, 32768) || !Within(FieldValue(VSync), 1, 65536)
        || !Within(FieldValue(VBack), 0, GetMaxVBack(1))) {
        VBlank = INT_MIN;
        return false;
    }
    VBlank = VFront + VSync + VBack;
    if (!Within(FieldValue(VBlank), GetMinVBlank(1), 65536)) {
        VBlank = INT_MIN;
        return false;
    }
    return true;
}

bool DetailedResolutionClass::CalculateVBack()
{
    if (!Within(FieldValue(VBlank), GetMinVBlank(1), 65536) || !Within(FieldValue(VFront), 1, 32768)
        || !Within(FieldValue(VSync), 1, 65536)) {
        VBack = INT_MIN;
        return false;
    }
    VBack = VBlank - VFront - VSync;
    if (!Within(FieldValue(VBack), 0, GetMaxVBack(1))) {
        VBack = INT_MIN;
        return false;
    }
    return true;
}

bool DetailedResolutionClass::CalculateVTotal()
{
    if (!Within(FieldValue(VActive), 1, 65536) || !Within(FieldValue(VFront), 1, 32768)
        || !Within(FieldValue(VSync), 1, 65536) || !Within(FieldValue(VBack), 0, GetMaxVBack(1))) {
        VTotal = INT_MIN;
        return false;
    }
    VTotal = VActive + VFront + VSync + VBack;
    if (!IsSupportedVTotal()) {
        VTotal = INT_MIN;
        return false;
    }
    return true;
}

bool DetailedResolutionClass::CalculateVBackFromVTotal()
{
    if (!IsSupportedVTotal() || !Within(FieldValue(VActive), 1, 65536) || !Within(FieldValue(VFront), 1, 32768)
        || !Within(FieldValue(VSync), 1, 65536)) {
        VBack = INT_MIN;
        return false;
    }
    VBack = VTotal - VActive - VFront - VSync;
    if (!Within(FieldValue(VBack), 0, GetMaxVBack(1))) {
        VBack = INT_MIN;
        return false;
    }
    return true;
}

// Finds the line count at which the given clock comes closest to the wanted rate without falling
// below it: rounding the lines down can only raise the rate. VRate and HTotal are divisors, hence
// the checks up front.
bool DetailedResolutionClass::CalculateVTotalFromFrequencies()
{
    if (!Within(PClock, MinPClock[Type], ClockCeiling()) || !IsSupportedHTotal() || !IsSupportedVRate() || VRate <= 0) {
        VTotal = INT_MIN;
        return false;
    }
    long long lines = PClock * GetVRateDivisor() / HTotal / VRate;
    // An interlaced frame has an odd line count.
    if (Interlaced && lines % 2 == 0)
        lines--;
    // For an interlaced timing of type 0 the limits apply to half the frame, so 1125 lines are
    // tested as 562.
    long long field = Type == 0 && Interlaced && lines >= 0 ? lines >> 1 : lines;
    int active = FieldValue(VActive);
    // Allows up to 65536 lines of blanking on top of the active ones, 66616 for 1080. An active
    // count out of range is replaced by 65536.
    long long maximum = (Within(active, MinVActive[Type], MaxVActive[Type]) ? active : 65536) + 65536LL;
    if (field < GetMinVTotal(1) || field > maximum) {
        VTotal = INT_MIN;
        return false;
    }
    VTotal = static_cast<int>(lines);
    return true;
}

bool DetailedResolutionClass::CalculateActualVRate()
{
    if (!IsSupportedActualPClock() || !IsSupportedHTotal() || !IsSupportedVTotal()) {
        ActualVRate = LLONG_MIN;
        return false;
    }
    // The clock counts in steps of 1 MHz / Precision() and the rate in thousandths of a hertz.
    // With Precision() at 100 and a factor of 1, clock 14850 and totals of 2200 x 1125 give 14850
    // * 10000000 / 2200 / 1125 = 60000.
    const int divisor = InterlaceFactor * 1000000000 / Precision();
    ActualVRate = ActualPClock * divisor / HTotal / VTotal;
    return true;
}

bool DetailedResolutionClass::CalculateActualHRate()
{
    if (!IsSupportedActualPClock() || !IsSupportedHTotal()) {
        ActualHRate = LLONG_MIN;
        return false;
    }
    ActualHRate = ActualPClock * GetHRateDivisor() / HTotal;
    return true;
}

// Rounds the clock up, so the actual rate can end slightly above the request. With totals of 2200
// x 1125 and a divisor of 10000000, a rate of 59940 needs 14835.15 and gets 14836, which reads
// back as 59943.
bool DetailedResolutionClass::CalculateActualPClockFromVRate()
{
    if (!IsSupportedVRate() || !IsSupportedHTotal() || !IsSupportedVTotal() || VRate < 0) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    // A rate of zero asks for the lowest clock, which still has to pass the range check of the
    // type.
    if (VRate == 0)
        return StoreClock(1);
    const long long divisor = GetVRateDivisor();
    // The limit is asked for with divisor - 1 because that is what the rounding below adds to the
    // product.
    if (VRate > GetVRateLimit(static_cast<int>(divisor - 1))) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    // The smallest clock that reaches the rate.
    return StoreClock((VRate * HTotal * VTotal + divisor - 1) / divisor);
}

bool DetailedResolutionClass::CalculateActualPClockFromHRate()
{
    if (HRate < 0 || !IsSupportedHTotal()) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    if (HRate == 0)
        return StoreClock(1);
    const long long divisor = GetHRateDivisor();
    if (HRate > GetHRateLimit(static_cast<int>(divisor - 1))) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    return StoreClock((HRate * HTotal + divisor - 1) / divisor);
}

// Last tells which geometry fields are the input: 0 the back porches, 1 the blanks, 2 the totals.
// LastRate does the same for vertical rate, horizontal rate and pixel clock. The result is true
// even if a step failed; the failure shows in the fields.
bool DetailedResolutionClass::CalculateManual()
{
    switch (Last) {
    case 0:
        CalculateHBlank();
        CalculateHTotal();
        CalculateVBlank();
        CalculateVTotal();
        break;
    case 1:
        CalculateHBack();
        CalculateHTotal();
        CalculateVBack();
        CalculateVTotal();
        break;
    case 2:
        CalculateBlanksFromTotals();
        break;
    default:
        break;
    }
    // The entered field keeps its value and the other two take the actual ones. A vertical rate of
    // 59940 thus stays as typed even where ActualVRate is 59943.
    switch (LastRate) {
    case 0:
        CalculateActualPClockFromVRate();
        CalculateActualVRate();
        CalculateActualHRate();
        HRate = ActualHRate;
        PClock = ActualPClock;
        break;
    case 1:
        CalculateActualPClockFromHRate();
        CalculateActualVRate();
        CalculateActualHRate();
        VRate = ActualVRate;
        PClock = ActualPClock;
        break;
    case 2:
        // The entered clock is taken over without StoreClock, so its range is first tested inside
        // the two rate calculations.
        ActualPClock = PClock;
        CalculateActualVRate();
        CalculateActualHRate();
        VRate = ActualVRate;
        HRate = ActualHRate;
        break;
    default:
        break;
    }
    return true;
}

// Here the vertical total is the unknown: it follows from clock, horizontal total and vertical
// rate, and the vertical back porch absorbs the difference. The horizontal part comes first
// because it supplies HTotal.
bool DetailedResolutionClass::CalculateManualVTotal()
{
    switch (Last) {
    case 0:
        CalculateHBlank();
        CalculateHTotal();
        break;
    case 1:
        CalculateHBack();
        CalculateHTotal();
        break;
    case 2:
        CalculateHBackFromHTotal();
        CalculateHBlank();
        break;
    default:
        break;
    }
    CalculateVTotalFromFrequencies();
    CalculateVBackFromVTotal();
    CalculateVBlank();
    // A whole number of lines seldom meets clock and rate exactly. The clock is kept if it or the
    // horizontal rate was entered last; otherwise it is recomputed to reach the vertical rate.
    // PClock and VRate stay as entered and only HRate follows.
    if (LastRate != 0)
        ActualPClock = PClock;
    else
        CalculateActualPClockFromVRate();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    return true;
}

// Takes the first row that matches size, scan type and rate range; a row with HActive 0 ends the
// table. A matching row also replaces the polarities that the caller set. The fallback runs when
// no row matches, or when the row's timing is not valid although active size and clock are.
bool DetailedResolutionClass::CalculateTable(const TimingRow *table, bool (DetailedResolutionClass::*fallback)())
{
    if (!InputCheck())
        return false;
    const TimingRow *row = table;
    for (; row->HActive != 0; row++)
        if (row->HActive == HActive && row->VActive == VActive && row->Interlaced == Interlaced
            && Within(VRate, row->MinVRate, row->MaxVRate))
            break;
    if (row->HActive == 0)
        return (this->*fallback)();
    HFront = row->HFront;
    HSync = row->HSync;
    HBack = row->HBack;
    VFront = row->VFront;
    VSync = row->VSync;
    VBack = row->VBack;
    HPolarity = row->HPolarity;
    VPolarity = row->VPolarity;
    CalculateHBlank();
    CalculateHTotal();
    CalculateVBlank();
    CalculateVTotal();
    CalculateActualPClockFromVRate();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    // A row that the descriptor type cannot hold gives way to the formula.
    if (!IsValid() && IsValidHActive() && IsValidVActive() && IsValidActualPClock())
        return (this->*fallback)();
    return IsSupported();
}

bool DetailedResolutionClass::CalculateAutomaticPC()
{
    HPolarity = true;
    VPolarity = false;
    return CalculateTable(AutomaticPC, &DetailedResolutionClass::CalculateCVTRBStandard);
}

bool DetailedResolutionClass::CalculateAutomaticHDTV()
{
    HPolarity = true;
    VPolarity = true;
    return CalculateTable(AutomaticHDTV, &DetailedResolutionClass::CalculateCVTRBStandard);
}

bool DetailedResolutionClass::CalculateAutomaticCRT()
{
    HPolarity = false;
    VPolarity = true;
    return CalculateTable(AutomaticCRT, &DetailedResolutionClass::CalculateCVTStandard);
}

bool DetailedResolutionClass::CalculateNativeMode(bool (DetailedResolutionClass::*automatic)())
{
    if (!InputCheck())
        return false;
    // Sizes missing from the native table are taken as 60 Hz.
    long long nativeRate = 60000;
    for (const NativeRow *row = Native; row->HActive != 0; row++) {
        if (row->HActive == HActive && row->VActive == VActive && row->Interlaced == Interlaced) {
            nativeRate = row->VRate;
            break;
        }
    }
    // The geometry of the native rate, the clock of the requested one.
    const long long rate = VRate;
    // VRate is lent to the automatic calculation, which picks its row or formula by it. It has to
    // be restored before the clock is computed, or the clock would belong to the native rate.
    VRate = nativeRate;
    (this->*automatic)();
    VRate = rate;
    CalculateActualPClockFromVRate();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateNativePC()
{
    HPolarity = true;
    VPolarity = false;
    return CalculateNativeMode(&DetailedResolutionClass::CalculateAutomaticPC);
}

bool DetailedResolutionClass::CalculateNativeHDTV()
{
    HPolarity = true;
    VPolarity = true;
    return CalculateNativeMode(&DetailedResolutionClass::CalculateAutomaticHDTV);
}

bool DetailedResolutionClass::CalculateExact()
{
    HPolarity = ResetHPolarity;
    VPolarity = ResetVPolarity;
    if (!InputCheck())
        return false;
    // Totals on multiples of 80 pixels and 125 lines, so that common clocks come out even.
    HFront = 48;
    HSync = 32;
    // Progressive blanking comes to 81 to 160 pixels, so at least one is left for the back porch
    // after 48 + 32. An active width of 1920 gives 2080 either way. The interlaced step is twice
    // as large, with a matching offset.
    HTotal = Interlaced ? (HActive + 240) / 160 * 160 : (HActive + 160) / 80 * 80;
    VFront = 3 * InterlaceFactor;
    VSync = GetVSyncForCVT();
    // Adding 125 before rounding down puts the total above active, front porch and sync together.
    // With a 5-line sync, 1080 gives 1213 and then 1125, and 2080 x 1125 at 60 Hz is an even 140.4
    // MHz. The interlaced form yields odd multiples of 125, as a frame needs an odd line count.
    int sum = VActive + VFront + VSync + 125;
    VTotal = Interlaced ? sum / 250 * 250 + 125 : sum / 125 * 125;
    CalculateBlanksFromTotals();
    CalculateActualPClockFromVRate();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateExactReduced()
{
    HPolarity = ResetHPolarity;
    VPolarity = ResetVPolarity;
    if (!InputCheck())
        return false;
    HFront = 48;
    HSync = 32;
    HTotal = Interlaced ? (HActive + 240) / 160 * 160 : (HActive + 160) / 80 * 80;
    VFront = 3 * InterlaceFactor;
    VSync = GetVSyncForCVT();
    int sum = VActive + VFront + VSync;
    // The aim is a clock in whole 10 kHz steps for rates in whole hertz. 80 pixels by 125 lines
    // gives that for any such rate; 25 lines are enough if the rate is a multiple of 5 Hz (80 * 25
    // * 5 = 10000) or the total a multiple of 400 pixels (400 * 25 = 10000).
    if (VRate % 5000 != 0 && HTotal % 400 != 0)
        VTotal = Interlaced ? 250 * ((sum + 125) / 250) + 125 : (sum + 125) / 125 * 125;
    else
        VTotal = Interlaced ? 50 * ((sum + 25) / 50) + 25 : (sum + 25) / 25 * 25;
    CalculateBlanksFromTotals();
    CalculateActualPClockFromVRate();
    // Above 165 MHz a timing up to 1920 x 1280 is tightened to a 24-pixel front porch.
    if (!Interlaced && static_cast<long long>(HActive) * VActive <= 2457600 && ActualPClock > 165LL * Precision()) {
        HFront = 24;
        HSync = 32;
        // Blanking shrinks to 57 to 136 pixels, still more than 24 + 32. With a 5-line sync, 1920
        // x 1080 at 75 Hz goes from 2080 x 1100 at 171.6 MHz to 2000 x 1100 at 165 MHz.
        int cells = (HActive + 136) / 80;
        HTotal = cells * 80;
        VFront = 3 * InterlaceFactor;
        VSync = GetVSyncForCVT();
        sum = VActive + VFront + VSync;
        // Five cells are 400 pixels, so this is the same choice of line step as above.
        if (cells % 5 != 0 && VRate % 5000 != 0)
            VTotal = (sum + 125) / 125 * 125;
        else
            VTotal = (sum + 25) / 25 * 25;
        CalculateBlanksFromTotals();
        CalculateActualPClockFromVRate();
    }
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateExactCRT()
{
    HPolarity = ResetHPolarity;
    VPolarity = ResetVPolarity;
    if (!InputCheck())
        return false;
    CalculateCVTStandard();
    // Failed totals are negative markers and must not be rounded into numbers that look valid.
    if (HTotal >= 0 && VTotal >= 0) {
        if (Interlaced) {
            HTotal = (HTotal + 159) / 160 * 160;
            // Rounds up to the next odd multiple of 125: 1125 stays and 1126 becomes 1375. The
            // extra lines go to the back porch, because front porch and sync are left as the
            // formula set them.
            VTotal = (VTotal + 124) / 250 * 250 + 125;
        } else {
            HTotal = (HTotal + 79) / 80 * 80;
            VTotal = (VTotal + 124) / 125 * 125;
        }
    }
    CalculateBlanksFromTotals();
    CalculateActualPClockFromVRate();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

// Replaces the loaded timing with one at its native rate. Porches and sync must still hold the
// loaded values on entry, as the choice of family reads them before any calculation overwrites
// them.
bool DetailedResolutionClass::CalculateNative(bool digital)
{
    if (!InputCheck())
        return false;
    const NativeRow *row = Native;
    for (; row->HActive != 0; row++)
        if (row->HActive == HActive && row->VActive == VActive && row->Interlaced == Interlaced)
            break;
    if (row->HActive != 0) {
        VRate = row->VRate;
        CalculateAutomaticPC();
    } else {
        // The shape of the loaded timing tells which family it came from.
        VRate = 60000;
        if (!digital && HSync > 48)
            CalculateCVTStandard();
        else if (HFront <= 48 || HSync <= 32)
            CalculateAutomaticPC();
        else if (HBack > 80)
            CalculateAutomaticHDTV();
        else
            CalculateAutomaticPC();
        // Rounds the clock down to a quarter of a megahertz: with Precision() at 100 the step is
        // 25 and 14836 becomes 14825. A failed clock is negative and keeps its marker.
        const long long step = Precision() / 4;
        if (ActualPClock >= 0)
            ActualPClock = ActualPClock / step * step;
    }
    Stereo = 0;
    // The clock may just have been rounded, so the rates are computed again, and VRate takes the
    // actual value too.
    CalculateActualVRate();
    CalculateActualHRate();
    VRate = ActualVRate;
    HRate = ActualHRate;
    PClock = ActualPClock;
    UpdateInterlaced();
    UpdateInterlacedRate();
    UpdateReset();
    return IsSupported();
}
