/*
 * Answers whether each value of a timing can be handled at all (supported) and whether its
 * descriptor type can hold it (valid). Both tiers read the current members and change nothing, so
 * derived members must be recalculated before asking. Simple values are compared with fixed or
 * per-type bounds, while back, blank and total use limits computed from the other components, so
 * editing one component can change the verdict on another. The rate predicates work indirectly,
 * judging the clock, total or whole timing that goes with the rate.
 */
#include "DetailedResolutionClass.h"

#include <climits>

// Limits of the composite values and the supported / valid predicates. A component that does
// not fit the timing's own type is replaced by the minimum (for the active size in a maximum:
// the maximum) of the limit index asked for, so one broken value never makes a derived limit
// meaningless.

static bool Within(long long value, long long minimum, long long maximum)
{
    return value >= minimum && value <= maximum;
}

// Follows the same rule as LimitIndex() in the class; the two must stay in step, or the minimum
// and maximum for one index could come from different types.
static int ClampIndex(int index)
{
    return index >= 0 && index <= 2 ? index : 0;
}

int DetailedResolutionClass::GetMinHBack(int index) const
{
    return MinHBack[ClampIndex(index)];
}

int DetailedResolutionClass::GetMaxHBlank(int index) const
{
    return MaxHBlank[ClampIndex(index)];
}

int DetailedResolutionClass::GetMinVBack(int index) const
{
    return MinVBack[ClampIndex(index)];
}

int DetailedResolutionClass::GetMaxVBlank(int index) const
{
    return MaxVBlank[ClampIndex(index)];
}

// Turns total pixels times the rate in 0.001 Hz into clock units. At precision 100 and factor 1 it
// is 10000000: 2200 * 1125 * 60000 divided by it gives 14850, which is 148.5 MHz.
long long DetailedResolutionClass::GetVRateDivisor() const
{
    return InterlaceFactor * 1000000000LL / Precision();
}

long long DetailedResolutionClass::GetHRateDivisor() const
{
    // The same conversion for a rate in Hz: at precision 100 the divisor is 10000, and 2200 *
    // 67500 / 10000 again gives 14850.
    return 1000000LL / Precision();
}

// Largest rate that can be multiplied by both totals and have addend added without overflowing a
// long long. Dividing twice avoids forming the product of the totals, which could overflow an int.
// Totals that are not positive give 0, which also prevents a division by zero.
long long DetailedResolutionClass::GetVRateLimit(int addend) const
{
    if (HTotal <= 0 || VTotal <= 0 || addend < 0)
        return 0;
    return (LLONG_MAX - addend) / HTotal / VTotal;
}

long long DetailedResolutionClass::GetHRateLimit(int addend) const
{
    if (HTotal <= 0 || addend < 0)
        return 0;
    return (LLONG_MAX - addend) / HTotal;
}

bool DetailedResolutionClass::IsSupportedHActive() const
{
    return Within(HActive, 1, 65536);
}

bool DetailedResolutionClass::IsSupportedHFront() const
{
    return Within(HFront, 1, 32768);
}

bool DetailedResolutionClass::IsSupportedHSync() const
{
    return Within(HSync, 1, 65536);
}

bool DetailedResolutionClass::IsSupportedHBack() const
{
    // Zero is accepted here whatever MinHBack says; only IsValidHBack() applies the minimum of the
    // type.
    return Within(HBack, 0, GetMaxHBack(1));
}

bool DetailedResolutionClass::IsSupportedHBlank() const
{
    return Within(HBlank, GetMinHBlank(1), 65536);
}

bool DetailedResolutionClass::IsSupportedVActive() const
{
    // Halved first, so an interlaced type-0 timing may hold a frame value of up to 131073 and
    // still pass.
    return Within(FieldValue(VActive), 1, 65536);
}

bool DetailedResolutionClass::IsSupportedVFront() const
{
    return Within(FieldValue(VFront), 1, 32768);
}

bool DetailedResolutionClass::IsSupportedVSync() const
{
    return Within(FieldValue(VSync), 1, 65536);
}

bool DetailedResolutionClass::IsSupportedVBack() const
{
    return Within(FieldValue(VBack), 0, GetMaxVBack(1));
}

bool DetailedResolutionClass::IsSupportedVBlank() const
{
    return Within(FieldValue(VBlank), GetMinVBlank(1), 65536);
}

bool DetailedResolutionClass::IsSupportedHRate() const
{
    return HRate >= 0;
}

bool DetailedResolutionClass::IsSupportedPClock() const
{
    return Within(PClock, MinPClock[Type], ClockCeiling());
}

bool DetailedResolutionClass::IsSupported() const
{
    // Checks the actual clock only; PClock and the rates do not take part.
    return IsSupportedHActive() && IsSupportedHFront() && IsSupportedHSync() && IsSupportedHBack()
        && IsSupportedHBlank() && IsSupportedHTotal() && IsSupportedVActive() && IsSupportedVFront()
        && IsSupportedVSync() && IsSupportedVBack() && IsSupportedVBlank() && IsSupportedVTotal()
        && IsSupportedActualPClock();
}

bool DetailedResolutionClass::IsValidHActive() const
{
    return Within(HActive, MinHActive[Type], MaxHActive[Type]);
}

bool DetailedResolutionClass::IsValidHFront() const
{
    return Within(HFront, MinHFront[Type], MaxHFront[Type]);
}

bool DetailedResolutionClass::IsValidHSync() const
{
    return Within(HSync, MinHSync[Type], MaxHSync[Type]);
}

bool DetailedResolutionClass::IsValidHBack() const
{
    // The upper bound shrinks as front and sync grow, so a longer sync can make an unchanged back
    // porch invalid.
    return Within(HBack, MinHBack[Type], GetMaxHBack(Type));
}

bool DetailedResolutionClass::IsValidHBlank() const
{
    return Within(HBlank, GetMinHBlank(Type), MaxHBlank[Type]);
}

bool DetailedResolutionClass::IsValidHTotal() const
{
    return Within(HTotal, GetMinHTotal(Type), GetMaxHTotal(Type));
}

bool DetailedResolutionClass::IsValidVActive() const
{
    return Within(FieldValue(VActive), MinVActive[Type], MaxVActive[Type]);
}

bool DetailedResolutionClass::IsValidVFront() const
{
    return Within(FieldValue(VFront), MinVFront[Type], MaxVFront[Type]);
}

bool DetailedResolutionClass::IsValidVSync() const
{
    return Within(FieldValue(VSync), MinVSync[Type], MaxVSync[Type]);
}

bool DetailedResolutionClass::IsValidVBack() const
{
    return Within(FieldValue(VBack), MinVBack[Type], GetMaxVBack(Type));
}

bool DetailedResolutionClass::IsValidVBlank() const
{
    return Within(FieldValue(VBlank), GetMinVBlank(Type), MaxVBlank[Type]);
}

bool DetailedResolutionClass::IsValidVTotal() const
{
    return Within(FieldValue(VTotal), GetMinVTotal(Type), GetMaxVTotal(Type));
}

bool DetailedResolutionClass::IsValidPClock() const
{
    return Within(PClock, MinPClock[Type], MaxPClock[Type]);
}

bool DetailedResolutionClass::IsValidActualPClock() const
{
    return Within(ActualPClock, MinPClock[Type], MaxPClock[Type]);
}

bool DetailedResolutionClass::IsValid() const
{
    // Components and composites are all tested, because values that fit one by one can still add
    // up to a blanking beyond the limit.
    return IsValidHActive() && IsValidHFront() && IsValidHSync() && IsValidHBack() && IsValidHBlank() && IsValidHTotal()
        && IsValidVActive() && IsValidVFront() && IsValidVSync() && IsValidVBack() && IsValidVBlank() && IsValidVTotal()
        && IsValidActualPClock();
}

// Judges the rate by its result, and which result counts depends on the timing mode. If the inputs
// of that result are out of range, only the sign of the rate is tested, so an error in another
// value is not reported against the rate.
bool DetailedResolutionClass::IsValidVRate() const
{
    if (Timing == 13) {
        // In mode 13 the clock and horizontal total are the inputs, and the rate is accepted when
        // the vertical total is valid.
        if (Within(PClock, MinPClock[Type], ClockCeiling()) && IsSupportedHTotal())
            return IsValidVTotal();
        return VRate > 0;
    }
    // Mode 0 and an unknown mode need only usable totals; the rate then stands or falls with the
    // actual clock.
    if (Timing == 0 || !IsValidTiming()) {
        if (IsSupportedHTotal() && IsSupportedVTotal())
            return IsValidActualPClock();
        return VRate >= 0;
    }
    // In the remaining modes a usable active size is enough to judge by, and the whole timing has
    // to be valid.
    if (Within(HActive, 1, 65536) && Within(FieldValue(VActive), 1, 65536))
        return IsValid();
    return VRate >= 0;
}

bool DetailedResolutionClass::IsValidHRate() const
{
    // Needs only the horizontal total, with no distinction by mode. Without a usable total, any
    // rate that is not negative passes.
    if (IsSupportedHTotal())
        return IsValidActualPClock();
    return HRate >= 0;
}
