/*
 * Holds the fixed data that the timing calculations look up: field limits, mode names and
 * handlers, known timings and formula constants. Arrays of three have one entry for each
 * descriptor kind, in the same order throughout: EDID, DisplayID type I, DisplayID type VII.
 * TimingText and TimingFunction are parallel and share the mode number as index. The timing,
 * native and aspect tables carry no count and close with an all-zero row, which has to stay last;
 * AspectSyncLines, for one, walks its table until it meets a zero VSync.
 */
#include "DetailedResolutionClass.h"

// Constant tables of the detailed timing: descriptor limits, timing modes and their tables,
// and the constants of the VESA formulas.

const int DetailedResolutionClass::PClockPrecision[3] = {100, 100, 1000};
// Each of the three descriptor formats has an interlace flag, so no kind is excluded.
const bool DetailedResolutionClass::InterlacedAvailable[3] = {true, true, true};
// A DisplayID timing carries its own preferred flag; the 18-byte EDID descriptor has no bit for
// it, hence false for the first kind.
const bool DetailedResolutionClass::PreferredAvailable[3] = {false, true, true};
// Mode numbers index the two 14-entry arrays below directly, so the lowest mode has to be 0.
const int DetailedResolutionClass::MinTiming = 0;
// Inclusive, so 0 to 13 makes 14 modes. Adding a mode means raising this and extending TimingText
// and TimingFunction at the same position.
const int DetailedResolutionClass::MaxTiming = 13;

// EDID detailed timing descriptor: 12-bit active and blanking, 10-bit horizontal porch and
// sync, 6-bit vertical porch and sync, 16-bit clock in 10 kHz. DisplayID type I and type VII
// timings: 16-bit fields holding the value minus one, 24-bit clock (10 kHz or 1 kHz).
const int DetailedResolutionClass::MinHActive[3] = {1, 1, 1};
// Twelve bits reach 4095. A 16-bit field that stores the value minus one reaches 65535 + 1 =
// 65536, and for the same reason cannot express 0.
const int DetailedResolutionClass::MaxHActive[3] = {4095, 65536, 65536};
const int DetailedResolutionClass::MinHFront[3] = {1, 1, 1};
// The DisplayID front porch has only 15 bits, as the top bit of its field holds the sync polarity,
// so the limit is 32767 + 1 = 32768.
const int DetailedResolutionClass::MaxHFront[3] = {1023, 32768, 32768};
const int DetailedResolutionClass::MinHSync[3] = {1, 1, 1};
// The sync width keeps all 16 bits in DisplayID, so its limit is twice that of the front porch;
// EDID has ten bits for either, up to 1023.
const int DetailedResolutionClass::MaxHSync[3] = {1023, 65536, 65536};
// The back porch is not stored: it is what blanking leaves after front porch and sync. Zero is
// therefore valid, unlike for the stored porch and sync, whose minimum is 1.
const int DetailedResolutionClass::MinHBack[3] = {0, 0, 0};
// This also bounds the back porch, which has no maximum of its own. With an EDID front porch of 88
// and a sync of 44, at most 4095 - 88 - 44 = 3963 pixels remain for it.
const int DetailedResolutionClass::MaxHBlank[3] = {4095, 65536, 65536};
const int DetailedResolutionClass::MinVActive[3] = {1, 1, 1};
// The vertical size has the same field widths as the horizontal one, so these limits match
// MaxHActive.
const int DetailedResolutionClass::MaxVActive[3] = {4095, 65536, 65536};
const int DetailedResolutionClass::MinVFront[3] = {1, 1, 1};
// Six bits give 63 lines in EDID, far fewer than the horizontal porch gets, so a tall timing with
// a long front porch may fit DisplayID but not EDID.
const int DetailedResolutionClass::MaxVFront[3] = {63, 32768, 32768};
const int DetailedResolutionClass::MinVSync[3] = {1, 1, 1};
// Same six bits as the porch in EDID. The 20-line syncs of the 4320-line rows below fit easily.
const int DetailedResolutionClass::MaxVSync[3] = {63, 65536, 65536};
// Derived from the vertical blanking in the same way as the horizontal back porch, so it may be
// zero as well.
const int DetailedResolutionClass::MinVBack[3] = {0, 0, 0};
// Limits the sum of front porch, sync and back porch, which must fit as a whole even when each
// part is within its own range.
const int DetailedResolutionClass::MaxVBlank[3] = {4095, 65536, 65536};
// Zero is excluded for EDID because a clock of 0 in the first two bytes marks a display descriptor
// instead of a timing. The DisplayID fields start at 1 by their minus-one coding.
const long long DetailedResolutionClass::MinPClock[3] = {1, 1, 1};
// In clock units, not kHz: 65535 * 10 kHz is 655.35 MHz for EDID. The 24-bit fields reach 2^24 =
// 16777216 units, which is 167772.16 MHz in 10 kHz steps but 16777.216 MHz in 1 kHz steps.
const long long DetailedResolutionClass::MaxPClock[3] = {65535, 16777216, 16777216};

// GTF and CVT blanking formula: offset C and weighting J in %, scaling factor K, gradient M
// in %/kHz; C' = (C - J) * K / 256 + J and M' = K / 256 * M. Minimum vertical sync plus back
// porch time (CVT, GTF) and minimum vertical blanking time (reduced blanking) in picoseconds.
const int DetailedResolutionClass::C = 40;
// Enters C' twice, as the amount taken off C before scaling and as the amount added back
// afterwards.
const int DetailedResolutionClass::J = 20;
// A fraction of 256, so 128 halves both the offset difference and the gradient.
const int DetailedResolutionClass::K = 128;
const int DetailedResolutionClass::M = 600;
// The value of (40 - 20) * 128 / 256 + 20, written out. It does not follow a change of C, J or K
// by itself, so it has to be worked out again with them.
const int DetailedResolutionClass::CPrime = 30;
// The value of 128 / 256 * 600. Multiplied by a period in picoseconds it gives units of 10^-9 %:
// 300 * 14881502 is 4464450600, or about 4.46 %, which is taken off the 30 % of C'.
const int DetailedResolutionClass::MPrime = 300;
// 550 microseconds, for sync and back porch only; the CVT front porch is counted in lines instead,
// inside GetHPeriodForCVT.
const long long DetailedResolutionClass::MinTimeCVT = 550000000;
// 460 microseconds for all of the vertical blanking, front porch included. That is why
// VBackForCVTRB subtracts the front porch and VBackForCVT does not.
const long long DetailedResolutionClass::MinTimeCVTRB = 460000000;
// Equal to the first reduced version; the two differ in which part absorbs spare lines, the back
// porch there and the front porch here.
const long long DetailedResolutionClass::MinTimeCVTRB2 = 460000000;
// The same time as for CVT, yet VBackForGTF rounds to the nearest line where CVT takes the whole
// lines plus one, so the two may differ by a line.
const long long DetailedResolutionClass::MinTimeGTF = 550000000;

// Entry n names the mode that entry n of TimingFunction calculates, so the two arrays have to be
// reordered together; index 9, "CVT standard", pairs with CalculateCVTStandard. QT_TRANSLATE_NOOP
// only marks a text for the translation tools and leaves the English string in the array, so the
// text must be looked up under the same context when shown. Changing a string here also detaches
// it from its existing translations.
const char *const DetailedResolutionClass::TimingText[14] = {
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Manual"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Automatic PC"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Automatic HDTV"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Automatic CRT"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Native PC"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Native HDTV"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Exact"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Exact reduced"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Exact CRT"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "CVT standard"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "CVT-RB standard"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "CVT-RB2 standard"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "GTF standard"),
    QT_TRANSLATE_NOOP("DetailedResolutionClass", "Vertical total calculator"),
};

// The tables keep one entry a line.
// clang-format off
const DetailedResolutionClass::TimingFunctionType DetailedResolutionClass::TimingFunction[14] = {
    &DetailedResolutionClass::CalculateManual,
    &DetailedResolutionClass::CalculateAutomaticPC,
    &DetailedResolutionClass::CalculateAutomaticHDTV,
    &DetailedResolutionClass::CalculateAutomaticCRT,
    &DetailedResolutionClass::CalculateNativePC,
    &DetailedResolutionClass::CalculateNativeHDTV,
    &DetailedResolutionClass::CalculateExact,
    &DetailedResolutionClass::CalculateExactReduced,
    &DetailedResolutionClass::CalculateExactCRT,
    &DetailedResolutionClass::CalculateCVTStandard,
    &DetailedResolutionClass::CalculateCVTRBStandard,
    &DetailedResolutionClass::CalculateCVTRB2Standard,
    &DetailedResolutionClass::CalculateGTFStandard,
    &DetailedResolutionClass::CalculateManualVTotal,
};

// A table row with its nominal rate in Hz; the row matches rates within 0.5 Hz of it.
static constexpr DetailedResolutionClass::TimingRow Row(int hActive, int vActive, bool interlaced, int rate, int hFront, int hSync, int hBack,
                                                        int vFront, int vSync, int vBack, bool hPolarity, bool vPolarity)
{
    // Rates are held in 0.001 Hz, so a nominal 60 becomes 59500 to 60500 and also takes in 59.94
    // Hz, and 24 takes in 23.976 Hz. Vertical values of interlaced rows are for the whole frame:
    // 1080 + 4 + 10 + 31 gives 1125 lines, the same as the progressive 1080 + 4 + 5 + 36. Rows of
    // one size often differ only in the horizontal front porch, which stretches the line to reach
    // a lower rate: 88 at 60 Hz gives 2200 pixels, 528 at 50 Hz gives 2640, and both come to 148.5
    // MHz.
    return {hActive, vActive, interlaced, rate * 1000 - 500, rate * 1000 + 500, hFront, hSync, hBack, vFront, vSync, vBack, hPolarity, vPolarity};
}

// Common PC and video timings (CTA-861 and VESA DMT).
const DetailedResolutionClass::TimingRow DetailedResolutionClass::AutomaticPC[] = {
    Row(1920, 1080, false, 60, 88, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 50, 528, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 48, 638, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 30, 88, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 25, 528, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 24, 638, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, true, 60, 88, 44, 148, 4, 10, 31, true, true),
    Row(1920, 1080, true, 50, 528, 44, 148, 4, 10, 31, true, true),
    Row(1600, 900, false, 60, 24, 80, 96, 1, 3, 96, true, true),
    Row(1366, 768, false, 60, 70, 143, 213, 3, 3, 24, true, true),
    Row(1360, 768, false, 60, 64, 112, 256, 3, 6, 18, true, true),
    Row(1280, 720, false, 60, 110, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 50, 440, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 48, 960, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 30, 1760, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 25, 2420, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 24, 1760, 40, 220, 5, 5, 20, true, true),
    Row(1440, 576, true, 50, 24, 126, 138, 4, 6, 39, false, false),
    Row(1440, 480, true, 60, 38, 124, 114, 8, 6, 31, false, false),
    Row(720, 576, false, 50, 12, 64, 68, 5, 5, 39, false, false),
    Row(720, 480, false, 60, 16, 62, 60, 9, 6, 30, false, false),
    Row(640, 480, false, 60, 16, 96, 48, 10, 2, 33, false, false),
    {0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, false, false},
};

// CTA-861 video formats up to 10240 x 4320.
const DetailedResolutionClass::TimingRow DetailedResolutionClass::AutomaticHDTV[] = {
    Row(10240, 4320, false, 120, 288, 176, 296, 16, 20, 144, true, true),
    Row(10240, 4320, false, 100, 2192, 176, 592, 16, 20, 144, true, true),
    Row(10240, 4320, false, 60, 288, 176, 296, 16, 20, 144, true, true),
    Row(10240, 4320, false, 50, 2492, 176, 592, 16, 20, 44, true, true),
    Row(10240, 4320, false, 48, 1492, 176, 592, 16, 20, 594, true, true),
    Row(10240, 4320, false, 30, 288, 176, 296, 16, 20, 144, true, true),
    Row(10240, 4320, false, 25, 2492, 176, 592, 16, 20, 44, true, true),
    Row(10240, 4320, false, 24, 1492, 176, 592, 16, 20, 594, true, true),
    Row(7680, 4320, false, 120, 352, 176, 592, 16, 20, 144, true, true),
    Row(7680, 4320, false, 100, 2112, 176, 592, 16, 20, 144, true, true),
    Row(7680, 4320, false, 60, 552, 176, 592, 16, 20, 44, true, true),
    Row(7680, 4320, false, 50, 2352, 176, 592, 16, 20, 44, true, true),
    Row(7680, 4320, false, 48, 2552, 176, 592, 16, 20, 144, true, true),
    Row(7680, 4320, false, 30, 552, 176, 592, 16, 20, 44, true, true),
    Row(7680, 4320, false, 25, 2352, 176, 592, 16, 20, 44, true, true),
    Row(7680, 4320, false, 24, 2552, 176, 592, 16, 20, 144, true, true),
    Row(5120, 2160, false, 120, 164, 88, 128, 8, 10, 72, true, true),
    Row(5120, 2160, false, 100, 1096, 88, 296, 8, 10, 72, true, true),
    Row(5120, 2160, false, 60, 164, 88, 128, 8, 10, 72, true, true),
    Row(5120, 2160, false, 50, 1096, 88, 296, 8, 10, 72, true, true),
    Row(5120, 2160, false, 48, 746, 88, 296, 8, 10, 297, true, true),
    Row(5120, 2160, false, 30, 664, 88, 128, 8, 10, 22, true, true),
    Row(5120, 2160, false, 25, 1696, 88, 296, 8, 10, 22, true, true),
    Row(5120, 2160, false, 24, 1996, 88, 296, 8, 10, 22, true, true),
    Row(4096, 2160, false, 120, 88, 88, 128, 8, 10, 72, true, true),
    Row(4096, 2160, false, 100, 800, 88, 296, 8, 10, 72, true, true),
    Row(4096, 2160, false, 60, 88, 88, 128, 8, 10, 72, true, true),
    Row(4096, 2160, false, 50, 968, 88, 128, 8, 10, 72, true, true),
    Row(4096, 2160, false, 48, 1020, 88, 296, 8, 10, 72, true, true),
    Row(4096, 2160, false, 30, 88, 88, 128, 8, 10, 72, true, true),
    Row(4096, 2160, false, 25, 968, 88, 128, 8, 10, 72, true, true),
    Row(4096, 2160, false, 24, 1020, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 120, 176, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 100, 1056, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 60, 176, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 50, 1056, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 48, 1276, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 30, 176, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 25, 1056, 88, 296, 8, 10, 72, true, true),
    Row(3840, 2160, false, 24, 1276, 88, 296, 8, 10, 72, true, true),
    Row(2560, 1080, false, 120, 548, 44, 148, 4, 5, 161, true, true),
    Row(2560, 1080, false, 100, 218, 44, 148, 4, 5, 161, true, true),
    Row(2560, 1080, false, 60, 248, 44, 148, 4, 5, 11, true, true),
    Row(2560, 1080, false, 50, 548, 44, 148, 4, 5, 36, true, true),
    Row(2560, 1080, false, 48, 998, 44, 148, 4, 5, 11, true, true),
    Row(2560, 1080, false, 30, 768, 44, 148, 4, 5, 36, true, true),
    Row(2560, 1080, false, 25, 448, 44, 148, 4, 5, 36, true, true),
    Row(2560, 1080, false, 24, 998, 44, 148, 4, 5, 11, true, true),
    Row(1920, 1080, false, 120, 88, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 100, 528, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 60, 88, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 50, 528, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 48, 638, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 30, 88, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 25, 528, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, false, 24, 638, 44, 148, 4, 5, 36, true, true),
    Row(1920, 1080, true, 120, 88, 44, 148, 4, 10, 31, true, true),
    Row(1920, 1080, true, 100, 528, 44, 148, 4, 10, 31, true, true),
    Row(1920, 1080, true, 60, 88, 44, 148, 4, 10, 31, true, true),
    Row(1920, 1080, true, 50, 528, 44, 148, 4, 10, 31, true, true),
    Row(1680, 720, false, 120, 60, 40, 220, 5, 5, 95, true, true),
    Row(1680, 720, false, 100, 60, 40, 220, 5, 5, 95, true, true),
    Row(1680, 720, false, 60, 260, 40, 220, 5, 5, 20, true, true),
    Row(1680, 720, false, 50, 260, 40, 220, 5, 5, 20, true, true),
    Row(1680, 720, false, 48, 810, 40, 220, 5, 5, 20, true, true),
    Row(1680, 720, false, 30, 700, 40, 220, 5, 5, 20, true, true),
    Row(1680, 720, false, 25, 1228, 40, 220, 5, 5, 20, true, true),
    Row(1680, 720, false, 24, 1360, 40, 220, 5, 5, 20, true, true),
    Row(1600, 900, false, 60, 24, 80, 96, 1, 3, 96, true, true),
    Row(1366, 768, false, 60, 70, 143, 213, 3, 3, 24, true, true),
    Row(1360, 768, false, 60, 64, 112, 256, 3, 6, 18, true, true),
    Row(1280, 720, false, 120, 110, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 100, 440, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 60, 110, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 50, 440, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 48, 960, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 30, 1760, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 25, 2420, 40, 220, 5, 5, 20, true, true),
    Row(1280, 720, false, 24, 1760, 40, 220, 5, 5, 20, true, true),
    Row(1440, 576, true, 200, 24, 126, 138, 4, 6, 39, false, false),
    Row(1440, 576, true, 100, 24, 126, 138, 4, 6, 39, false, false),
    Row(1440, 576, true, 50, 24, 126, 138, 4, 6, 39, false, false),
    Row(1440, 480, true, 240, 38, 124, 114, 8, 6, 31, false, false),
    Row(1440, 480, true, 120, 38, 124, 114, 8, 6, 31, false, false),
    Row(1440, 480, true, 60, 38, 124, 114, 8, 6, 31, false, false),
    Row(720, 576, false, 200, 12, 64, 68, 5, 5, 39, false, false),
    Row(720, 576, false, 100, 12, 64, 68, 5, 5, 39, false, false),
    Row(720, 576, false, 50, 12, 64, 68, 5, 5, 39, false, false),
    Row(720, 480, false, 240, 16, 62, 60, 9, 6, 30, false, false),
    Row(720, 480, false, 120, 16, 62, 60, 9, 6, 30, false, false),
    Row(720, 480, false, 60, 16, 62, 60, 9, 6, 30, false, false),
    Row(640, 480, false, 60, 16, 96, 48, 10, 2, 33, false, false),
    {0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, false, false},
};

// VESA DMT timings of CRT monitors and the SD video formats.
const DetailedResolutionClass::TimingRow DetailedResolutionClass::AutomaticCRT[] = {
    Row(1920, 1440, false, 75, 144, 224, 352, 1, 3, 56, false, true),
    Row(1920, 1440, false, 60, 128, 208, 344, 1, 3, 56, false, true),
    Row(1856, 1392, false, 75, 128, 224, 352, 1, 3, 104, false, true),
    Row(1856, 1392, false, 60, 96, 224, 352, 1, 3, 43, false, true),
    Row(1792, 1344, false, 75, 96, 216, 352, 1, 3, 69, false, true),
    Row(1792, 1344, false, 60, 128, 200, 328, 1, 3, 46, false, true),
    Row(1600, 1200, false, 85, 64, 192, 304, 1, 3, 46, true, true),
    Row(1600, 1200, false, 75, 64, 192, 304, 1, 3, 46, true, true),
    Row(1600, 1200, false, 70, 64, 192, 304, 1, 3, 46, true, true),
    Row(1600, 1200, false, 65, 64, 192, 304, 1, 3, 46, true, true),
    Row(1600, 1200, false, 60, 64, 192, 304, 1, 3, 46, true, true),
    Row(1280, 1024, false, 85, 64, 160, 224, 1, 3, 44, true, true),
    Row(1280, 1024, false, 75, 16, 144, 248, 1, 3, 38, true, true),
    Row(1280, 1024, false, 60, 48, 112, 248, 1, 3, 38, true, true),
    Row(1280, 960, false, 85, 64, 160, 224, 1, 3, 47, true, true),
    Row(1280, 960, false, 60, 96, 112, 312, 1, 3, 36, true, true),
    Row(1152, 864, false, 75, 64, 128, 256, 1, 3, 32, true, true),
    Row(1024, 768, false, 85, 48, 96, 208, 1, 3, 36, true, true),
    Row(1024, 768, false, 75, 16, 96, 176, 1, 3, 28, true, true),
    Row(1024, 768, false, 70, 24, 136, 144, 3, 6, 29, false, false),
    Row(1024, 768, false, 60, 24, 136, 160, 3, 6, 29, false, false),
    Row(800, 600, false, 85, 32, 64, 152, 1, 3, 27, true, true),
    Row(800, 600, false, 75, 16, 80, 160, 1, 3, 21, true, true),
    Row(800, 600, false, 72, 56, 120, 64, 37, 6, 23, true, true),
    Row(800, 600, false, 60, 40, 128, 88, 1, 4, 23, true, true),
    Row(800, 600, false, 56, 24, 72, 128, 1, 2, 22, true, true),
    Row(1440, 576, true, 50, 24, 126, 138, 4, 6, 39, false, false),
    Row(1440, 480, true, 60, 38, 124, 114, 8, 6, 31, false, false),
    Row(720, 576, false, 50, 12, 64, 68, 5, 5, 39, false, false),
    Row(720, 480, false, 60, 16, 62, 60, 9, 6, 30, false, false),
    Row(640, 480, false, 85, 56, 56, 80, 1, 3, 25, false, false),
    Row(640, 480, false, 75, 16, 64, 120, 1, 3, 16, false, false),
    Row(640, 480, false, 72, 24, 40, 128, 9, 3, 28, false, false),
    Row(640, 480, false, 60, 16, 96, 48, 10, 2, 33, false, false),
    {0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, false, false},
};

// Native rates of common panel sizes.
const DetailedResolutionClass::NativeRow DetailedResolutionClass::Native[] = {
    {1920, 1080, false, 60000},
    {1920, 1080, true, 60000},
    {1600, 900, false, 60000},
    {1366, 768, false, 59789},
    {1360, 768, false, 60015},
    {1280, 720, false, 60000},
    {1440, 576, true, 50000},
    {1440, 480, true, 59940},
    {720, 576, false, 50000},
    {720, 480, false, 59940},
    {640, 480, false, 60000},
    {0, 0, false, 0},
};

// CVT vertical sync width by aspect figure VActive * 4000 / HActive.
const DetailedResolutionClass::AspectRow DetailedResolutionClass::AspectVSync[] = {
    {2205, 2295, 5}, // 16:9
    {2352, 2448, 7}, // 15:9
    {2450, 2550, 6}, // 16:10
    {2940, 3060, 4}, // 4:3
    {3136, 3264, 7}, // 5:4
    {0, 0, 0},
};
// clang-format on
