// The firmware file's trailer: which files are refused and why, the packets and the check
// packet, the file tag, and which targets a tag fits (an HDMI file never fits an HDMI-4K card,
// an empty tag fits nothing).
#include "AllocationPeak.h"
#include "FirmwareFile.h"
#include "Settings/FirmwareImage.h"

#include <QTemporaryDir>
#include <QtTest>

using TestSupport::firmware;
using TestSupport::payloadOf;

// QTest finds a data column's type through its metatype, so the status column of status_data() and
// its QFETCH in status() need the enum declared here.
Q_DECLARE_METATYPE(FirmwareImage::Status)

class tst_FirmwareImage : public QObject
{
    Q_OBJECT

private slots:
    void status_data();
    void status();
    void packets_data();
    void packets();
    void unreadableFile();
    void largeFileNotReadWhole_data();
    void largeFileNotReadWhole();
    void fits_data();
    void fits();
};

// The refused rows start from a good file and spoil one thing, so a row that fails points at one
// check. The third argument of firmware() puts a chosen size into the trailer in place of the
// payload's true one.
void tst_FirmwareImage::status_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<FirmwareImage::Status>("status");
    QTest::addColumn<QString>("fileTag");

    const QByteArray tag = "KQ(IN_MCU_HDMI)";
    // The tag is read without its closing bracket: "KQ(IN_MCU_HDMI)" in the file becomes
    // "KQ(IN_MCU_HDMI", the form in which fits() takes it.
    QTest::newRow("valid") << firmware(payloadOf(100), tag) << FirmwareImage::Status::Valid << "KQ(IN_MCU_HDMI";
    // The trailer alone is 76 bytes. A file of just that length is well formed with no payload, so
    // it is Empty and its tag can still be read; one byte less cannot hold a trailer and is
    // Invalid.
    QTest::newRow("76 bytes, size 0") << firmware(QByteArray(), tag) << FirmwareImage::Status::Empty << "KQ(IN_MCU_HDMI";
    QTest::newRow("75 bytes") << firmware(QByteArray(), tag).left(75) << FirmwareImage::Status::Invalid << "";
    QTest::newRow("empty file") << QByteArray() << FirmwareImage::Status::Invalid << "";
    // The stated size must equal the file's length less the 76 bytes of the trailer. Here the file
    // is 176 bytes long, so 100 is accepted while 101 and 99 are both refused.
    QTest::newRow("size one more") << firmware(payloadOf(100), tag, 101) << FirmwareImage::Status::Invalid << "";
    QTest::newRow("size one less") << firmware(payloadOf(100), tag, 99) << FirmwareImage::Status::Invalid << "";
    // 0xFFFFFFFF is 4294967295 unsigned but -1 as a signed 32-bit number, so this row also catches
    // a size that is compared after a narrowing conversion.
    QTest::newRow("size beyond 2 GiB") << firmware(payloadOf(100), tag, 0xFFFFFFFFu) << FirmwareImage::Status::Invalid << "";
    QTest::newRow("signature") << firmware(payloadOf(100), tag, -1, "qpfm") << FirmwareImage::Status::Invalid << "";
    QTest::newRow("signature case") << firmware(payloadOf(100), tag, -1, "QPFN") << FirmwareImage::Status::Invalid << "";
    // The cut is at the last bracket, not the first: in "KQ(a)b)c" that is position 6, which
    // leaves "KQ(a)b" and drops the "c" behind it.
    QTest::newRow("tag cut at its last )") << firmware(payloadOf(10), "KQ(a)b)c") << FirmwareImage::Status::Valid << "KQ(a)b";
    QTest::newRow("tag without )") << firmware(payloadOf(10), "KQ(IN_MCU") << FirmwareImage::Status::Valid << "KQ(IN_MCU";
    // With 28 characters there is no NUL to stop at, so the reader must be bounded by the length
    // of the field. The closing bracket is then cut as usual and 27 characters remain.
    QTest::newRow("tag of 28 characters, no NUL")
        << firmware(payloadOf(10), "KQ(OUT_FPGA_HDMI-4K@60_LONG)") << FirmwareImage::Status::Valid
        << "KQ(OUT_FPGA_HDMI-4K@60_LONG";
    QTest::newRow("empty tag") << firmware(payloadOf(10), "") << FirmwareImage::Status::Valid << "";
}

void tst_FirmwareImage::status()
{
    QFETCH(QByteArray, file);
    QFETCH(FirmwareImage::Status, status);
    QFETCH(QString, fileTag);
    const FirmwareImage image(file);
    QCOMPARE(image.status(), status);
    // The tag is compared just for Valid and Empty. The empty string in the Invalid rows fills the
    // column and promises nothing about fileTag() of a refused file.
    if (status == FirmwareImage::Status::Valid || status == FirmwareImage::Status::Empty)
        QCOMPARE(image.fileTag(), fileTag);
}

// Packets carry 1024 bytes, and the count is rounded up: 3000 bytes make two full packets and one
// with 3000 - 2048 = 952. An exact multiple gets no extra empty packet, so 2048 gives 2 and the
// last one holds 1024.
void tst_FirmwareImage::packets_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastPayload");
    QTest::newRow("3000 bytes") << 3000 << 3 << 952;
    QTest::newRow("exactly 2048") << 2048 << 2 << 1024;
    QTest::newRow("one byte") << 1 << 1 << 1;
    QTest::newRow("1025 bytes") << 1025 << 2 << 1;
}

void tst_FirmwareImage::packets()
{
    QFETCH(int, size);
    QFETCH(int, count);
    QFETCH(int, lastPayload);
    const QByteArray payload = payloadOf(size);
    const QByteArray file = firmware(payload, "KQ(CTRL)");
    const FirmwareImage image(file);
    QCOMPARE(image.packetCount(), count);
    QByteArray joined;
    for (int k = 0; k < count; ++k) {
        // The last packet has the full size as well; what the payload does not fill is padding.
        QCOMPARE(image.packet(k).size(), FirmwareImage::kPacketSize);
        joined += image.packet(k);
    }
    QCOMPARE(joined.left(size), payload);
    // The padding is 0xFF. For 3000 bytes it is 1024 - 952 = 72 bytes long; for 2048 the expected
    // array is empty, so the packets must end exactly with the payload.
    QCOMPARE(joined.mid(size), QByteArray(FirmwareImage::kPacketSize - lastPayload, char(0xFF)));
    QCOMPARE(image.payload(), payload);
    // The trailer comes back byte for byte as it stands in the file, and the joined packets above
    // hold none of it.
    QCOMPARE(image.trailer(), file.right(76));
}

// A file that cannot be opened has a status of its own, so it can be told from one that was read
// and refused as Invalid.
void tst_FirmwareImage::unreadableFile()
{
    QCOMPARE(FirmwareImage::load(QStringLiteral("/nonexistent/firmware.bin")).status(), FirmwareImage::Status::Unreadable);
}

// A file chosen by mistake may be of any size: one larger than any firmware, or one whose
// trailer does not name its payload, is refused without being read whole. The files are sparse,
// so they take no room on the disk.
void tst_FirmwareImage::largeFileNotReadWhole_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("trailerFits");
    // The trailer is right in this row and the next, so the size limit alone can refuse them. The
    // next row is the smallest size above kMaxFileSize.
    QTest::newRow("1 GB, trailer naming its payload") << (qint64(1) << 30) << true;
    QTest::newRow("64 MiB and one byte, trailer naming its payload") << FirmwareImage::kMaxFileSize + 1 << true;
    // This size is below the limit, so here the refusal has to come from the trailer.
    QTest::newRow("60 MiB without a trailer") << qint64(60) * 1024 * 1024 << false;
}

void tst_FirmwareImage::largeFileNotReadWhole()
{
    QFETCH(qint64, size);
    QFETCH(bool, trailerFits);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing leaves a hole where the payload would be, and just the trailer is written
        // behind it. The block closes the file, so the trailer has left QFile's buffer before
        // load() opens the path.
        QVERIFY(file.resize(size - FirmwareImage::kTrailerSize));
        QVERIFY(file.seek(size - FirmwareImage::kTrailerSize));
        // With an empty payload firmware() returns the trailer alone. The size given to it is the
        // length of the hole, which makes the trailer agree with the file.
        const QByteArray trailer = TestSupport::firmware(QByteArray(), "KQ(CTRL_MCU)", size - FirmwareImage::kTrailerSize);
        QCOMPARE(file.write(trailerFits ? trailer : QByteArray(FirmwareImage::kTrailerSize, 'x')),
                 qint64(FirmwareImage::kTrailerSize));
    }
    QCOMPARE(QFileInfo(path).size(), size);
    // Created directly before load(), so that the test's own earlier buffers do not count towards
    // the peak.
    AllocationPeak peak;
    const FirmwareImage image = FirmwareImage::load(path);
    QCOMPARE(image.status(), FirmwareImage::Status::Invalid);
    // The smallest file here is 60 MiB, so reading one whole would go far past 4 MiB, while
    // reading a trailer stays far below it.
    QVERIFY2(peak.peakAbove() < 4 * 1024 * 1024, qPrintable(QString::number(peak.peakAbove())));
}

// The rows ask for more than a prefix match: the tag must start the target and also end where a
// part of the name ends. "KQ(IN_MCU" is followed by "_" in "KQ(IN_MCU_HDMI" and fits.
void tst_FirmwareImage::fits_data()
{
    QTest::addColumn<QString>("fileTag");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fits");
    QTest::newRow("all input MCUs: HDMI") << "KQ(IN_MCU" << "KQ(IN_MCU_HDMI" << true;
    QTest::newRow("all input MCUs: HDMI-4K@60") << "KQ(IN_MCU" << "KQ(IN_MCU_HDMI-4K@60" << true;
    QTest::newRow("all input MCUs: not FPGA") << "KQ(IN_MCU" << "KQ(IN_FPGA_HDMI" << false;
    QTest::newRow("HDMI file: HDMI card") << "KQ(IN_MCU_HDMI" << "KQ(IN_MCU_HDMI" << true;
    // The tag is a true prefix of this target, but the next character is "-", which continues the
    // name HDMI-4K. A plain startsWith() would accept it.
    QTest::newRow("HDMI file: not HDMI-4K") << "KQ(IN_MCU_HDMI" << "KQ(IN_MCU_HDMI-4K" << false;
    QTest::newRow("HDMI file: not HDMI-4K@60") << "KQ(IN_MCU_HDMI" << "KQ(IN_MCU_HDMI-4K@60" << false;
    QTest::newRow("HDMI file: not an absent card") << "KQ(IN_MCU_HDMI" << "KQ(IN_MCU_NULL" << false;
    QTest::newRow("HDMI-4K file: HDMI-4K card") << "KQ(IN_FPGA_HDMI-4K" << "KQ(IN_FPGA_HDMI-4K" << true;
    QTest::newRow("HDMI-4K file: not HDMI") << "KQ(IN_FPGA_HDMI-4K" << "KQ(IN_FPGA_HDMI" << false;
    QTest::newRow("control card: MCU") << "KQ(CTRL" << "KQ(CTRL_MCU_A0" << true;
    QTest::newRow("control card: FPGA") << "KQ(CTRL" << "KQ(CTRL_FPGA_G0" << true;
    QTest::newRow("A0 FPGA on A0") << "KQ(CTRL_FPGA_A0" << "KQ(CTRL_FPGA_A0" << true;
    QTest::newRow("A0 FPGA not on G0") << "KQ(CTRL_FPGA_A0" << "KQ(CTRL_FPGA_G0" << false;
    // This target keeps its closing bracket, so a bracket directly after the tag counts as an end
    // of the name too.
    QTest::newRow("media board") << "KQ(CTRL_HISI" << "KQ(CTRL_HISI)" << true;
    QTest::newRow("front panel") << "KQ(FRONT_MCU" << "KQ(FRONT_MCU" << true;
    QTest::newRow("output DVI") << "KQ(OUT_MCU_DVI" << "KQ(OUT_MCU_DVI" << true;
    QTest::newRow("empty tag: nothing") << "" << "KQ(IN_MCU_HDMI" << false;
    QTest::newRow("empty tag: not the media board") << "" << "KQ(CTRL_HISI)" << false;
    // "KQ(" starts every target in this table but names none, so it has to be refused just like
    // the empty tag.
    QTest::newRow("KQ( alone: nothing") << "KQ(" << "KQ(IN_MCU_HDMI" << false;
    QTest::newRow("KQ( alone: not the media board") << "KQ(" << "KQ(CTRL_HISI)" << false;
    QTest::newRow("case counts") << "kq(in_mcu" << "KQ(IN_MCU_HDMI" << false;
    QTest::newRow("longer than the target") << "KQ(IN_MCU_HDMI_X" << "KQ(IN_MCU_HDMI" << false;
}

void tst_FirmwareImage::fits()
{
    QFETCH(QString, fileTag);
    QFETCH(QString, expected);
    QFETCH(bool, fits);
    QCOMPARE(FirmwareImage::fits(fileTag, expected), fits);
}

QTEST_MAIN(tst_FirmwareImage)
#include "tst_FirmwareImage.moc"
