/*
 * Computes complete timings from active size, refresh rate and interlacing by the CVT, reduced
 * blanking and GTF formulas. The four formula methods set porches and syncs first, then blanking
 * and totals, then the clock and the actual rates; that order matters because later steps read the
 * earlier fields. The Get methods yield single values by the same formulas and leave the object
 * unchanged. INT_MIN marks an int that cannot be given and LLONG_MIN a clock, while a period of
 * zero or less carries failure through the helpers. The Standard variants run a formula twice
 * around a refitted clock.
 */
#include "DetailedResolutionClass.h"

#include <climits>

// VESA Coordinated Video Timings 1.2 (normal blanking, reduced blanking versions 1 and 2) and
// the VESA Generalized Timing Formula, in integer arithmetic: times in picoseconds, rates in
// 0.001 Hz, a character cell of 8 pixels.

static const long long FrameTime = 1000000000000000LL; // 10^15 ps per 0.001 Hz

// INT_MIN is kept free as the failure mark, so real results span INT_MIN + 1 to INT_MAX and an
// overflow turns into the mark instead of wrapping.
static int ToInt(long long value)
{
    return value > INT_MAX || value < INT_MIN + 1 ? INT_MIN : static_cast<int>(value);
}

// Takes the fixed vertical time off the frame time and shares the rest among the lines. Scaling
// the time by factor, rather than dividing the lines, keeps an interlaced half line a whole
// number. For 1080 lines at 60 Hz with factor 1, CVT gives (16666666666 - 550000000) / 1083 =
// 14881502 ps.
long long DetailedResolutionClass::HPeriod(long long vRate, int factor, long long minTime, long long lines)
{
    // A zero rate would divide by zero below; the fixed time stands in as a positive period, so
    // the formulas still yield numbers.
    if (vRate == 0)
        return minTime;
    if (lines <= 0)
        return 0;
    // Goes negative when the rate is so high that a frame is shorter than minTime; callers treat
    // that as failure.
    return (factor * FrameTime / vRate - factor * minTime) / lines;
}

long long DetailedResolutionClass::GetHPeriodForCVT() const
{
    if (!InputCheck())
        return 0;
    // The three lines of front porch count as lines here because MinTimeCVT covers only sync and
    // back porch.
    return HPeriod(VRate, InterlaceFactor, MinTimeCVT, VActive + (Interlaced ? 1 : 0) + 3LL * InterlaceFactor);
}

long long DetailedResolutionClass::GetHPeriodForCVTRB() const
{
    if (!InputCheck())
        return 0;
    // MinTimeCVTRB covers the whole vertical blanking, so the active lines alone share the
    // remaining time.
    return HPeriod(VRate, InterlaceFactor, MinTimeCVTRB, VActive);
}

long long DetailedResolutionClass::GetHPeriodForCVTRB2() const
{
    if (!InputCheck())
        return 0;
    return HPeriod(VRate, InterlaceFactor, MinTimeCVTRB2, VActive);
}

long long DetailedResolutionClass::GetHPeriodForGTF() const
{
    if (!InputCheck())
        return 0;
    return HPeriod(VRate, InterlaceFactor, MinTimeGTF, VActive + (Interlaced ? 1 : 0) + InterlaceFactor);
}

int DetailedResolutionClass::GetHBlankForCVT() const
{
    return HBlankForCVT(GetHPeriodForCVT());
}

// The formulas below take the H period computed once by their caller.
int DetailedResolutionClass::HBlankForCVT(long long period) const
{
    if (period <= 0)
        return INT_MIN;
    // Ideal duty cycle C' - M' * HP / 1000 in units of 10^-9 %, at least 20 %.
    long long duty = CPrime * 1000000000LL - MPrime * period;
    // The floor takes over above about 33.3 microseconds a line: 640 x 480 at 60 Hz has 33367839
    // ps, so blanking is 640 * 20 / 80 = 160 pixels.
    if (duty < 20000000000LL)
        duty = 20000000000LL;
    long long blank = HActive * duty / (100000000000LL - duty);
    // Rounded down to two character cells so that half the blanking, the back porch, is still
    // whole cells: 658 becomes 656 for 1920 x 1080 at 60 Hz.
    return ToInt(blank / 16 * 16);
}

int DetailedResolutionClass::GetHBlankForGTF() const
{
    return HBlankForGTF(GetHPeriodForGTF());
}

int DetailedResolutionClass::HBlankForGTF(long long period) const
{
    if (period <= 0)
        return INT_MIN;
    // A long line period makes the duty cycle negative; the products are taken in 128 bits.
    __int128 numerator = static_cast<__int128>(CPrime * 1000000000LL) - static_cast<__int128>(MPrime) * period;
    // This is 100 % less the duty cycle, and it stays positive for a positive period, so the
    // division is defined.
    __int128 denominator = static_cast<__int128>(70000000000LL) + static_cast<__int128>(MPrime) * period;
    __int128 blank = HActive * numerator / denominator;
    // Adding 8 rounds to the nearest 16 where CVT rounds down; 650 gives 656 here and 640 there.
    blank = (blank + 8) / 16 * 16;
    return blank > INT_MAX || blank < INT_MIN + 1 ? INT_MIN : static_cast<int>(blank);
}

int DetailedResolutionClass::GetHSyncForCVT() const
{
    const int blank = GetHBlankForCVT();
    if (blank == INT_MIN)
        return INT_MIN;
    // Sync is 8 % of the line in whole cells: a total of 2576 gives 25 * 8 = 200. Dividing before
    // multiplying is what drops the part cell.
    return (HActive + blank) / 100 * 8;
}

int DetailedResolutionClass::GetHBackForCVT() const
{
    const int blank = GetHBlankForCVT();
    return blank == INT_MIN ? INT_MIN : blank / 2;
}

int DetailedResolutionClass::GetHFrontForCVT() const
{
    const int blank = GetHBlankForCVT();
    if (blank == INT_MIN)
        return INT_MIN;
    return blank / 2 - (HActive + blank) / 100 * 8;
}

int DetailedResolutionClass::GetHSyncForGTF() const
{
    const int blank = GetHBlankForGTF();
    if (blank == INT_MIN)
        return INT_MIN;
    // The added 50 rounds to the nearest cell, so the same total of 2576 gives 208, not 200. The
    // sum is taken in long long since blank may be near INT_MAX.
    return ToInt((static_cast<long long>(HActive) + blank + 50) / 100 * 8);
}

int DetailedResolutionClass::GetHBackForGTF() const
{
    const int blank = GetHBlankForGTF();
    return blank == INT_MIN ? INT_MIN : blank / 2;
}

int DetailedResolutionClass::GetHFrontForGTF() const
{
    const int blank = GetHBlankForGTF();
    if (blank == INT_MIN)
        return INT_MIN;
    return ToInt(blank / 2 - (static_cast<long long>(HActive) + blank + 50) / 100 * 8);
}

// Looks the sync width up by aspect ratio: 1920 x 1080 gives 2250, within the first row, so 5
// lines. A ratio in no row, such as 2560 x 1080 with 1687, gets 10. HActive must not be zero, so
// callers pass InputCheck or a positive period first.
int DetailedResolutionClass::AspectSyncLines() const
{
    const int figure = static_cast<int>(static_cast<long long>(VActive) * 4000 / HActive);
    const AspectRow *row = AspectVSync;
    for (; row->VSync != 0; row++)
        if (figure >= row->MinAspect && figure <= row->MaxAspect)
            return row->VSync;
    return 10;
}

int DetailedResolutionClass::GetVFrontForCVT() const
{
    return InputCheck() ? 3 * InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVSyncForCVT() const
{
    return InputCheck() ? AspectSyncLines() * InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVBackForCVT() const
{
    return VBackForCVT(GetHPeriodForCVT());
}

int DetailedResolutionClass::VBackForCVT(long long period) const
{
    if (period <= 0)
        return INT_MIN;
    // Six times the factor is even, so the bitwise or simply adds the interlaced half line.
    const int minimum = (Interlaced ? 1 : 0) | 6 * InterlaceFactor;
    // Lines needed to fill the minimum time, less the sync: 550000000 / 14881502 + 1 = 37, less 5,
    // leaves 32.
    long long back =
        (Interlaced ? 1 : 0) + InterlaceFactor * (MinTimeCVT / period + 1) - AspectSyncLines() * InterlaceFactor;
    return back < minimum ? minimum : ToInt(back);
}

int DetailedResolutionClass::GetVFrontForCVTRB() const
{
    return InputCheck() ? 3 * InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVSyncForCVTRB() const
{
    return GetVSyncForCVT();
}

int DetailedResolutionClass::GetVBackForCVTRB() const
{
    return VBackForCVTRB(GetHPeriodForCVTRB());
}

int DetailedResolutionClass::VBackForCVTRB(long long period) const
{
    if (period <= 0)
        return INT_MIN;
    const int minimum = (Interlaced ? 1 : 0) | 6 * InterlaceFactor;
    // The minimum time includes the front porch here, so that is taken off too: at 1080 lines and
    // 60 Hz, 31 - 3 - 5 = 23.
    long long back = (Interlaced ? 1 : 0) + InterlaceFactor * (MinTimeCVTRB / period + 1) - 3 * InterlaceFactor
        - AspectSyncLines() * InterlaceFactor;
    return back < minimum ? minimum : ToInt(back);
}

int DetailedResolutionClass::GetVFrontForCVTRB2() const
{
    return VFrontForCVTRB2(GetHPeriodForCVTRB2());
}

int DetailedResolutionClass::VFrontForCVTRB2(long long period) const
{
    if (period <= 0)
        return INT_MIN;
    const int back = (Interlaced ? 1 : 0) | 6 * InterlaceFactor;
    // Sync and back porch are fixed in this version, so the front porch takes up the slack: 31 - 8
    // - 6 = 17 lines at 1080 lines and 60 Hz.
    long long front =
        (Interlaced ? 1 : 0) + InterlaceFactor * (MinTimeCVTRB2 / period + 1) - 8 * InterlaceFactor - back;
    return front < InterlaceFactor ? InterlaceFactor : ToInt(front);
}

int DetailedResolutionClass::GetVSyncForCVTRB2() const
{
    return InputCheck() ? 8 * InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVBackForCVTRB2() const
{
    return InputCheck() ? (Interlaced ? 1 : 0) | 6 * InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVFrontForGTF() const
{
    return InputCheck() ? InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVSyncForGTF() const
{
    return InputCheck() ? 3 * InterlaceFactor : INT_MIN;
}

int DetailedResolutionClass::GetVBackForGTF() const
{
    return VBackForGTF(GetHPeriodForGTF());
}

int DetailedResolutionClass::VBackForGTF(long long period) const
{
    if (period <= 0)
        return INT_MIN;
    // Sync plus back porch time in lines, to the nearest line, less the sync.
    return ToInt((Interlaced ? 1 : 0) + InterlaceFactor * ((2 * MinTimeGTF / period + 1) / 2) - 3 * InterlaceFactor);
}

bool DetailedResolutionClass::CalculateActualPClockForCVT()
{
    return ClockForCVT(GetHPeriodForCVT());
}

bool DetailedResolutionClass::ClockForCVT(long long period)
{
    if (!IsSupportedVRate() || !IsSupportedHTotal() || !IsSupportedVTotal() || period <= 0) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    // Precision is the number of clock units in a MHz, so a quarter of it is a 0.25 MHz step. For
    // 2576 pixels and 14881502 ps at precision 100, 17310 drops to 17300.
    const long long step = Precision() / 4;
    return StoreClock(HTotal * Precision() * 1000000LL / period / step * step);
}

bool DetailedResolutionClass::CalculateActualPClockForCVTRB()
{
    // The totals are checked before the divisions, which bound the rate so that the product below
    // fits in long long.
    if (!IsSupportedVRate() || !IsSupportedHTotal() || !IsSupportedVTotal() || VRate > LLONG_MAX / HTotal / VTotal) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    const long long step = Precision() / 4;
    return StoreClock(VRate * HTotal * VTotal / GetVRateDivisor() / step * step);
}

bool DetailedResolutionClass::CalculateActualPClockForCVTRB2()
{
    if (!IsSupportedVRate() || !IsSupportedHTotal() || !IsSupportedVTotal() || VRate > LLONG_MAX / HTotal / VTotal) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    return StoreClock(VRate * HTotal * VTotal / GetVRateDivisor());
}

bool DetailedResolutionClass::CalculateActualPClockForGTF()
{
    const long long divisor = GetVRateDivisor();
    // Half the divisor is held back from the limit because it is added to the product for
    // rounding.
    if (!IsSupportedVRate() || !IsSupportedHTotal() || !IsSupportedVTotal()
        || VRate > (LLONG_MAX - divisor / 2) / HTotal / VTotal) {
        ActualPClock = LLONG_MIN;
        return false;
    }
    return StoreClock((VRate * HTotal * VTotal + divisor / 2) / divisor);
}

bool DetailedResolutionClass::CalculateCVT()
{
    HPolarity = false;
    VPolarity = true;
    if (!InputCheck())
        return false;
    const long long period = GetHPeriodForCVT();
    const int blank = HBlankForCVT(period);
    HSync = blank == INT_MIN ? INT_MIN : (HActive + blank) / 100 * 8;
    HBack = blank == INT_MIN ? INT_MIN : blank / 2;
    // Reads HSync, so it has to follow the sync line above.
    HFront = blank == INT_MIN ? INT_MIN : blank / 2 - HSync;
    VFront = 3 * InterlaceFactor;
    VSync = AspectSyncLines() * InterlaceFactor;
    VBack = VBackForCVT(period);
    CalculateHBlank();
    CalculateHTotal();
    CalculateVBlank();
    CalculateVTotal();
    // Uses HTotal and checks VTotal, so both totals must be current by now.
    ClockForCVT(period);
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateCVTRB()
{
    HPolarity = true;
    VPolarity = false;
    if (!InputCheck())
        return false;
    HFront = 48;
    HSync = 32;
    HBack = 80;
    VFront = 3 * InterlaceFactor;
    VSync = AspectSyncLines() * InterlaceFactor;
    VBack = VBackForCVTRB(GetHPeriodForCVTRB());
    CalculateHBlank();
    CalculateHTotal();
    CalculateVBlank();
    CalculateVTotal();
    CalculateActualPClockForCVTRB();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateCVTRB2()
{
    HPolarity = true;
    VPolarity = false;
    if (!InputCheck())
        return false;
    HFront = 8;
    HSync = 32;
    HBack = 40;
    VFront = GetVFrontForCVTRB2();
    VSync = 8 * InterlaceFactor;
    VBack = (Interlaced ? 1 : 0) | 6 * InterlaceFactor;
    CalculateHBlank();
    CalculateHTotal();
    CalculateVBlank();
    CalculateVTotal();
    CalculateActualPClockForCVTRB2();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateGTF()
{
    HPolarity = false;
    VPolarity = true;
    if (!InputCheck())
        return false;
    const long long period = GetHPeriodForGTF();
    const int blank = HBlankForGTF(period);
    HSync = blank == INT_MIN ? INT_MIN : ToInt((static_cast<long long>(HActive) + blank + 50) / 100 * 8);
    HBack = blank == INT_MIN ? INT_MIN : blank / 2;
    // Both marks are tested because subtracting INT_MIN would produce a large false porch.
    HFront = blank == INT_MIN || HSync == INT_MIN ? INT_MIN : ToInt(static_cast<long long>(blank / 2) - HSync);
    VFront = InterlaceFactor;
    VSync = 3 * InterlaceFactor;
    VBack = VBackForGTF(period);
    CalculateHBlank();
    CalculateHTotal();
    CalculateVBlank();
    CalculateVTotal();
    CalculateActualPClockForGTF();
    CalculateActualVRate();
    CalculateActualHRate();
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

// Runs the formula at the requested rate, refits the clock, then runs it again at the rate that
// clock gives, so porches and totals agree with the final rate. The formula's own return value is
// ignored; IsSupported judges the end result.
bool DetailedResolutionClass::CalculateStandard(bool (DetailedResolutionClass::*standard)(), bool hPolarity,
                                                bool vPolarity)
{
    HPolarity = hPolarity;
    VPolarity = vPolarity;
    if (!InputCheck())
        return false;
    // The standard's porches and totals, with the smallest clock that reaches the rate.
    const long long rate = VRate;
    (this->*standard)();
    CalculateActualPClockFromVRate();
    CalculateActualVRate();
    // The formulas take their period from VRate, so the second pass sees the achieved rate only
    // through this field.
    VRate = ActualVRate;
    (this->*standard)();
    CalculateActualPClockFromVRate();
    CalculateActualVRate();
    CalculateActualHRate();
    // Puts the requested rate back, since VRate is an input and was only borrowed for the second
    // pass.
    VRate = rate;
    HRate = ActualHRate;
    PClock = ActualPClock;
    return IsSupported();
}

bool DetailedResolutionClass::CalculateCVTStandard()
{
    return CalculateStandard(&DetailedResolutionClass::CalculateCVT, false, true);
}

bool DetailedResolutionClass::CalculateCVTRBStandard()
{
    return CalculateStandard(&DetailedResolutionClass::CalculateCVTRB, true, false);
}

bool DetailedResolutionClass::CalculateCVTRB2Standard()
{
    return CalculateStandard(&DetailedResolutionClass::CalculateCVTRB2, true, false);
}

bool DetailedResolutionClass::CalculateGTFStandard()
{
    return CalculateStandard(&DetailedResolutionClass::CalculateGTF, false, true);
}
