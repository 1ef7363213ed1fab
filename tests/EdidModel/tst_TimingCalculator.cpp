/*
 * Checks how a timing object derives blanking, totals, pixel clock and polarities from an active
 * size, a refresh rate and a numbered timing mode. timingIn() builds a timing by choosing the mode
 * first and then setting size and rate, while fromDescriptor() starts from stored bytes. Most
 * expectations follow one relation: clock = horizontal total x vertical total x rate, with rates
 * in thousandths of a hertz and clocks in units of 10 kHz. Modes that find a clock for a rate
 * round it up, while the standards called directly round to their own steps. INT_MIN and LLONG_MIN
 * stand for values that are not available.
 */
#include "DetailedResolutionClass.h"

#include <QtTest>

#include <climits>

namespace {

// A type-0 timing of the given size (field lines when interlaced) and rate in one mode.
DetailedResolutionClass timingIn(int mode, int width, int lines, bool interlaced, long long rate)
{
    DetailedResolutionClass timing(0);
    // The mode goes first so that the later setters recalculate under it.
    timing.SetTiming(mode);
    timing.SetInterlaced(interlaced);
    timing.SetHActive(width);
    timing.SetVActive(lines);
    timing.SetVRate(rate);
    return timing;
}

// Loads a timing from descriptor bytes written as hex text, so a test can start from fixed porches
// rather than calculated ones.
DetailedResolutionClass fromDescriptor(const char *hexText)
{
    const QByteArray bytes = QByteArray::fromHex(hexText);
    DetailedResolutionClass timing(0);
    timing.Read(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    return timing;
}

} // namespace

class tst_TimingCalculator : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void oneModeAfterAnother();
    void timingNames_data();
    void timingNames();
    void standardsOnePass_data();
    void standardsOnePass();
    void aspectSync_data();
    void aspectSync();
    void interlacedStandards();
    void zeroRate();
    void verticalTotalCalculator();
    void exactReducedSecondPass();
    void standardSecondPass();
    void tableRowTooWideFallsBack();
    void nativeTiming();
    void clockOverflowGuard();
    void buildingBlocksFailOnNotAvailable();
};

void tst_TimingCalculator::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<qlonglong>("rate");
    QTest::addColumn<QVector<int>>("horizontal"); // front, sync, back, total
    QTest::addColumn<QVector<int>>("vertical");   // front, sync, back, total (field values)
    QTest::addColumn<qlonglong>("clock");
    QTest::addColumn<QString>("polarity");

    using V = QVector<int>;
    // 2200 x 1125 x 60 = 148.5 MHz, stored as 14850.
    QTest::newRow("Automatic PC 1080p60") << 1 << 1920 << 1080 << false << 60000LL << V{88, 44, 148, 2200} << V{4, 5, 36, 1125} << 14850LL << "++";
    // The same totals at 59.94 Hz need 148.3515 MHz; rounding up gives 14836, since 14835 would
    // fall just short of the rate.
    QTest::newRow("Automatic PC 1080p59.94") << 1 << 1920 << 1080 << false << 59940LL << V{88, 44, 148, 2200} << V{4, 5, 36, 1125} << 14836LL << "++";
    // 2080 x 1235 x 60 = 154.128 MHz, so the clock rounds up to 15413.
    QTest::newRow("Automatic PC 1920x1200 falls back to CVT-RB") << 1 << 1920 << 1200 << false << 60000LL << V{48, 32, 80, 2080} << V{3, 6, 26, 1235} << 15413LL << "+-";
    QTest::newRow("Automatic PC 640x480") << 1 << 640 << 480 << false << 60000LL << V{16, 96, 48, 800} << V{10, 2, 33, 525} << 2520LL << "--";
    QTest::newRow("Automatic HDTV 1080p60") << 2 << 1920 << 1080 << false << 60000LL << V{88, 44, 148, 2200} << V{4, 5, 36, 1125} << 14850LL << "++";
    // For interlaced timings the line values belong to one field: 540 + 2 + 5 + 15 = 562. A frame
    // has 2 x 562 + 1 = 1125 lines, so the clock is 2640 x 562.5 x 50 = 74.25 MHz.
    QTest::newRow("Automatic HDTV 1080i50") << 2 << 1920 << 540 << true << 50000LL << V{528, 44, 148, 2640} << V{2, 5, 15, 562} << 7425LL << "++";
    QTest::newRow("Automatic HDTV 2160p60") << 2 << 3840 << 2160 << false << 60000LL << V{176, 88, 296, 4400} << V{8, 10, 72, 2250} << 59400LL << "++";
    QTest::newRow("Automatic HDTV 576i") << 2 << 1440 << 288 << true << 50000LL << V{24, 126, 138, 1728} << V{2, 3, 19, 312} << 2700LL << "--";
    QTest::newRow("Automatic CRT 1024x768") << 3 << 1024 << 768 << false << 60000LL << V{24, 136, 160, 1344} << V{3, 6, 29, 806} << 6500LL << "--";
    QTest::newRow("Automatic CRT 1080p falls back to CVT") << 3 << 1920 << 1080 << false << 60000LL << V{128, 200, 328, 2576} << V{3, 5, 32, 1120} << 17311LL << "-+";
    QTest::newRow("Native PC 1366x768@50") << 4 << 1366 << 768 << false << 50000LL << V{70, 143, 213, 1792} << V{3, 3, 24, 798} << 7151LL << "++";
    QTest::newRow("Native HDTV 1080p50") << 5 << 1920 << 1080 << false << 50000LL << V{88, 44, 148, 2200} << V{4, 5, 36, 1125} << 12375LL << "++";
    QTest::newRow("Exact 1080p60") << 6 << 1920 << 1080 << false << 60000LL << V{48, 32, 80, 2080} << V{3, 5, 37, 1125} << 14040LL << "--";
    QTest::newRow("Exact reduced 1080p60") << 7 << 1920 << 1080 << false << 60000LL << V{48, 32, 80, 2080} << V{3, 5, 12, 1100} << 13728LL << "--";
    // At 120 Hz the horizontal blanking shrinks from 160 to 80 pixels, which lowers the total from
    // 2080 to 2000.
    QTest::newRow("Exact reduced 1080p120") << 7 << 1920 << 1080 << false << 120000LL << V{24, 32, 24, 2000} << V{3, 5, 12, 1100} << 26400LL << "--";
    QTest::newRow("Exact CRT 1080p60") << 8 << 1920 << 1080 << false << 60000LL << V{128, 200, 392, 2640} << V{3, 5, 37, 1125} << 17820LL << "-+";
    // 2576 x 1120 x 60 = 173.1072 MHz becomes 17311, while the standard called directly gives
    // 17300 (see standardsOnePass).
    QTest::newRow("CVT standard 1080p60") << 9 << 1920 << 1080 << false << 60000LL << V{128, 200, 328, 2576} << V{3, 5, 32, 1120} << 17311LL << "-+";
    QTest::newRow("CVT-RB standard 1080p60") << 10 << 1920 << 1080 << false << 60000LL << V{48, 32, 80, 2080} << V{3, 5, 23, 1111} << 13866LL << "+-";
    QTest::newRow("CVT-RB2 standard 1080p60") << 11 << 1920 << 1080 << false << 60000LL << V{8, 32, 40, 2000} << V{17, 8, 6, 1111} << 13332LL << "+-";
    QTest::newRow("GTF standard 1080p60") << 12 << 1920 << 1080 << false << 60000LL << V{120, 208, 328, 2576} << V{1, 3, 34, 1118} << 17280LL << "-+";
    QTest::newRow("Exact 1080i60") << 6 << 1920 << 540 << true << 60000LL << V{48, 32, 80, 2080} << V{3, 5, 14, 562} << 7020LL << "--";
    QTest::newRow("Exact reduced 1080i50") << 7 << 1920 << 540 << true << 50000LL << V{48, 32, 80, 2080} << V{3, 5, 14, 562} << 5850LL << "--";
    QTest::newRow("CVT standard 1024x768@75") << 9 << 1024 << 768 << false << 75000LL << V{64, 104, 168, 1360} << V{3, 4, 30, 805} << 8211LL << "-+";
    QTest::newRow("CVT-RB standard 2560x1600") << 10 << 2560 << 1600 << false << 60000LL << V{48, 32, 80, 2720} << V{3, 6, 37, 1646} << 26863LL << "+-";
}

void tst_TimingCalculator::modes()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(bool, interlaced);
    QFETCH(qlonglong, rate);
    QFETCH(QVector<int>, horizontal);
    QFETCH(QVector<int>, vertical);
    QFETCH(qlonglong, clock);
    QFETCH(QString, polarity);

    DetailedResolutionClass timing = timingIn(mode, width, lines, interlaced, rate);
    QCOMPARE(timing.GetTiming(), mode);
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE((QVector<int>{timing.GetHFront(), timing.GetHSync(), timing.GetHBack(), timing.GetHTotal()}), horizontal);
    QCOMPARE((QVector<int>{timing.GetVFront(), timing.GetVSync(), timing.GetVBack(), timing.GetVTotal()}), vertical);
    QCOMPARE(timing.GetActualPClock(), static_cast<long long>(clock));
    // The stored clock must agree with the calculated one, or the written descriptor would run at
    // another rate.
    QCOMPARE(timing.GetPClock(), static_cast<long long>(clock));
    QCOMPARE(QString(timing.GetHPolarity() ? "+" : "-") + (timing.GetVPolarity() ? "+" : "-"), polarity);
    // The requested rate stays as it was set, even where the clock can only come close to it.
    QCOMPARE(timing.GetVRate(), static_cast<long long>(rate));
    QCOMPARE(timing.GetHBlank(), timing.GetHFront() + timing.GetHSync() + timing.GetHBack());
    QVERIFY(timing.IsSupported());
    QVERIFY(timing.IsValid());
    // The clock is the smallest that reaches the requested rate.
    QVERIFY(timing.GetActualVRate() >= rate - 1);
}

// One object passes through modes 0 to 13 in turn, so each mode starts from the values the
// previous one left and must not depend on a fresh object.
void tst_TimingCalculator::oneModeAfterAnother()
{
    // Every mode from the same 1920 x 1080 at 60 Hz gives a usable, writable timing.
    DetailedResolutionClass timing = timingIn(0, 1920, 1080, false, 60000);
    for (int mode = 0; mode <= 13; mode++) {
        timing.SetTiming(mode);
        QVERIFY2(timing.IsValid(), DetailedResolutionClass::TimingText[mode]);
        unsigned char bytes[18];
        // 18 bytes is the length of a detailed timing descriptor; a value too large for its field
        // would make the write fail.
        QVERIFY(timing.Write(bytes, 18));
    }
}

void tst_TimingCalculator::timingNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("name");
    // The position in the array is the mode number, so the order must follow the modes.
    const char *const names[] = {"Manual",       "Automatic PC",  "Automatic HDTV", "Automatic CRT",   "Native PC",        "Native HDTV",  "Exact",
                                 "Exact reduced", "Exact CRT",    "CVT standard",   "CVT-RB standard", "CVT-RB2 standard", "GTF standard", "Vertical total calculator"};
    for (int mode = 0; mode < 14; mode++)
        QTest::newRow(names[mode]) << mode << QByteArray(names[mode]);
}

void tst_TimingCalculator::timingNames()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, name);
    char text[64];
    QVERIFY(DetailedResolutionClass::GetTimingText(mode, text, sizeof text));
    QCOMPARE(QByteArray(text), name);
    // Every mode recalculates through its own function: a setter in the mode keeps it.
    DetailedResolutionClass timing = timingIn(mode, 1280, 720, false, 60000);
    QCOMPARE(timing.GetTiming(), mode);
    QVERIFY(timing.IsValidTiming());
}

void tst_TimingCalculator::standardsOnePass_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<qlonglong>("clock");
    QTest::addColumn<qlonglong>("actualRate");

    // Unlike in the modes table, the clock is rounded down to a 0.25 MHz step: 173.107 MHz becomes
    // 173.00. The rate is then 173000000 / (2576 x 1120) = 59.9628 Hz, cut to 59962.
    QTest::newRow("CVT 173.00") << 0 << 17300LL << 59962LL;
    QTest::newRow("CVT-RB 138.50") << 1 << 13850LL << 59933LL;
    QTest::newRow("CVT-RB2 133.32") << 2 << 13332LL << 60000LL;
    // GTF ends at 172.80 MHz for 2576 x 1118, a hair above 60 Hz.
    QTest::newRow("GTF 172.80") << 3 << 17280LL << 60000LL;
}

void tst_TimingCalculator::standardsOnePass()
{
    QFETCH(int, standard);
    QFETCH(qlonglong, clock);
    QFETCH(qlonglong, actualRate);
    // Mode 0 is manual, so the standard called below runs once and no mode adds a second pass.
    DetailedResolutionClass timing = timingIn(0, 1920, 1080, false, 60000);
    // Pointers to member functions, in the order of the "standard" column.
    bool (DetailedResolutionClass::*const calculations[4])() = {&DetailedResolutionClass::CalculateCVT, &DetailedResolutionClass::CalculateCVTRB,
                                                               &DetailedResolutionClass::CalculateCVTRB2, &DetailedResolutionClass::CalculateGTF};
    QVERIFY((timing.*calculations[standard])());
    QCOMPARE(timing.GetActualPClock(), static_cast<long long>(clock));
    QCOMPARE(timing.GetActualVRate(), static_cast<long long>(actualRate));
    // A direct calculation changes the actual rate but leaves the requested one alone.
    QCOMPARE(timing.GetVRate(), 60000LL);
}

// CVT encodes the aspect ratio in the height of the vertical sync: 4 to 6 lines for the first
// three ratios, 7 for both 5:4 and 15:9, and 10 for any other shape.
void tst_TimingCalculator::aspectSync_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("sync");

    QTest::newRow("4:3") << 1024 << 768 << 4;
    QTest::newRow("16:9") << 1920 << 1080 << 5;
    QTest::newRow("16:10") << 1920 << 1200 << 6;
    QTest::newRow("5:4") << 1280 << 1024 << 7;
    QTest::newRow("15:9") << 1280 << 768 << 7;
    QTest::newRow("other") << 2560 << 1080 << 10;
}

void tst_TimingCalculator::aspectSync()
{
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(int, sync);
    DetailedResolutionClass timing = timingIn(9, width, lines, false, 60000);
    QCOMPARE(timing.GetVSyncForCVT(), sync);
    QCOMPARE(timing.GetVSync(), sync);
    // Reduced blanking uses the same sync heights, so changing to mode 10 must not alter the
    // value.
    timing.SetTiming(10);
    QCOMPARE(timing.GetVSync(), sync);
}

void tst_TimingCalculator::interlacedStandards()
{
    DetailedResolutionClass timing = timingIn(0, 1920, 540, true, 60000);
    QVERIFY(timing.CalculateCVT());
    // The CVT helpers count lines of the whole frame: front porch 2 x 3 = 6 and sync 2 x 5 = 10,
    // while the timing itself stores 3 per field.
    QCOMPARE(timing.GetVFrontForCVT(), 6);
    QCOMPARE(timing.GetVSyncForCVT(), 10);
    const int back = timing.GetVBackForCVT();
    // The back porch takes the extra line of an interlaced frame, so it is odd. The minimum of 13
    // is 2 x 6 + 1.
    QCOMPARE(back % 2, 1);
    QVERIFY(back >= 13);
    QCOMPARE(timing.GetVFront(), 3);
    // Two fields and the extra line make up the frame, so both sides count the same lines; an even
    // back porch could not satisfy this.
    QCOMPARE(timing.GetVTotal() * 2 + 1, 1080 + 6 + 10 + back);
    QVERIFY(timing.CalculateGTF());
    // GTF has a front porch of 1 line and a sync of 3 per field, doubled here to frame lines.
    QCOMPARE(timing.GetVFrontForGTF(), 2);
    QCOMPARE(timing.GetVSyncForGTF(), 6);
    QCOMPARE(timing.GetVBackForCVTRB2(), 13);
}

void tst_TimingCalculator::zeroRate()
{
    // A rate of zero still yields the smallest clock, 1, rather than zero, and the period helpers
    // return fixed values instead of dividing by zero.
    DetailedResolutionClass timing = timingIn(0, 1920, 1080, false, 0);
    QCOMPARE(timing.GetActualPClock(), 1LL);
    QCOMPARE(timing.GetHPeriodForCVT(), 550000000LL);
    QCOMPARE(timing.GetHPeriodForGTF(), 550000000LL);
    QCOMPARE(timing.GetHPeriodForCVTRB(), 460000000LL);
    QCOMPARE(timing.GetHPeriodForCVTRB2(), 460000000LL);
    // In mode 13 a zero rate is unsupported: the period becomes 0 and the values derived from it
    // become not available.
    timing.SetTiming(13);
    QVERIFY(!timing.IsSupportedVRate());
    QCOMPARE(timing.GetHPeriodForCVT(), 0LL);
    QCOMPARE(timing.GetHBlankForCVT(), INT_MIN);
    QCOMPARE(timing.GetVBackForGTF(), INT_MIN);
}

void tst_TimingCalculator::verticalTotalCalculator()
{
    DetailedResolutionClass timing = fromDescriptor("023A801871382D40582C4500E00E1100001E");
    timing.SetTiming(13);
    // With 2 the pixel clock leads and the vertical total follows: 148500000 / (2200 x 60) = 1125
    // lines.
    timing.SetLastRate(2);
    timing.SetPClock(14850);
    timing.SetVRate(60000);
    QCOMPARE(timing.GetHTotal(), 2200);
    QCOMPARE(timing.GetVTotal(), 1125);
    QCOMPARE(timing.GetVBack(), 36);
    QCOMPARE(timing.GetPClock(), 14850LL);
    QVERIFY(timing.IsValidVRate());
    // With the rate leading, the clock follows the rate.
    timing.SetLastRate(0);
    QCOMPARE(timing.GetActualPClock(), 14850LL);

    // Interlaced: an even line count is lowered by one.
    DetailedResolutionClass interlaced = fromDescriptor("011D8018711C1620582C2500C48E2100009E");
    interlaced.SetTiming(13);
    interlaced.SetLastRate(2);
    interlaced.SetPClock(7500); // 1136.4 lines
    interlaced.SetVRate(60000);
    // 1136.4 is cut to 1136 and lowered to 1135 = 2 x 567 + 1, because an interlaced frame needs
    // an odd number of lines. The clock stays at 7500, so the actual rate differs slightly from
    // the request.
    QCOMPARE(interlaced.GetVTotal(), 567); // frame 1135
    QCOMPARE(interlaced.GetPClock(), 7500LL);
    // Setting the rate does not take the lead away from the clock.
    QVERIFY(interlaced.IsLastRate(2));

    // A clock too small for the active lines fails only the vertical values.
    timing.SetLastRate(2);
    // 1 MHz / (2200 x 60) allows about 7 lines, far fewer than the active ones, so no vertical
    // total exists.
    timing.SetPClock(100);
    QCOMPARE(timing.GetVTotal(), INT_MIN);
    QCOMPARE(timing.GetHTotal(), 2200);
}

void tst_TimingCalculator::exactReducedSecondPass()
{
    // The first pass needs 2080 x 1100 x 120 = 274.56 MHz, above 165 MHz, so a second pass with
    // narrower porches gives 2000 x 1100 x 120 = 264 MHz.
    DetailedResolutionClass timing = timingIn(7, 1920, 1080, false, 120000);
    QCOMPARE(timing.GetHFront(), 24);
    QCOMPARE(timing.GetHTotal(), 2000);
    QCOMPARE(timing.GetActualPClock(), 26400LL);
    // Above 1920 x 1280 the first pass stands even above 165 MHz.
    DetailedResolutionClass large = timingIn(7, 2560, 1440, false, 60000);
    QCOMPARE(large.GetHFront(), 48);
    QCOMPARE(large.GetHTotal(), 2720);
}

// The standard modes run their standard a second time at the rate the first clock reached:
// GTF 1400 x 1050 at 48 Hz reaches 47.99 Hz with 95.71 MHz after one pass (back porch 25,
// 1079 lines); the second pass at that rate gives one line more.
void tst_TimingCalculator::standardSecondPass()
{
    DetailedResolutionClass once = timingIn(0, 1400, 1050, false, 48000);
    // One pass totals 1848 x 1079, and 95.71 MHz over that is 47.999 Hz, just under the request.
    QVERIFY(once.CalculateGTF());
    QCOMPARE(once.GetVBack(), 25);
    QCOMPARE(once.GetVTotal(), 1079);
    QCOMPARE(once.GetActualPClock(), 9571LL);

    DetailedResolutionClass timing = timingIn(12, 1400, 1050, false, 48000);
    QCOMPARE((QVector<int>{timing.GetHFront(), timing.GetHSync(), timing.GetHBack(), timing.GetHTotal()}),
             (QVector<int>{80, 144, 224, 1848}));
    QCOMPARE((QVector<int>{timing.GetVFront(), timing.GetVSync(), timing.GetVBack(), timing.GetVTotal()}),
             (QVector<int>{1, 3, 26, 1080}));
    // 1848 x 1080 x 48 = 95.80032 MHz, rounded up to 9581, so that the rate is reached this time.
    QCOMPARE(timing.GetActualPClock(), 9581LL);
    QCOMPARE(timing.GetPClock(), 9581LL);
    QCOMPARE(timing.GetVRate(), 48000LL);
    QVERIFY(timing.GetActualVRate() >= 48000);
    QVERIFY(timing.IsSupported());
}

void tst_TimingCalculator::tableRowTooWideFallsBack()
{
    // 3840 x 2160 at 60 Hz needs 594 MHz: the table row fits a type-0 descriptor and stays.
    DetailedResolutionClass fits = timingIn(2, 3840, 2160, false, 60000);
    QCOMPARE(fits.GetHTotal(), 4400);
    // 7680 x 4320 does not fit the 12-bit active field at all: the row is used as it is
    // (type 0 cannot hold the active size, so the formula would not help) and the timing is
    // supported but not valid.
    DetailedResolutionClass wide = timingIn(2, 7680, 4320, false, 60000);
    QVERIFY(wide.IsSupported());
    QVERIFY(!wide.IsValid());
    // The same in a DisplayID timing is valid.
    DetailedResolutionClass displayId(1);
    displayId.SetTiming(2);
    displayId.SetHActive(7680);
    displayId.SetVActive(4320);
    displayId.SetVRate(60000);
    QCOMPARE(displayId.GetHFront(), 552);
    QVERIFY(displayId.IsValid());
    // 4096 x 2160 at 120 Hz: the row's 1188 MHz clock exceeds 655.35 MHz; the active size
    // fits neither, so it stays unsupported by the descriptor rather than falling back.
    DetailedResolutionClass fast = timingIn(2, 4096, 2160, false, 120000);
    QVERIFY(!fast.IsValid());
}

void tst_TimingCalculator::nativeTiming()
{
    // A native size of the table: its rate and the PC geometry.
    DetailedResolutionClass native = fromDescriptor("023A801871382D40582C4500E00E1100001E");
    QVERIFY(native.CalculateNative(true));
    QCOMPARE(native.GetActualPClock(), 14850LL);
    QCOMPARE(native.GetVRate(), 60000LL);
    // The calculated timing equals the one that was read, so there is nothing to reset; the mode
    // stays manual as well.
    QVERIFY(!native.ResetPossible());
    QCOMPARE(native.GetTiming(), 0);

    // Another size with reduced-blanking porches: CVT-RB at 60 Hz on a 0.25 MHz step.
    DetailedResolutionClass rb = timingIn(10, 2560, 1440, false, 60000);
    // Going back to manual keeps the calculated porches, which CalculateNative() then uses to
    // recognise the kind of timing.
    rb.SetTiming(0);
    QVERIFY(rb.CalculateNative(true));
    QCOMPARE(rb.GetHTotal(), 2720);
    QCOMPARE(rb.GetVTotal(), 1481);
    // 2720 x 1481 x 60 = 241.699 MHz, lowered to the 0.25 MHz step 241.50; the requested rate is
    // then set to what that clock reaches.
    QCOMPARE(rb.GetActualPClock(), 24150LL);
    QCOMPARE(rb.GetVRate(), rb.GetActualVRate());

    // An analogue input with a wide sync is taken for a CVT timing.
    DetailedResolutionClass analogue = timingIn(9, 2560, 1440, false, 60000);
    analogue.SetTiming(0);
    QVERIFY(analogue.CalculateNative(false));
    QCOMPARE(analogue.GetHSync(), analogue.GetHSyncForCVT());
    // Clocks count 10 kHz, so a multiple of 25 is a multiple of 0.25 MHz.
    QCOMPARE(analogue.GetActualPClock() % 25, 0LL);
}

void tst_TimingCalculator::clockOverflowGuard()
{
    // Multiplying a rate this large by the totals would overflow 64 bits, so the clock is marked
    // not available instead of wrapping.
    DetailedResolutionClass timing = timingIn(9, 1920, 1080, false, LLONG_MAX / 1000);
    QCOMPARE(timing.GetActualPClock(), LLONG_MIN);
    QVERIFY(!timing.IsSupported());
    DetailedResolutionClass manual = timingIn(0, 1920, 1080, false, 60000);
    manual.SetVRate(LLONG_MAX);
    QCOMPARE(manual.GetActualPClock(), LLONG_MIN);
    manual.SetHRate(LLONG_MAX);
    QCOMPARE(manual.GetActualPClock(), LLONG_MIN);
    // A usable rate after the failed ones brings the clock back, so the not-available mark does
    // not stick.
    manual.SetHRate(67500);
    QCOMPARE(manual.GetActualPClock(), 15120LL); // 67.5 kHz x 2240
}

void tst_TimingCalculator::buildingBlocksFailOnNotAvailable()
{
    // Mode 14 lies past the last named mode, 13, and the calculation steps are called by hand
    // below.
    DetailedResolutionClass timing = timingIn(14, 1920, 1080, false, 60000);
    // One missing input has to travel through the chain: blanking, total, line rate, clock and
    // frame rate each return false and store the not-available mark rather than a number built
    // from INT_MIN.
    timing.SetHSync(INT_MIN);
    QVERIFY(!timing.CalculateHBlank());
    QCOMPARE(timing.GetHBlank(), INT_MIN);
    QVERIFY(!timing.CalculateHTotal());
    QVERIFY(!timing.CalculateActualHRate());
    QCOMPARE(timing.GetActualHRate(), LLONG_MIN);
    QVERIFY(!timing.CalculateActualPClockFromVRate());
    QCOMPARE(timing.GetActualPClock(), LLONG_MIN);
    QVERIFY(!timing.CalculateActualVRate());
}

QTEST_APPLESS_MAIN(tst_TimingCalculator)
#include "tst_TimingCalculator.moc"
