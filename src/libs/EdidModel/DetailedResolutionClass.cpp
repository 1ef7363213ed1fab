/*
 * Holds one display timing, converts it to and from EDID and DisplayID descriptor bytes, and keeps
 * its dependent numbers in step while it is edited. Read, Reset and Paste fill the active, front,
 * sync and blank counts plus the actual pixel clock, then call Init to derive porches, totals and
 * rates. The setters store one value and call Recalculate, which runs the calculation chosen by
 * Timing, then refresh the Alt values that SetInterlaced swaps in. Vertical counts are held as
 * whole frames even where an interlaced EDID descriptor stores fields. INT_MIN and LLONG_MIN mean
 * that a value is not available, and the static Copy members form one clipboard shared by all
 * instances.
 */
#include "DetailedResolutionClass.h"

#include <climits>
#include <cstdio>

bool DetailedResolutionClass::Copied = false;
// The type of the copied timing decides whether its stereo code means the same in the timing it is
// pasted into.
int DetailedResolutionClass::CopyType = 0;
int DetailedResolutionClass::CopyHActive = 0;
int DetailedResolutionClass::CopyHFront = 0;
int DetailedResolutionClass::CopyHSync = 0;
int DetailedResolutionClass::CopyHBlank = 0;
bool DetailedResolutionClass::CopyHPolarity = false;
int DetailedResolutionClass::CopyVActive = 0;
int DetailedResolutionClass::CopyVFront = 0;
int DetailedResolutionClass::CopyVSync = 0;
int DetailedResolutionClass::CopyVBlank = 0;
bool DetailedResolutionClass::CopyVPolarity = false;
int DetailedResolutionClass::CopyStereo = 0;
// In kHz whatever the source type, so that types with different clock units can exchange it.
long long DetailedResolutionClass::CopyPClock = 0;
bool DetailedResolutionClass::CopyInterlaced = false;
bool DetailedResolutionClass::CopyPreferred = false;

// 2 * value + extra, or not available when that leaves the int range.
static int Twice(int value, int extra)
{
    // Widened to 64 bits before the multiplication, so the range test sees the true result. Only
    // the upper bound is tested, so callers pass values that are zero or more.
    long long result = 2LL * value + extra;
    return result > INT_MAX ? INT_MIN : static_cast<int>(result);
}

// Adds in 64 bits and turns a result outside the int range into INT_MIN, the same "not available"
// mark that Twice uses, so callers can test for a negative value.
static int Sum(long long a, long long b, long long c = 0)
{
    long long result = a + b + c;
    return result > INT_MAX || result < INT_MIN ? INT_MIN : static_cast<int>(result);
}

// Type must be 0 while the starting timing is calculated and saved, because SetType then rescales
// both the actual and the reset clock from that type's unit. Saving first keeps the two equal, so
// a new instance has nothing to reset. The zero AspectHActive and INT_MIN ImageHActive match no
// real size, so Write uses no aspect code or image size that was never read.
DetailedResolutionClass::DetailedResolutionClass(int type)
    : Type(0)
    , Timing(0)
    , Last(0)
    , HActive(1024)
    , HFront(INT_MIN)
    , HSync(INT_MIN)
    , HBack(INT_MIN)
    , HBlank(INT_MIN)
    , HTotal(INT_MIN)
    , HPolarity(false)
    , VActive(768)
    , VFront(INT_MIN)
    , VSync(INT_MIN)
    , VBack(INT_MIN)
    , VBlank(INT_MIN)
    , VTotal(INT_MIN)
    , VPolarity(false)
    , Stereo(0)
    , LastRate(0)
    , VRate(60000)
    , HRate(LLONG_MIN)
    , PClock(LLONG_MIN)
    , ActualVRate(LLONG_MIN)
    , ActualHRate(LLONG_MIN)
    , ActualPClock(LLONG_MIN)
    , Interlaced(false)
    , InterlaceFactor(1)
    , Preferred(false)
    , AltVActive(INT_MIN)
    , AltVFront(INT_MIN)
    , AltVSync(INT_MIN)
    , AltVBack(INT_MIN)
    , AltVBlank(INT_MIN)
    , AltVTotal(INT_MIN)
    , AltVRate(LLONG_MIN)
    , ResetHActive(0)
    , ResetHFront(0)
    , ResetHSync(0)
    , ResetHBlank(0)
    , ResetHPolarity(false)
    , ResetVActive(0)
    , ResetVFront(0)
    , ResetVSync(0)
    , ResetVBlank(0)
    , ResetVPolarity(false)
    , ResetStereo(0)
    , ResetPClock(LLONG_MIN)
    , ResetInterlaced(false)
    , ResetPreferred(false)
    , Aspect(AspectUndefined)
    , AspectHActive(0)
    , AspectVActive(0)
    , Sync(0x18)
    , HBorder(0)
    , VBorder(0)
    , ImageWidth(0)
    , ImageHeight(0)
    , ImageHActive(INT_MIN)
    , ImageVActive(INT_MIN)
{
    // 1024 x 768 at 60 Hz from the CRT table: the timing every new instance starts with.
    CalculateAutomaticCRT();
    UpdateReset();
    SetType(type);
}

// Turns an entered field count into the frame count the model holds, for interlaced type 0 only.
// With odd set, one line is added for the extra line of the two fields: 540 active lines become
// 1080, and a blank of 22 becomes 45. Negative values pass through unchanged.
int DetailedResolutionClass::ModelValue(int value, bool odd) const
{
    if (Type == 0 && Interlaced && value >= 0) {
        int model = Twice(value, odd ? 1 : 0);
        // An overflow becomes INT_MAX rather than INT_MIN, so a number that is too large stays a
        // large number and is not taken for a missing one.
        return model == INT_MIN ? INT_MAX : model;
    }
    return value;
}

// The layout follows the current Type, so SetType has to come before this call. The rejecting
// tests run before the first assignment, so a false result leaves the timing as it was. On success
// the values read also become the reset point.
bool DetailedResolutionClass::Read(const unsigned char *data, int size)
{
    if (data == nullptr)
        return false;
    if (Type == 0) {
        // VESA E-EDID 1.4, 3.10.2: detailed timing descriptor.
        if (size < 18 || (data[0] == 0 && data[1] == 0))
            return false;
        // Little-endian, in units of 10 kHz: bytes 0x02 0x3A give 0x3A02 = 14850, which is 148.50
        // MHz.
        ActualPClock = data[0] | data[1] << 8;
        // The low eight bits have their own byte and the upper four share byte 4 with the
        // blanking. For 1920 (0x780), byte 2 is 0x80 and the high nibble of byte 4 is 7, which the
        // shift moves up to 0x700.
        HActive = data[2] | (data[4] & 0xF0) << 4;
        HBlank = data[3] | (data[4] & 0x0F) << 8;
        VActive = data[5] | (data[7] & 0xF0) << 4;
        VBlank = data[6] | (data[7] & 0x0F) << 8;
        HFront = data[8] | (data[11] & 0xC0) << 2;
        HSync = data[9] | (data[11] & 0x30) << 4;
        VFront = (data[10] >> 4) | (data[11] & 0x0C) << 2;
        VSync = (data[10] & 0x0F) | (data[11] & 0x03) << 4;
        Interlaced = (data[17] & 0x80) != 0;
        InterlaceFactor = Interlaced ? 2 : 1;
        // Stereo uses bits 6, 5 and 0. Bit 0 means something only together with one of the other
        // two, so a value of 1 counts as no stereo.
        Stereo = data[17] & 0x61;
        if (Stereo == 1)
            Stereo = 0;
        VPolarity = (data[17] & 0x04) != 0;
        HPolarity = (data[17] & 0x02) != 0;
        Preferred = false;
        Aspect = AspectUndefined;
        // Kept raw, including the bit 0 that the stereo value may have dropped, so that Write can
        // give back the same byte for an unedited timing.
        Sync = data[17] & 0x1F;
        HBorder = data[15];
        VBorder = data[16];
        ImageWidth = data[12] | (data[14] & 0xF0) << 4;
        ImageHeight = data[13] | (data[14] & 0x0F) << 8;
        // The descriptor counts the lines of one field, so they are doubled to a frame. Blanking
        // gets one line more because the two fields share an odd total: 540 active and 22 blank
        // become 1080 and 45, together 1125.
        if (Interlaced) {
            VActive *= 2;
            VFront *= 2;
            VSync *= 2;
            VBlank = 2 * VBlank + 1;
        }
        // Remembers the size to which the image dimensions belong. It is taken after the doubling
        // because Write compares it with the frame height.
        ImageHActive = HActive;
        ImageVActive = VActive;
    } else {
        // DisplayID 1.3, 4.4.1 (type I) and DisplayID 2.0, 4.1 (type VII): fields hold the value minus one.
        if (size < 20)
            return false;
        // The 24-bit field holds the clock minus one, so a stored 0 is a clock of 1 and no value
        // has to be rejected as zero.
        ActualPClock = (data[0] | data[1] << 8 | data[2] << 16) + 1LL;
        Preferred = (data[3] & 0x80) != 0;
        Stereo = data[3] & 0x60;
        Interlaced = (data[3] & 0x10) != 0;
        InterlaceFactor = Interlaced ? 2 : 1;
        Aspect = data[3] & 0x0F;
        HActive = (data[4] | data[5] << 8) + 1;
        HBlank = (data[6] | data[7] << 8) + 1;
        // The top bit of the 16-bit front porch field carries the sync polarity, so only 15 bits
        // belong to the count.
        HFront = (data[8] | (data[9] & 0x7F) << 8) + 1;
        HPolarity = (data[9] & 0x80) != 0;
        HSync = (data[10] | data[11] << 8) + 1;
        VActive = (data[12] | data[13] << 8) + 1;
        VBlank = (data[14] | data[15] << 8) + 1;
        VFront = (data[16] | (data[17] & 0x7F) << 8) + 1;
        VPolarity = (data[17] & 0x80) != 0;
        VSync = (data[18] | data[19] << 8) + 1;
        AspectHActive = HActive;
        AspectVActive = VActive;
        // Nothing of an EDID descriptor's sync, borders and image size comes with a DisplayID timing.
        Sync = 0x18;
        HBorder = 0;
        VBorder = 0;
        ImageHActive = INT_MIN;
        ImageVActive = INT_MIN;
    }
    Init();
    UpdateReset();
    return true;
}

// Writes nothing unless the timing is valid and the buffer is large enough: 18 bytes for type 0
// and 20 for the others. The layouts mirror those in Read, so the two must be changed together.
bool DetailedResolutionClass::Write(unsigned char *data, int size)
{
    if (data == nullptr || !IsValid())
        return false;
    if (Type == 0) {
        if (size < 18)
            return false;
        // An interlaced timing is written as field values.
        int vActive = Interlaced ? VActive / 2 : VActive;
        int vFront = Interlaced ? VFront / 2 : VFront;
        int vSync = Interlaced ? VSync / 2 : VSync;
        // Integer division drops the odd line that Read added: 45 / 2 is 22, which reads back as 2
        // * 22 + 1 = 45.
        int vBlank = Interlaced ? VBlank / 2 : VBlank;
        // The image size read with the timing is reused only while the active size is unchanged.
        // Otherwise a size is made up from the pixel count: a progressive 1920x1080 gets 480 by
        // 270.
        const bool sizeRead = HActive == ImageHActive && VActive == ImageVActive;
        int width = sizeRead ? ImageWidth : HActive / 4;
        int height = sizeRead ? ImageHeight : vActive / 4;
        data[0] = static_cast<unsigned char>(ActualPClock & 0xFF);
        data[1] = static_cast<unsigned char>((ActualPClock >> 8) & 0xFF);
        data[2] = static_cast<unsigned char>(HActive & 0xFF);
        data[3] = static_cast<unsigned char>(HBlank & 0xFF);
        data[4] = static_cast<unsigned char>((HActive >> 8 & 0x0F) << 4 | (HBlank >> 8 & 0x0F));
        data[5] = static_cast<unsigned char>(vActive & 0xFF);
        data[6] = static_cast<unsigned char>(vBlank & 0xFF);
        data[7] = static_cast<unsigned char>((vActive >> 8 & 0x0F) << 4 | (vBlank >> 8 & 0x0F));
        data[8] = static_cast<unsigned char>(HFront & 0xFF);
        data[9] = static_cast<unsigned char>(HSync & 0xFF);
        data[10] = static_cast<unsigned char>((vFront & 0x0F) << 4 | (vSync & 0x0F));
        data[11] = static_cast<unsigned char>((HFront >> 8 & 3) << 6 | (HSync >> 8 & 3) << 4 | (vFront >> 4 & 3) << 2
                                              | (vSync >> 4 & 3));
        data[12] = static_cast<unsigned char>(width & 0xFF);
        data[13] = static_cast<unsigned char>(height & 0xFF);
        data[14] = static_cast<unsigned char>((width >> 8 & 0x0F) << 4 | (height >> 8 & 0x0F));
        data[15] = static_cast<unsigned char>(HBorder);
        data[16] = static_cast<unsigned char>(VBorder);
        // The sync read with the timing stays as long as bits 2 and 1 hold what was read (for
        // analogue and digital composite sync they are serration and sync-line bits, which the
        // model holds as its polarities). Polarities set otherwise are written with digital
        // separate sync, the one sync type in which both are polarities.
        const int polarities = (HPolarity ? 0x02 : 0) | (VPolarity ? 0x04 : 0);
        const int sync = (Sync & 0x06) == polarities ? Sync & 0x1E : 0x18 | polarities;
        // Bit 0 alone (bits 6 and 5 clear) is no stereo; it is written back as read.
        const int stereo = Stereo != 0 ? Stereo : Sync & 0x01;
        data[17] = static_cast<unsigned char>(stereo | sync | (Interlaced ? 0x80 : 0));
        return true;
    }
    if (size < 20)
        return false;
    // The aspect code read with the timing stays as long as the active size does; otherwise
    // the aspect is left to the active size.
    int aspect = HActive == AspectHActive && VActive == AspectVActive ? Aspect : AspectUndefined;
    long long clock = ActualPClock - 1;
    // Masking to 15 bits keeps the porch out of bit 15, where the polarity goes.
    int hFront = ((HFront - 1) & 0x7FFF) | (HPolarity ? 0x8000 : 0);
    int vFront = ((VFront - 1) & 0x7FFF) | (VPolarity ? 0x8000 : 0);
    // The order is the byte order of the descriptor, since the loop below places entry n at bytes
    // 4 + 2n and 5 + 2n, low byte first.
    const int fields[8] = {HActive - 1, HBlank - 1, hFront, HSync - 1, VActive - 1, VBlank - 1, vFront, VSync - 1};
    data[0] = static_cast<unsigned char>(clock & 0xFF);
    data[1] = static_cast<unsigned char>((clock >> 8) & 0xFF);
    data[2] = static_cast<unsigned char>((clock >> 16) & 0xFF);
    data[3] = static_cast<unsigned char>((Stereo & 0x60) | (Interlaced ? 0x10 : 0) | (Preferred ? 0x80 : 0)
                                         | (aspect & 0x0F));
    for (int index = 0; index < 8; index++) {
        data[4 + 2 * index] = static_cast<unsigned char>(fields[index] & 0xFF);
        data[5 + 2 * index] = static_cast<unsigned char>((fields[index] >> 8) & 0xFF);
    }
    return true;
}

// Maps the DisplayID timing type numbers 1 and 7 to the internal types 1 and 2, and all other
// numbers to type 0. The clocks are then converted to the new type's unit and the derived values
// are rebuilt by Init.
bool DetailedResolutionClass::SetType(int type)
{
    // Precision depends on Type, so the old value has to be taken before Type changes.
    int oldPrecision = Precision();
    Type = type == 1 ? 1 : type == 7 ? 2 : 0;
    int newPrecision = Precision();
    if (ActualPClock != LLONG_MIN) {
        // Multiplying before dividing keeps the digits: 14850 at 100 units per MHz becomes 148500
        // at 1000. Going back truncates, so 148352 becomes 14835. The bound keeps the product from
        // overflowing, and a clock beyond it is left as it is.
        if (ActualPClock >= 0 && ActualPClock <= LLONG_MAX / newPrecision)
            ActualPClock = ActualPClock * newPrecision / oldPrecision;
        // The reset clock is scaled along with the current one, otherwise a mere change of type
        // would look like an edit to ResetPossible.
        if (ResetPClock >= 0 && ResetPClock <= LLONG_MAX / newPrecision)
            ResetPClock = ResetPClock * newPrecision / oldPrecision;
    }
    return Init();
}

int DetailedResolutionClass::GetType() const
{
    return Type;
}

// Starts from the active, front, sync and blank counts and the actual clock, which have to be set
// beforehand. The actual clock is the same afterwards as before; only the nominal VRate is chosen
// to fit it.
bool DetailedResolutionClass::Init()
{
    CalculateHBack();
    CalculateHTotal();
    CalculateVBack();
    CalculateVTotal();
    CalculateActualVRate();
    CalculateActualHRate();
    // The nominal rates take over the exact ones first. PClock then serves as the reference while
    // CalculateActualPClockFromVRate overwrites ActualPClock with the result for each candidate
    // rate.
    HRate = ActualHRate;
    PClock = ActualPClock;
    VRate = ActualVRate >= 0 ? (ActualVRate + 500) / 1000 * 1000 : ActualVRate;
    // The roundest rate that reproduces the clock of the descriptor: whole hertz, the
    // 1000/1001 rate, tenths of a hertz, else the exact rate.
    CalculateActualPClockFromVRate();
    if (ActualPClock != PClock) {
        // Multiples of 24 and 30 Hz have a common 1000/1001 variant. With a 2200x1125 total and
        // 148.35 MHz the exact rate is about 59.939 Hz; it rounds to 60000, whose clock would be
        // 148.50 MHz, so 60000 * 1000 / 1001 = 59940 is tried next.
        if (VRate > 0 && (VRate % 24000 == 0 || VRate % 30000 == 0)) {
            VRate = VRate * 1000 / 1001;
            CalculateActualPClockFromVRate();
        }
        if (ActualPClock != PClock) {
            VRate = ActualVRate >= 0 ? (ActualVRate + 50) / 100 * 100 : ActualVRate;
            CalculateActualPClockFromVRate();
            if (ActualPClock != PClock) {
                // No rounded rate gave the clock back, so the last attempt is undone and the exact
                // rate is used.
                ActualPClock = PClock;
                VRate = ActualVRate;
            }
        }
    }
    // The derived counts and VRate must be final here, because the values for the other scan mode
    // are built from them.
    UpdateInterlaced();
    UpdateInterlacedRate();
    return true;
}

// Saves only the independent values. Back porches, totals and rates are left out because Reset
// rebuilds them through Init, and Timing is left out because Reset returns to 0.
bool DetailedResolutionClass::UpdateReset()
{
    ResetHActive = HActive;
    ResetHFront = HFront;
    ResetHSync = HSync;
    ResetHBlank = HBlank;
    ResetHPolarity = HPolarity;
    ResetVActive = VActive;
    ResetVFront = VFront;
    ResetVSync = VSync;
    ResetVBlank = VBlank;
    ResetVPolarity = VPolarity;
    ResetStereo = Stereo;
    ResetPClock = ActualPClock;
    ResetInterlaced = Interlaced;
    ResetPreferred = Preferred;
    return true;
}

bool DetailedResolutionClass::Reset()
{
    Timing = 0;
    HActive = ResetHActive;
    HFront = ResetHFront;
    HSync = ResetHSync;
    HBlank = ResetHBlank;
    HPolarity = ResetHPolarity;
    VActive = ResetVActive;
    VFront = ResetVFront;
    VSync = ResetVSync;
    VBlank = ResetVBlank;
    VPolarity = ResetVPolarity;
    Stereo = ResetStereo;
    ActualPClock = ResetPClock;
    Interlaced = ResetInterlaced;
    Preferred = ResetPreferred;
    // Has to follow Interlaced wherever that is assigned, and is set before Init derives the
    // rates.
    InterlaceFactor = Interlaced ? 2 : 1;
    Init();
    return true;
}

// Compares the values and not the timing choice, so picking another timing that gives the same
// numbers offers no reset.
bool DetailedResolutionClass::ResetPossible() const
{
    return HActive != ResetHActive || HFront != ResetHFront || HSync != ResetHSync || HBlank != ResetHBlank
        || HPolarity != ResetHPolarity || VActive != ResetVActive || VFront != ResetVFront || VSync != ResetVSync
        || VBlank != ResetVBlank || VPolarity != ResetVPolarity || Stereo != ResetStereo || ActualPClock != ResetPClock
        || Interlaced != ResetInterlaced || Preferred != ResetPreferred;
}

// Marks the results of a failed calculation as not available. The active size and VRate are kept,
// so that a later Recalculate still has its inputs.
void DetailedResolutionClass::ClearDerived()
{
    HFront = HSync = HBack = HBlank = HTotal = INT_MIN;
    VFront = VSync = VBack = VBlank = VTotal = INT_MIN;
    HRate = PClock = ActualVRate = ActualHRate = ActualPClock = LLONG_MIN;
}

// Returns false when the chosen calculation fails, after clearing its results so that numbers of
// an earlier timing do not remain on show.
bool DetailedResolutionClass::Recalculate()
{
    // The unsigned comparison also catches negative values, which would otherwise index before the
    // start of the function table.
    if (static_cast<unsigned>(Timing) > static_cast<unsigned>(MaxTiming)) {
        CalculateManual();
        return true;
    }
    // Taken into a local first: GCC's bounds sanitizer misreads an index into an array of
    // member-function pointers used in place.
    const TimingFunctionType function = TimingFunction[Timing];
    if (!(this->*function)()) {
        ClearDerived();
        return false;
    }
    return true;
}

// Returns true even when the calculation fails or the index is out of range; the first shows as
// unavailable values and the second as -1 from GetTiming.
bool DetailedResolutionClass::SetTiming(int timing)
{
    // On the way from timing 13 to timing 0 the entered clock is replaced by the calculated one,
    // so that editing goes on from the clock in effect.
    if (timing == 0 && Timing == 13) {
        Timing = 0;
        PClock = ActualPClock;
    } else {
        Timing = timing;
    }
    Recalculate();
    UpdateInterlaced();
    UpdateInterlacedRate();
    return true;
}

int DetailedResolutionClass::GetTiming() const
{
    return IsValidTiming() ? Timing : -1;
}

bool DetailedResolutionClass::IsValidTiming() const
{
    return static_cast<unsigned>(Timing) <= static_cast<unsigned>(MaxTiming);
}

bool DetailedResolutionClass::GetTimingText(int index, char *text, int size)
{
    if (static_cast<unsigned>(index) > static_cast<unsigned>(MaxTiming) || text == nullptr || size <= 0)
        return false;
    snprintf(text, static_cast<size_t>(size), "%s", TimingText[index]);
    return true;
}

bool DetailedResolutionClass::Update()
{
    return Recalculate();
}

// Prepares the vertical counts that the timing would have in the other scan mode, for
// SetInterlaced to swap in. It must run after each change of the current counts, or the switch
// would bring in counts of an earlier timing.
bool DetailedResolutionClass::UpdateInterlaced()
{
    AltVActive = VActive;
    AltVFront = VFront;
    AltVSync = VSync;
    AltVBack = VBack;
    AltVBlank = VBlank;
    AltVTotal = VTotal;
    if (Interlaced) {
        // The 1080-line pair is mapped explicitly because doubling or halving would miss it:
        // 4/10/31 interlaced and 4/5/36 progressive both have 45 blank lines and a total of 1125.
        if (VActive == 1080 && VFront == 4 && VSync == 10 && VBack == 31) {
            AltVFront = 4;
            AltVSync = 5;
            AltVBack = 36;
        } else {
            // The active height is not in this list, so 1080 interlaced lines stay 1080
            // progressive ones while the blanking is halved. The shift drops the odd line, so a
            // back porch of 29 becomes 14.
            int *values[5] = {&AltVFront, &AltVSync, &AltVBack, &AltVBlank, &AltVTotal};
            for (int *value : values)
                if (*value >= 0)
                    *value >>= 1;
        }
    } else if (VActive == 1080 && VFront == 4 && VSync == 5 && VBack == 36) {
        AltVFront = 4;
        AltVSync = 10;
        AltVBack = 31;
    } else {
        // A progressive line count that looks like one field becomes the frame of the
        // interlaced alternative.
        if (Type == 0 && VActive >= 0
            && (VActive % 2 == 1 || (HActive >= 2LL * VActive && VActive != 480 && VActive != 576)))
            AltVActive = Twice(VActive, 0);
        if (AltVFront >= 0)
            AltVFront = Twice(AltVFront, 0);
        if (AltVSync >= 0)
            AltVSync = Twice(AltVSync, 0);
        // The back porch takes the odd line of the frame. Porches and sync of 3/5/14 become
        // 6/10/29, which add up to 45, the same as 2 * 22 + 1.
        if (AltVBack >= 0)
            AltVBack = Twice(AltVBack, 1);
        if (AltVBlank >= 0)
            AltVBlank = Twice(AltVBlank, 1);
        if (AltVTotal >= 0)
            AltVTotal = Twice(AltVTotal, 1);
    }
    // Rebuilt from the parts, since the active height may have been kept while the rest was
    // scaled. The doubled or halved blank and total stand only when a part is missing, and an
    // overflow in one step keeps the next from using it.
    if (AltVFront >= 0 && AltVSync >= 0 && AltVBack >= 0) {
        AltVBlank = Sum(AltVFront, AltVSync, AltVBack);
        if (AltVActive >= 0 && AltVBlank >= 0)
            AltVTotal = Sum(AltVActive, AltVBlank);
    }
    return true;
}

// A progressive rate below 45 Hz is doubled for the interlaced alternative, because interlaced
// rates count fields: 30 Hz progressive goes with 60 Hz interlaced. From 45 Hz up, and when
// already interlaced, the rate stays the same.
bool DetailedResolutionClass::UpdateInterlacedRate()
{
    if (IsSupportedVRate() && !Interlaced && VRate < 45000)
        AltVRate = 2 * VRate;
    else
        AltVRate = VRate;
    return true;
}

int DetailedResolutionClass::GetHActive() const
{
    return HActive;
}
int DetailedResolutionClass::GetHFront() const
{
    return HFront;
}
int DetailedResolutionClass::GetHSync() const
{
    return HSync;
}
int DetailedResolutionClass::GetHBack() const
{
    return HBack;
}
int DetailedResolutionClass::GetHBlank() const
{
    return HBlank;
}
int DetailedResolutionClass::GetHTotal() const
{
    return HTotal;
}
// Vertical counts leave through FieldValue just as the setters bring them in through ModelValue,
// so callers must not mix them with the frame counts in the members.
int DetailedResolutionClass::GetVActive() const
{
    return FieldValue(VActive);
}
int DetailedResolutionClass::GetVFront() const
{
    return FieldValue(VFront);
}
int DetailedResolutionClass::GetVSync() const
{
    return FieldValue(VSync);
}
int DetailedResolutionClass::GetVBack() const
{
    return FieldValue(VBack);
}
int DetailedResolutionClass::GetVBlank() const
{
    return FieldValue(VBlank);
}
int DetailedResolutionClass::GetVTotal() const
{
    return FieldValue(VTotal);
}
bool DetailedResolutionClass::GetHPolarity() const
{
    return HPolarity;
}
bool DetailedResolutionClass::GetVPolarity() const
{
    return VPolarity;
}
bool DetailedResolutionClass::GetInterlaced() const
{
    return Interlaced;
}
bool DetailedResolutionClass::GetPreferred() const
{
    return Preferred;
}
int DetailedResolutionClass::GetStereo() const
{
    return Stereo;
}
long long DetailedResolutionClass::GetVRate() const
{
    return VRate;
}
long long DetailedResolutionClass::GetHRate() const
{
    return HRate;
}
long long DetailedResolutionClass::GetPClock() const
{
    return PClock;
}
long long DetailedResolutionClass::GetActualVRate() const
{
    return ActualVRate;
}
long long DetailedResolutionClass::GetActualHRate() const
{
    return ActualHRate;
}
long long DetailedResolutionClass::GetActualPClock() const
{
    return ActualPClock;
}

int DetailedResolutionClass::GetValue(int value) const
{
    return FieldValue(value);
}

// Zero passes as well; only negative values, including the "not available" mark, fail.
bool DetailedResolutionClass::Positive(int value)
{
    return value >= 0;
}

// Like the other count setters, returns true even if the recalculation fails, so the caller has to
// check the resulting values.
bool DetailedResolutionClass::SetHActive(int value)
{
    HActive = value;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetHFront(int value)
{
    HFront = value;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetHSync(int value)
{
    HSync = value;
    Recalculate();
    return UpdateInterlaced();
}

// Back porch, blank and total depend on one another. Last records which of them was entered, 0, 1
// or 2 in that order, and is set before Recalculate so that the calculation sees the current
// choice.
bool DetailedResolutionClass::SetHBack(int value)
{
    HBack = value;
    Last = 0;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetHBlank(int value)
{
    HBlank = value;
    Last = 1;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetHTotal(int value)
{
    HTotal = value;
    Last = 2;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetVActive(int value)
{
    VActive = ModelValue(value, false);
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetVFront(int value)
{
    VFront = ModelValue(value, false);
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetVSync(int value)
{
    VSync = ModelValue(value, false);
    Recalculate();
    return UpdateInterlaced();
}

// Back porch, blank and total are converted with the odd line, unlike active, front and sync. An
// interlaced type 0 back porch of 15 is stored as 31.
bool DetailedResolutionClass::SetVBack(int value)
{
    VBack = ModelValue(value, true);
    Last = 0;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetVBlank(int value)
{
    VBlank = ModelValue(value, true);
    Last = 1;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetVTotal(int value)
{
    VTotal = ModelValue(value, true);
    Last = 2;
    Recalculate();
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetHPolarity(bool value)
{
    HPolarity = value;
    return true;
}

bool DetailedResolutionClass::SetVPolarity(bool value)
{
    VPolarity = value;
    return true;
}

bool DetailedResolutionClass::SetPreferred(bool value)
{
    Preferred = value;
    return true;
}

// Takes thousandths of a hertz. LastRate marks the entered rate as 0 for vertical, 1 for
// horizontal and 2 for the pixel clock, and it moves with an entry only in timing 0; elsewhere
// SetLastRate changes it.
bool DetailedResolutionClass::SetVRate(long long value)
{
    VRate = value;
    if (Timing == 0)
        LastRate = 0;
    Recalculate();
    return UpdateInterlacedRate();
}

bool DetailedResolutionClass::SetHRate(long long value)
{
    HRate = value;
    if (Timing == 0)
        LastRate = 1;
    Recalculate();
    return UpdateInterlacedRate();
}

bool DetailedResolutionClass::SetPClock(long long value)
{
    PClock = value;
    if (Timing == 0)
        LastRate = 2;
    Recalculate();
    return UpdateInterlacedRate();
}

// Changes only which value counts as entered; the numbers stay as they are until the next
// recalculation.
bool DetailedResolutionClass::SetLast(int value)
{
    Last = value;
    return UpdateInterlaced();
}

bool DetailedResolutionClass::SetLastRate(int value)
{
    LastRate = value;
    // Only timing 13 is recalculated at once when the choice of rate changes.
    if (Timing == 13)
        Recalculate();
    return UpdateInterlacedRate();
}

// Swaps the current and alternative values instead of converting them again, so switching back
// before another edit brings back the earlier counts and rate. UpdateInterlaced and
// UpdateInterlacedRate are not called here because they would overwrite those saved values: 30 Hz
// switched to 60 Hz interlaced could no longer return to 30.
bool DetailedResolutionClass::SetInterlaced(bool value)
{
    // Without this test, setting the same mode twice would swap in the counts of the other mode.
    if (Interlaced == value)
        return true;
    Interlaced = value;
    InterlaceFactor = value ? 2 : 1;
    int *current[6] = {&VActive, &VFront, &VSync, &VBack, &VBlank, &VTotal};
    int *alternate[6] = {&AltVActive, &AltVFront, &AltVSync, &AltVBack, &AltVBlank, &AltVTotal};
    for (int index = 0; index < 6; index++) {
        int swap = *current[index];
        *current[index] = *alternate[index];
        *alternate[index] = swap;
    }
    long long rate = VRate;
    VRate = AltVRate;
    AltVRate = rate;
    Recalculate();
    return true;
}

bool DetailedResolutionClass::IsLast(int index) const
{
    return index == Last;
}

bool DetailedResolutionClass::IsLastRate(int index) const
{
    // In timing 13 a horizontal choice is reported as the pixel clock.
    if (Timing == 13 && LastRate == 1)
        return index == 2;
    return index == LastRate;
}

int DetailedResolutionClass::GetVRateDigits()
{
    return 3;
}

int DetailedResolutionClass::GetHRateDigits()
{
    return 3;
}

// Must agree with Precision, since the texts print the remainder of the clock with this many
// digits.
int DetailedResolutionClass::GetPClockDigits() const
{
    return Type == 2 ? 3 : 2;
}

bool DetailedResolutionClass::InterlacedPossible()
{
    return true;
}

// A type 0 descriptor has no preferred bit, so Read clears the flag there and Write does not store
// it.
bool DetailedResolutionClass::PreferredPossible() const
{
    return Type == 1 || Type == 2;
}

bool DetailedResolutionClass::GetText(char *text, int size, const char *none) const
{
    if (text == nullptr || size <= 0 || !IsValid())
        return false;
    if (none == nullptr)
        none = "";
    const long long precision = Precision();
    // The remainders are padded with zeros, so a clock of 14805 with two digits prints as 148.05
    // and not 148.5. The height is the frame count, as in 1920x1080i, and a negative polarity is
    // shown with the caller's text.
    snprintf(text, static_cast<size_t>(size), "%dx%d%s @ %lld.%03lld Hz (%lld.%0*lld MHz) [%s/%s]%s%s", HActive,
             VActive, Interlaced ? "i" : "", ActualVRate / 1000, ActualVRate % 1000, ActualPClock / precision,
             GetPClockDigits(), ActualPClock % precision, HPolarity ? "+" : none, VPolarity ? "+" : none,
             Stereo != 0 ? " (3D)" : "", Preferred ? "*" : "");
    return true;
}

// The line texts show the frame count beside a field value of an interlaced EDID timing.
static bool LinesText(char *text, int size, bool frame, const char *format, int value)
{
    if (text == nullptr || size <= 0)
        return false;
    if (frame)
        snprintf(text, static_cast<size_t>(size), format, value);
    else
        snprintf(text, static_cast<size_t>(size), "%s", QT_TRANSLATE_NOOP("DetailedResolutionClass", "lines"));
    return true;
}

bool DetailedResolutionClass::GetVActiveLinesText(char *text, int size) const
{
    int field = FieldValue(VActive);
    return LinesText(text, size, Type == 0 && Interlaced && field >= 1 && field <= 65536, "lines = %d", VActive);
}

bool DetailedResolutionClass::GetVFrontLinesText(char *text, int size) const
{
    int field = FieldValue(VFront);
    // The front porch is shown with half a line more and the back porch with half a line less than
    // the model holds. For 4/10/31 the texts say 4.5, 10 and 30.5, which still add up to 45.
    return LinesText(text, size, Type == 0 && Interlaced && field >= 1 && field <= 32768, "lines = %d.5", VFront);
}

bool DetailedResolutionClass::GetVSyncLinesText(char *text, int size) const
{
    int field = FieldValue(VSync);
    return LinesText(text, size, Type == 0 && Interlaced && field >= 1 && field <= 65536, "lines = %d", VSync);
}

bool DetailedResolutionClass::GetVBackLinesText(char *text, int size) const
{
    int field = FieldValue(VBack);
    bool frame = Type == 0 && Interlaced && field >= 0 && field <= GetMaxVBack(1);
    // The subtraction is made only when the count is to be shown, because taking one from INT_MIN
    // would overflow.
    return LinesText(text, size, frame, "lines = %d.5", frame ? VBack - 1 : 0);
}

bool DetailedResolutionClass::GetVBlankLinesText(char *text, int size) const
{
    int field = FieldValue(VBlank);
    return LinesText(text, size, Type == 0 && Interlaced && field >= GetMinVBlank(1) && field <= 65536, "lines = %d",
                     VBlank);
}

bool DetailedResolutionClass::GetVTotalLinesText(char *text, int size) const
{
    return LinesText(text, size, Type == 0 && Interlaced && IsSupportedVTotal(), "lines = %d", VTotal);
}

bool DetailedResolutionClass::GetActualVRateText(char *text, int size, const char *none) const
{
    if (text == nullptr || size <= 0)
        return false;
    if (ActualVRate == LLONG_MIN)
        snprintf(text, static_cast<size_t>(size), "Actual: %s Hz", none != nullptr ? none : "");
    else
        snprintf(text, static_cast<size_t>(size), "Actual: %lld.%03lld Hz", ActualVRate / 1000, ActualVRate % 1000);
    return true;
}

bool DetailedResolutionClass::GetActualHRateText(char *text, int size, const char *none) const
{
    if (text == nullptr || size <= 0)
        return false;
    if (ActualHRate == LLONG_MIN)
        snprintf(text, static_cast<size_t>(size), "Actual: %s kHz", none != nullptr ? none : "");
    else
        snprintf(text, static_cast<size_t>(size), "Actual: %lld.%03lld kHz", ActualHRate / 1000, ActualHRate % 1000);
    return true;
}

bool DetailedResolutionClass::GetActualPClockText(char *text, int size, const char *none) const
{
    if (text == nullptr || size <= 0)
        return false;
    const long long precision = Precision();
    // A clock outside the limits of the type is shown as missing, even though a number exists.
    if (ActualPClock >= MinPClock[Type] && ActualPClock <= ClockCeiling())
        snprintf(text, static_cast<size_t>(size), "Actual: %lld.%0*lld MHz", ActualPClock / precision,
                 GetPClockDigits(), ActualPClock % precision);
    else
        snprintf(text, static_cast<size_t>(size), "Actual: %s MHz", none != nullptr ? none : "");
    return true;
}

// Replaces the shared clipboard, but only with a supported timing; a refusal leaves the earlier
// copy in place.
bool DetailedResolutionClass::Copy()
{
    if (!IsSupported())
        return false;
    Copied = true;
    CopyType = Type;
    CopyHActive = HActive;
    CopyHFront = HFront;
    CopyHSync = HSync;
    CopyHBlank = HBlank;
    CopyHPolarity = HPolarity;
    CopyVActive = VActive;
    CopyVFront = VFront;
    CopyVSync = VSync;
    CopyVBlank = VBlank;
    CopyVPolarity = VPolarity;
    CopyStereo = Stereo;
    // Scaled to kHz: 14850 at 100 units per MHz is stored as 148500.
    CopyPClock = ActualPClock * 1000 / Precision();
    CopyInterlaced = Interlaced;
    CopyPreferred = Preferred;
    return true;
}

// True when copying would change the clipboard, so it turns false for a timing that equals the
// last copy. A different type alone does not count as a change.
bool DetailedResolutionClass::CopyPossible() const
{
    if (!IsSupported())
        return false;
    if (!Copied)
        return true;
    // Stereo codes can be compared only within one type. Between types they count as equal only
    // when neither timing has stereo.
    bool sameStereo =
        (CopyType == Type && CopyStereo == Stereo) || (CopyType != Type && CopyStereo == 0 && Stereo == 0);
    return HActive != CopyHActive || HFront != CopyHFront || HSync != CopyHSync || HBlank != CopyHBlank
        || HPolarity != CopyHPolarity || VActive != CopyVActive || VFront != CopyVFront || VSync != CopyVSync
        || VBlank != CopyVBlank || VPolarity != CopyVPolarity || !sameStereo
        || ActualPClock * 1000 / Precision() != CopyPClock || Interlaced != CopyInterlaced
        || Preferred != CopyPreferred;
}

// Between types, an interlaced frame must split into two fields in the way Read builds one: even
// active and sync counts and an odd blank, such as 1080, 10 and 45.
bool DetailedResolutionClass::PasteInterlacedPossible() const
{
    return CopyType == Type || (CopyVActive % 2 == 0 && CopyVSync % 2 == 0 && CopyVBlank % 2 != 0);
}

bool DetailedResolutionClass::PasteStereoPossible() const
{
    return CopyStereo == 0 || CopyType == Type;
}

// Sets only the independent values, so porches, totals and rates are out of date until Init runs.
// Stereo and the preferred flag keep their present values where they cannot be carried over.
void DetailedResolutionClass::ApplyClipboard()
{
    Timing = 0;
    HActive = CopyHActive;
    HFront = CopyHFront;
    HSync = CopyHSync;
    HBlank = CopyHBlank;
    HPolarity = CopyHPolarity;
    if (Type != 0 || !CopyInterlaced) {
        VActive = CopyVActive;
        VFront = CopyVFront;
        VSync = CopyVSync;
        VBlank = CopyVBlank;
    } else {
        // An interlaced type 0 timing has to survive halving in Write, so the counts are fitted to
        // the field layout: a blank of 44 becomes 45, and an odd active height loses one line.
        VActive = CopyVActive & ~1;
        VFront = CopyVFront & ~1;
        VSync = CopyVSync & ~1;
        VBlank = CopyVBlank | 1;
    }
    VPolarity = CopyVPolarity;
    if (CopyStereo == 0 || CopyType == Type)
        Stereo = CopyStereo;
    Interlaced = CopyInterlaced;
    InterlaceFactor = Interlaced ? 2 : 1;
    // Rounds up to the unit of this type: 148352 kHz becomes 14836 at 100 units per MHz, while
    // 148500 gives exactly 14850.
    ActualPClock = (CopyPClock * Precision() + 999) / 1000;
    if (Type != 0)
        Preferred = CopyPreferred;
}

bool DetailedResolutionClass::PastePossible() const
{
    if (!Copied)
        return false;
    if (CopyInterlaced && CopyType != Type && !PasteInterlacedPossible())
        return false;
    // Tries the paste on a copy, so this object stays unchanged and the rounding and skipped
    // values of ApplyClipboard count in the comparison. Init is not needed because only values set
    // there are compared.
    DetailedResolutionClass pasted(*this);
    pasted.ApplyClipboard();
    return HActive != pasted.HActive || HFront != pasted.HFront || HSync != pasted.HSync || HBlank != pasted.HBlank
        || HPolarity != pasted.HPolarity || GetVActive() != pasted.GetVActive() || GetVFront() != pasted.GetVFront()
        || GetVSync() != pasted.GetVSync() || GetVBlank() != pasted.GetVBlank() || VPolarity != pasted.VPolarity
        || Stereo != pasted.Stereo || Interlaced != pasted.Interlaced || ActualPClock != pasted.ActualPClock
        || Preferred != pasted.Preferred;
}

// Returns true even if nothing changes. The reset point is left alone, so a paste can be taken
// back with Reset.
bool DetailedResolutionClass::Paste()
{
    if (!Copied)
        return false;
    ApplyClipboard();
    Init();
    return true;
}
