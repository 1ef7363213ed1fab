/*
 * Exercises a display timing class through its public interface: raw descriptors are read in,
 * edited with setters and checked through getters, texts or the bytes written back. The helpers at
 * the top turn hex strings into bytes, feed them to Read and collect what Write produces, so a
 * test can state a descriptor and expect the same one out. Tests build their own instances; what
 * they share is the clipboard behind Copy and Paste, which init sets beforehand. Vertical rates
 * count thousandths of a hertz, horizontal rates count hertz, and the clock counts 10 kHz for
 * types 0 and 1 but 1 kHz for type 7.
 */
#include "Common.h"
#include "DetailedResolutionClass.h"

#include <QtTest>

#include <climits>

namespace {

// fromHex skips characters that are not hex digits, so a row may contain spaces to set bytes
// apart, as the "borders" row does.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Passes the true length of the array, so a shortened array tests the length check of Read as well
// as its parsing.
bool readInto(DetailedResolutionClass &timing, const QByteArray &bytes)
{
    return timing.Read(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
}

// Returns what Write produced, or an empty array when Write refused. Tests use isEmpty() on the
// result to check a refusal, so no separate flag is needed.
QByteArray written(DetailedResolutionClass &timing, int size)
{
    // The buffer starts as 0x5A rather than zero, so a byte that Write leaves untouched shows up
    // in the comparison instead of passing as a legitimate 0.
    QByteArray bytes(size, '\x5a');
    if (!timing.Write(reinterpret_cast<unsigned char *>(bytes.data()), size))
        return QByteArray();
    return bytes;
}

// Calls one of the const text getters through a member pointer, so that linesTexts can check six
// of them with one helper. The marker "<false>" keeps a refused call apart from a call that
// succeeds with an empty text.
QByteArray text(DetailedResolutionClass &timing, bool (DetailedResolutionClass::*function)(char *, int) const)
{
    char buffer[64];
    if (!(timing.*function)(buffer, sizeof buffer))
        return QByteArray("<false>");
    return QByteArray(buffer);
}

// The sums that every public operation keeps.
bool consistent(const DetailedResolutionClass &t)
{
    // This covers the horizontal sums; the tests check vertical blanking and totals by value. The
    // additions are plain, so call it on timings whose parts are small enough to add up, not on
    // INT_MIN or INT_MAX fields.
    return t.GetHBlank() == t.GetHFront() + t.GetHSync() + t.GetHBack() && t.GetHTotal() == t.GetHActive() + t.GetHBlank();
}

// 1920x1080 interlaced at 74.25 MHz. Bytes 0 and 1 hold the clock low byte first: 0x1D01 is 7425
// units of 10 kHz. The vertical fields describe one field, 540 active and 22 blanking lines, and
// bit 7 of the last byte marks interlace.
const char *const Cea1080i = "011D8018711C1620582C2500C48E2100009E";

} // namespace

// Qt Test finds the tests by their private slots. A slot whose name ends in _data fills the table
// for the test of the same name, which then runs once per row, so the two names must stay in step.
class tst_DetailedResolutionClass : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test treats this name specially: it runs before each test function, and before each row
    // of a data-driven one, and is not counted as a test.
    void init();
    void construction();
    void readRefusals();
    void readInterlaced();
    void readWriteRoundTrip_data();
    void readWriteRoundTrip();
    void verticalHighBits_data();
    void verticalHighBits();
    void readChoosesRoundestRate_data();
    void readChoosesRoundestRate();
    void stereoBits();
    void syncAndBordersAfterEdits_data(); // and the image size
    void syncAndBordersAfterEdits();
    void displayIdRoundTrip_data();
    void displayIdRoundTrip();
    void displayIdKeepsAspect();
    void setType();
    void timingModeSelection();
    void leavingVerticalTotalCalculatorKeepsClock();
    void interlacedSetters();
    void interlaceToggle();
    void interlaceToggleLineCounts_data();
    void interlaceToggleLineCounts();
    void lastAndLastRate();
    void manualSetters();
    void failedCalculationClearsDerived();
    void hugeSettersDoNotOverflow();
    void texts();
    void linesTexts();
    void resetAndResetPossible();
    void copyPaste();
    void pasteAcrossTypes();
    void limits_data();
    void limits();
    void limitSubstitution();
    void clockLimits();
    void rateValidity();
    void notAvailableFailsPredicates();
};

void tst_DetailedResolutionClass::init()
{
    // The clipboard is process-wide; every test starts from a known timing on it.
    DetailedResolutionClass scratch(0);
    // The clipboard now holds the default timing of type 0. Tests that expect CopyPossible or
    // PastePossible to be true rely on it differing, or being made to differ, from their own
    // timing.
    scratch.Copy();
}

// Pins the timing a new instance starts with, since later tests calculate from it: 1024 + 24 + 136
// + 160 gives 1344 pixels per line and 768 + 3 + 6 + 29 gives 806 lines.
void tst_DetailedResolutionClass::construction()
{
    DetailedResolutionClass timing(0);
    QCOMPARE(timing.GetTiming(), 0);
    QCOMPARE(timing.GetHActive(), 1024);
    QCOMPARE(timing.GetHFront(), 24);
    QCOMPARE(timing.GetHSync(), 136);
    QCOMPARE(timing.GetHBack(), 160);
    QCOMPARE(timing.GetVActive(), 768);
    QCOMPARE(timing.GetVFront(), 3);
    QCOMPARE(timing.GetVSync(), 6);
    QCOMPARE(timing.GetVBack(), 29);
    QVERIFY(!timing.GetHPolarity());
    QVERIFY(!timing.GetVPolarity());
    // 1344 x 806 x 60 Hz is 64.996 MHz, which comes out as 6500 units of 10 kHz. The rate below
    // stays at the nominal 60.000 Hz although 65 MHz gives slightly more.
    QCOMPARE(timing.GetActualPClock(), 6500LL);
    QCOMPARE(timing.GetVRate(), 60000LL);
    QVERIFY(!timing.ResetPossible());
    QVERIFY(timing.IsValid());

    // The constructor takes 7, but GetType reports 2. The clock is the same 65 MHz counted in 1
    // kHz units, hence ten times the number and three decimals.
    DetailedResolutionClass type2(7);
    QCOMPARE(type2.GetType(), 2);
    QCOMPARE(type2.GetActualPClock(), 65000LL);
    QCOMPARE(type2.GetPClockDigits(), 3);
    QVERIFY(!type2.ResetPossible());
}

// A refused Read must leave the instance as it was, which the check of the active width after four
// refusals confirms. Type 0 needs 18 bytes and the DisplayID types need 20, so one byte less is
// tested for both.
void tst_DetailedResolutionClass::readRefusals()
{
    DetailedResolutionClass timing(0);
    // A display descriptor (name) in the slot: clock bytes 0.
    const QByteArray descriptor = hex("000000FC0054657373656C6C6F6E0A202020");
    QVERIFY(!readInto(timing, QByteArray(18, '\0')));
    QVERIFY(!readInto(timing, descriptor));
    QVERIFY(!readInto(timing, hex(Cea1080i).left(17)));
    QVERIFY(!timing.Read(nullptr, 18));
    QCOMPARE(timing.GetHActive(), 1024); // unchanged

    DetailedResolutionClass displayId(1);
    // The temporary array lives until the end of the full expression, so its data pointer is still
    // valid while Read runs.
    QVERIFY(!displayId.Read(reinterpret_cast<const unsigned char *>(QByteArray(19, '\1').constData()), 19));
    QVERIFY(displayId.Read(reinterpret_cast<const unsigned char *>(QByteArray(20, '\1').constData()), 20));
}

// For type 0 the vertical getters return lines of one field, as the descriptor stores them, while
// the text shows the frame, 1080.
void tst_DetailedResolutionClass::readInterlaced()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex(Cea1080i)));
    QVERIFY(timing.GetInterlaced());
    QCOMPARE(timing.GetVActive(), 540);
    QCOMPARE(timing.GetVFront(), 2);
    QCOMPARE(timing.GetVSync(), 5);
    QCOMPARE(timing.GetVBack(), 15);
    QCOMPARE(timing.GetVBlank(), 22);
    // A field is 540 + 22 = 562 whole lines, but the rate is based on 562.5, half of the 1125-line
    // frame: 74.25 MHz / 2200 / 562.5 = 60 Hz. Leaving out the half line would give about 60.05
    // Hz.
    QCOMPARE(timing.GetVTotal(), 562);
    QCOMPARE(timing.GetHTotal(), 2200);
    QCOMPARE(timing.GetVRate(), 60000LL);
    QCOMPARE(timing.GetActualPClock(), 7425LL);
    char buffer[128];
    QVERIFY(timing.GetText(buffer, sizeof buffer, Dash()));
    QCOMPARE(QByteArray(buffer), QByteArray("1920x1080i @ 60.000 Hz (74.25 MHz) [+/+]"));
}

// Rows pair the bytes read with the bytes expected back. They cover fields that have no getter in
// these tests, such as borders, so a value lost between Read and Write shows up here.
void tst_DetailedResolutionClass::readWriteRoundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");

    // A descriptor written back unchanged comes back byte for byte: the timing, the image
    // size, the borders and the sync and stereo bits of byte 17.
    QTest::newRow("1080i") << hex(Cea1080i) << hex(Cea1080i);
    QTest::newRow("1080p") << hex("023A801871382D40582C4500C48E2100001E") << hex("023A801871382D40582C4500C48E2100001E");
    QTest::newRow("analogue composite sync on green") << hex("023A801871382D40582C4500C48E21000000") << hex("023A801871382D40582C4500C48E21000000");
    QTest::newRow("bipolar analogue, serrated, sync on RGB") << hex("023A801871382D40582C4500C48E2100000E") << hex("023A801871382D40582C4500C48E2100000E");
    // 0x16 has bits 4 and 3 as 10, digital composite; digital separate sync would have 11 there.
    // The kind of sync has to survive along with the polarity bits.
    QTest::newRow("digital composite, serrated, +") << hex("023A801871382D40582C4500C48E21000016") << hex("023A801871382D40582C4500C48E21000016");
    QTest::newRow("analogue interlaced with stereo") << hex("011D8018711C1620582C2500C48E210000E1") << hex("011D8018711C1620582C2500C48E210000E1");
    QTest::newRow("stereo bit 0 alone") << hex("023A801871382D40582C4500C48E2100001F") << hex("023A801871382D40582C4500C48E2100001F");
    // 640 x 480 at 31.50 MHz with 8-pixel and 8-line borders inside the blanking.
    QTest::newRow("borders") << hex("4E0C80A820E02810182893008C6900 08 08 18") << hex("4E0C80A820E02810182893008C6900 08 08 18");
    // No image size stays no image size.
    QTest::newRow("720p 59.94") << hex("FA1C007251D01E206E28550000000000001E") << hex("FA1C007251D01E206E28550000000000001E");
    // 4095 x 4095 with the widest porches and syncs the descriptor holds.
    QTest::newRow("field limits") << hex("FFFFFFFFFFFFFFFFFFFFFFFF00000000001E") << hex("FFFFFFFFFFFFFFFFFFFFFFFF00000000001E");
}

// Reads, writes, then reads the output into a fresh instance and writes again. The second pass
// shows that nothing depended on state left in the first instance.
void tst_DetailedResolutionClass::readWriteRoundTrip()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, input));
    QVERIFY(consistent(timing));
    const QByteArray back = written(timing, 18);
    QCOMPARE(back.toHex(' '), output.toHex(' '));
    // One byte short of a descriptor: Write has to refuse rather than produce a truncated one.
    QVERIFY(written(timing, 17).isEmpty());
    // A second read of what was written gives the same timing.
    DetailedResolutionClass again(0);
    QVERIFY(readInto(again, back));
    QCOMPARE(written(again, 18), back);
}

// The blanking stays at 45 lines in these rows, so the back porch is whatever the front porch and
// the sync leave: 45 - 20 - 5 = 20 for a front porch of 20.
void tst_DetailedResolutionClass::verticalHighBits_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("vFront");
    QTest::addColumn<int>("vSync");
    QTest::addColumn<int>("vBack");

    // 1080p with 45 lines of blanking; byte 10 holds the low four bits of the front porch and
    // the sync, byte 11 bits 3-2 and 1-0 their high two bits.
    QTest::newRow("front porch 4, sync 5") << hex("023A801871382D40582C4500C48E2100001E") << 4 << 5 << 36;
    // Byte 10 is 0x45 with 4 in its upper half, and byte 11 is 0x04, whose bits 3-2 are 01. The
    // front porch is therefore 16 + 4 = 20.
    QTest::newRow("front porch 20") << hex("023A801871382D40582C4504C48E2100001E") << 20 << 5 << 20;
    QTest::newRow("front porch 36") << hex("023A801871382D40582C4508C48E2100001E") << 36 << 5 << 4;
    // Byte 10 is 0x41 and bits 1-0 of byte 11 are 01, so the sync is 16 + 1 = 17.
    QTest::newRow("sync 17") << hex("023A801871382D40582C4101C48E2100001E") << 4 << 17 << 24;
    QTest::newRow("sync 33") << hex("023A801871382D40582C4102C48E2100001E") << 4 << 33 << 8;
    QTest::newRow("front porch 20, sync 17") << hex("023A801871382D40582C4105C48E2100001E") << 20 << 17 << 8;
    // Both low halves in byte 10 are zero here, so the two values of 16 come from byte 11 alone.
    QTest::newRow("front porch 16, sync 16") << hex("023A801871382D40582C0005C48E2100001E") << 16 << 16 << 13;
}

// The vertical front porch and sync of 16 lines and more use the high bits of byte 11: read
// into the timing and written back to the same bytes.
void tst_DetailedResolutionClass::verticalHighBits()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, vFront);
    QFETCH(int, vSync);
    QFETCH(int, vBack);
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, descriptor));
    QCOMPARE(timing.GetVFront(), vFront);
    QCOMPARE(timing.GetVSync(), vSync);
    QCOMPARE(timing.GetVBack(), vBack);
    QCOMPARE(timing.GetVBlank(), 45);
    QCOMPARE(timing.GetVActive(), 1080);
    QCOMPARE(written(timing, 18).toHex(' '), descriptor.toHex(' '));
    // Set by hand, the same values give the same bytes.
    DetailedResolutionClass edited(0);
    // Starts from the plain 1080p descriptor, so the high bits in the result can come from the
    // setters alone. All three parts are set; together they make 45 lines again and the total
    // returns to 1125.
    QVERIFY(readInto(edited, hex("023A801871382D40582C4500C48E2100001E")));
    edited.SetVFront(vFront);
    edited.SetVSync(vSync);
    edited.SetVBack(vBack);
    QCOMPARE(edited.GetVTotal(), 1125);
    QCOMPARE(written(edited, 18).toHex(' '), descriptor.toHex(' '));
}

// A clock in coarse units fits a small range of refresh rates. The rows state which rate Read
// settles on, and that the clock itself comes through unchanged.
void tst_DetailedResolutionClass::readChoosesRoundestRate_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<qlonglong>("vRate");
    QTest::addColumn<qlonglong>("clock");

    QTest::newRow("1080p60 whole hertz") << hex("023A801871382D40582C4500E00E1100001E") << 60000LL << 14850LL;
    // 74.18 MHz / (1650 x 750) is 59.943 Hz, yet Read reports 59.940. That rate needs 74.176 MHz,
    // which becomes the same 7418 units, so the rounder rate still reproduces the clock.
    QTest::newRow("720p 1000/1001") << hex("FA1C007251D01E206E28550000000000001E") << 59940LL << 7418LL;
    // 148.35 MHz / (2200 x 1125) is 59.9394 Hz. A rate of 59.940 needs 148.3515 MHz, a little more
    // than the clock read, so the rate stays at 59.939 and the clock at 14835.
    QTest::newRow("148.35 exact rate") << hex("F339801871382D40582C450000000000001E") << 59939LL << 14835LL;
}

void tst_DetailedResolutionClass::readChoosesRoundestRate()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(qlonglong, vRate);
    QFETCH(qlonglong, clock);
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, descriptor));
    QCOMPARE(timing.GetVRate(), static_cast<long long>(vRate));
    QCOMPARE(timing.GetActualPClock(), static_cast<long long>(clock));
    QCOMPARE(timing.GetPClock(), static_cast<long long>(clock));
}

// Stereo in byte 17 is spread over bits 6, 5 and 0, and bit 0 has a meaning when one of the other
// two is set. GetStereo therefore returns 0 for bit 0 alone and 0x21 for bits 5 and 0 together.
void tst_DetailedResolutionClass::stereoBits()
{
    QByteArray descriptor = hex("023A801871382D40582C4500E00E1100001E");
    descriptor[17] = static_cast<char>(0x1E | 0x01); // bit 0 alone is no stereo
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, descriptor));
    QCOMPARE(timing.GetStereo(), 0);
    // It is kept on writing all the same.
    QCOMPARE(static_cast<unsigned char>(written(timing, 18)[17]), static_cast<unsigned char>(0x1F));
    descriptor[17] = static_cast<char>(0x1E | 0x20 | 0x01);
    QVERIFY(readInto(timing, descriptor));
    QCOMPARE(timing.GetStereo(), 0x21);
    QCOMPARE(static_cast<unsigned char>(written(timing, 18)[17]), static_cast<unsigned char>(0x3F));
    char buffer[128];
    QVERIFY(timing.GetText(buffer, sizeof buffer, Dash()));
    QVERIFY(QByteArray(buffer).endsWith(" (3D)"));
}

// Each row names an edit as a string, and the test body turns it into setter calls. The expected
// byte 17 is compared without bit 7, the interlace flag. Bits 4 and 3 give the kind of sync, and
// for digital separate sync bit 2 is +V and bit 1 is +H.
void tst_DetailedResolutionClass::syncAndBordersAfterEdits_data()
{
    QTest::addColumn<QByteArray>("descriptor"); // empty: a new instance
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("byte17");
    QTest::addColumn<int>("hBorder");
    QTest::addColumn<int>("vBorder");
    QTest::addColumn<QSize>("imageSize"); // mm

    // 1080p with 4-pixel and 2-line borders and a 708 x 398 mm image; byte 17 is set per row.
    // The image size stays while the active size does; a new timing, or one whose active
    // size was edited, gets a quarter of its active size.
    const QByteArray base = hex("023A801871382D40582C4500C48E21040200");
    // Works on a copy, so the rows do not affect one another. The sync byte is the one difference
    // between their descriptors.
    auto with = [&base](int byte17) {
        QByteArray bytes = base;
        bytes[17] = static_cast<char>(byte17);
        return bytes;
    };
    // A timing built from scratch has digital separate sync and no borders.
    QTest::newRow("new instance") << QByteArray() << "" << 0x18 << 0 << 0 << QSize(256, 192);
    // 0x18 for digital separate sync plus 0x04 for +V and 0x02 for +H gives 0x1E. The image size
    // is 1024 / 4 by 768 / 4.
    QTest::newRow("new instance, +H +V") << QByteArray() << "polarity +/+" << 0x1E << 0 << 0 << QSize(256, 192);
    // Edits that leave bits 2 and 1 keep the sync as read, and the borders stay.
    QTest::newRow("analogue, active size") << with(0x00) << "active" << 0x00 << 4 << 2 << QSize(320, 180);
    // The width leaves 1920 and returns to it. The size as read is therefore not dropped at the
    // first edit; what counts is the active size at the time of writing.
    QTest::newRow("analogue, active size and back") << with(0x00) << "active and back" << 0x00 << 4 << 2 << QSize(708, 398);
    QTest::newRow("digital composite, clock") << with(0x16) << "clock" << 0x16 << 4 << 2 << QSize(708, 398);
    // CVT sets -H +V, which is bit 2 on and bit 1 off, the same as in the 0x04 that was read.
    // Selecting the mode therefore leaves the analogue sync in place.
    QTest::newRow("analogue, CVT mode") << with(0x04) << "cvt" << 0x04 << 4 << 2 << QSize(708, 398);
    QTest::newRow("analogue, polarity set back") << with(0x0A) << "polarity toggled back" << 0x0A << 4 << 2 << QSize(708, 398);
    // Polarities set otherwise are written with digital separate sync.
    QTest::newRow("analogue, +H") << with(0x00) << "polarity +/-" << 0x1A << 4 << 2 << QSize(708, 398);
    QTest::newRow("digital composite, +/+") << with(0x12) << "polarity +/+" << 0x1E << 4 << 2 << QSize(708, 398);
    QTest::newRow("analogue serrated, -/-") << with(0x0E) << "polarity -/-" << 0x18 << 4 << 2 << QSize(708, 398);
    // Reduced blanking sets +H -V while the byte read has both bits clear. The difference turns
    // the sync into digital separate: 0x18 + 0x02 = 0x1A.
    QTest::newRow("analogue, CVT-RB mode") << with(0x00) << "cvt-rb" << 0x1A << 4 << 2 << QSize(708, 398);
    // Reset brings back the polarities that were read, and with them the analogue sync byte, so an
    // edit that is undone leaves no trace in byte 17.
    QTest::newRow("analogue, +H then reset") << with(0x00) << "polarity +/- reset" << 0x00 << 4 << 2 << QSize(708, 398);
    // The stereo bit 0 stays beside other edits.
    QTest::newRow("bit 0 alone, +/+") << with(0x19) << "polarity +/+" << 0x1F << 4 << 2 << QSize(708, 398);
    // A DisplayID timing read into the instance carries no EDID sync or borders.
    QTest::newRow("analogue, then DisplayID timing") << with(0x00) << "displayid" << 0x1A << 0 << 0 << QSize(960, 540);
}

// An edit name that matches no branch changes nothing, which is how the row with an empty name
// works. A new name in the table needs its own branch here, or the row will test an unedited
// timing.
void tst_DetailedResolutionClass::syncAndBordersAfterEdits()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(QString, edit);
    QFETCH(int, byte17);
    QFETCH(int, hBorder);
    QFETCH(int, vBorder);
    QFETCH(QSize, imageSize);
    DetailedResolutionClass timing(0);
    // A default-constructed array means that nothing is read, so the instance keeps its
    // constructor timing.
    if (!descriptor.isEmpty())
        QVERIFY(readInto(timing, descriptor));
    if (edit == QLatin1String("active")) {
        timing.SetHActive(1280);
        timing.SetVActive(720);
    } else if (edit == QLatin1String("active and back")) {
        timing.SetHActive(1280);
        timing.SetHActive(1920);
    } else if (edit == QLatin1String("clock")) {
        timing.SetPClock(14835);
    } else if (edit == QLatin1String("cvt")) {
        timing.SetTiming(9); // CVT: -H +V
    } else if (edit == QLatin1String("cvt-rb")) {
        timing.SetTiming(10); // CVT reduced blanking: +H -V
    } else if (edit == QLatin1String("polarity toggled back")) {
        // This branch has to stand before the general "polarity " one. That branch would take the
        // "t" at position 9 as not "+" and make both polarities negative.
        timing.SetHPolarity(!timing.GetHPolarity());
        timing.SetHPolarity(!timing.GetHPolarity());
    } else if (edit.startsWith(QLatin1String("polarity "))) {
        // The sign characters are found by position: "polarity " takes positions 0 to 8, so H is
        // at 9, the slash at 10 and V at 11.
        timing.SetHPolarity(edit.at(9) == QLatin1Char('+'));
        timing.SetVPolarity(edit.at(11) == QLatin1Char('+'));
        if (edit.endsWith(QLatin1String(" reset")))
            QVERIFY(timing.Reset());
    } else if (edit == QLatin1String("displayid")) {
        // 3840 x 2160, +H -V.
        QVERIFY(timing.SetType(1));
        // Read interprets the bytes by the current type, hence the switch to type 1 before it and
        // back to type 0 after it. The earlier analogue sync and the 4 and 2 borders must not
        // reappear in the EDID bytes.
        QVERIFY(readInto(timing, hex("07E80084FF0E2F02AF8057006F08590007000900")));
        QVERIFY(timing.SetType(0));
    }
    QVERIFY(timing.IsValid());
    const QByteArray bytes = written(timing, 18);
    QCOMPARE(bytes.size(), 18);
    QCOMPARE(static_cast<unsigned char>(bytes[17]) & 0x7F, byte17);
    QCOMPARE(static_cast<unsigned char>(bytes[15]), static_cast<unsigned char>(hBorder));
    QCOMPARE(static_cast<unsigned char>(bytes[16]), static_cast<unsigned char>(vBorder));
    // Byte 14 carries the upper four bits of both sizes, the width in its high half. With C4, 8E
    // and 21 in bytes 12 to 14 this gives 0x2C4 = 708 and 0x18E = 398.
    const int width = static_cast<unsigned char>(bytes[12]) | (static_cast<unsigned char>(bytes[14]) & 0xF0) << 4;
    const int height = static_cast<unsigned char>(bytes[13]) | (static_cast<unsigned char>(bytes[14]) & 0x0F) << 8;
    QCOMPARE(QSize(width, height), imageSize);
}

// Numbers in these 20-byte descriptors are stored minus one, low byte first. In the first row 07
// E8 00 is 59399, so the clock is 59400 units or 594 MHz, and FF 0E is 3839 for 3840 pixels.
void tst_DetailedResolutionClass::displayIdRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");

    // 3840 x 2160 at 594 MHz, preferred, 16:9, +H -V (type I, 10 kHz).
    QTest::newRow("type I") << 1 << hex("07E80084FF0E2F02AF8057006F08590007000900");
    // 7680 x 4320, 1 kHz clock, interlaced, stereo bits, +V.
    QTest::newRow("type VII") << 7 << hex("3F412474FF1D27055F01AF00DF10B3000F801300");
}

// The bytes must come back unchanged for both types. The getters are checked as well, since a
// misread that Write mirrors would still give the same bytes.
void tst_DetailedResolutionClass::displayIdRoundTrip()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QCOMPARE(bytes.size(), 20);
    DetailedResolutionClass timing(type);
    QVERIFY(readInto(timing, bytes));
    QVERIFY(consistent(timing));
    QVERIFY(timing.IsValid());
    QCOMPARE(written(timing, 20).toHex(' '), bytes.toHex(' '));
    QVERIFY(written(timing, 19).isEmpty());
    if (type == 1) {
        QCOMPARE(timing.GetHActive(), 3840);
        QCOMPARE(timing.GetVActive(), 2160);
        QCOMPARE(timing.GetActualPClock(), 59400LL);
        QVERIFY(timing.GetPreferred());
        QVERIFY(timing.GetHPolarity());
        QVERIFY(!timing.GetVPolarity());
    } else {
        QVERIFY(timing.GetInterlaced());
        // Byte 3 is 0x74: stereo 0x60, the interlace flag 0x10 and aspect code 4.
        QCOMPARE(timing.GetStereo(), 0x60);
        // Type VII keeps its vertical values as the descriptor has them.
        QCOMPARE(timing.GetVActive(), 4320);
    }
}

// The aspect code sits in the low four bits of byte 3. It is tied to the active size it was read
// with, so an edit of that size must invalidate it while an unedited timing has to write it back.
void tst_DetailedResolutionClass::displayIdKeepsAspect()
{
    // Aspect code 4 (16:9) as read is written back, not 1:1.
    QByteArray bytes = hex("07E80084FF0E2F02AF8057006F08590007000900");
    DetailedResolutionClass timing(1);
    QVERIFY(readInto(timing, bytes));
    QCOMPARE(written(timing, 20)[3] & 0x0F, 4);
    // Once the active size changes the old code no longer holds: undefined (8).
    timing.SetHActive(3000);
    QCOMPARE(written(timing, 20)[3] & 0x0F, 8);
    // A timing that came from an EDID descriptor carries no aspect code at all.
    DetailedResolutionClass fromEdid(0);
    QVERIFY(readInto(fromEdid, hex("023A801871382D40582C4500E00E1100001E")));
    fromEdid.SetType(1);
    QCOMPARE(written(fromEdid, 20)[3] & 0x0F, 8);
}

// Changing the type converts the clock to the unit of the new type and keeps the frequency: 14850
// units of 10 kHz become 148500 of 1 kHz and return to 14850.
void tst_DetailedResolutionClass::setType()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    timing.SetType(7);
    QCOMPARE(timing.GetType(), 2);
    QCOMPARE(timing.GetActualPClock(), 148500LL);
    QCOMPARE(timing.GetVRate(), 60000LL);
    timing.SetType(1);
    QCOMPARE(timing.GetType(), 1);
    QCOMPARE(timing.GetActualPClock(), 14850LL);
    // Setting the current type again must not scale the clock a second time.
    timing.SetType(1);
    QCOMPARE(timing.GetActualPClock(), 14850LL);
    // 5 is not a type the class keeps; the instance falls back to type 0.
    timing.SetType(5);
    QCOMPARE(timing.GetType(), 0);
    QVERIFY(timing.PreferredPossible() == false);
    // The reset copy follows the unit.
    timing.SetType(7);
    // The conversion changes the number in the clock field but not the timing, so it must not
    // count as an edit that could be reset.
    QVERIFY(!timing.ResetPossible());
}

// Modes run from 0 to 13. A number beyond that is accepted by SetTiming but reported as -1, so
// callers have to use IsValidTiming to learn whether the mode exists.
void tst_DetailedResolutionClass::timingModeSelection()
{
    DetailedResolutionClass timing(0);
    QVERIFY(timing.SetTiming(14));
    QCOMPARE(timing.GetTiming(), -1);
    QVERIFY(!timing.IsValidTiming());
    // Above 13 the manual calculation runs: the totals follow the setters.
    timing.SetHFront(40);
    // The front porch grows from 24 to 40 and the total grows with it, because the porches and
    // sync lead in this state.
    QCOMPARE(timing.GetHTotal(), 1024 + 40 + 136 + 160);
    QVERIFY(timing.Update());
    char name[64];
    QVERIFY(DetailedResolutionClass::GetTimingText(13, name, sizeof name));
    QCOMPARE(QByteArray(name), QByteArray("Vertical total calculator"));
    QVERIFY(!DetailedResolutionClass::GetTimingText(14, name, sizeof name));
    QVERIFY(!DetailedResolutionClass::GetTimingText(-1, name, sizeof name));
}

// Mode 13 derives the line count from the clock and the refresh rate. Going back to manual mode
// has to take over the results, not recalculate the clock from the rate.
void tst_DetailedResolutionClass::leavingVerticalTotalCalculatorKeepsClock()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    timing.SetTiming(13);
    // Makes the clock the leading rate, so the entry on the next line is kept and the number of
    // lines has to adapt.
    timing.SetLastRate(2);
    timing.SetPClock(15000);
    QVERIFY(timing.IsLastRate(2));
    const long long clock = timing.GetActualPClock();
    QCOMPARE(clock, 15000LL);
    const int vTotal = timing.GetVTotal();
    // The quotient is 1136.36 lines, and the fraction is dropped.
    QCOMPARE(vTotal, 1136); // 150 MHz / 2200 / 60 Hz
    timing.SetTiming(0);
    QCOMPARE(timing.GetPClock(), clock);
    QCOMPARE(timing.GetVTotal(), vTotal);
}

void tst_DetailedResolutionClass::interlacedSetters()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex(Cea1080i)));
    // Entering a porch makes the parts lead (last = 0), even if the value is the same as before.
    // Blanking and total then follow: 540 + 2 + 5 + 15 = 562.
    timing.SetVBack(15);
    QCOMPARE(timing.GetVBack(), 15);
    QCOMPARE(timing.GetVTotal(), 562);
    QVERIFY(timing.IsLast(0));
    timing.SetVFront(3);
    QCOMPARE(timing.GetVFront(), 3);
    // 3 + 5 + 15 lines. For type 0 the setters take field lines, just as the getters return them.
    QCOMPARE(timing.GetVBlank(), 23);
    QVERIFY(consistent(timing));
    // A negative value is stored as given (and fails the calculation).
    timing.SetTiming(14);
    timing.SetVSync(-3);
    QCOMPARE(timing.GetVSync(), -3);
}

// Interlacing a progressive timing keeps the clock. 2200 x 1125 at 30 frames and 2200 x 562.5 at
// 60 fields both need 74.25 MHz.
void tst_DetailedResolutionClass::interlaceToggle()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    timing.SetTiming(2);
    timing.SetVRate(30000);
    QVERIFY(timing.SetInterlaced(true));
    // 1080p at 30 Hz turns into 1080i at 60 fields.
    QVERIFY(timing.GetInterlaced());
    QCOMPARE(timing.GetVRate(), 60000LL);
    QCOMPARE(timing.GetVActive(), 540);
    QCOMPARE(timing.GetVSync(), 5);
    QCOMPARE(timing.GetVBack(), 15);
    QCOMPARE(timing.GetActualPClock(), 7425LL);
    // Repeats the state already set. Had it halved the lines again, the switch back below would
    // not give 1080.
    QVERIFY(timing.SetInterlaced(true));
    QVERIFY(timing.SetInterlaced(false));
    QVERIFY(!timing.GetInterlaced());
    QCOMPARE(timing.GetVActive(), 1080);
    QCOMPARE(timing.GetVBack(), 36);
    QCOMPARE(timing.GetVRate(), 30000LL);
}

void tst_DetailedResolutionClass::interlaceToggleLineCounts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("fieldLines");

    // A progressive count that looks like one field becomes the frame of the interlaced
    // timing; 480 and 576 lines stay frames of their own.
    QTest::newRow("540 of 1920 doubles") << 1920 << 540 << 540;
    QTest::newRow("odd count doubles") << 1024 << 767 << 767;
    QTest::newRow("480 stays a frame") << 720 << 480 << 240;
    QTest::newRow("576 stays a frame") << 1440 << 576 << 288;
    QTest::newRow("768 of 1024 stays a frame") << 1024 << 768 << 384;
}

// Switching to interlaced has to decide whether the lines entered are one field or a whole frame.
// 540 stays 540 as a field of 1080, while 480 is split into 240. Switching back must return the
// number entered in both cases, so the choice has to be reversible.
void tst_DetailedResolutionClass::interlaceToggleLineCounts()
{
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(int, fieldLines);
    DetailedResolutionClass timing(0);
    timing.SetTiming(9);
    timing.SetHActive(width);
    timing.SetVActive(lines);
    timing.SetVRate(60000);
    timing.SetInterlaced(true);
    QCOMPARE(timing.GetVActive(), fieldLines);
    // CVT mode calculates the remaining fields, so this also shows that the new line count gives a
    // timing that can be calculated.
    QVERIFY(timing.IsSupported());
    timing.SetInterlaced(false);
    QCOMPARE(timing.GetVActive(), lines);
}

// SetLast takes 0 for the parts, 1 for blanking and 2 for the total. SetLastRate takes 1 for the
// horizontal rate and 2 for the clock. Both decide which value an edit keeps and which are derived
// from it.
void tst_DetailedResolutionClass::lastAndLastRate()
{
    DetailedResolutionClass timing(0);
    const int total = timing.GetHTotal();
    // SetLast only chooses what the next edit derives; nothing is recalculated.
    timing.SetLast(2);
    QVERIFY(timing.IsLast(2));
    QCOMPARE(timing.GetHTotal(), total);
    timing.SetHFront(40);
    QCOMPARE(timing.GetHTotal(), total); // the total stays, the back porch gives way
    // The front porch takes 16 pixels more, from 24 to 40, and with the total fixed the back porch
    // loses the same 16.
    QCOMPARE(timing.GetHBack(), 160 - 16);
    // In the vertical total calculator a horizontal rate stands for the clock.
    timing.SetTiming(13);
    // The choice of 1 is kept underneath and shows as 2 while mode 13 is on. Returning to manual
    // mode makes it visible again.
    timing.SetLastRate(1);
    QVERIFY(timing.IsLastRate(2));
    QVERIFY(!timing.IsLastRate(1));
    timing.SetTiming(0);
    QVERIFY(timing.IsLastRate(1));
    // A rate setter in a mode other than manual leaves the leading rate alone.
    timing.SetTiming(9);
    timing.SetPClock(10000);
    QVERIFY(timing.IsLastRate(1));
}

// The back porch is the part that absorbs the difference when blanking or a total is entered. A
// blanking of 400 leaves 400 - 24 - 136 = 240 for it.
void tst_DetailedResolutionClass::manualSetters()
{
    DetailedResolutionClass timing(0);
    timing.SetHBlank(400);
    QVERIFY(timing.IsLast(1));
    QCOMPARE(timing.GetHBack(), 400 - 24 - 136);
    QCOMPARE(timing.GetHTotal(), 1424);
    timing.SetHTotal(1500);
    QVERIFY(timing.IsLast(2));
    QCOMPARE(timing.GetHBack(), 1500 - 1024 - 24 - 136);
    QCOMPARE(timing.GetHBlank(), 476);
    timing.SetVTotal(800);
    QCOMPARE(timing.GetVBack(), 800 - 768 - 3 - 6);
    // Rates: the last entered one leads.
    timing.SetPClock(7000);
    QVERIFY(timing.IsLastRate(2));
    QCOMPARE(timing.GetActualPClock(), 7000LL);
    // With the clock leading, the refresh rate is a result: 70 MHz / (1500 x 800) is about 58.333
    // Hz, and the entry field shows the same value as the actual rate.
    QCOMPARE(timing.GetVRate(), timing.GetActualVRate());
    timing.SetHRate(50000);
    QVERIFY(timing.IsLastRate(1));
    QCOMPARE(timing.GetActualPClock(), 7500LL); // 50 kHz x 1500 = 75 MHz
    timing.SetVRate(0);
    // A rate of 0 would need a clock of 0, but the calculated clock does not go below one unit.
    QCOMPARE(timing.GetActualPClock(), 1LL);
    QVERIFY(consistent(timing));
    timing.SetHPolarity(true);
    timing.SetVPolarity(true);
    timing.SetPreferred(true);
    QVERIFY(timing.GetHPolarity() && timing.GetVPolarity() && timing.GetPreferred());
}

// INT_MIN and LLONG_MIN stand for "not available". When the calculation fails, results get these
// markers while the values entered stay, here the width 0 and the rate of 60 Hz. One corrected
// input is therefore enough to recover.
void tst_DetailedResolutionClass::failedCalculationClearsDerived()
{
    DetailedResolutionClass timing(0);
    timing.SetTiming(9);
    QVERIFY(timing.IsSupported());
    timing.SetHActive(0);
    QCOMPARE(timing.GetHActive(), 0);
    QCOMPARE(timing.GetHFront(), INT_MIN);
    QCOMPARE(timing.GetVTotal(), INT_MIN);
    QCOMPARE(timing.GetActualPClock(), LLONG_MIN);
    QCOMPARE(timing.GetVRate(), 60000LL);
    QVERIFY(!timing.Update());
    char buffer[64];
    QVERIFY(!timing.GetText(buffer, sizeof buffer, Dash()));
    QVERIFY(!timing.Copy());
    // With the markers in place no descriptor can be built, so Write refuses, as do GetText and
    // Copy.
    QVERIFY(written(timing, 18).isEmpty());
    timing.SetHActive(1280);
    QVERIFY(timing.IsSupported());
}

// Drives the setters to the ends of their types, where a sum or product done in int would
// overflow. What matters is that the timing ends up unsupported or invalid and can still be
// repaired afterwards.
void tst_DetailedResolutionClass::hugeSettersDoNotOverflow()
{
    // Out-of-range operator input never overflows: it only fails the predicates.
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex(Cea1080i)));
    timing.SetVActive(INT_MAX);
    timing.SetVBack(INT_MAX);
    timing.SetVTotal(INT_MAX);
    QVERIFY(!timing.IsSupported());
    timing.SetInterlaced(false);
    timing.SetVActive(INT_MAX);
    timing.SetInterlaced(true);
    timing.SetVRate(LLONG_MAX);
    timing.SetHRate(LLONG_MAX);
    timing.SetPClock(LLONG_MAX);
    for (int mode = 0; mode <= 13; mode++) {
        timing.SetTiming(mode);
        timing.SetHActive(INT_MAX);
        timing.SetHFront(INT_MAX);
        timing.SetVRate(LLONG_MAX);
        // 65536 x 65536 is 2 to the power of 32, more than a 32-bit int can hold, although neither
        // number is extreme by itself.
        timing.SetHActive(65536);
        timing.SetVActive(65536);
        timing.SetVRate(1);
        QVERIFY(!timing.IsValid());
    }
    // Sane values bring the timing back.
    timing.SetTiming(2);
    timing.SetHActive(1920);
    timing.SetVActive(540);
    timing.SetVRate(60000);
    QVERIFY(timing.IsValid());
    QCOMPARE(timing.GetActualPClock(), 7425LL);
}

void tst_DetailedResolutionClass::texts()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    char buffer[128];
    QVERIFY(timing.GetText(buffer, sizeof buffer, Dash()));
    QCOMPARE(QByteArray(buffer), QByteArray("1920x1080 @ 60.000 Hz (148.50 MHz) [+/+]"));
    timing.SetVPolarity(false);
    // The third argument replaces the minus sign of a negative polarity, here with "n".
    QVERIFY(timing.GetText(buffer, sizeof buffer, "n"));
    QCOMPARE(QByteArray(buffer), QByteArray("1920x1080 @ 60.000 Hz (148.50 MHz) [+/n]"));
    QVERIFY(timing.GetActualVRateText(buffer, sizeof buffer, "?"));
    QCOMPARE(QByteArray(buffer), QByteArray("Actual: 60.000 Hz"));
    // 148.5 MHz / 2200 pixels per line is 67.5 kHz.
    QVERIFY(timing.GetActualHRateText(buffer, sizeof buffer, "?"));
    QCOMPARE(QByteArray(buffer), QByteArray("Actual: 67.500 kHz"));
    QVERIFY(timing.GetActualPClockText(buffer, sizeof buffer, "?"));
    QCOMPARE(QByteArray(buffer), QByteArray("Actual: 148.50 MHz"));
    // Type VII: three clock decimals and the preferred mark.
    timing.SetType(7);
    timing.SetPreferred(true);
    QVERIFY(timing.GetText(buffer, sizeof buffer, Dash()));
    QCOMPARE(QByteArray(buffer), QByteArray("1920x1080 @ 60.000 Hz (148.500 MHz) [+/-]*"));
    // Not available values print the caller's placeholder.
    timing.SetTiming(9);
    timing.SetHActive(0);
    QVERIFY(timing.GetActualVRateText(buffer, sizeof buffer, "?"));
    QCOMPARE(QByteArray(buffer), QByteArray("Actual: ? Hz"));
    QVERIFY(timing.GetActualPClockText(buffer, sizeof buffer, "?"));
    QCOMPARE(QByteArray(buffer), QByteArray("Actual: ? MHz"));
    // Truncated to the buffer.
    char small[8];
    // Seven characters and the terminator fill the eight bytes. Truncation still counts as
    // success, so a caller cannot detect it from the result.
    QVERIFY(timing.GetActualHRateText(small, sizeof small, "?"));
    QCOMPARE(QByteArray(small), QByteArray("Actual:"));
}

void tst_DetailedResolutionClass::linesTexts()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex(Cea1080i)));
    // Frame lines are worked out from field lines. Active and sync lines double, the front and
    // back porch double and gain half a line each, so 2 becomes 4.5 and 15 becomes 30.5. Blanking
    // and total gain one whole line: 2 x 22 + 1 = 45.
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVActiveLinesText), QByteArray("lines = 1080"));
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVFrontLinesText), QByteArray("lines = 4.5"));
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVSyncLinesText), QByteArray("lines = 10"));
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVBackLinesText), QByteArray("lines = 30.5"));
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVBlankLinesText), QByteArray("lines = 45"));
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVTotalLinesText), QByteArray("lines = 1125"));
    timing.SetInterlaced(false);
    // A progressive timing has no separate frame count, so the bare label is left.
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVTotalLinesText), QByteArray("lines"));
    QCOMPARE(text(timing, &DetailedResolutionClass::GetVBackLinesText), QByteArray("lines"));
}

void tst_DetailedResolutionClass::resetAndResetPossible()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    QVERIFY(!timing.ResetPossible());
    timing.SetTiming(9);
    // The calculation mode belongs to the state that is compared, so a change of mode alone makes
    // a reset possible.
    QVERIFY(timing.ResetPossible());
    QVERIFY(timing.Reset());
    QCOMPARE(timing.GetTiming(), 0);
    QVERIFY(!timing.ResetPossible());
    QCOMPARE(timing.GetHFront(), 88);
    QCOMPARE(timing.GetActualPClock(), 14850LL);
    timing.SetHFront(90);
    // Makes the present timing the one that Reset returns to. The front porch of 90 replaces the
    // 88 that was read, as the last check confirms.
    timing.UpdateReset();
    QVERIFY(!timing.ResetPossible());
    timing.SetHFront(88);
    timing.Reset();
    QCOMPARE(timing.GetHFront(), 90);
}

void tst_DetailedResolutionClass::copyPaste()
{
    DetailedResolutionClass source(0);
    QVERIFY(readInto(source, hex("023A801871382D40582C4500E00E1100001E")));
    QVERIFY(source.CopyPossible());
    QVERIFY(source.Copy());
    // Once the clipboard holds this very timing, neither copying nor pasting would change
    // anything, and both report false.
    QVERIFY(!source.CopyPossible());
    QVERIFY(!source.PastePossible());

    DetailedResolutionClass target(0);
    QVERIFY(target.PastePossible());
    // Pasting also replaces the mode: the target leaves mode 3 for the manual mode of the source.
    target.SetTiming(3);
    QVERIFY(target.Paste());
    QCOMPARE(target.GetTiming(), 0);
    QCOMPARE(written(target, 18), written(source, 18));
    QVERIFY(!target.PastePossible());
    // Paste does not touch the reset copy, so the timing from before can still be restored.
    QVERIFY(target.ResetPossible());

    // Stereo of the same type counts as a difference; stereo of another type does not.
    DetailedResolutionClass stereo(0);
    QByteArray descriptor = hex("023A801871382D40582C4500E00E1100001E");
    descriptor[17] = static_cast<char>(0x1E | 0x20);
    QVERIFY(readInto(stereo, descriptor));
    // The clipboard still holds the same 1080p timing, so the stereo bit is the one thing that
    // differs.
    QVERIFY(stereo.CopyPossible());
    DetailedResolutionClass plainVII(7);
    QVERIFY(readInto(plainVII, hex("3F412474FF1D27055F01AF00DF10B3000F801300")));
    plainVII.Copy();
    DetailedResolutionClass sameAsCopy(plainVII);
    QVERIFY(!sameAsCopy.CopyPossible());

    // To type VII the clock moves to 1 kHz units, rounded up from kHz.
    QVERIFY(source.Copy());
    DetailedResolutionClass typeVII(7);
    QVERIFY(typeVII.Paste());
    QCOMPARE(typeVII.GetActualPClock(), 148500LL);
    QCOMPARE(typeVII.GetHTotal(), 2200);
}

// Types differ in what they can express, so the clipboard timing is converted or reduced when it
// is pasted into another type.
void tst_DetailedResolutionClass::pasteAcrossTypes()
{
    // An interlaced type-I timing with an odd active count has no type-0 interlaced shape.
    DetailedResolutionClass typeI(1);
    QByteArray bytes = hex("07E80014FF0E2F02AF8057001C02590007000900"); // 541 lines, interlaced
    QVERIFY(readInto(typeI, bytes));
    QVERIFY(typeI.GetInterlaced());
    QCOMPARE(typeI.GetVActive(), 541);
    QVERIFY(typeI.Copy());
    DetailedResolutionClass type0(0);
    QVERIFY(!type0.PasteInterlacedPossible());
    QVERIFY(!type0.PastePossible());

    // Stereo of another type's timing is not pasted; the target keeps its own.
    DetailedResolutionClass stereo(7);
    QByteArray vii = hex("3F412474FF1D27055F01AF00DF10B3000F801300");
    // Leaves the stereo bits alone in this byte. The interlace flag goes too, so that stereo is
    // the one obstacle being tested.
    vii[3] = 0x60;
    QVERIFY(readInto(stereo, vii));
    QCOMPARE(stereo.GetStereo(), 0x60);
    QVERIFY(stereo.Copy());
    DetailedResolutionClass target(0);
    QVERIFY(!target.PasteStereoPossible());
    QVERIFY(target.Paste());
    QCOMPARE(target.GetStereo(), 0);
    // The width is taken over although it exceeds the 4095 that type 0 can store. Paste does not
    // apply the descriptor limits; IsValid and Write do.
    QCOMPARE(target.GetHActive(), 7680);
}

// Supported and valid are two ranges. Supported is the wider one used for calculation, valid is
// what the descriptor of the current type can hold. Type 0 has ten bits for the horizontal front
// porch, up to 1023, and six for the vertical one, up to 63.
void tst_DetailedResolutionClass::limits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("hFront");
    QTest::addColumn<int>("vFront");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("valid");

    QTest::newRow("type 0 in range") << 0 << 88 << 4 << true << true;
    QTest::newRow("type 0 front 1100") << 0 << 1100 << 4 << true << false;
    QTest::newRow("type 1 front 1100") << 1 << 1100 << 4 << true << true;
    QTest::newRow("type 2 front 1100") << 7 << 1100 << 4 << true << true;
    QTest::newRow("type 0 vertical front 64") << 0 << 88 << 64 << true << false;
    QTest::newRow("type 1 vertical front 64") << 1 << 88 << 64 << true << true;
    QTest::newRow("front 0") << 1 << 0 << 4 << false << false;
    QTest::newRow("front above 32768") << 1 << 32769 << 4 << false << false;
}

void tst_DetailedResolutionClass::limits()
{
    QFETCH(int, type);
    QFETCH(int, hFront);
    QFETCH(int, vFront);
    QFETCH(bool, supported);
    QFETCH(bool, valid);
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    timing.SetType(type);
    timing.SetHFront(hFront);
    timing.SetVFront(vFront);
    QCOMPARE(timing.IsSupported(), supported);
    QCOMPARE(timing.IsValid(), valid);
    // Write has to agree with IsValid: it produces bytes exactly when the timing is valid.
    QCOMPARE(!written(timing, type == 0 ? 18 : 20).isEmpty(), valid);
}

// The limit of one field depends on its neighbours: the back porch may use what the front porch
// and sync leave of 4095. A neighbour that is itself out of range would distort this, so a limit
// value takes its place.
void tst_DetailedResolutionClass::limitSubstitution()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    QCOMPARE(timing.GetMaxVBack(0), 4095 - 4 - 5);
    timing.SetVFront(64);
    QVERIFY(!timing.IsValidVFront());
    // The front porch no type-0 descriptor holds is replaced by the minimum, 1.
    QCOMPARE(timing.GetMaxVBack(0), 4095 - 1 - 5);
    QCOMPARE(timing.GetMinVBlank(0), 1 + 5);
    QCOMPARE(timing.GetMaxHTotal(0), 1920 + 4095);
    timing.SetHActive(5000);
    QCOMPARE(timing.GetMaxHTotal(0), 4095 + 4095);
    // Out of the own type's range the active size is replaced by the maximum of the index.
    QCOMPARE(timing.GetMaxHTotal(1), 65536 + 65536);
    // The smallest total takes 1 active pixel, the current front porch of 88 and sync of 44, and
    // no back porch.
    QCOMPARE(timing.GetMinHTotal(0), 1 + 88 + 44);
    // An interlaced type-0 timing: 2160 frame lines are 1080 field lines, within limits.
    DetailedResolutionClass interlaced(0);
    QVERIFY(readInto(interlaced, hex(Cea1080i)));
    interlaced.SetVActive(1080);
    QCOMPARE(interlaced.GetVActive(), 1080);
    QVERIFY(interlaced.IsValidVActive());
    interlaced.SetVActive(4095);
    QVERIFY(interlaced.IsValidVActive());
    // 4096 field lines no longer fit the 12 bits of the descriptor, but the calculation can still
    // handle them.
    interlaced.SetVActive(4096);
    QVERIFY(!interlaced.IsValidVActive());
    QVERIFY(interlaced.IsSupportedVActive());
}

void tst_DetailedResolutionClass::clockLimits()
{
    DetailedResolutionClass timing(0);
    QVERIFY(readInto(timing, hex("023A801871382D40582C4500E00E1100001E")));
    // The clock field has 16 bits, so 65535 units or 655.35 MHz is the last value type 0 can
    // store. One more is still calculated but not written.
    timing.SetPClock(65535);
    QVERIFY(timing.IsValidActualPClock());
    timing.SetPClock(65536);
    QVERIFY(timing.IsSupportedActualPClock());
    QVERIFY(!timing.IsValidActualPClock());
    QVERIFY(!timing.IsValidPClock());
    QVERIFY(written(timing, 18).isEmpty());
    timing.SetType(7);
    // Ten times 2 to the power of 24: in 1 kHz units the same frequency as 2 to the power of 24
    // units of 10 kHz.
    timing.SetPClock(167772160);
    QVERIFY(timing.IsSupportedPClock());
    QVERIFY(timing.IsSupportedActualPClock());
    timing.SetPClock(167772161);
    QVERIFY(!timing.IsSupportedPClock());
    QVERIFY(!timing.IsSupportedActualPClock());
    // The divisors turn one clock unit into the unit of each rate: 1 kHz is 1000000 thousandths of
    // a hertz, or 1000 Hz.
    QCOMPARE(timing.GetVRateDivisor(), 1000000LL);
    QCOMPARE(timing.GetHRateDivisor(), 1000LL);
    // A horizontal rate is multiplied by the total of 2200 to get the clock, so the limit is the
    // largest rate whose product still fits a long long.
    QCOMPARE(timing.GetHRateLimit(0), LLONG_MAX / 2200);
}

void tst_DetailedResolutionClass::rateValidity()
{
    DetailedResolutionClass zero(0);
    zero.SetVRate(0);
    QVERIFY(zero.IsSupportedVRate());
    zero.SetTiming(13);
    // In mode 13 the rate divides the clock to give the number of lines, so 0 is not usable there,
    // while manual mode accepts it.
    QVERIFY(!zero.IsSupportedVRate());
    QVERIFY(!zero.IsValidVRate());

    DetailedResolutionClass timing(0);
    QVERIFY(timing.IsValidVRate());
    QVERIFY(timing.IsValidHRate());
    // A clock beyond the descriptor makes the rate field that produced it invalid.
    timing.SetVRate(600000000);
    QVERIFY(!timing.IsValidVRate());
}

// INT_MIN can also arrive through a setter. It must then count as not available and fail both
// predicates, and a normal value must clear the condition.
void tst_DetailedResolutionClass::notAvailableFailsPredicates()
{
    DetailedResolutionClass timing(0);
    timing.SetHFront(INT_MIN);
    QVERIFY(!timing.IsSupported());
    QVERIFY(!timing.IsValid());
    timing.SetHFront(24);
    QVERIFY(timing.IsSupported());
    timing.SetHSync(INT_MIN);
    QVERIFY(!timing.IsSupported());
    QVERIFY(!timing.IsValid());
}

// The tests need no event loop, so no application object is created. The moc file has to be
// included here because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_APPLESS_MAIN(tst_DetailedResolutionClass)
#include "tst_DetailedResolutionClass.moc"
