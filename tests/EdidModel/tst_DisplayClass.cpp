// The display EDID image and its files: write-back, budgets, clean-up, every import and
// export form, and hostile or failing files.
#include "DetailedResolutionClass.h"
#include "DisplayClass.h"
#include "ExtensionBlockClass.h"
#include "StandardResolutionClass.h"

#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

// The value of a data column inside an expression.
#define FETCHED(T, name) (*static_cast<T *>(QTest::qData(#name, ::qMetaTypeId<T>())))

namespace {

// Accepts spaces between digits: fromHex skips characters that are not hex digits, so a test can
// group bytes freely.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Bytes 12-14 are zero, so this timing states no image size. The imageSize test depends on that.
const char *const Dtd1080p = "023a801871382d40582c450000000000001e";

// A complete base block: version 1.3 digital, one 1080p timing, a name, screen size 0.
QByteArray baseBlock(int extensions = 0)
{
    // The block starts as 128 zero bytes, and the replacements that follow are as long as the
    // ranges they overwrite, so the size stays 128. Byte 127, the checksum, is left at zero for
    // withChecksums to fill.
    QByteArray block(128, '\0');
    block.replace(0, 8, hex("00ffffffffffff00"));
    // The last four bytes are the serial number, low byte first: 39 30 00 00 is 0x3039, or 12345,
    // the value serialKept and containerIsDataOnly expect.
    block.replace(8, 8, hex("10ac7240" "39300000"));
    block[18] = 1;
    block[19] = 3;
    block[20] = char(0x80);
    block.replace(35, 3, hex("210800"));
    // Eight two-byte standard timings: two in use, and six filled with 01 01, which marks an
    // unused entry.
    block.replace(38, 16, hex("d1c08180010101010101010101010101"));
    block.replace(54, 18, hex(Dtd1080p));
    block.replace(72, 18, hex("000000fc0054455354204d4f4e0a20202020"));
    block.replace(90, 18, hex("000000fd00384c1e5311000a202020202020"));
    block.replace(108, 18, hex("000000100000000000000000000000000000"));
    // The count is stored as given and is not tied to the blocks a caller appends, so the two must
    // be kept in step by hand.
    block[126] = char(extensions);
    return block;
}

// Works on its own copy and sets the last byte of each whole 128-byte block so that the block sums
// to 0 modulo 256. Bytes after the last whole block are left alone.
QByteArray withChecksums(QByteArray image)
{
    for (int k = 0; k < image.size() / 128; k++) {
        int sum = 0;
        for (int index = 0; index < 127; index++)
            sum += uchar(image[128 * k + index]);
        // The outer modulo covers a sum that is already a multiple of 256, where 256 - 0 would not
        // fit a byte. A sum of 5 gives 251, or 0xFB.
        image[128 * k + 127] = char((256 - sum % 256) % 256);
    }
    return image;
}

// The third byte, 0x0e, is 14: the offset where the detailed timing starts, right after the 14
// bytes written here as hex. Adding data before the timing means raising that byte and the offset
// used in imageSize. The checksum stays zero until withChecksums runs.
QByteArray ctaBlock()
{
    QByteArray block = hex("0203 0e70 2309 0707 6503 0c00 1000") + hex(Dtd1080p);
    block += QByteArray(128 - block.size(), '\0');
    return block;
}

// Replaces an existing file of that name. The QFile is closed, and so flushed, when the function
// returns, so the caller can open the path at once. A file that cannot be opened gives an empty
// path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(data);
    return path;
}

// An unreadable file and an empty one both give an empty array, so comparing with expected content
// also catches a missing file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the bytes, so a result kept in a variable still shows the old image after the display
// changes. The size must not exceed the display's buffer.
QByteArray image(const DisplayClass &display, int size = DisplayClass::ImageSize)
{
    return QByteArray(reinterpret_cast<const char *>(display.GetData()), size);
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data first
// to build the rows of its namesake. QVERIFY and QCOMPARE return from the slot when they fail, so
// anything that must be undone has to be undone before them.
class tst_DisplayClass : public QObject
{
    Q_OBJECT

private slots:
    void emptyWriteBack();
    void descriptorBudget();
    void sharedSlots();
    void timingOutsideLimits();
    void imageSize_data();
    void imageSize();
    void fixData_data();
    void fixData();
    void rawSizes_data();
    void rawSizes();
    void formsReadBack_data();
    void formsReadBack();
    void emptyCtaExtension();
    void serialKept();
    void infBlockOne();
    void datLongLabels();
    void findings();
    void clipboard();
    void textAndOrder();

    void exportRefusesType();
    void exportFailedWriteKeepsFile();
    void infTextIsQuoted();
    void containerIsDataOnly();
    void hostileFiles_data();
    void hostileFiles();
    void largeFileRefused();
};

void tst_DisplayClass::emptyWriteBack()
{
    DisplayClass display;
    QVERIFY(display.DisplayWrite());
    // These are the four 18-byte descriptor slots of the base block. With nothing to store, each
    // must hold the dummy descriptor rather than plain zeros, which would read as a broken timing.
    for (int offset : {54, 72, 90, 108})
        QCOMPARE(image(display).mid(offset, 18), hex("000000100000000000000000000000000000"));
    // DisplayWrite leaves the checksum bytes at zero. Filling them is a separate step, done by
    // CalculateChecksums below.
    for (int k = 0; k < 8; k++)
        QCOMPARE(int(display.GetData()[128 * k + 127]), 0);
    QVERIFY(display.CalculateChecksums());
    for (int k = 0; k < 8; k++) {
        int sum = 0;
        for (int index = 0; index < 128; index++)
            sum += display.GetData()[128 * k + index];
        QCOMPARE(sum % 256, 0);
    }
}

// Standard timings beyond the eight in the base area take descriptor slots, six to a slot, and so
// lower the number of detailed timings that still fit.
void tst_DisplayClass::descriptorBudget()
{
    DisplayClass display;
    for (int count = 1; count <= 15; count++) {
        StandardResolutionClass timing;
        // The widths run from 648 to 760 in steps of 8, so no timing repeats, and the 4:3 height
        // divides without remainder: 648 gives 486.
        timing.SetWidth(640 + 8 * count);
        timing.SetHeight((640 + 8 * count) * 3 / 4);
        QVERIFY(display.StandardResolutions().Add(timing));
        // Timings 9 to 14 fill one descriptor (8 + 6 = 14), so three of the four slots remain. The
        // fifteenth opens a second descriptor and leaves two.
        const int expected = count <= 8 ? 4 : count <= 14 ? 3 : 2;
        QCOMPARE(display.DetailedResolutions().GetMaxCount(), expected);
    }
    // The upper bound is 8 base entries plus 4 slots of 6, which makes 32.
    QCOMPARE(display.StandardResolutions().GetMaxCount(), 32);
}

void tst_DisplayClass::sharedSlots()
{
    // Two timings, twelve standard timings, range limits and a name: the name finds no slot.
    QTemporaryDir dir;
    QByteArray base = baseBlock();
    // Slots 72, 90 and 108 are refilled so that all four are in use: timing, timing, name, range
    // limits.
    base.replace(72, 18, hex(Dtd1080p));
    base.replace(90, 18, hex("000000fc0054455354204d4f4e0a20202020"));
    base.replace(108, 18, hex("000000fd00384c1e5311000a202020202020"));
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("a.bin"), withChecksums(base)).toUtf8().constData(), true));
    QCOMPARE(display.DetailedResolutions().GetCount(), 2);
    // The base block already brings two standard timings, so the loop adds ten. The width depends
    // on the current count, so each new timing differs from the one before.
    while (display.StandardResolutions().GetCount() < 12) {
        StandardResolutionClass timing;
        const int width = 1024 + 8 * display.StandardResolutions().GetCount();
        timing.SetWidth(width);
        timing.SetHeight(width * 3 / 4);
        QVERIFY(display.StandardResolutions().Add(timing));
    }
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    const QByteArray written = readFile(out);
    // Eight of the twelve timings fit the base area. The other four need a descriptor, tagged fa,
    // which takes the slot the name held.
    QCOMPARE(written.mid(90, 5), hex("000000fa00"));
    // The descriptor has 5 header bytes and then six two-byte entries. Four entries use bytes 5 to
    // 12, so bytes 13 to 16 must be the 01 01 filler of the two unused ones.
    QCOMPARE(written.mid(90 + 13, 4), hex("01010101"));
    QCOMPARE(written.mid(108, 4), hex("000000fd"));
    // Dropping the name is the expected outcome here, while the range limits keep their slot.
    QVERIFY(!written.contains("TEST MON"));
}

// A timing the model cannot hold (a negative back porch) is kept as read and stays the
// preferred timing until the editor replaces it.
void tst_DisplayClass::timingOutsideLimits()
{
    const QByteArray negative = hex("023a801871382d40c8644500c48e2100001e");
    QByteArray base = baseBlock();
    base.replace(54, 18, negative);
    QTemporaryDir dir;
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("n.bin"), withChecksums(base)).toUtf8().constData(), true));
    QCOMPARE(display.DetailedResolutions().GetCount(), 1);
    char text[DisplayClass::FindingSize];
    // Import succeeds all the same: the odd timing is reported as a finding, not as an error.
    QVERIFY(display.GetFindingText(0, text, sizeof(text)));
    QCOMPARE(QByteArray(text), QByteArray("Block 0 descriptor 1: detailed timing outside the model's limits, kept as read"));
    DetailedResolutionClass timing(0);
    QVERIFY(display.DetailedResolutions().Get(0, timing));
    // Get still hands out the timing, with IsValid false, so a caller has to check validity
    // itself. Byte 8 of the descriptor, 0xc8, is the front porch of 200 read back below.
    QVERIFY(!timing.IsValid());
    QCOMPARE(timing.GetHFront(), 200);
    const QString out = dir.filePath(QStringLiteral("n-out.bin"));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    // The export must return the original 18 bytes. Rebuilding them from the model's values could
    // change a timing the model cannot hold.
    QCOMPARE(readFile(out).mid(54, 18).toHex(' '), negative.toHex(' '));
    // A new timing (1024 x 768 at 60 Hz) in its place: a quarter of its active size in mm.
    DetailedResolutionClass fresh(0);
    // Set replaces the kept bytes as well, so the next export writes the new timing and not the
    // one that was read.
    QVERIFY(display.DetailedResolutions().Set(0, fresh));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    unsigned char expected[18];
    QVERIFY(fresh.Write(expected, 18));
    QCOMPARE(readFile(out).mid(54, 18).toHex(' '), QByteArray(reinterpret_cast<char *>(expected), 18).toHex(' '));
    // 1024 / 4 is 256 (0x100) and 768 / 4 is 192 (0x0c0). The low bytes are 00 and c0, and the
    // third byte joins the high digits 1 and 0.
    QCOMPARE(readFile(out).mid(54 + 12, 3).toHex(' '), hex("00c010").toHex(' '));
}

void tst_DisplayClass::imageSize_data()
{
    QTest::addColumn<bool>("screen"); // base block screen size 53 x 30 cm, else none
    QTest::addColumn<bool>("edited"); // the active size of timing 0 edited to 1280 x 720
    // The size is in millimetres: the low eight bits of width, the low eight bits of height, then
    // one byte with the high four bits of each, width first. 320 x 180 is 0x140 x 0x0b4, stored as
    // 40 b4 10.
    QTest::addColumn<QByteArray>("first"); // image size bytes 12-14 of timing 0
    // The sample timings state no image size; unedited they keep stating none.
    QTest::newRow("no screen size, unedited") << false << false << hex("000000");
    QTest::newRow("screen size, unedited") << true << false << hex("000000");
    // An edited active size gets the screen size, else a quarter of the active size.
    QTest::newRow("no screen size, edited") << false << true << hex("40b410");
    // 53 x 30 cm is 530 x 300 mm, or 0x212 x 0x12c, stored as 12 2c 21.
    QTest::newRow("screen size, edited") << true << true << hex("122c21");
}

void tst_DisplayClass::imageSize()
{
    QFETCH(bool, screen);
    QFETCH(bool, edited);
    QTemporaryDir dir;
    QByteArray base = baseBlock(1);
    // Bytes 21 and 22 hold the screen width and height in centimetres. Zero in both means no size
    // is given.
    base[21] = screen ? 53 : 0;
    base[22] = screen ? 30 : 0;
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("s.bin"), withChecksums(base + ctaBlock())).toUtf8().constData(), true));
    if (edited) {
        // The timing is fetched, changed and set back because Get fills a separate object.
        // Changing that object alone does not reach the display.
        DetailedResolutionClass timing(0);
        QVERIFY(display.DetailedResolutions().Get(0, timing));
        timing.SetHActive(1280);
        timing.SetVActive(720);
        QVERIFY(display.DetailedResolutions().Set(0, timing));
    }
    const QString out = dir.filePath(QStringLiteral("s-out.bin"));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    const QByteArray written = readFile(out);
    QCOMPARE(written.mid(54 + 12, 3), FETCHED(QByteArray, first));
    // The extension's timing is not edited.
    QCOMPARE(written.mid(128 + 14 + 12, 3), hex("000000"));
}

void tst_DisplayClass::fixData_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("input");
    QTest::addColumn<QByteArray>("fixed");
    // Version 1.4 keeps both its version and its input byte. The older 1.2 is raised to 1.3 with
    // its analog input byte kept, and a digital 1.3 block has its input byte reduced to 0x80.
    QTest::newRow("1.4 digital kept") << hex("0104") << 0xA5 << hex("0104a5");
    QTest::newRow("1.2 analog") << hex("0102") << 0x0F << hex("01030f");
    QTest::newRow("1.3 digital") << hex("0103") << 0xA5 << hex("010380");
}

void tst_DisplayClass::fixData()
{
    QByteArray base = baseBlock();
    base.replace(18, 2, FETCHED(QByteArray, version));
    base[20] = char(FETCHED(int, input));
    // FixData gets a buffer of eight whole blocks: 128 bytes of base block plus 896 bytes, which
    // are seven empty ones.
    QByteArray full = base + QByteArray(896, '\0');
    unsigned char *data = reinterpret_cast<unsigned char *>(full.data());
    QVERIFY(DisplayClass::FixData(data, true));
    QCOMPARE(full.mid(18, 3), FETCHED(QByteArray, fixed));
    // The sample serial 12345 is cleared from the image.
    QCOMPARE(full.mid(12, 4), hex("00000000"));
    // The base block has zero in byte 24, so this bit can only have been set by FixData.
    QCOMPARE(int(full[24]) & 2, 2);
    // With its first byte changed, the block no longer starts with the EDID header, and FixData
    // must return false.
    full[0] = 1;
    const QByteArray before = full;
    QVERIFY(!DisplayClass::FixData(data, true));
    QCOMPARE(full, before);
}

void tst_DisplayClass::rawSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("blocks");
    QTest::newRow("256") << 256 << true << 1;
    // 300 bytes are two whole blocks and 44 left over. The incomplete block is ignored and does
    // not make the import fail.
    QTest::newRow("300") << 300 << true << 1;
    // Less than one whole block cannot hold a base block, so the import is refused.
    QTest::newRow("100") << 100 << false << 0;
    // 1500 bytes hold eleven whole blocks, ten of them extensions, but the image has room for
    // eight blocks, so seven extensions are kept.
    QTest::newRow("1500") << 1500 << true << 7;
}

void tst_DisplayClass::rawSizes()
{
    QFETCH(int, size);
    // The extension count matches the whole blocks in the file: 300 / 128 - 1 is 1. At size 100 it
    // is -1, which does not matter because that file is refused.
    QByteArray data = baseBlock(size / 128 - 1);
    for (int k = 1; k < 12; k++)
        data += ctaBlock();
    // Checksums go over the whole blocks only. The rest is appended unchanged, and the next line
    // cuts the data to the exact size.
    data = withChecksums(data.left(size / 128 * 128)) + data.mid(size / 128 * 128);
    data = data.left(size);
    QTemporaryDir dir;
    DisplayClass display;
    QCOMPARE(display.Import(writeFile(dir, QStringLiteral("r.bin"), data).toUtf8().constData(), true), FETCHED(bool, taken));
    QCOMPARE(display.ExtensionBlocks().GetCount(), FETCHED(int, blocks));
}

void tst_DisplayClass::formsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("pattern");
    // The first column is the export type number, the second selects the reader: ImportINF,
    // ImportEXE, or ImportFile with this text as its format.
    QTest::newRow("TXT") << 4 << QStringLiteral("(hhhhhhhhhhhhhhhh)");
    QTest::newRow("CSV") << 5 << QStringLiteral("(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)");
    QTest::newRow("DAT") << 2 << QStringLiteral("lll(oshhhhhhhhhhhhhhhh)");
    QTest::newRow("INF") << 3 << QStringLiteral("INF");
    QTest::newRow("EXE") << 6 << QStringLiteral("EXE");
}

// Each form is taken back by its reader as exactly the exported bytes.
void tst_DisplayClass::formsReadBack()
{
    QFETCH(int, type);
    QFETCH(QString, pattern);
    QTemporaryDir dir;
    DisplayClass display;
    const QByteArray source = withChecksums(baseBlock(2) + ctaBlock() + ctaBlock());
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("in.bin"), source).toUtf8().constData(), true));
    const QString bin = dir.filePath(QStringLiteral("out.bin"));
    const QString form = dir.filePath(QStringLiteral("out.form"));
    // The raw export is the reference, not the source file, because importing and writing back may
    // change bytes. Both exports come from the same display state, so they must carry the same
    // image.
    QVERIFY(display.Export(bin.toUtf8().constData(), 1, "m"));
    QVERIFY(display.Export(form.toUtf8().constData(), type, "m"));
    const QByteArray expected = readFile(bin);
    QCOMPARE(expected.size(), 384);
    DisplayClass back;
    FILE *file = fopen(form.toUtf8().constData(), "rb");
    QVERIFY(file != nullptr);
    bool taken = false;
    if (pattern == QLatin1String("INF"))
        taken = back.ImportINF(file, true);
    else if (pattern == QLatin1String("EXE"))
        taken = back.ImportEXE(file, true);
    else
        taken = back.ImportFile(file, true, pattern.toLatin1().constData());
    fclose(file);
    QVERIFY(taken);
    QCOMPARE(image(back, 384), expected);
}

void tst_DisplayClass::emptyCtaExtension()
{
    QTemporaryDir dir;
    // Only the tag and revision bytes are set, so the extension holds no data blocks and no
    // timings.
    QByteArray empty = QByteArray(128, '\0');
    empty[0] = 0x02;
    empty[1] = 0x03;
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("e.bin"), withChecksums(baseBlock(1) + empty)).toUtf8().constData(), true));
    // An extension without content is not counted, although the file announced one.
    QCOMPARE(int(display.GetData()[126]), 0);
    const QString inf = dir.filePath(QStringLiteral("e.inf"));
    QVERIFY(display.Export(inf.toUtf8().constData(), 3, "m"));
    const QByteArray text = readFile(inf);
    // The INF still writes a line for block 1. The 0x01 after the name is the registry value type,
    // and the block's bytes start with 0x02.
    QVERIFY(text.contains("HKR,EDID_OVERRIDE,\"1\",0x01,0x02,0x03,0x00"));
    // The block sums to 2 + 3 = 5, so its checksum is 256 - 5 = 251, or 0xFB.
    QVERIFY(text.contains(",0x00,0xFB\r\n"));
    const QString bin = dir.filePath(QStringLiteral("e-out.bin"));
    QVERIFY(display.Export(bin.toUtf8().constData(), 1, "m"));
    // With an extension count of zero, the raw export stops after the base block.
    QCOMPARE(readFile(bin).size(), 128);
}

// After an import, the serial lives in the properties and the image has zeros in its place. The
// export puts it back, so reading GetData directly does not show it.
void tst_DisplayClass::serialKept()
{
    QTemporaryDir dir;
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("s.bin"), withChecksums(baseBlock())).toUtf8().constData(), true));
    QCOMPARE(image(display).mid(12, 4), hex("00000000"));
    QCOMPARE(display.Properties().GetSerialID(), 12345LL);
    const QString out = dir.filePath(QStringLiteral("s-out.bin"));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    QCOMPARE(readFile(out).mid(12, 4), hex("39300000"));
}

void tst_DisplayClass::infBlockOne()
{
    QTemporaryDir dir;
    DisplayClass display;
    const QByteArray source = withChecksums(baseBlock());
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("b.bin"), source).toUtf8().constData(), true));
    // The snapshot stops before byte 126, since the extension count and the checksum change when a
    // block is added.
    const QByteArray before = image(display, 126);
    // The file has a line for block 1 only, so the base block must come from what the display
    // already holds. Its checksum byte is still zero, which does not stop the import.
    QByteArray line = "[Monitor.AddReg]\r\nHKR,EDID_OVERRIDE,\"1\",0x01";
    const QByteArray cta = ctaBlock();
    for (int index = 0; index < 128; index++)
        line += QByteArray(",0x") + QByteArray::number(uchar(cta[index]), 16).rightJustified(2, '0').toUpper();
    line += "\r\n";
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("b.inf"), line).toUtf8().constData(), true));
    QVERIFY(display.GetData()[126] >= 1);
    QCOMPARE(display.ExtensionBlocks().GetCount(), 1);
    // Only the first 54 bytes, those ahead of the descriptor slots, are required to stay as they
    // were.
    QCOMPARE(image(display, 126).mid(0, 54), before.mid(0, 54));
}

void tst_DisplayClass::datLongLabels()
{
    QTemporaryDir dir;
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("d.bin"), withChecksums(baseBlock(2) + ctaBlock() + ctaBlock())).toUtf8().constData(), true));
    const QString dat = dir.filePath(QStringLiteral("d.dat"));
    QVERIFY(display.Export(dat.toUtf8().constData(), 2, "m"));
    // Splitting at the line feed leaves the carriage return on each line, so the expected texts
    // end in one.
    const QList<QByteArray> lines = readFile(dat).split('\n');
    QCOMPARE(lines[0], QByteArray("EDID BYTES:\r"));
    QCOMPARE(lines[1], QByteArray("0x     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r"));
    QCOMPARE(lines[2], QByteArray("      ------------------------------------------------\r"));
    QVERIFY(lines[3].startsWith("0000 | 00 FF FF FF FF FF FF 00"));
    // Three blocks are 384 bytes, or 24 rows of 16 after three heading lines. The last row starts
    // at 368, which is 0x170 and needs the longer labels.
    QVERIFY(lines[3 + 24 - 1].startsWith("0170 |"));
    DisplayClass small;
    QVERIFY(small.Import(writeFile(dir, QStringLiteral("d1.bin"), withChecksums(baseBlock())).toUtf8().constData(), true));
    QVERIFY(small.Export(dat.toUtf8().constData(), 2, "m"));
    const QList<QByteArray> short_ = readFile(dat).split('\n');
    // A single block ends at label 70, so two digits are enough, and the heading is two spaces
    // shorter to stay aligned with the rows.
    QCOMPARE(short_[1], QByteArray("0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r"));
    QVERIFY(short_[3].startsWith("00 | 00 FF"));
    QVERIFY(short_[10].startsWith("70 |"));
}

void tst_DisplayClass::findings()
{
    QTemporaryDir dir;
    QByteArray broken = withChecksums(baseBlock(1) + ctaBlock());
    // Byte 200 lies in block 1 (128 to 255). It is changed after the checksums were made, so just
    // that block's sum is wrong.
    broken[200] = char(broken[200] + 1);
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("f.bin"), broken).toUtf8().constData(), true));
    QCOMPARE(display.GetFindingCount(), 1);
    char text[128];
    QVERIFY(display.GetFindingText(0, text, sizeof(text)));
    QVERIFY(QByteArray(text).startsWith("Block 1: checksum"));
    // An index past the last finding returns false, so a caller can loop until that happens.
    QVERIFY(!display.GetFindingText(1, text, sizeof(text)));
}

void tst_DisplayClass::clipboard()
{
    QTemporaryDir dir;
    DisplayClass first;
    DisplayClass second;
    // The editors pass the file name as a QString.
    QVERIFY(first.Import(writeFile(dir, QStringLiteral("c1.bin"), withChecksums(baseBlock(1) + ctaBlock())), true));
    QVERIFY(second.Import(writeFile(dir, QStringLiteral("c2.bin"), withChecksums(baseBlock())), true));
    // The clipboard is shared between display objects. Copying is possible while its content
    // differs from this display, and pasting is possible under the same condition, so neither is
    // offered right after a copy or a paste.
    QVERIFY(first.DisplayCopyPossible());
    QVERIFY(first.DisplayCopy());
    QVERIFY(!first.DisplayCopyPossible());
    QVERIFY(!first.DisplayPastePossible());
    QVERIFY(second.DisplayPastePossible());
    QVERIFY(second.DisplayPaste());
    QCOMPARE(second.ExtensionBlocks().GetCount(), 1);
    QVERIFY(!second.DisplayPastePossible());
    // Both images are written back before they are compared, so that they reflect the current
    // lists. The comparison starts at byte 35 and leaves out the identity, version and screen size
    // fields before it.
    second.DisplayWrite();
    first.DisplayWrite();
    QCOMPARE(image(second).mid(35), image(first).mid(35));

    // The extension clipboard: a pasted block reads back as the copied one.
    ExtensionBlockClass block;
    QVERIFY(first.ExtensionBlocks().Get(0, block));
    QVERIFY(block.ExtensionCopy());
    ExtensionBlockClass other;
    QVERIFY(other.ExtensionPastePossible());
    QVERIFY(other.ExtensionPaste());
    QCOMPARE(other.CEAData().GetCount(), block.CEAData().GetCount());
    QVERIFY(!other.ExtensionPastePossible());
}

void tst_DisplayClass::textAndOrder()
{
    QTemporaryDir dir;
    DisplayClass a;
    DisplayClass b;
    QVERIFY(a.Import(writeFile(dir, QStringLiteral("t.bin"), withChecksums(baseBlock())), true));
    char text[128];
    QVERIFY(a.GetText(text, sizeof(text), true));
    // The ID comes from bytes 10 ac 72 40: three letters packed in five bits each (4, 5, 12 for D,
    // E, L) and the product number 0x4072, low byte first. The name comes from the fc descriptor.
    QCOMPARE(text, "DEL4072 - TEST MON");
    QVERIFY(b.GetText(text, sizeof(text), false));
    QCOMPARE(text, " - Unknown Display");
    QVERIFY(a.DisplayDelete());
    QVERIFY(a.GetText(text, sizeof(text), true));
    // A display marked for deletion keeps its data and text. Only the suffix shows the mark.
    QCOMPARE(text, "DEL4072 - TEST MON (delete)");
    QVERIFY(DisplayClass::Compare(&b, &a) != DisplayClass::Compare(&a, &b));
    QVERIFY(!a.Save());
    QVERIFY(!a.Load("dev", "inst"));
    // Load returns false here but has still stored the IDs it was given.
    QVERIFY(a.GetDeviceID(text, sizeof(text)));
    QCOMPARE(text, "dev");
    // The order of the entries matches the type numbers 1 to 6 that Export takes, so reordering
    // this list would make a file dialog's filter index select the wrong form.
    QCOMPARE(QString::fromLatin1(DisplayClass::GetExportFormats()),
             QStringLiteral("BIN File (*.bin);;DAT File (*.dat);;INF File (*.inf);;TXT File (*.txt);;CSV File (*.csv);;EXE File (*.exe)"));
}

void tst_DisplayClass::exportRefusesType()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("keep.bin"), QByteArray("precious"));
    DisplayClass display;
    // The type is checked before the target is touched, so a refused export leaves an existing
    // file as it was.
    for (int type : {0, 7, -1})
        QVERIFY(!display.Export(path.toUtf8().constData(), type, "m"));
    QCOMPARE(readFile(path), QByteArray("precious"));
    // The type follows the extension in any letter case. An unknown extension gives 0, which
    // Export refuses.
    QCOMPARE(DisplayClass::GetExportType("a/b.TXT"), 4);
    QCOMPARE(DisplayClass::GetExportType("a.exe"), 6);
    QCOMPARE(DisplayClass::GetExportType("a.edid"), 0);
    // Only a dot in the last part of the path counts, not one in a directory name.
    QCOMPARE(DisplayClass::GetExportType("dir.bin/file"), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QVERIFY(!display.Export(dir.filePath(QStringLiteral("missing/x.bin")).toUtf8().constData(), 1, "m"));
}

void tst_DisplayClass::exportFailedWriteKeepsFile()
{
    // A write that fails part way (file size limit) leaves the old file and no temporary.
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("keep.txt"), QByteArray("precious"));
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("in.bin"), withChecksums(baseBlock())).toUtf8().constData(), true));
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write just returns an error that Export can handle.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. 100 bytes are too few
    // for 128 bytes written as hex text, so the write must fail part way.
    limit.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = display.Export(path.toUtf8().constData(), 4, "m");
    // The limit and the signal handler are restored before any check, because a failing check
    // returns at once and would leave the limit in force for the later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    QVERIFY(!written);
    QCOMPARE(readFile(path), QByteArray("precious"));
    // The two files are keep.txt and in.bin.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void tst_DisplayClass::infTextIsQuoted()
{
    QTemporaryDir dir;
    DisplayClass display;
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("in.bin"), withChecksums(baseBlock())).toUtf8().constData(), true));
    display.Properties().SetDeviceID("A\"%s\nB");
    const QString inf = dir.filePath(QStringLiteral("q.inf"));
    QVERIFY(display.Export(inf.toUtf8().constData(), 3, "Wall \"2\" 100%s\r\nX"));
    const QByteArray text = readFile(inf);
    // Quotes are doubled, while percent signs and line breaks are removed. A percent sign would
    // start a string token in an INF, and a line break would start a new line of directives.
    QVERIFY(text.contains("MODEL=\"Wall \"\"2\"\" 100sX\"\r\n"));
    // The device ID gets the same treatment and is put in upper case, so the text given above
    // becomes A""SB.
    QVERIFY(text.contains("%MODEL%=Monitor.Install,MONITOR\\A\"\"SB\r\n"));
    // The percent signs of the exporter's own tokens must remain. Only text supplied from outside
    // is filtered.
    QVERIFY(text.contains("Provider=%MFR%\r\n"));
    QVERIFY(text.contains("Signature=\"$Windows NT$\"\r\n"));
}

void tst_DisplayClass::containerIsDataOnly()
{
    QTemporaryDir dir;
    DisplayClass display;
    const QByteArray source = withChecksums(baseBlock());
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("in.bin"), source).toUtf8().constData(), true));
    const QString exe = dir.filePath(QStringLiteral("x.exe"));
    QVERIFY(display.Export(exe.toUtf8().constData(), 6, "m"));
    const QByteArray written = readFile(exe);
    QVERIFY(written.startsWith(QByteArray(DisplayClass::ContainerMagic, 16)));
    QVERIFY(!written.startsWith("MZ"));
    const QString bin = dir.filePath(QStringLiteral("x.bin"));
    QVERIFY(display.Export(bin.toUtf8().constData(), 1, "m"));
    // After the 16-byte magic come one byte of value 1 and then exactly the raw export, so a
    // change to the BIN form also changes this one.
    QCOMPARE(written.mid(16), QByteArray(1, '\x01') + readFile(bin));
    DisplayClass back;
    QVERIFY(back.Import(exe.toUtf8().constData(), true));
    QCOMPARE(back.Properties().GetSerialID(), 12345LL);
    // The first 16 bytes, which hold the header and identity fields, are left out. The serial is
    // checked through the properties instead.
    QCOMPARE(image(back, 128).mid(16), image(display, 128).mid(16));
    // A Windows executable is not taken.
    QByteArray mz = "MZ" + QByteArray(510, '\0');
    QVERIFY(!back.Import(writeFile(dir, QStringLiteral("real.exe"), mz).toUtf8().constData(), true));
}

void tst_DisplayClass::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("taken");
    QByteArray row = "HKR,EDID_OVERRIDE,\"0\",0x01";
    const QByteArray base = withChecksums(baseBlock());
    // The row without any block data is extended by all 128 values, giving a correct line that the
    // cases below spoil in one way each.
    QByteArray good = row;
    for (char c : base)
        good += ",0x" + QByteArray::number(uchar(c), 16);
    QTest::newRow("inf 129 values") << (good + ",0x00\r\n") << false;
    // The line ends in the checksum 0x66. Cutting those four characters and adding 0x100 keeps the
    // count at 128 but makes the last value too large for a byte.
    QTest::newRow("inf value 256") << (good.left(good.size() - 4) + "0x100\r\n") << false;
    // Block numbers run from 0 to 7, so 8 lies just past the end of the image.
    QTest::newRow("inf block 8") << (QByteArray(good).replace("\"0\"", "\"8\"") + "\r\n") << false;
    QTest::newRow("inf ok") << (good + "\r\n") << true;
    // The correct line after the 7f byte must not be reached, so the whole file is refused.
    QTest::newRow("inf stops at 7f") << ("\x7f\r\n" + good + "\r\n") << false;
    // The three short lines stand for the headings of a DAT file. The offset is far outside the
    // image and must not be used as a write position.
    QTest::newRow("dat huge offset") << QByteArray("a\nb\nc\nFFFFFFFF | 00 FF FF FF FF FF FF 00 00 00 00 00 00 00 00 00\n") << false;
    // The first row must be labelled 0. A start at 10 would leave the first 16 bytes unset.
    QTest::newRow("dat offset out of step") << QByteArray("a\nb\nc\n10 | 00 FF FF FF FF FF FF 00 00 00 00 00 00 00 00 00\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no header") << QByteArray(256, '\x11') << false;
    QTest::newRow("long line") << QByteArray(5000, 'F') << false;
    QTest::newRow("csv over 255") << QByteArray("100,FF,FF") << false;
}

void tst_DisplayClass::hostileFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    DisplayClass display;
    // Each row is stored under the same .dat name, and the correct INF line is still taken, so the
    // content and not the extension decides how a file is read.
    QCOMPARE(display.Import(writeFile(dir, QStringLiteral("h.dat"), content).toUtf8().constData(), true), FETCHED(bool, taken));
    QVERIFY(!display.Import(dir.filePath(QStringLiteral("absent.bin")).toUtf8().constData(), true));
}

void tst_DisplayClass::largeFileRefused()
{
    // Megabytes of white space and hex-like text are not scanned by the text readers.
    QTemporaryDir dir;
    // 3 << 20 is 3 MiB of spaces. The single digit at the very end would be found only by scanning
    // all of it.
    QByteArray big(3 << 20, ' ');
    big[big.size() - 1] = '0';
    DisplayClass display;
    QVERIFY(!display.Import(writeFile(dir, QStringLiteral("big.txt"), big).toUtf8().constData(), true));
    // The refusal is also reported as a finding, so the user can be told why nothing was loaded.
    QCOMPARE(display.GetFindingCount(), 1);
    // Devices are not read: they could feed the line readers without end.
    QVERIFY(!display.Import("/dev/zero", true));
    QVERIFY(!display.Import(dir.path().toUtf8().constData(), true));
    // A raw EDID with a large tail is still a raw EDID.
    const QByteArray raw = withChecksums(baseBlock()) + QByteArray(2 << 20, '\0');
    // The size limit concerns the text readers only: this file is over 2 MiB but starts with a
    // valid base block.
    QVERIFY(display.Import(writeFile(dir, QStringLiteral("big.bin"), raw).toUtf8().constData(), true));
}

// Creates a main function with a QCoreApplication, so the tests need no display server. The moc
// file has to be included because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_DisplayClass)
#include "tst_DisplayClass.moc"
