// Timing lists, display properties, CTA-861 and DisplayID data blocks and extension blocks.
#include "CEADataListClass.h"
#include "ColorFormatListClass.h"
#include "Common.h"
#include "DIDDataListClass.h"
#include "DetailedResolutionClass.h"
#include "DetailedResolutionListClass.h"
#include "EstablishedResolutionListClass.h"
#include "ExtensionBlockClass.h"
#include "ExtensionBlockListClass.h"
#include "PropertiesClass.h"
#include "StandardResolutionClass.h"
#include "StandardResolutionListClass.h"

#include <QtTest>

#include <cstring>

// The value of a data column inside an expression.
#define FETCHED(T, name) (*static_cast<T *>(QTest::qData(#name, ::qMetaTypeId<T>())))

namespace {

// fromHex skips characters that are not hex digits, so the spaces in later literals just group
// bytes: "0203 04f0" gives the four bytes 02 03 04 F0.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The pointer refers to the array's own storage, so it holds only while that array lives and is
// not changed. A temporary, as in bytes(baseBlock(true)), lasts to the end of the full expression,
// which covers the one Read call it is passed to.
const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// A base block with the header, version 1.3 or 1.4, and four dummy descriptors.
QByteArray baseBlock(bool v14 = false, bool digital = true)
{
    // Bytes not set below stay zero, among them the extension count at 126 and the checksum at
    // 127. The tests hand this block straight to the property readers, so the checksum is not
    // filled in.
    QByteArray block(128, '\0');
    block.replace(0, 8, hex("00ffffffffffff00"));
    block[18] = 1;
    block[19] = v14 ? 4 : 3;
    // Bit 7 of byte 20 marks a digital input. The cast is needed because 0x80 does not fit a
    // signed char as a positive value.
    block[20] = digital ? char(0x80) : 0;
    // The four 18-byte descriptor slots start at 54, 72, 90 and 108. Three zero bytes followed by
    // tag 10h make a dummy, which the writers treat as a free slot.
    for (int offset : {54, 72, 90, 108})
        block[offset + 3] = 0x10;
    return block;
}

// A data block given as its bytes, for the data-block lists.
class BytesItem : public ItemClass
{
public:
    // The bytes are taken as given, header included, with no check that the length in the header
    // matches. A test must therefore pass a complete block, such as 23 09 07 07 for a three-byte
    // audio payload.
    explicit BytesItem(const QByteArray &bytes)
        : Bytes(bytes)
    {
    }
    bool Read(const unsigned char *data, int length) override
    {
        Bytes = QByteArray(reinterpret_cast<const char *>(data), length);
        return true;
    }
    bool Write(unsigned char *data, int length) override
    {
        // Refusing a null or short buffer before the copy means a failed call leaves the target
        // untouched. A longer buffer is accepted, and the bytes past the block keep their old
        // values.
        if (data == nullptr || length < Bytes.size())
            return false;
        memcpy(data, Bytes.constData(), size_t(Bytes.size()));
        return true;
    }
    QByteArray Bytes;
};

// 1920x1080 at 60 Hz (CTA VIC 16) as an 18-byte descriptor.
const char *const Dtd1080p = "023a801871382d40582c450000000000001e";

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, which fills the table of rows. Each test builds its own objects, so none depends on
// another having run first.
class tst_EdidBlocks : public QObject
{
    Q_OBJECT

private slots:
    void standardDecode_data();
    void standardDecode();
    void standardRefused();
    void standardAspect();
    void standardBaseWriter();
    void established();
    void detailedListSkipsDescriptors();
    void nativeFromUndo();

    void propertiesText_data();
    void propertiesText();
    void propertiesRangeLimits();
    void propertiesRangeWrite();
    void propertiesWriteOrder();
    void propertiesKeepsOtherDescriptors();
    void propertiesIdentity();
    void propertiesIncludesAndMerge();
    void extensionText_data();
    void extensionText();

    void ctaTypes_data();
    void ctaTypes();
    void ctaCollection();
    void displayIdTypes_data();
    void displayIdTypes();
    void colorFormats();

    void extensionKinds_data();
    void extensionKinds();
    void extensionCta();
    void extensionCtaBlockAcrossTimingOffset();
    void extensionFlagsAfterEdits_data();
    void extensionFlagsAfterEdits();
    void extensionDisplayIdKeepsHeader();
    void extensionVtb();
    void extensionList();
};

// The first byte holds width / 8 - 31. In the second, the top two bits choose the aspect (0 is
// 16:10, 1 is 4:3, 2 is 5:4, 3 is 16:9) and the low six hold the rate less 60. For d1 c0 that is
// (209 + 31) * 8 = 1920, aspect 3, so 1080 lines, and 60 Hz.
void tst_EdidBlocks::standardDecode_data()
{
    QTest::addColumn<QByteArray>("pair");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1920x1080") << hex("d1c0") << 1920 << 1080 << 60 << 16 << true;
    QTest::newRow("1920x1200") << hex("d100") << 1920 << 1200 << 60 << 17 << true;
    QTest::newRow("1280x1024") << hex("8180") << 1280 << 1024 << 60 << 8 << true;
    QTest::newRow("1280x960") << hex("8140") << 1280 << 960 << 60 << 7 << true;
    QTest::newRow("1280x720") << hex("81c0") << 1280 << 720 << 60 << 5 << true;
    // 0f has aspect bits 00 and rate bits 15, hence 1280 * 10 / 16 = 800 lines at 60 + 15 = 75 Hz.
    QTest::newRow("1280x800@75") << hex("810f") << 1280 << 800 << 75 << 6 << true;
    QTest::newRow("1600x1200") << hex("a940") << 1600 << 1200 << 60 << 11 << true;
    QTest::newRow("1680x1050") << hex("b300") << 1680 << 1050 << 60 << 12 << true;
    // 01 01 marks an unused entry. It still decodes to (1 + 31) * 8 = 256 by 160 at 61 Hz, so the
    // reader keeps those numbers and it is IsValid that must reject the pair.
    QTest::newRow("empty pair") << hex("0101") << 256 << 160 << 61 << 20 << false;
    // The size is valid but not one of the listed modes, so it gets mode 20, the one for other
    // resolutions. The unused pair above gets the same number, so mode 20 alone does not tell
    // whether a timing is valid.
    QTest::newRow("1400x1050 other") << hex("9040") << 1400 << 1050 << 60 << 20 << true;
}

void tst_EdidBlocks::standardDecode()
{
    QFETCH(QByteArray, pair);
    StandardResolutionClass timing;
    QVERIFY(timing.Read(bytes(pair), 2));
    QCOMPARE(timing.GetWidth(), FETCHED(int, width));
    QCOMPARE(timing.GetHeight(), FETCHED(int, height));
    QCOMPARE(timing.GetRate(), FETCHED(int, rate));
    QCOMPARE(timing.GetMode(), FETCHED(int, mode));
    QCOMPARE(timing.IsValid(), FETCHED(bool, valid));
    unsigned char out[2] = {0, 0};
    // Write has to agree with IsValid: the unused pair is refused, while a valid timing must come
    // back as the same two bytes it was read from.
    QCOMPARE(timing.Write(out, 2), timing.IsValid());
    if (timing.IsValid())
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 2), pair);
}

void tst_EdidBlocks::standardRefused()
{
    StandardResolutionClass timing;
    unsigned char out[2];
    // 1366 is not a multiple of 8, so the width byte cannot express it. The setter still accepts
    // it; the refusal comes at Write, which lets a caller set fields one at a time through states
    // that are not yet valid.
    QVERIFY(timing.SetWidth(1366));
    QVERIFY(!timing.Write(out, 2));
    QVERIFY(timing.SetWidth(1280));
    QVERIFY(timing.SetHeight(1024));
    // Six bits hold at most 63, so 60 + 63 = 123 Hz is the highest rate that can be written. 124
    // is refused and 123 accepted with the same size, which pins the limit exactly.
    QVERIFY(timing.SetRate(124));
    QVERIFY(!timing.Write(out, 2));
    QVERIFY(timing.SetRate(123));
    QVERIFY(timing.Write(out, 2));
    // A null pointer and a length below two bytes are both refused.
    QVERIFY(!timing.Read(nullptr, 2));
    QVERIFY(!timing.Read(out, 1));
}

void tst_EdidBlocks::standardAspect()
{
    StandardResolutionClass timing;
    timing.SetWidth(1024);
    timing.SetHeight(768);
    // 1024 * 3 / 4 = 768, so the aspect is code 1, the same value as in the top two bits of the
    // second byte.
    QCOMPARE(timing.GetAspect(), 1);
    timing.SetHeight(700);
    // 700 lines fit none of the four ratios for a width of 1024. The aspect is then absent, and
    // without a code for it the timing cannot be written.
    QCOMPARE(timing.GetAspect(), IntegerAbsent);
    unsigned char out[2];
    QVERIFY(!timing.Write(out, 2));
    char text[64];
    QVERIFY(StandardResolutionClass::GetModeText(20, text, sizeof(text)));
    QCOMPARE(text, "Other resolution");
    QVERIFY(StandardResolutionClass::GetModeText(16, text, sizeof(text)));
    QCOMPARE(text, "1920x1080 (16:9)");
    // Modes end at 20, "Other resolution". A number past that is refused rather than given a
    // fallback text.
    QVERIFY(!StandardResolutionClass::GetModeText(21, text, sizeof(text)));
}

void tst_EdidBlocks::standardBaseWriter()
{
    // Fourteen valid timings: eight at bytes 38-53, six in the first dummy descriptor.
    QByteArray block = baseBlock();
    StandardResolutionListClass list(32);
    // 88 bytes run from byte 38 to byte 125: 16 for the eight standard pairs and 72 for the four
    // descriptor slots. This size is what allows the list to spill over into descriptors.
    QVERIFY(list.SetMaxSize(88));
    for (int index = 0; index < 14; index++) {
        StandardResolutionClass timing;
        // Widths go from 640 to 744 in steps of 8, and each step adds exactly 6 lines, so every
        // size is a true 4:3 and can be encoded. The differing sizes and rates also keep the
        // fourteen timings distinct.
        timing.SetWidth(640 + 8 * index);
        timing.SetHeight((640 + 8 * index) * 3 / 4);
        timing.SetRate(60 + index);
        QVERIFY(list.Add(timing));
    }
    unsigned char *image = reinterpret_cast<unsigned char *>(block.data());
    QVERIFY(list.Write(image + 38, 88));
    // Tag FAh marks a descriptor that holds more standard timings. Its five header bytes are
    // followed by six pairs in bytes 59 to 70.
    QCOMPARE(block.mid(54, 5), hex("000000fa00"));
    // Five header bytes and twelve timing bytes leave one byte of the 18, and it must hold 0Ah.
    QCOMPARE(int(uchar(block[54 + 17])), 0x0a);
    // With fourteen timings placed, the second slot is not needed and must still be a dummy.
    QCOMPARE(block.mid(72, 4), hex("00000010"));
    StandardResolutionListClass back(32);
    QVERIFY(back.Read(image + 38, 88));
    QCOMPARE(back.GetCount(), 14);
    // 01 01 pairs and zero first bytes are dropped, the rest packed.
    block.replace(38, 16, hex("0101d1c000400101a9400101b3000101"));
    QVERIFY(back.Read(image + 38, 88));
    // Of the eight pairs, d1c0, a940 and b300 survive, while four 01 01 pairs and 00 40 are
    // dropped. The six timings in the descriptor at byte 54 are untouched and still count.
    QCOMPARE(back.GetCount(), 3 + 6);
}

void tst_EdidBlocks::established()
{
    EstablishedResolutionListClass list;
    const unsigned char all[3] = {0xFF, 0xFF, 0xFF};
    QVERIFY(list.Read(all, 3));
    unsigned char out[3];
    QVERIFY(list.Write(out, 3));
    // Reading every bit set does not keep every bit: the list retains 2F, CF and 00, which is
    // eleven timings. Bits outside that set are dropped on reading instead of being carried
    // through.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 3), hex("2fcf00"));
    QVERIFY(list.Set(0, true));
    QVERIFY(list.Write(out, 3));
    // Index 0 is the top bit of the first byte, so 2F becomes 2F + 80 = AF. A timing that Read
    // drops can therefore still be turned on explicitly.
    QCOMPARE(int(out[0]), 0xAF);
    // Three bytes hold indexes 0 to 23, so 24 is the first one out of range.
    QVERIFY(!list.Set(24, true));
    QVERIFY(!list.Read(all, 2));
}

void tst_EdidBlocks::detailedListSkipsDescriptors()
{
    QByteArray area = hex("000000fc0041424320200a2020202020202020") + hex(Dtd1080p) + hex(Dtd1080p) + hex(Dtd1080p);
    // The name descriptor literal is 19 bytes long, so one padding space is cut out at index 18.
    // Without this the timings after it would start one byte late and no longer line up with the
    // 18-byte slots.
    area = area.left(18) + area.mid(19);
    QCOMPARE(area.size(), 72);
    DetailedResolutionListClass list(4);
    QVERIFY(list.Read(bytes(area), 72));
    QCOMPARE(list.GetCount(), 3);
    DetailedResolutionClass timing(0);
    // The name in the first slot takes up no index: entry 0 is the timing from the second slot.
    QVERIFY(list.Get(0, timing));
    QCOMPARE(timing.GetHActive(), 1920);
    QVERIFY(!list.Read(nullptr, 72));
}

void tst_EdidBlocks::nativeFromUndo()
{
    const QByteArray area = hex(Dtd1080p);
    DetailedResolutionListClass list(4);
    QVERIFY(list.Read(bytes(area), 18));
    // The order matters. The undo state has to be saved while the timing is still in the list,
    // because after DeleteAll the current list has nothing left to offer.
    QVERIFY(list.UpdateUndo());
    QVERIFY(list.DeleteAll());
    DetailedResolutionClass timing(0);
    // The list is empty here, yet GetNative still succeeds with the deleted timing, so it falls
    // back on the saved state when the current one has no timing.
    QVERIFY(list.GetNative(timing));
    QCOMPARE(timing.GetHActive(), 1920);
}

// A descriptor text ends at 0Ah or after its thirteenth byte. Trailing spaces without a 0Ah before
// them belong to the text, so a reader that trimmed them would change the name.
void tst_EdidBlocks::propertiesText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("terminated") << hex("4142430a20202020202020202020") << QStringLiteral("ABC");
    QTest::newRow("thirteen") << QByteArray("ABCDEFGHIJKLM") << QStringLiteral("ABCDEFGHIJKLM");
    QTest::newRow("spaces kept") << QByteArray("AB           ") << QStringLiteral("AB           ");
}

void tst_EdidBlocks::propertiesText()
{
    QFETCH(QByteArray, text);
    QByteArray block = baseBlock();
    block.replace(72, 5, hex("000000fc00"));
    // A descriptor has 18 - 5 = 13 bytes for text. The "terminated" row is 14 bytes long, and
    // cutting it stops the replacement from reaching into the next slot.
    block.replace(77, 13, text.left(13));
    PropertiesClass properties;
    QVERIFY(properties.Read(bytes(block), true));
    char name[32];
    properties.GetName(name, sizeof(name));
    QCOMPARE(QString::fromLatin1(name), FETCHED(QString, name));
    QVERIFY(properties.GetNameFound());
    // Written back into a dummy slot: 0Ah after a shorter text, none after thirteen.
    QByteArray out = baseBlock();
    QVERIFY(properties.WriteName(reinterpret_cast<unsigned char *>(out.data())));
    // The name was read from the slot at 72 but goes to the first free one at 54: a descriptor's
    // position is not remembered.
    QCOMPARE(out.mid(54, 5), hex("000000fc00"));
    PropertiesClass back;
    QVERIFY(back.ReadName(bytes(out), true));
    back.GetName(name, sizeof(name));
    // Reading the result into a second object checks the round trip, including the case where
    // thirteen characters leave no room for a terminator.
    QCOMPARE(QString::fromLatin1(name), FETCHED(QString, name).left(13));
    PropertiesClass twelve;
    twelve.SetName("ABCDEFGHIJKL");
    out = baseBlock();
    QVERIFY(twelve.WriteName(reinterpret_cast<unsigned char *>(out.data())));
    // Twelve characters fill bytes 59 to 70, so the terminator lands on the last byte of the slot.
    // This is the longest text that still has one.
    QCOMPARE(int(uchar(out[54 + 17])), 0x0a);
}

void tst_EdidBlocks::propertiesRangeLimits()
{
    QByteArray block = baseBlock(true);
    // Byte 4 is 0F, and each of its four low bits adds 255 to one rate. The stored 01 02 03 04
    // thus become 256, 257, 258 and 259.
    block.replace(90, 18, hex("000000fd0f010203040a000a202020202020"));
    PropertiesClass properties;
    QVERIFY(properties.Read(bytes(block), true));
    QCOMPARE(properties.GetMinVRate(), 256);
    QCOMPARE(properties.GetMaxVRate(), 257);
    QCOMPARE(properties.GetMinHRate(), 258);
    QCOMPARE(properties.GetMaxHRate(), 259);
    // The clock is stored in units of 10 MHz: 0A is 10, so 100 MHz.
    QCOMPARE(properties.GetMaxPClock(), 100);
    QVERIFY(properties.GetRangeLimitsFound());
    // The same bytes in an EDID 1.3 block fail (limit 255): the earlier valid values return.
    PropertiesClass older;
    QByteArray good = baseBlock();
    // Plain values for version 1.3: 38, 4C, 1E and 53 are 56-76 Hz and 30-83 kHz, and 11 is 17 *
    // 10 = 170 MHz.
    good.replace(90, 18, hex("000000fd00384c1e5311000a202020202020"));
    QVERIFY(older.Read(bytes(good), true));
    QCOMPARE(older.GetMaxPClock(), 170);
    QByteArray bad = baseBlock();
    bad.replace(90, 18, hex("000000fd0f010203040a000a202020202020"));
    // The failed read must not leave a mix of old and new values, so both a rate and the clock are
    // checked against the earlier block afterwards.
    QVERIFY(!older.ReadRangeLimits(bytes(bad), true));
    QCOMPARE(older.GetMinVRate(), 56);
    QCOMPARE(older.GetMaxPClock(), 170);
    // Byte 9 = 0 gives a clock of 0, which fails the rules.
    QByteArray zero = baseBlock();
    zero.replace(90, 18, hex("000000fd00384c1e5300000a202020202020"));
    PropertiesClass fresh;
    QVERIFY(!fresh.ReadRangeLimits(bytes(zero), true));
    // With no earlier valid values to go back to, a failed read leaves the limits blank.
    QVERIFY(fresh.IsBlankRangeLimits());
}

void tst_EdidBlocks::propertiesRangeWrite()
{
    // Range limits added to an EDID 1.4 block that had none: rates of 256 and more are
    // written less 255 with their flag bits in byte 4, bytes 10-17 say bare limits, and byte
    // 24 bit 0 is set.
    auto setRates = [](PropertiesClass &p, int minV, int maxV, int minH, int maxH) {
        p.SetMinVRate(minV);
        p.SetMaxVRate(maxV);
        p.SetMinHRate(minH);
        p.SetMaxHRate(maxH);
        p.SetMaxPClock(100);
        p.SetIncludeRangeLimits(true);
    };
    PropertiesClass properties;
    QVERIFY(properties.Read(bytes(baseBlock(true)), true));
    QVERIFY(!properties.GetRangeLimitsFound());
    setRates(properties, 256, 510, 1, 255);
    QVERIFY(properties.IsValidRangeLimits());
    QByteArray out = baseBlock(true);
    QVERIFY(properties.WriteRangeLimits(reinterpret_cast<unsigned char *>(out.data())));
    // 256 - 255 = 01 sets flag bit 0 and 510 - 255 = FF sets flag bit 1, which gives 03 in byte 4.
    // The horizontal rates 1 and 255 fit a byte as they are, and 100 MHz is stored as 0A.
    QCOMPARE(out.mid(54, 18), hex("000000fd0301ff01ff0a010a202020202020"));
    QCOMPARE(int(out[24]) & 1, 1);
    // EDID 1.3: bit 0 of byte 24 is cleared even though the limits are written.
    PropertiesClass p13;
    QVERIFY(p13.Read(bytes(baseBlock()), true));
    setRates(p13, 56, 76, 30, 83);
    QByteArray out13 = baseBlock();
    // The bit is set in the target beforehand, so the zero checked below shows that the writer
    // cleared it and did not merely leave it alone.
    out13[24] = 1;
    QVERIFY(p13.WriteRangeLimits(reinterpret_cast<unsigned char *>(out13.data())));
    // Byte 10 is 00 here but 01 in the EDID 1.4 case above: the value that stands for bare limits
    // depends on the version that was read.
    QCOMPARE(out13.mid(54, 18), hex("000000fd00384c1e530a000a202020202020"));
    QCOMPARE(int(out13[24]) & 1, 0);
    // Range limits read keep bytes 10-17 (here a secondary GTF curve) and byte 24 bit 0 as
    // read when their rates are edited.
    QByteArray read = baseBlock(true);
    read.replace(90, 18, hex("000000fd00384c1e5311020a00500a282020"));
    PropertiesClass edited;
    QVERIFY(edited.Read(bytes(read), true));
    setRates(edited, 256, 510, 1, 255);
    QByteArray outRead = baseBlock(true);
    QVERIFY(edited.WriteRangeLimits(reinterpret_cast<unsigned char *>(outRead.data())));
    // The first ten bytes follow the new rates, while 02 and the curve values 0A 00 50 0A 28 stay.
    // Replacing them with the bare-limits filler would lose the curve from the user's display
    // data.
    QCOMPARE(outRead.mid(54, 18), hex("000000fd0301ff01ff0a020a00500a282020"));
    QCOMPARE(int(outRead[24]) & 1, 0);
    // EDID 1.4 continuous frequency read with range limits: kept while they are written, and
    // cleared when they are dropped.
    QByteArray continuous = baseBlock(true);
    continuous[24] = 1;
    continuous.replace(90, 18, hex("000000fd00384c1e5311010a202020202020"));
    for (bool drop : {false, true}) {
        PropertiesClass p;
        QVERIFY(p.Read(bytes(continuous), true));
        p.SetIncludeRangeLimits(!drop);
        QByteArray target = baseBlock(true);
        // Both passes start with the bit set, so the two results differ by what WriteRangeLimits
        // does with it. With the limits dropped it returns false but still clears the bit, since
        // the flag must not outlive them.
        target[24] = 1;
        QCOMPARE(p.WriteRangeLimits(reinterpret_cast<unsigned char *>(target.data())), !drop);
        QCOMPARE(int(target[24]) & 1, drop ? 0 : 1);
    }
}

void tst_EdidBlocks::propertiesKeepsOtherDescriptors()
{
    // Text and vendor descriptors are written after the name and serial number, in their
    // order, into the slots still free; with fewer slots they are the first left out.
    const QByteArray text = hex("000000fe0050414e454c0a20202020202020");
    const QByteArray name = hex("000000fc004e414d450a2020202020202020");
    const QByteArray serial = hex("000000ff005345520a202020202020202020");
    const QByteArray vendor = hex("0000000f000102030405060708090a0b0c0d");
    const QByteArray dummy = hex("000000100000000000000000000000000000");
    QByteArray block = baseBlock();
    // The slots are filled in an order the writer does not use, with the text ahead of the name
    // and serial number. An unchanged order in the output would therefore fail.
    block.replace(54, 72, text + name + serial + vendor);
    PropertiesClass properties;
    QVERIFY(properties.Read(bytes(block), true));
    // ResetIncludes sets the include flags from what was found, so the name and serial number are
    // written and the range limits, absent from this block, claim no slot.
    QVERIFY(properties.ResetIncludes());
    QByteArray out = baseBlock();
    QVERIFY(properties.Write(reinterpret_cast<unsigned char *>(out.data())));
    // Comparing as spaced hex makes a failure show the bytes of all four slots in readable form.
    QCOMPARE(out.mid(54, 72).toHex(' '), (name + serial + text + vendor).toHex(' '));
    // The serial number turned off: its slot goes to the next kept descriptor.
    properties.SetIncludeSerialNumber(false);
    out = baseBlock();
    QVERIFY(properties.Write(reinterpret_cast<unsigned char *>(out.data())));
    // Three descriptors remain for four slots, so the last one keeps its dummy.
    QCOMPARE(out.mid(54, 72).toHex(' '), (name + text + vendor + dummy).toHex(' '));
    // Two timings added: the name and the text remain.
    out = baseBlock();
    // The timings take slots 54 and 72, leaving two free. The serial number is still off, so the
    // name takes one and the text the other, and the vendor descriptor is left out.
    out.replace(54, 36, hex(Dtd1080p) + hex(Dtd1080p));
    QVERIFY(properties.Write(reinterpret_cast<unsigned char *>(out.data())));
    QCOMPARE(out.mid(90, 36).toHex(' '), (name + text).toHex(' '));
}

void tst_EdidBlocks::propertiesWriteOrder()
{
    // Two free slots: range limits and name placed, serial number dropped.
    QByteArray block = baseBlock();
    block.replace(54, 18, hex("000000fd00384c1e5311000a202020202020"));
    block.replace(72, 18, hex("000000fc004e414d450a2020202020202020"));
    block.replace(90, 18, hex("000000ff0053455249414c0a202020202020"));
    PropertiesClass properties;
    QVERIFY(properties.Read(bytes(block), true));
    properties.ResetIncludes();
    // The count covers descriptors to be written, whether or not they will fit. It stays at 3
    // although two slots are free below, so a caller must compare it with the free slots itself.
    QCOMPARE(properties.GetCount(), 3);
    QByteArray out = baseBlock();
    out.replace(54, 18, hex(Dtd1080p));
    out.replace(72, 18, hex(Dtd1080p));
    QVERIFY(properties.Write(reinterpret_cast<unsigned char *>(out.data())));
    // Range limits (FDh) go first, then the name (FCh). That order decides which descriptor is
    // lost when slots run short.
    QCOMPARE(int(uchar(out[90 + 3])), 0xFD);
    QCOMPARE(int(uchar(out[108 + 3])), 0xFC);
    // All four slots hold timings: nothing placed, still true.
    for (int offset : {54, 72, 90, 108})
        out.replace(offset, 18, hex(Dtd1080p));
    const QByteArray before = out;
    QVERIFY(properties.Write(reinterpret_cast<unsigned char *>(out.data())));
    // The comparison starts at byte 54 because Write also sets fields ahead of the descriptors,
    // such as the identity at byte 8. The descriptor area must be unchanged, as Write replaces
    // dummies and never a timing.
    QCOMPARE(out.mid(54), before.mid(54));
}

void tst_EdidBlocks::propertiesIdentity()
{
    QByteArray block = baseBlock(true);
    block.replace(8, 8, hex("10ac7240" "00000000"));
    PropertiesClass properties;
    QVERIFY(properties.Read(bytes(block), true));
    char id[16];
    properties.GetDeviceID(id, sizeof(id));
    // 10 AC holds three 5-bit letters, 4, 5 and 12, or D, E and L. The product code is stored low
    // byte first, so 72 40 reads as 4072.
    QCOMPARE(id, "DEL4072");
    // A serial number of zero means that none is given, so it is reported as absent and not as the
    // number 0.
    QCOMPARE(properties.GetSerialID(), DecimalAbsent);
    QByteArray out = baseBlock(true);
    // The target starts with another serial number in bytes 12 to 15. An absent one must be
    // written as zeros, or the old number would survive in the output.
    out.replace(12, 4, hex("01020304"));
    QVERIFY(properties.Write(reinterpret_cast<unsigned char *>(out.data())));
    QCOMPARE(out.mid(8, 8), hex("10ac724000000000"));
    // Letters of code 0 pass IsDeviceID, not IsValidDeviceID, and are written as 00 00.
    properties.SetDeviceID("@@@0000");
    QVERIFY(properties.IsDeviceID());
    QVERIFY(!properties.IsValidDeviceID());
    QVERIFY(properties.WriteDeviceID(reinterpret_cast<unsigned char *>(out.data())));
    QCOMPARE(out.mid(8, 4), hex("00000000"));
    properties.SetResetID("Default_Monitor");
    unsigned char reset[4];
    QVERIFY(properties.WriteResetID(reset));
    // 41 D0 unpacks to the letter codes 16, 14 and 16, PNP, and FF 09 is product 09FF. The name
    // Default_Monitor is thus written as the ID PNP09FF.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(reset), 4), hex("41d0ff09"));
    // Depth codes are range-checked by the setter, unlike the sizes and rates of a standard
    // timing, which are checked when written.
    QVERIFY(!properties.SetColorDepth(7));
    PropertiesClass v13;
    QVERIFY(v13.Read(bytes(baseBlock(false)), true));
    // The colour format setting depends on the version that was read: an EDID 1.3 block refuses
    // it, so a caller has to read the block before setting it.
    QVERIFY(!v13.SetYCbCr422(true));
}

void tst_EdidBlocks::propertiesIncludesAndMerge()
{
    // Read without include: found flags set, include flags kept; ResetIncludes takes the found flags.
    QByteArray block = baseBlock(true);
    block.replace(54, 18, hex("000000ff0053455249414c0a202020202020"));
    block.replace(72, 18, hex("000000fd00384c1e5311000a202020202020"));
    PropertiesClass read;
    QVERIFY(read.Read(bytes(block), false));
    QVERIFY(read.GetSerialNumberFound() && read.GetRangeLimitsFound() && !read.GetNameFound());
    // These are the values a new object starts with, since this Read was told to leave the include
    // flags alone: the name on, the serial number off, although the block has it the other way
    // round.
    QVERIFY(read.GetIncludeName());
    QVERIFY(!read.GetIncludeSerialNumber());
    QVERIFY(read.ResetIncludes());
    QVERIFY(!read.GetIncludeName());
    QVERIFY(read.GetIncludeSerialNumber() && read.GetIncludeRangeLimits());
    QCOMPARE(read.GetExtensions(), 0);

    // A name to be written that the block did not have is dropped by FixIncludes.
    PropertiesClass fix = read;
    fix.SetIncludeName(true);
    fix.SetName("NEW");
    QVERIFY(fix.FixIncludes(3));
    QVERIFY(!fix.GetIncludeName());
    // FixIncludes removes the name alone; the serial number that the block did have must stay on.
    QVERIFY(fix.GetIncludeSerialNumber());

    // Merge: include flags and valid rates come over; texts, identity and found flags do not.
    PropertiesClass target;
    QByteArray other = baseBlock(true);
    other.replace(8, 4, hex("10ac7240"));
    QVERIFY(target.Read(bytes(other), true));
    QVERIFY(target.PastePossible(read));
    QVERIFY(target.CopyPossible(read));
    QVERIFY(target.Paste(read));
    // Before the merge there was something to take over. Afterwards the settings that Paste covers
    // are equal, so a second one is no longer offered.
    QVERIFY(!target.PastePossible(read));
    QCOMPARE(target.GetMaxPClock(), 170);
    QVERIFY(target.GetIncludeRangeLimits());
    char id[16];
    target.GetDeviceID(id, sizeof(id));
    QCOMPARE(id, "DEL4072");
    // Found flags describe the block that was read. The target's own block had no serial number,
    // and merging settings does not change that.
    QVERIFY(!target.GetSerialNumberFound());
    // Nothing is left to paste, yet the two still differ in identity and found flags. Equality
    // compares more than PastePossible does.
    QVERIFY(target != read);
    PropertiesClass copy = target;
    QVERIFY(copy == target);
    copy.SetIncludeName(!copy.GetIncludeName());
    QVERIFY(copy != target);
    // Invalid rates in the source turn the range limits off and keep the rates.
    PropertiesClass broken = read;
    // The clock is stored in steps of 10 MHz, so 15 cannot be written and makes the limits
    // invalid. The setter accepts it all the same.
    broken.SetMaxPClock(15);
    QVERIFY(target.Paste(broken));
    QVERIFY(!target.GetIncludeRangeLimits());
    // 170 comes from the first merge. The invalid 15 must not replace it, so turning the limits on
    // again later gives usable values.
    QCOMPARE(target.GetMaxPClock(), 170);
    char text[96];
    QVERIFY(read.GetRangeLimitsText(text, sizeof(text)));
    QCOMPARE(text, "Range limits: 56-76 Hz, 30-83 kHz, 170 MHz");
    QVERIFY(read.GetSerialNumberText(text, sizeof(text)));
    QCOMPARE(text, "Serial number: SERIAL");
    // The name was turned off by ResetIncludes, so there is no text for it. The two texts that do
    // exist match the count of 2 below.
    QVERIFY(!read.GetNameText(text, sizeof(text)));
    QCOMPARE(read.GetCount(), 2);
    QVERIFY(PropertiesClass::GetColorDepthText(3, text, sizeof(text)));
    QCOMPARE(text, "30-bit (10 bpc)");
    QVERIFY(!PropertiesClass::GetColorDepthText(7, text, sizeof(text)));
}

void tst_EdidBlocks::extensionText_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << 0x00 << "Default extension block";
    QTest::newRow("cta") << 0x02 << "CTA-861: 0 detailed resolutions, 0 data blocks";
    QTest::newRow("vtb") << 0x10 << "VTB-EXT: 0 detailed resolutions, 0 standard resolutions";
    QTest::newRow("edid 2.0") << 0x20 << "EDID 2.0 extension block";
    QTest::newRow("di-ext") << 0x40 << "DI-EXT: Display Information";
    QTest::newRow("ls-ext") << 0x50 << "LS-EXT: Localized String";
    QTest::newRow("dpvl-ext") << 0x60 << "DPVL-EXT: Digital Packet Video Link";
    QTest::newRow("displayid") << 0x70 << "DisplayID 1.3: 0 data blocks";
    QTest::newRow("block map") << 0xF0 << "Extension block map";
    QTest::newRow("other") << 0x81 << "Other extension block (129)";
}

void tst_EdidBlocks::extensionText()
{
    QByteArray block(128, '\0');
    block[0] = char(FETCHED(int, tag));
    // Byte 2 means different things by tag. For CTA-861 it is the offset of the timings, and 4
    // leaves no room for data blocks. For VTB-EXT it is the number of detailed timings, and the
    // four all-zero entries it announces are not counted.
    block[2] = 4;
    ExtensionBlockClass extension;
    QVERIFY(extension.Read(bytes(block), 128));
    char text[128];
    QVERIFY(extension.GetText(text, sizeof(text)));
    // Byte 1 is zero in each row, so the DisplayID row shows that version 0 falls to type 2 and is
    // described as 1.3.
    QCOMPARE(QString::fromLatin1(text), FETCHED(QString, text));
    QVERIFY(ExtensionBlockClass::GetTypeText(3, text, sizeof(text)));
    QCOMPARE(text, "DisplayID 2.0");
    QVERIFY(!ExtensionBlockClass::GetTypeText(5, text, sizeof(text)));
}

// A data block starts with one byte that holds the tag in its top three bits and the payload
// length in the low five: 65 is tag 3 with 5 bytes. Tag 7 takes its real tag from the next byte.
// For tag 3, the next three bytes are the vendor ID, low byte first.
void tst_EdidBlocks::ctaTypes_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("info");
    QTest::newRow("hdmi 6") << hex("6503 0c00 1000") << 3 << "HDMI support" << "";
    // The last byte gives the maximum clock in units of 5 MHz: 3C is 60, so 300 MHz. The row above
    // ends before that byte and so has no info text.
    QTest::newRow("hdmi 300 MHz") << hex("6703 0c00 1000 003c") << 3 << "HDMI support" << "Max: 300 MHz";
    // The top four bits of the last byte are the link rate code: 3 is 24 Gbps, and 2 in the next
    // row is 18 Gbps. A non-zero code is what makes the block type 5 instead of type 4.
    QTest::newRow("hdmi 2.1 24 Gbps") << hex("67d8 5dc4 0100 0030") << 5 << "HDMI 2.1 support" << "Max: 24 Gbps";
    QTest::newRow("hdmi 2.1 18 Gbps") << hex("67d8 5dc4 0100 0020") << 5 << "HDMI 2.1 support" << "Max: 18 Gbps";
    // With the link rate code at zero, the info comes from the character rate in units of 5: 78 is
    // 120, so 600 Mcsc.
    QTest::newRow("hdmi 2.0 600 Mcsc") << hex("67d8 5dc4 0178 0000") << 4 << "HDMI 2.0 support" << "Max: 600 Mcsc";
    QTest::newRow("7.1 surround") << hex("834f 0000") << 8 << "Speaker setup" << "7.1 surround";
    QTest::newRow("speaker other") << hex("834f 0100") << 8 << "Speaker setup" << "";
    QTest::newRow("video capability") << hex("e200 48") << 9 << "Video capability" << "";
    // Tag 5 in the extended space is recognised by tag and length together. With one payload byte
    // it is too short, so it is shown by number.
    QTest::newRow("short colorimetry") << hex("e205 00") << 31 << "Extended (5)" << "";
    // A0 is tag 5 with length 0, a complete block of one byte. The 00 after it is filler, which is
    // why the list still holds one block.
    QTest::newRow("tag 5") << hex("a000") << 32 << "Other (5)" << "";
    QTest::newRow("freesync") << hex("681a 0000 0130 9000") << 7 << "Vendor-specific data" << "ID: 0x00001A";
    // 30 and 90 are 48 and 144, the range in Hz. The row above has the same vendor ID but a
    // shorter payload, so it falls back to a plain vendor block with its ID.
    QTest::newRow("freesync range") << hex("691a 0000 0100 3090 00") << 6 << "FreeSync range" << "48-144 Hz";
    QTest::newRow("audio") << hex("2309 0707") << 1 << "Audio formats" << "1 format";
    QTest::newRow("420 video") << hex("e20e 60") << 18 << "4:2:0 resolutions" << "1 resolution";
}

void tst_EdidBlocks::ctaTypes()
{
    QFETCH(QByteArray, block);
    CEADataListClass list(123);
    QVERIFY(list.Read(bytes(block), block.size()));
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.GetSlotType(0), FETCHED(int, type));
    char text[64];
    QVERIFY(list.GetSlotTypeText(0, text, sizeof(text)));
    QCOMPARE(QString::fromLatin1(text), FETCHED(QString, typeText));
    QVERIFY(list.GetSlotInfoText(0, text, sizeof(text)));
    QCOMPARE(QString::fromLatin1(text), FETCHED(QString, info));
    QCOMPARE(list.UnderscanSupported(), list.GetSlotType(0) == 9);
    // One block means index 1 is past the end. The type is then 0 and the text call returns false
    // for a bad index, so neither needs a bounds check by the caller.
    QCOMPARE(list.GetSlotType(1), 0);
    QVERIFY(!list.GetSlotTypeText(-1, text, sizeof(text)));
}

void tst_EdidBlocks::ctaCollection()
{
    // Filler bytes are skipped.
    CEADataListClass list(123);
    const QByteArray filler = hex("00004101");
    QVERIFY(list.Read(bytes(filler), 4));
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.GetSlotType(0), 2);
    // 41 01 is a tag 2 block with one payload byte. The two 00 bytes before it do not count
    // towards the size, so writing the list back closes the gap.
    QCOMPARE(list.GetSize(), 2);
    // A block running past the area is cut and its header says so.
    const QByteArray cut = hex("5f") + QByteArray(10, '\x01');
    QVERIFY(list.Read(bytes(cut), cut.size()));
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.GetSize(), 11);
    unsigned char out[32];
    QVERIFY(list.Write(out, 11));
    // 5F announces 31 payload bytes but 10 follow. The tag, 2, is kept and the length corrected to
    // 10, which gives 4A, so the written block no longer claims bytes beyond its end.
    QCOMPARE(int(out[0]), 0x4A);
    // The list needs 11 bytes, and one fewer is refused as a whole.
    QVERIFY(!list.Write(out, 10));
}

// A block has three header bytes: tag, revision and payload length. The first two rows have a
// length of 14h, or 20 bytes, enough for one detailed timing but short of the 22 that a tiled
// topology takes, so tag 18 is shown by number there.
void tst_EdidBlocks::displayIdTypes_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("info");
    QTest::newRow("short tile") << hex("120014") + QByteArray(20, '\0') << 1 << 34 << "Other (18)" << "";
    QTest::newRow("1.x in 2.x") << hex("030014") + QByteArray(20, '\0') << 2 << 4 << "Detailed resolutions (1.x)" << "1 resolution";
    QTest::newRow("2.x in 2.x") << hex("220014") + QByteArray(20, '\0') << 2 << 24 << "Detailed resolutions" << "1 resolution";
    // The payload starts with a flag byte, then 10 10 00. The first 10 holds the tile counts less
    // one, 1 across and 0 down, so 2x1. The second is this tile's position, column 1 of 0 and 1,
    // hence the right one. 11 11 in the next row gives 2x2 and (2,2).
    QTest::newRow("tile right") << hex("120016 00 101000") + QByteArray(18, '\0') << 1 << 19 << "Tiled display topology" << "2x1 (right)";
    QTest::newRow("tile 2x2") << hex("280016 00 111100") + QByteArray(18, '\0') << 2 << 30 << "Tiled display topology" << "2x2 (2,2)";
    QTest::newRow("vendor letters") << hex("7f0003 414243") << 1 << 21 << "Vendor-specific data" << "ID: ABC";
    QTest::newRow("cta blocks") << hex("810000") << 2 << 33 << "CTA data blocks" << "";
}

void tst_EdidBlocks::displayIdTypes()
{
    QFETCH(QByteArray, block);
    DIDDataListClass list(40);
    // The version is set before the read because it decides how a tag is named: tag 3 is an
    // ordinary timing block in 1.x but carries the "(1.x)" note in a 2.x section.
    QVERIFY(list.SetVersion(FETCHED(int, version)));
    QVERIFY(list.Read(bytes(block), block.size()));
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.GetSlotType(0), FETCHED(int, type));
    char text[64];
    QVERIFY(list.GetSlotTypeText(0, text, sizeof(text)));
    QCOMPARE(QString::fromLatin1(text), FETCHED(QString, typeText));
    QVERIFY(list.GetSlotInfoText(0, text, sizeof(text)));
    QCOMPARE(QString::fromLatin1(text), FETCHED(QString, info));
}

void tst_EdidBlocks::colorFormats()
{
    ColorFormatListClass formats;
    unsigned char flags = 0xF1;
    QVERIFY(formats.Write(&flags));
    // The two colour format flags are bits 4 and 5. A new object has both off, so F1 loses 30 and
    // becomes C1, while the other bits, owned by someone else, stay.
    QCOMPARE(int(flags), 0xC1);
    flags = 0x30;
    QVERIFY(formats.Read(&flags));
    QVERIFY(formats.GetYCbCr422() && formats.GetYCbCr444());
    // Read itself can be undone: it saved the state before it, with both formats off.
    QVERIFY(formats.UndoPossible());
    QVERIFY(formats.Undo());
    QVERIFY(!formats.GetYCbCr422());
    QVERIFY(formats.RedoPossible());
}

void tst_EdidBlocks::extensionKinds_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("written");
    QByteArray did13 = hex("7013 0700 00") + QByteArray(123, '\0');
    QByteArray did20 = hex("7020 0703 01") + QByteArray(123, '\0');
    QByteArray other = QByteArray(1, '\x40') + QByteArray(127, '\x05');
    // The DisplayID version and CTA-861 byte 3 stay as read.
    QTest::newRow("displayid 1.3") << did13 << 2 << hex("7013 7900 00");
    QTest::newRow("displayid 2.0") << did20 << 3 << hex("7020 7903 01");
    // A default block is written as zeros after the tag whatever was read: the 07 bytes do not
    // survive.
    QTest::newRow("default") << (QByteArray(1, '\0') + QByteArray(127, '\x07')) << 4 << QByteArray(5, '\0');
    QTest::newRow("other passes") << other << -1 << other.left(5);
    // An offset of 0 says there are no timings, and it is written back as 4, meaning no data
    // blocks and timings right after the header. Byte 3 keeps its 11.
    QTest::newRow("cta no offset") << (hex("0203 00") + QByteArray(125, '\x11')) << 0 << hex("0203 0411 00");
}

void tst_EdidBlocks::extensionKinds()
{
    QFETCH(QByteArray, block);
    ExtensionBlockClass extension;
    QVERIFY(extension.Read(bytes(block), 128));
    QCOMPARE(extension.GetType(), FETCHED(int, type));
    unsigned char out[128];
    QVERIFY(extension.Write(out, 128));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 5), FETCHED(QByteArray, written));
    // An unknown kind is passed through unchanged, all 128 bytes, because nothing in it can be
    // rebuilt from the lists.
    if (extension.GetType() == -1)
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 128), block);
    if (extension.GetType() == 2 || extension.GetType() == 3) {
        // The sum leaves out the tag at byte 0 and the block checksum at 127. What remains is the
        // DisplayID section with its own checksum at 126, which must come to zero modulo 256.
        int sum = 0;
        for (int index = 1; index <= 126; index++)
            sum += out[index];
        QCOMPARE(sum % 256, 0);
    }
    // Filling in lengths and checksums while writing does not count as an edit, so there is
    // nothing to reset.
    QVERIFY(!extension.ExtensionResetPossible());
    QVERIFY(!extension.Read(bytes(block), 127));
}

void tst_EdidBlocks::extensionCta()
{
    // Detailed timings from byte 4 when byte 2 is 4; HDMI block colour formats; the flags of
    // byte 3 are written as read (here without the basic audio flag the audio block implies).
    QByteArray block = hex("0203 04f0") + hex(Dtd1080p) + hex(Dtd1080p);
    block += QByteArray(128 - block.size(), '\0');
    ExtensionBlockClass extension;
    QVERIFY(extension.Read(bytes(block), 128));
    QCOMPARE(extension.DetailedResolutions().GetCount(), 2);
    QCOMPARE(extension.CEAData().GetCount(), 0);
    char text[128];
    QVERIFY(extension.GetText(text, sizeof(text)));
    QCOMPARE(text, "CTA-861: 2 detailed resolutions, 0 data blocks");
    // The offset 0E is 14: four header bytes, four for the audio block and six for the HDMI block.
    // The timing starts right behind them.
    QByteArray withData = hex("0203 0e30 2309 0707 6503 0c00 1000") + hex(Dtd1080p);
    withData += QByteArray(128 - withData.size(), '\0');
    QVERIFY(extension.Read(bytes(withData), 128));
    QVERIFY(extension.CEAData().HDMISupported());
    // The two colour formats come from 30 in byte 3, the same bits 4 and 5 that
    // ColorFormatListClass handles.
    QVERIFY(extension.ColorFormats().GetYCbCr422() && extension.ColorFormats().GetYCbCr444());
    unsigned char out[128];
    QVERIFY(extension.Write(out, 128));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4), hex("0203 0e30"));
    QVERIFY(extension.GetText(text, sizeof(text)));
    QCOMPARE(text, "CTA-861: 1 detailed resolution, 2 data blocks (HDMI)");
    // Byte 2 above 127: 123 bytes of data blocks, no timings.
    QByteArray high = hex("0203 ff00 4101");
    high += QByteArray(128 - high.size(), '\0');
    QVERIFY(extension.Read(bytes(high), 128));
    QCOMPARE(extension.DetailedResolutions().GetCount(), 0);
    QCOMPARE(extension.CEAData().GetCount(), 1);
    QVERIFY(extension.SetType(1));
    // Changing the type alone is enough to differ from the block as read.
    QVERIFY(extension.ExtensionResetPossible());
}

void tst_EdidBlocks::extensionCtaBlockAcrossTimingOffset()
{
    // Byte 2 one short: the speaker block's last byte lies at the offset of the timings. Read to
    // its own length, it is written back whole and byte 2 behind it.
    QByteArray block = hex("0203 1340 2309 0707 6703 0c00 1000 b83c 8301 1d00");
    block += QByteArray(128 - block.size(), '\0');
    ExtensionBlockClass extension;
    QVERIFY(extension.Read(bytes(block), 128));
    QCOMPARE(extension.CEAData().GetCount(), 3);
    QCOMPARE(extension.CEAData().GetSlotSize(2), 4);
    QCOMPARE(extension.CEAData().GetSlotType(2), 8);
    QCOMPARE(extension.DetailedResolutions().GetCount(), 0);
    unsigned char out[128];
    QVERIFY(extension.Write(out, 128));
    // Byte 2 becomes 14h, or 20, while every block byte stays as read.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 20).toHex(' '),
             hex("0203 1440 2309 0707 6703 0c00 1000 b83c 8301 1d00").toHex(' '));
    // The corrected offset is a matter of writing, not an edit, so no reset is offered.
    QVERIFY(!extension.ExtensionResetPossible());

    // Six timings from that offset fill the block to its end: there is no room to keep the
    // block whole, so it is cut at the offset as before and every timing stays.
    QByteArray full = hex("0203 1340 2309 0707 6703 0c00 1000 b83c 8301 1d");
    for (int k = 0; k < 6; k++)
        full += hex(Dtd1080p);
    // 19 bytes and six timings of 18 make 127, and the last zero is the checksum position. One
    // more data byte would push the sixth timing over it, so the block gives way here.
    full += '\0';
    QCOMPARE(full.size(), 128);
    QVERIFY(extension.Read(bytes(full), 128));
    QCOMPARE(extension.DetailedResolutions().GetCount(), 6);
    // The speaker block is down to its header and two bytes, so its header is written as 82
    // instead of 83.
    QCOMPARE(extension.CEAData().GetSlotSize(2), 3);
    QVERIFY(extension.Write(out, 128));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 19).toHex(' '),
             hex("0203 1340 2309 0707 6703 0c00 1000 b83c 8201 1d").toHex(' '));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out) + 19, 108), full.mid(19, 108));
}

void tst_EdidBlocks::extensionFlagsAfterEdits_data()
{
    QTest::addColumn<QByteArray>("block"); // empty: a new block
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("head"); // bytes 0-3 written

    // Each block is a header, its data blocks and one timing, padded to 128 bytes. The offset in
    // the header must equal 4 plus the length of the data blocks.
    auto cta = [](const char *head, const char *blocks) {
        QByteArray block = hex(head) + hex(blocks) + hex(Dtd1080p);
        return block + QByteArray(128 - block.size(), '\0');
    };
    // Read flags stay: no audio flag beside an audio block, YCbCr and native count without HDMI.
    QTest::newRow("read, unedited") << cta("0203 0831", "23090707") << "" << hex("0203 0831");
    // A flag follows the lists once what it describes changes.
    QTest::newRow("audio block removed") << cta("0203 0871", "23090707") << "delete 0" << hex("0203 0431");
    QTest::newRow("audio block added") << cta("0203 0431", "") << "add 23090707" << hex("0203 0871");
    // E2 00 08 adds three bytes, so the offset becomes 7, and it sets the underscan flag 80.
    QTest::newRow("underscan block added") << cta("0203 0400", "") << "add e20008" << hex("0203 0780");
    // 4:4:4 is bit 5, so 30 becomes 10. Without an HDMI block, as in the next row, the same edit
    // leaves byte 3 at 30.
    QTest::newRow("colour format edited") << cta("0203 0a30", "65030c001000") << "4:4:4 off" << hex("0203 0a10");
    QTest::newRow("colour formats without HDMI") << cta("0203 0430", "") << "4:4:4 off" << hex("0203 0430");
    // A block never read, or whose type changed, gets byte 1 and the flags from the lists.
    QTest::newRow("new block") << QByteArray() << "add 23090707" << hex("0203 0840");
    QTest::newRow("DisplayID made CTA-861") << (hex("7013 0003 00") + QByteArray(123, '\0')) << "type 0, add 23090707" << hex("0203 0840");
    // The new type decides the version byte, 20, while the product type in byte 3 stays at 03.
    QTest::newRow("DisplayID 1.3 made 2.0") << (hex("7013 0003 00") + QByteArray(123, '\0')) << "type 3" << hex("7020 7903");
    QTest::newRow("DisplayID 1.3 kept") << (hex("7013 0003 00") + QByteArray(123, '\0')) << "" << hex("7013 7903");
}

// CTA-861 byte 1 and byte 3 and the DisplayID version are written as read; a flag is set
// from the lists when what it describes was edited, or the block was never read.
void tst_EdidBlocks::extensionFlagsAfterEdits()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, edit);
    ExtensionBlockClass extension;
    if (!block.isEmpty())
        QVERIFY(extension.Read(bytes(block), 128));
    // An empty edit splits into no steps, so the block is written exactly as it was read. Steps
    // run in order, which matters where the type has to be changed before a data block is added.
    for (const QString &step : edit.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("add "))) {
            BytesItem item(QByteArray::fromHex(step.mid(4).toLatin1()));
            QVERIFY(extension.CEAData().Add(item));
        } else if (step.startsWith(QLatin1String("delete "))) {
            QVERIFY(extension.CEAData().Delete(step.mid(7).toInt()));
        } else if (step == QLatin1String("4:4:4 off")) {
            QVERIFY(extension.ColorFormats().SetYCbCr444(false));
        } else if (step.startsWith(QLatin1String("type "))) {
            QVERIFY(extension.SetType(step.mid(5).toInt()));
        }
    }
    // No checks on the flags happen between the steps: they are worked out when the block is
    // written, from the state left by the last step.
    unsigned char out[128];
    QVERIFY(extension.Write(out, 128));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4).toHex(' '), FETCHED(QByteArray, head).toHex(' '));
}

void tst_EdidBlocks::extensionDisplayIdKeepsHeader()
{
    // Product type and extension count (bytes 3-4) survive the write-back.
    QByteArray block = hex("7012 1a03 02 030014") + QByteArray(20, '\x01');
    block += QByteArray(128 - block.size(), '\0');
    ExtensionBlockClass extension;
    QVERIFY(extension.Read(bytes(block), 128));
    // The zero bytes after the block's 23 bytes are padding and do not count as further blocks.
    QCOMPARE(extension.DIDData().GetCount(), 1);
    unsigned char out[128];
    QVERIFY(extension.Write(out, 128));
    QCOMPARE(int(out[3]), 0x03);
    QCOMPARE(int(out[4]), 0x02);
    // Unlike bytes 3 and 4, the length byte is not kept: 1A becomes 79h, as the section is
    // extended to fill the block.
    QCOMPARE(int(out[2]), 0x79);
}

void tst_EdidBlocks::extensionVtb()
{
    // Crafted VTB-EXT: one detailed timing, one CVT descriptor (dropped), two standard timings.
    QByteArray block = hex("1001 0101 02") + hex(Dtd1080p) + hex("aabbcc") + hex("d1c0 8180");
    block += QByteArray(128 - block.size(), '\0');
    ExtensionBlockClass extension;
    QVERIFY(extension.Read(bytes(block), 128));
    QCOMPARE(extension.GetType(), 1);
    QCOMPARE(extension.DetailedResolutions().GetCount(), 1);
    QCOMPARE(extension.StandardResolutions().GetCount(), 2);
    unsigned char out[128];
    QVERIFY(extension.Write(out, 128));
    const QByteArray written(reinterpret_cast<char *>(out), 128);
    // The CVT count becomes 0, since a count left at 1 would make a reader skip three bytes that
    // are no longer there.
    QCOMPARE(written.left(5), hex("1001 0100 02"));
    // The standard timings move up from 26 to 23, right behind the single detailed timing.
    QCOMPARE(written.mid(5 + 18, 4), hex("d1c0 8180"));
    char text[128];
    QVERIFY(extension.GetText(text, sizeof(text)));
    QCOMPARE(text, "VTB-EXT: 1 detailed resolution, 2 standard resolutions");
}

void tst_EdidBlocks::extensionList()
{
    // Two leading bytes and 7 * 128 bytes of blocks make 898. The first byte is the number of
    // blocks.
    QByteArray area(898, '\0');
    area[0] = 9;
    for (int k = 0; k < 7; k++) {
        area[2 + 128 * k] = 0x02;
        area[2 + 128 * k + 1] = 0x03;
        area[2 + 128 * k + 2] = 0x04;
    }
    ExtensionBlockListClass list(7);
    QVERIFY(list.Read(bytes(area), 898));
    // The count claims nine, but the area and the list both end at seven, so seven are read.
    QCOMPARE(list.GetCount(), 7);
    area[0] = 0;
    QVERIFY(list.Read(bytes(area), 898));
    // The blocks are still in the area, but the count alone decides that none is read.
    QCOMPARE(list.GetCount(), 0);
    // The 55 filling makes leftovers visible: with an empty list, Write has to clear the whole
    // area, not just set the count to zero.
    QByteArray out(898, '\x55');
    QVERIFY(list.Write(reinterpret_cast<unsigned char *>(out.data()), 898));
    QCOMPARE(out, QByteArray(898, '\0'));
    unsigned char blank[128];
    QVERIFY(ExtensionBlockListClass::WriteBlankExtension(blank, 128));
    int sum = 0;
    for (unsigned char b : blank)
        sum += b;
    // The bytes of a block, checksum included, must add up to a multiple of 256.
    QCOMPARE(sum % 256, 0);
    // A count that runs past a short area reads only the blocks that are there.
    area[0] = 7;
    // The length covers two blocks behind the two leading bytes, so the third must not be touched
    // although the count is seven.
    QVERIFY(list.Read(bytes(area), 2 + 128 * 2));
    QCOMPARE(list.GetCount(), 2);
}

// The tests need no windows, so main is built without a GUI application and runs without a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(tst_EdidBlocks)
#include "tst_EdidBlocks.moc"
