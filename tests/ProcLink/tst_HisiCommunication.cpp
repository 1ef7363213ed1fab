/*
 * Drives the board link, reached through link(), against a scripted FakeMediaBoard and compares
 * the bytes that arrive there, the values the link returns and the messages it logs. One board
 * serves the whole run: init() resets its script, account and settings and logs in, a test then
 * scripts replies and sends requests, and cleanup() logs out. The recorded frames are cleared
 * after login, so a test counts its own requests from zero. Scripted replies cover refusals, split
 * headers, foreign frames, oversized bodies and lost connections, and many tests end with one more
 * request to show whether the link is still usable.
 */
#include "AllocationPeak.h"
#include "BoardLinkTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace BoardLinkTest;
using Reply = FakeMediaBoard::Reply;

namespace {

// Lets a table row name a request as plain data; run() turns the value into the call on the link.
enum Operation { DeleteBkg, SetBkgPlan, DeleteOsd, Reboot, PreviewOn, PreviewOff, Upgrade };

// Parameters that an operation has no use for are ignored, so rows pass 0 or an empty array there.
// The result is the link's own verdict, which operations() compares with the scripted code.
bool run(Operation operation, int a, int b, const QByteArray &data)
{
    switch (operation) {
    case DeleteBkg: return link()->deleteBKG(a);
    case SetBkgPlan: return link()->setBKGPlan(a, b);
    case DeleteOsd: return link()->deleteOSD(a);
    case Reboot: return link()->reboot();
    case PreviewOn: return link()->setPreviewFlag(true);
    case PreviewOff: return link()->setPreviewFlag(false);
    case Upgrade: return link()->upgrade(data);
    }
    return false;
}

// Encodes a number as a protobuf varint: seven bits per byte, lowest first, with the top bit set
// while more bytes follow. 1920 gives 80 0F: its low seven bits are 0, which becomes 80, and 1920
// >> 7 is 15. The do-while makes 0 come out as one byte, 00.
QByteArray varint(quint64 value)
{
    QByteArray bytes;
    do {
        quint8 byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        bytes.append(static_cast<char>(byte));
    } while (value);
    return bytes;
}

// Pixels a downloaded tile may exceed 1920 x 1080 by, on each side.
constexpr int kTileMargin = 64;

// A JPEG whose frame header names another size than its data holds.
QByteArray claimingSize(QByteArray jpeg, int width, int height)
{
    // Looks for a start-of-frame marker, FF C0 to FF C2. After the two marker bytes come two of
    // length and one of precision, so the height is at offset 5 and the width at offset 7, both
    // big-endian. The bound i + 9 keeps the last width byte inside the array.
    for (int i = 0; i + 9 <= jpeg.size(); ++i) {
        const uchar marker = static_cast<uchar>(jpeg.at(i + 1));
        if (static_cast<uchar>(jpeg.at(i)) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            qToBigEndian<quint16>(static_cast<quint16>(height), jpeg.data() + i + 5);
            qToBigEndian<quint16>(static_cast<quint16>(width), jpeg.data() + i + 7);
            return jpeg;
        }
    }
    // Without a frame header the result is empty; the test that uses the row checks for that
    // before scripting the reply.
    return QByteArray();
}

} // namespace

// Both types travel through the test tables, and addColumn() and QFETCH need them known to the
// meta-type system.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(FakeMediaBoard::Reply)

// The board link against a fake media board that answers at once.
class tst_HisiCommunication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headEncoding_data();
    void headEncoding();
    void deleteBkgWorkedExample();
    void heartbeatFrame();
    void operations_data();
    void operations();
    void messageIdsIncrease();

    void downloadBkg();
    void downloadBkgFailures_data();
    void downloadBkgFailures();
    void downloadBkgPictureTooLarge_data();
    void downloadBkgPictureTooLarge();
    void downloadBkgPictureAtTheMargin();
    void downloadBkgScans_data();
    void downloadBkgScans();
    void uploadBkg();
    void uploadBkgNullPicture();
    void uploadBkgIndexRefused();
    void uploadOsd_data();
    void uploadOsd();
    void uploadOsdNullPicture();

    void login_data();
    void login();
    void loginSecretNeverLogged();
    void connectRefused();

    void sizeMismatchSendsNothing_data();
    void sizeMismatchSendsNothing();
    void notLoggedIn();
    void replyCodes_data();
    void replyCodes();
    void secondRequestWhileWaiting();
    void staleBytesDropped();
    void splitHeader_data();
    void splitHeader();
    void foreignFrameSkipped_data();
    void foreignFrameSkipped();
    void replyBodyCutToSize();
    void replyBodyTooLarge_data();
    void replyBodyTooLarge();
    void replyBodyReservedAsItArrives_data();
    void replyBodyReservedAsItArrives();
    void previewSignals();

    void heartbeatKeepsLinkAlive();
    void heartbeatWaitsForIdleLink();
    void heartbeatRetriesThenCloses();
    void heartbeatRecoversAfterMiss();
    void boardClosesConnection();
    void boardOutlivesClientsGoneMidRun();
    void loginRightAfterClose();
    void disconnectSlot();

    void temporaryDir();

private:
    // Created once in initTestCase() and shared by the tests, so a script or frame list left
    // behind would leak into the next test; init() and cleanup() clear them.
    std::unique_ptr<FakeMediaBoard> m_board;
};

// A failure here makes Qt Test skip the test functions, so nothing runs against a board without a
// port.
void tst_HisiCommunication::initTestCase()
{
    prepareApplication();
    m_board = std::make_unique<FakeMediaBoard>();
    QVERIFY(m_board->port() != 0);
}

// Brings link and board to one known state. The script is cleared before login so that a login
// reply scripted by an earlier test cannot apply, and the settings are cleared so that the link
// falls back to its built-in account, which matches the one set here.
void tst_HisiCommunication::init()
{
    link()->setTiming(fastTiming());
    m_board->clearScript();
    m_board->setAccount(QStringLiteral("admin"), QStringLiteral("admin"));
    QSettings().clear();
    QVERIFY(BoardLinkTest::login(*m_board));
    // The login request is recorded like other frames. Waiting for it before clearing keeps it
    // from turning up later in a test's own count.
    QVERIFY(m_board->waitForFrames(1));
    m_board->clearFrames();
}

void tst_HisiCommunication::cleanup()
{
    QVERIFY(logout(*m_board));
    m_board->clearFrames();
}

void tst_HisiCommunication::headEncoding_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("flag");
    QTest::addColumn<quint32>("size");
    QTest::addColumn<QByteArray>("expected");

    // The header is 24 bytes: the id in eight bytes, low byte first, then one byte each for type,
    // subtype, code and flag, the size in four bytes, low byte first, and eight zero bytes. Size 2
    // therefore reads 02 00 00 00.
    QTest::newRow("deleteBKG header")
        << Q_INT64_C(0x0102030405060708) << 4 << 5 << 0 << 2 << 2u
        << FakeMediaBoard::fromHex("08 07 06 05 04 03 02 01 04 05 00 02 02 00 00 00 00 00 00 00 00 00 00 00");
    QTest::newRow("heartbeat")
        << Q_INT64_C(1766311200000) << 253 << 0 << 0 << 0 << 0u
        << FakeMediaBoard::fromHex("00 05 5A 40 9B 01 00 00 FD 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // The id -2 shows that the sign survives: FE followed by seven FF. The size is one more than
    // the largest reply body the link takes, so encoding and decoding must carry it unchanged; the
    // limit is applied elsewhere.
    QTest::newRow("reply with code and large size")
        << Q_INT64_C(-2) << 3 << 1 << 32 << 0 << 0x04000001u
        << FakeMediaBoard::fromHex("FE FF FF FF FF FF FF FF 03 01 20 00 01 00 00 04 00 00 00 00 00 00 00 00");
}

void tst_HisiCommunication::headEncoding()
{
    QFETCH(qint64, id);
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(int, code);
    QFETCH(int, flag);
    QFETCH(quint32, size);
    QFETCH(QByteArray, expected);

    HISI_MSG_HEAD_T head;
    head.MSG_ID = id;
    head.MSG_TYPE = static_cast<quint8>(type);
    head.MSG_SUBTYPE = static_cast<quint8>(subtype);
    head.MSG_RET_CODE = static_cast<quint8>(code);
    head.MSG_FLAG = static_cast<quint8>(flag);
    head.MSG_SIZE = size;
    QCOMPARE(HisiCommunication::encodeHead(head).toHex(' '), expected.toHex(' '));

    // Decodes the expected bytes and not the encoder's output, so the same mistake in both
    // directions cannot cancel itself out.
    const HISI_MSG_HEAD_T decoded = HisiCommunication::decodeHead(expected);
    QCOMPARE(decoded.MSG_ID, id);
    QCOMPARE(int(decoded.MSG_TYPE), type);
    QCOMPARE(int(decoded.MSG_SUBTYPE), subtype);
    QCOMPARE(int(decoded.MSG_RET_CODE), code);
    QCOMPARE(int(decoded.MSG_FLAG), flag);
    QCOMPARE(decoded.MSG_SIZE, size);
}

void tst_HisiCommunication::deleteBkgWorkedExample()
{
    QVERIFY(link()->deleteBKG(0));
    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    QCOMPARE(frames.size(), 1);
    const QByteArray raw = frames.first().raw;
    // 24 bytes of header and 2 of body.
    QCOMPARE(raw.size(), 26);
    // The id differs from run to run, so it is checked for plausibility and the fixed comparison
    // starts behind it, at byte 8.
    QVERIFY(isRecentMessageId(frames.first().id));
    // Index 0 goes out one-based, as 01, followed by a constant FF. The size field, 02 00 00 00,
    // counts just these two body bytes.
    QCOMPARE(raw.mid(8).toHex(' '),
             FakeMediaBoard::fromHex("04 05 00 02 02 00 00 00 00 00 00 00 00 00 00 00 01 FF").toHex(' '));
}

void tst_HisiCommunication::heartbeatFrame()
{
    link()->keepLife();
    QTRY_COMPARE(m_board->frames().size(), 1);
    const FakeMediaBoard::Frame frame = m_board->frames().first();
    QCOMPARE(frame.raw.size(), 24);
    QVERIFY(isRecentMessageId(frame.id));
    // Behind the id there is the type, FD, and 15 zero bytes. The flag is thus 0 here, where the
    // requests in operations() carry 2, and the size is 0 because a heartbeat has no body.
    QCOMPARE(frame.raw.mid(8), FakeMediaBoard::fromHex("FD") + QByteArray(15, '\0'));
    QVERIFY(link()->isLogin());
}

void tst_HisiCommunication::operations_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QByteArray>("body");

    // The literal is split because a hex escape takes in all hex digits that follow, and the E of
    // ELF is one. The 3004 bytes must reach the board unchanged.
    const QByteArray firmware = QByteArray("\x7f" "ELF", 4) + QByteArray(3000, '\xA5');
    QTest::newRow("deleteBKG 0") << DeleteBkg << 0 << 0 << QByteArray() << 1 << 4 << 5 << FakeMediaBoard::fromHex("01 FF");
    // The one-based index is cut to one byte: 255 + 1 is 256, which leaves 00.
    QTest::newRow("deleteBKG 255 wraps") << DeleteBkg << 255 << 0 << QByteArray() << 1 << 4 << 5 << FakeMediaBoard::fromHex("00 FF");
    QTest::newRow("deleteBKG refused") << DeleteBkg << 1 << 0 << QByteArray() << 9 << 4 << 5 << FakeMediaBoard::fromHex("02 FF");
    QTest::newRow("setBKGPlan 1 3") << SetBkgPlan << 1 << 3 << QByteArray() << 1 << 4 << 7 << FakeMediaBoard::fromHex("02 03");
    // Only the first number is made one-based. The plan number is sent as it is, cut to its low
    // byte: 3 stays 03 and 256 becomes 00.
    QTest::newRow("setBKGPlan plan 256 wraps") << SetBkgPlan << 0 << 256 << QByteArray() << 1 << 4 << 7 << FakeMediaBoard::fromHex("01 00");
    QTest::newRow("setBKGPlan refused") << SetBkgPlan << 0 << 0 << QByteArray() << 2 << 4 << 7 << FakeMediaBoard::fromHex("01 00");
    QTest::newRow("deleteOSD 2") << DeleteOsd << 2 << 0 << QByteArray() << 1 << 4 << 13 << FakeMediaBoard::fromHex("03");
    // Code 0 counts as a refusal too; success is code 1 alone.
    QTest::newRow("deleteOSD refused") << DeleteOsd << 0 << 0 << QByteArray() << 0 << 4 << 13 << FakeMediaBoard::fromHex("01");
    QTest::newRow("reboot") << Reboot << 0 << 0 << QByteArray() << 1 << 7 << 1 << QByteArray();
    QTest::newRow("reboot refused") << Reboot << 0 << 0 << QByteArray() << 3 << 7 << 1 << QByteArray();
    QTest::newRow("preview on") << PreviewOn << 0 << 0 << QByteArray() << 1 << 7 << 6 << FakeMediaBoard::fromHex("01");
    QTest::newRow("preview off") << PreviewOff << 0 << 0 << QByteArray() << 1 << 7 << 6 << FakeMediaBoard::fromHex("00");
    QTest::newRow("upgrade") << Upgrade << 0 << 0 << firmware << 1 << 7 << 3 << firmware;
    QTest::newRow("upgrade refused") << Upgrade << 0 << 0 << firmware << 4 << 7 << 3 << firmware;
}

void tst_HisiCommunication::operations()
{
    QFETCH(Operation, operation);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(QByteArray, body);

    Reply reply;
    reply.code = code;
    // The reply has to be scripted before the request, since the board answers at once.
    m_board->setReply(static_cast<quint8>(type), static_cast<quint8>(subtype), reply);

    QCOMPARE(run(operation, a, b, data), code == 1);
    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    // One frame in the refused rows as well: the link does not repeat a request that the board has
    // turned down.
    QCOMPARE(frames.size(), 1);
    const FakeMediaBoard::Frame frame = frames.first();
    QCOMPARE(int(frame.type), type);
    QCOMPARE(int(frame.subtype), subtype);
    QCOMPARE(int(frame.code), 0);
    QCOMPARE(int(frame.flag), 2);
    QCOMPARE(frame.size, static_cast<quint32>(body.size()));
    QCOMPARE(frame.reserved, QByteArray(8, '\0'));
    QCOMPARE(frame.body.toHex(' '), body.toHex(' '));
    // A refusal ends the request, not the session.
    QVERIFY(link()->isLogin());
}

void tst_HisiCommunication::messageIdsIncrease()
{
    // The requests follow each other so closely that an id taken from a clock alone could repeat.
    // The strict comparison below catches equal ids as well as falling ones.
    for (int i = 0; i < 5; ++i)
        QVERIFY(link()->deleteOSD(i));
    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    QCOMPARE(frames.size(), 5);
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY2(frames.at(i).id > frames.at(i - 1).id, "two requests must never share a message id");
}

void tst_HisiCommunication::downloadBkg()
{
    Reply reply;
    reply.body = jpeg(picture(1920, 1080, Qt::red));
    m_board->setReply(kDownload, 1, reply);

    const QImage image = link()->downloadBKG(0, 2, 5, 0);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(1920, 1080));
    const QColor centre = image.pixelColor(960, 540);
    // JPEG is lossy, so the colour is compared with some tolerance and at the centre, far from the
    // edges.
    QVERIFY2(centre.red() > 240 && centre.green() < 16 && centre.blue() < 16, qPrintable(centre.name()));

    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(int(frames.first().type), 3);
    QCOMPARE(int(frames.first().subtype), 1);
    QCOMPARE(int(frames.first().flag), 0);
    // The body is a row of protobuf fields, a tag byte and then a varint. 18 02 and 30 05 carry
    // the second and third arguments unchanged, 38 01 is the first argument plus one, and 80 0F
    // and B8 08 are 1920 and 1080.
    QCOMPARE(frames.first().body.toHex(' '),
             FakeMediaBoard::fromHex("08 01 18 02 20 80 0F 28 B8 08 30 05 38 01").toHex(' '));
}

void tst_HisiCommunication::downloadBkgFailures_data()
{
    QTest::addColumn<Reply>("reply");

    Reply refused;
    refused.code = 7;
    // A valid picture comes with the refusal, so a link that looked at the body and ignored the
    // code would return an image and fail the row.
    refused.body = jpeg(picture(8, 8, Qt::blue));
    QTest::newRow("refused") << refused;

    Reply garbage;
    garbage.body = QByteArray("not a picture");
    QTest::newRow("undecodable body") << garbage;

    Reply empty;
    // A reply left at its defaults reports success, so the missing picture alone has to produce
    // the null image.
    QTest::newRow("empty body") << empty;
}

void tst_HisiCommunication::downloadBkgFailures()
{
    QFETCH(Reply, reply);
    m_board->setReply(kDownload, 1, reply);
    QVERIFY(link()->downloadBKG(1, 0, 0, 0).isNull());
    QVERIFY(link()->isLogin());
}

// The size is read from the picture's header; nothing larger than the tile asked for (with a
// small margin) is decoded, so a few hundred bytes cannot make the link take gigabytes.
void tst_HisiCommunication::downloadBkgPictureTooLarge_data()
{
    QTest::addColumn<QByteArray>("body");

    const QByteArray small = jpeg(picture(16, 16, Qt::red));
    // At four bytes per pixel, 16000 x 16000 would take 1,024,000,000 bytes once decoded, while
    // the file itself stays as small as the 16 x 16 picture it was made from.
    QTest::newRow("claims 16000 x 16000") << claimingSize(small, 16000, 16000);
    QTest::newRow("claims 65500 x 65500") << claimingSize(small, 65500, 65500);
    // This picture really has its 1985 x 1080 pixels, so the row tests the exact limit of 1984 and
    // not a false header.
    QTest::newRow("one pixel past the margin")
        << jpeg(picture(1920 + kTileMargin + 1, 1080, Qt::red));
}

void tst_HisiCommunication::downloadBkgPictureTooLarge()
{
    QFETCH(QByteArray, body);
    // An empty body would also give a null image, and the test would pass for the wrong reason.
    QVERIFY(!body.isEmpty());
    Reply reply;
    reply.body = body;
    m_board->setReply(kDownload, 1, reply);

    LogCapture capture;
    AllocationPeak peak;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link()->downloadBKG(0, 0, 0, 0).isNull());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // A tile of 1920 x 1080 needs about 8 MB at four bytes per pixel, so 32 MiB leaves room for
    // normal work but not for decoding the claimed sizes.
    QVERIFY2(peak.peakAbove() < 32 * 1024 * 1024, qPrintable(QString::number(peak.peakAbove())));
    QVERIFY(capture.contains(QStringLiteral("background picture refused")));
    QVERIFY(link()->isLogin());
}

void tst_HisiCommunication::downloadBkgPictureAtTheMargin()
{
    Reply reply;
    reply.body = jpeg(picture(1920 + kTileMargin, 1080 + kTileMargin, Qt::blue));
    m_board->setReply(kDownload, 1, reply);
    // The limit is inclusive: 1984 x 1144 is still decoded, and at its full size.
    QCOMPARE(link()->downloadBKG(0, 0, 0, 0).size(), QSize(1920 + kTileMargin, 1080 + kTileMargin));
}

// Each scan of a progressive picture costs the decoder a pass over the whole picture: a tile with
// more scans than a picture needs is refused before it is decoded.
void tst_HisiCommunication::downloadBkgScans_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decoded");

    QImage gradient(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    const QByteArray progressive = progressiveJpeg(gradient);
    int first = 0;
    // More than one scan proves that the encoder really wrote a progressive file; otherwise the
    // row below would only repeat the baseline case.
    QVERIFY(scansOf(progressive, &first).size() > 1);
    QTest::newRow("baseline") << jpeg(gradient) << true;
    QTest::newRow("progressive as encoders write it") << progressive << true;
    // A small picture is well within the size limit and cheap to decode, so the number of scans
    // alone decides these rows.
    const QByteArray small = progressiveJpeg(picture(64, 64, Qt::red));
    const int own = scansOf(small, &first).size();
    // The picture's own scans count towards the limit, so the rows add only the difference: with
    // 10 of its own, 22 repeats make 32 and 23 make 33. Below 32, both repeat counts stay
    // positive.
    QVERIFY(own > 1 && own < 32);
    // The link takes up to 32 scans.
    QTest::newRow("32 scans") << withRepeatedScans(small, 32 - own) << true;
    QTest::newRow("33 scans") << withRepeatedScans(small, 33 - own) << false;
    QTest::newRow("2000 scans") << withRepeatedScans(small, 2000) << false;
}

void tst_HisiCommunication::downloadBkgScans()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, decoded);
    QVERIFY(!body.isEmpty());
    Reply reply;
    reply.body = body;
    m_board->setReply(kDownload, 1, reply);

    LogCapture capture;
    const QImage image = link()->downloadBKG(0, 0, 0, 0);
    QCOMPARE(!image.isNull(), decoded);
    // Checked in both directions: a refusal has to be logged, and an accepted picture must not log
    // one.
    QCOMPARE(capture.contains(QStringLiteral("background picture refused")), !decoded);
    // The same text also introduces refusals for size, so the message must name the scans to prove
    // the right check stopped the picture.
    if (!decoded)
        QVERIFY(capture.contains(QStringLiteral("scans")));
    QVERIFY(link()->isLogin());
}

void tst_HisiCommunication::uploadBkg()
{
    const QImage source = picture(640, 360, QColor(0, 200, 0));
    QVERIFY(link()->uploadBKG(source, 1, 0, 3, 0));

    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    // An upload is two requests in a fixed order: the index, which announces the length of the
    // data, and then the JPEG itself.
    QCOMPARE(frames.size(), 2);
    const FakeMediaBoard::Frame index = frames.at(0);
    const FakeMediaBoard::Frame data = frames.at(1);

    QCOMPARE(int(index.type), 4);
    QCOMPARE(int(index.subtype), 2);
    QCOMPARE(int(index.flag), 1);
    QCOMPARE(int(data.type), 4);
    QCOMPARE(int(data.subtype), 3);
    QCOMPARE(int(data.flag), 2);

    // The length of the JPEG depends on the encoder, so the expected index is built from the data
    // frame that arrived; 300 bytes, for example, would be AC 02. 30 03 is the third number passed
    // and 38 02 the first plus one. The second number is 0 and has no field, as protobuf leaves
    // out default values.
    const QByteArray expectedIndex = FakeMediaBoard::fromHex("08 01 10") + varint(data.body.size())
        + FakeMediaBoard::fromHex("20 80 0F 28 B8 08 30 03 38 02");
    QCOMPARE(index.body.toHex(' '), expectedIndex.toHex(' '));

    const QImage tile = QImage::fromData(data.body, "JPG");
    // The 640 x 360 source is scaled up to the full tile before it is sent.
    QCOMPARE(tile.size(), QSize(1920, 1080));
    const QColor centre = tile.pixelColor(960, 540);
    QVERIFY2(centre.green() > 180 && centre.red() < 30, qPrintable(centre.name()));
}

void tst_HisiCommunication::uploadBkgNullPicture()
{
    // ignoreMessage() is also an expectation: the test fails if this exact text is not logged. It
    // has to be set before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, "图片数据为空");
    QVERIFY(!link()->uploadBKG(QImage(), 0, 0, 0, 0));
    // Gives a frame sent by mistake time to arrive before the empty list is taken as proof.
    QTest::qWait(50);
    QVERIFY(m_board->frames().isEmpty());
}

void tst_HisiCommunication::uploadBkgIndexRefused()
{
    Reply refused;
    refused.code = 6;
    m_board->setReply(kPicture, 2, refused);
    // The message counts from one, so the arguments 0, 2 and 4 appear as 1, 3 and 5.
    QTest::ignoreMessage(QtCriticalMsg, "底图数据上传: 方案1 屏幕3 输出卡5, 数据头发送失败");
    QVERIFY(!link()->uploadBKG(picture(32, 32, Qt::white), 0, 2, 4, 0));
    QTest::qWait(50);
    // Once the index is refused, the data frame with subtype 3 must not follow.
    QCOMPARE(m_board->frames().size(), 1);
    QCOMPARE(int(m_board->frames().first().subtype), 2);
}

void tst_HisiCommunication::uploadOsd_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("part");
    QTest::addColumn<QByteArray>("prefix");

    // The picture is preceded by nine bytes: group and part, both one-based, and seven ASCII
    // zeros.
    QTest::newRow("group 0 part 0") << 0 << 0 << FakeMediaBoard::fromHex("01 01 30 30 30 30 30 30 30");
    QTest::newRow("group 3 part 1") << 3 << 1 << FakeMediaBoard::fromHex("04 02 30 30 30 30 30 30 30");
    // Both numbers are cut to one byte after the increment: 256 leaves 00, and 300, which is
    // 0x12C, leaves 2C.
    QTest::newRow("values wrap") << 255 << 299 << FakeMediaBoard::fromHex("00 2C 30 30 30 30 30 30 30");
}

void tst_HisiCommunication::uploadOsd()
{
    QFETCH(int, group);
    QFETCH(int, part);
    QFETCH(QByteArray, prefix);

    const QImage slice = picture(1792, 64, Qt::yellow);
    QVERIFY(link()->uploadOSD(slice, group, part));
    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    QCOMPARE(frames.size(), 1);
    const FakeMediaBoard::Frame frame = frames.first();
    QCOMPARE(int(frame.type), 4);
    QCOMPARE(int(frame.subtype), 10);
    QCOMPARE(int(frame.flag), 2);
    QCOMPARE(frame.body.left(9).toHex(' '), prefix.toHex(' '));
    const QImage sent = QImage::fromData(frame.body.mid(9), "JPG");
    // Unlike a background, the slice keeps its own size and is not scaled to a tile.
    QCOMPARE(sent.size(), slice.size());
}

void tst_HisiCommunication::uploadOsdNullPicture()
{
    QTest::ignoreMessage(QtWarningMsg, "图片数据为空");
    QVERIFY(!link()->uploadOSD(QImage(), 0, 0));
    QTest::qWait(50);
    QVERIFY(m_board->frames().isEmpty());
}

void tst_HisiCommunication::login_data()
{
    QTest::addColumn<QString>("boardUser");
    QTest::addColumn<QString>("boardPassword");
    QTest::addColumn<QString>("settingUser");
    QTest::addColumn<QString>("settingPassword");
    QTest::addColumn<int>("scriptedCode");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");

    // A null string, which login() takes as "write no settings", so the link uses its built-in
    // account.
    const QString none;
    QTest::newRow("built-in account") << "admin" << "admin" << none << none << 0 << true << "登录验证成功！";
    QTest::newRow("account from settings") << "kiosk" << "s3cret" << "kiosk" << "s3cret" << 0 << true << "登录验证成功！";
    QTest::newRow("no such user") << "kiosk" << "s3cret" << "guest" << "s3cret" << 0 << false << "用户不存在！";
    QTest::newRow("wrong password") << "kiosk" << "s3cret" << "kiosk" << "nope" << 0 << false << "用户名密码错误！";
    // The board would accept the built-in account here, so the failure shows that the settings
    // replace it and that it is not tried as a second choice.
    QTest::newRow("settings differ from built-in") << "admin" << "admin" << "kiosk" << "s3cret" << 0 << false << "用户不存在！";
    QTest::newRow("other code") << "admin" << "admin" << none << none << 7 << false << "登录设备失败，错误码7";
}

void tst_HisiCommunication::login()
{
    QFETCH(QString, boardUser);
    QFETCH(QString, boardPassword);
    QFETCH(QString, settingUser);
    QFETCH(QString, settingPassword);
    QFETCH(int, scriptedCode);
    QFETCH(bool, accepted);
    QFETCH(QString, message);

    // init() has already logged in, so the test first goes back to a closed link and an empty
    // frame list.
    QVERIFY(logout(*m_board));
    m_board->clearFrames();
    m_board->setAccount(boardUser, boardPassword);
    // Code 0 in the table means that nothing is scripted and the board checks the account itself.
    if (scriptedCode) {
        Reply reply;
        reply.code = scriptedCode;
        m_board->setReply(kLogin, 0, reply);
    }
    if (!settingUser.isNull()) {
        QSettings settings;
        settings.setValue(QStringLiteral("BoardLink/UserName"), settingUser);
        settings.setValue(QStringLiteral("BoardLink/Password"), settingPassword);
    }

    LogCapture log;
    QCOMPARE(BoardLinkTest::login(*m_board), accepted);
    QVERIFY2(log.contains(message), qPrintable(log.messages().join(QLatin1Char('\n'))));
    QCOMPARE(link()->isLogin(), accepted);

    const QList<FakeMediaBoard::Frame> frames = m_board->frames();
    QCOMPARE(frames.size(), 1);
    const FakeMediaBoard::Frame frame = frames.first();
    QCOMPARE(int(frame.type), 1);
    QCOMPARE(int(frame.subtype), 0);
    QCOMPARE(int(frame.flag), 0);
    const QByteArray user = (settingUser.isNull() ? QStringLiteral("admin") : settingUser).toUtf8();
    const QByteArray password = (settingUser.isNull() ? QStringLiteral("admin") : settingPassword).toUtf8();
    // Two length-prefixed protobuf fields, tag 0A for the user and 12 for the password. The user
    // "admin" becomes 0A 05 61 64 6D 69 6E. One length byte is enough because the names here are
    // shorter than 128 bytes.
    const QByteArray expected = QByteArray("\x0a", 1) + char(user.size()) + user + QByteArray("\x12", 1)
        + char(password.size()) + password;
    QCOMPARE(frame.body.toHex(' '), expected.toHex(' '));

    if (accepted) {
        QVERIFY(link()->reboot());
    } else {
        // After a refused login the link must also drop the connection, and further requests end
        // locally with 34, the value of HISI_NOT_LOGIN.
        QVERIFY(m_board->waitForOpenConnections(0));
        QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
        QVERIFY(!link()->reboot());
    }
}

void tst_HisiCommunication::loginSecretNeverLogged()
{
    const QString secret = QStringLiteral("Zq-secret-7731");
    QVERIFY(logout(*m_board));
    m_board->setAccount(QStringLiteral("kiosk"), secret);
    QSettings settings;
    settings.setValue(QStringLiteral("BoardLink/UserName"), QStringLiteral("kiosk"));

    LogCapture log;
    // The wrong password contains the right one, so the single search below finds either of them
    // in the log.
    settings.setValue(QStringLiteral("BoardLink/Password"), secret + QLatin1Char('x'));
    QVERIFY(!BoardLinkTest::login(*m_board));
    settings.setValue(QStringLiteral("BoardLink/Password"), secret);
    QVERIFY(BoardLinkTest::login(*m_board));
    // With an empty log the loop would check nothing and pass.
    QVERIFY(!log.messages().isEmpty());
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

void tst_HisiCommunication::connectRefused()
{
    QVERIFY(logout(*m_board));
    // A port that was free a moment ago: nothing listens there.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // Port 0 lets the system choose a free port. It has to be read while the probe is still
        // listening; leaving the block then frees it.
        port = probe.serverPort();
    }
    link()->setServerPort(port);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("connectToHost timeout 127.0.0.1 %1").arg(port)));
    QVERIFY(!link()->connectTcpServer(QStringLiteral("127.0.0.1")));
    QVERIFY(!link()->isLogin());

    // A failed attempt must not keep the same link from reaching the real board afterwards.
    QVERIFY(BoardLinkTest::login(*m_board));
}

void tst_HisiCommunication::sizeMismatchSendsNothing_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("logged in") << true;
    QTest::newRow("closed") << false;
}

void tst_HisiCommunication::sizeMismatchSendsNothing()
{
    QFETCH(bool, loggedIn);
    if (!loggedIn)
        QVERIFY(logout(*m_board));

    HISI_MSG_HEAD_T request = head(kSystem, 1, 2, QByteArray("abc"));
    // Announces four bytes for a body of three. In the "closed" row the result is still the size
    // mismatch and not HISI_NOT_LOGIN, so the size is checked before the login state.
    request.MSG_SIZE = 4;
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 27");
    QCOMPARE(link()->sendData(request, QByteArray("abc"), 1000), int(HISI_SIZE_MISMATCH));
    QTest::qWait(50);
    QVERIFY(m_board->frames().isEmpty());
}

void tst_HisiCommunication::notLoggedIn()
{
    QVERIFY(logout(*m_board));
    // One expectation covers one message, so it is set again for each of the three calls.
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QCOMPARE(link()->sendData(head(kSystem, 1, 2, QByteArray()), 1000), int(HISI_NOT_LOGIN));
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QVERIFY(!link()->deleteBKG(0));
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QVERIFY(link()->downloadBKG(0, 0, 0, 0).isNull());
    QTest::qWait(50);
    QVERIFY(m_board->frames().isEmpty());
}

void tst_HisiCommunication::replyCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("success") << 1;
    QTest::newRow("zero") << 0;
    QTest::newRow("no such user") << 31;
    QTest::newRow("wrong password") << 32;
    // Above 127, so a code read as a signed byte would come back as -56.
    QTest::newRow("board's own code") << 200;
}

void tst_HisiCommunication::replyCodes()
{
    QFETCH(int, code);
    Reply reply;
    reply.code = code;
    reply.body = QByteArray("payload");
    m_board->setReply(kSystem, 9, reply);

    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    // sendData() returns the board's code itself, so a refusal is told apart from success by its
    // number.
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 1000), code);
    QCOMPARE(int(replyHead.MSG_RET_CODE), code);
    // The body is taken only on success; otherwise it is left for the next request to drop.
    QCOMPARE(replyBody, code == 1 ? QByteArray("payload") : QByteArray());
    m_board->clearScript();
    QVERIFY(link()->reboot());
}

void tst_HisiCommunication::secondRequestWhileWaiting()
{
    Reply slow;
    // The pause in the middle of the header holds the first request open for about 300 ms, long
    // enough for the second one to be tried.
    slow.splitHeaderAt = 8;
    slow.splitPauseMs = 300;
    m_board->setReply(kSystem, 1, slow);

    int second = -1;
    // The timer can fire only once events are processed, which happens while reboot() waits for
    // its reply. The nested call finds the link locked and returns at once, where waiting for the
    // lock would block the very call that holds it.
    QTimer::singleShot(0, this, [&second] { second = link()->sendData(head(kPicture, 13, 2, QByteArray("\x01")), QByteArray("\x01"), 1000); });
    QTest::ignoreMessage(QtWarningMsg, "QMutex tryLock false");
    QVERIFY(link()->reboot());
    QCOMPARE(second, int(HISI_LOCKED));
    QTest::qWait(50);
    // The rejected request must not have put anything on the wire.
    QCOMPARE(m_board->frames().size(), 1);
    QCOMPARE(int(m_board->frames().first().subtype), 1);
}

void tst_HisiCommunication::staleBytesDropped()
{
    // Enough for a header and then some: taken for a reply it would end the next request.
    const QByteArray junk = FakeMediaBoard::frame(1, kSystem, 1, 1, 0, QByteArray("old"));
    m_board->sendRaw(junk);
    // The junk has to be in the link's receive buffer before the request starts; arriving later,
    // it would be a foreign frame and a different case.
    QTest::qWait(100);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^data-recv readAll:")));
    Reply reply;
    reply.body = QByteArray("fresh");
    m_board->setReply(kSystem, 9, reply);
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 1000), 1);
    QCOMPARE(replyBody, QByteArray("fresh"));
}

void tst_HisiCommunication::splitHeader_data()
{
    QTest::addColumn<int>("at");
    // The positions fall inside the 24-byte header. At 23 a single byte is missing, so a link that
    // decodes what it has after the first read fails here.
    QTest::newRow("after 1 byte") << 1;
    QTest::newRow("inside the id") << 5;
    QTest::newRow("after the id") << 8;
    QTest::newRow("before the last byte") << 23;
}

void tst_HisiCommunication::splitHeader()
{
    QFETCH(int, at);
    Reply reply;
    reply.splitHeaderAt = at;
    reply.splitPauseMs = 150;
    reply.body = jpeg(picture(64, 36, Qt::cyan));
    m_board->setReply(kDownload, 1, reply);
    QCOMPARE(link()->downloadBKG(0, 0, 0, 0).size(), QSize(64, 36));
}

// The foreign frames come first and look tempting: some carry code 1 and a picture, one carries a
// refusal. A link that matched on type or on code alone would stop at one of them. The last row
// sends two in a row, so skipping once is not enough.
void tst_HisiCommunication::foreignFrameSkipped_data()
{
    QTest::addColumn<QByteArray>("prelude");

    // The real reply follows each of these frames.
    const QByteArray picture = jpeg(BoardLinkTest::picture(10, 10, Qt::black));
    QTest::newRow("same type, foreign id, code 1, with picture")
        << FakeMediaBoard::frame(42, kDownload, 1, 1, 0, picture);
    QTest::newRow("other type, code 1, with body")
        << FakeMediaBoard::frame(0, kPicture, 1, 1, 0, QByteArray(100, 'x'));
    QTest::newRow("heartbeat answer") << FakeMediaBoard::frame(0, kHeart, 0, 1, 0, QByteArray());
    QTest::newRow("other type, refusal") << FakeMediaBoard::frame(0, kSystem, 6, 5, 0, QByteArray("zz"));
    QTest::newRow("two foreign frames")
        << FakeMediaBoard::frame(7, kDownload, 1, 1, 0, picture) + FakeMediaBoard::frame(8, kDownload, 1, 9, 0, QByteArray());
}

void tst_HisiCommunication::foreignFrameSkipped()
{
    QFETCH(QByteArray, prelude);

    Reply real;
    real.body = jpeg(picture(40, 20, Qt::magenta));
    real.prelude = prelude;
    m_board->setReply(kDownload, 1, real);
    // The foreign picture measures 10 x 10, so the size tells which of the two was taken.
    QCOMPARE(link()->downloadBKG(0, 0, 0, 0).size(), QSize(40, 20));
    m_board->clearScript();
    // Nothing of the foreign frame is left behind to confuse the next request.
    LogCapture log;
    QVERIFY(link()->reboot());
    QVERIFY(!log.contains(QStringLiteral("data-recv readAll:")));
}

void tst_HisiCommunication::replyBodyCutToSize()
{
    Reply reply;
    reply.body = QByteArray("0123456789");
    // Ten bytes are sent but four announced. The header decides: 0123 is the body, and 456789
    // stays behind until the next request drops it, which the log message below confirms.
    reply.announcedSize = 4;
    m_board->setReply(kSystem, 9, reply);
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 1000), 1);
    QCOMPARE(replyBody, QByteArray("0123"));

    m_board->clearScript();
    QTest::ignoreMessage(QtDebugMsg, "data-recv readAll: \"456789\"");
    QVERIFY(link()->reboot());
}

void tst_HisiCommunication::replyBodyTooLarge_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::newRow("reply") << false;
    QTest::newRow("foreign frame") << true;
}

void tst_HisiCommunication::replyBodyTooLarge()
{
    QFETCH(bool, foreign);
    Reply reply;
    // One byte over the limit of 67108864, which is 64 MiB.
    reply.announcedSize = qint64(HisiCommunication::kMaxReplyBody) + 1;
    reply.body = QByteArray("head of a huge body");
    reply.foreignId = foreign;
    m_board->setReply(kSystem, 9, reply);

    QTest::ignoreMessage(QtWarningMsg, "recv data-return-body too large: 67108865 > 67108864");
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 1000),
             int(HISI_BODY_TOO_LARGE));
    // The timeout is 1000 ms, so an answer within 900 ms shows that the header alone led to the
    // refusal, without waiting for the rest of the body.
    QVERIFY(clock.elapsed() < 900);
    QVERIFY(replyBody.isEmpty());
    m_board->clearScript();
    // The bytes that followed the refused header must not upset the next request.
    QVERIFY(link()->reboot());
}

// A header that announces the largest body the link takes, followed by a few bytes: the body
// buffer grows with what arrives, for the reply and for a frame that answers something else.
void tst_HisiCommunication::replyBodyReservedAsItArrives_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::newRow("reply") << false;
    QTest::newRow("foreign frame") << true;
}

void tst_HisiCommunication::replyBodyReservedAsItArrives()
{
    QFETCH(bool, foreign);
    Reply reply;
    // Exactly the limit, so the size is accepted. With 1024 bytes sent, the request then runs into
    // its 300 ms timeout and ends as incomplete.
    reply.announcedSize = qint64(HisiCommunication::kMaxReplyBody);
    reply.body = QByteArray(1024, 'b');
    reply.foreignId = foreign;
    m_board->setReply(kSystem, 9, reply);

    AllocationPeak peak;
    HISI_MSG_HEAD_T replyHead;
    QByteArray replyBody;
    QCOMPARE(link()->sendData(head(kSystem, 9, 2, QByteArray()), QByteArray(), replyHead, replyBody, 300),
             int(HISI_RECV_INCOMPLETE));
    // Reserving the announced 64 MiB up front would go far past these 8 MiB.
    QVERIFY2(peak.peakAbove() < 8 * 1024 * 1024, qPrintable(QString::number(peak.peakAbove())));
    // The part that did arrive is not handed to the caller.
    QVERIFY(replyBody.isEmpty());
}

void tst_HisiCommunication::previewSignals()
{
    QSignalSpy started(link(), &HisiCommunication::started);
    QSignalSpy stopped(link(), &HisiCommunication::stopped);

    QVERIFY(link()->setPreviewFlag(true));
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 0);
    QVERIFY(link()->setPreviewFlag(false));
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 1);

    Reply refused;
    refused.code = 3;
    m_board->setReply(kSystem, 6, refused);
    QVERIFY(!link()->setPreviewFlag(true));
    QVERIFY(!link()->setPreviewFlag(false));
    // The signals report what the board has accepted: a refused switch leaves both counts as they
    // were.
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 1);
}

void tst_HisiCommunication::heartbeatKeepsLinkAlive()
{
    HisiCommunication::Timing timing = fastTiming();
    timing.heartbeatInterval = 100;
    link()->setTiming(timing);

    QTest::ignoreMessage(QtDebugMsg, "HEART BEAT SCUESS");
    // At 100 ms per heartbeat, three take about 300 ms; the 3 s limit only leaves room for a slow
    // machine.
    QVERIFY(QTest::qWaitFor([this] { return m_board->frames(kHeart).size() >= 3; }, 3000));
    QVERIFY(link()->isLogin());
    // A single open connection shows that the link stayed up and did not reconnect in between.
    QCOMPARE(m_board->openConnections(), 1);
    for (const FakeMediaBoard::Frame &frame : m_board->frames(kHeart))
        QCOMPARE(frame.raw.mid(8), FakeMediaBoard::fromHex("FD") + QByteArray(15, '\0'));
}

void tst_HisiCommunication::heartbeatWaitsForIdleLink()
{
    HisiCommunication::Timing timing = fastTiming();
    timing.heartbeatInterval = 500;
    link()->setTiming(timing);

    // Every request restarts the heartbeat interval: a busy link sends no heartbeat.
    for (int i = 0; i < 10; ++i) {
        QVERIFY(link()->deleteOSD(0));
        QTest::qWait(100);
    }
    QCOMPARE(m_board->frames(kHeart).size(), 0);
    // Once the requests stop, the interval runs out and the heartbeat comes after all.
    QVERIFY(QTest::qWaitFor([this] { return m_board->frames(kHeart).size() == 1; }, 2000));
}

void tst_HisiCommunication::heartbeatRetriesThenCloses()
{
    // The board answers every heartbeat, but never with success.
    Reply refused;
    refused.code = 0;
    m_board->setReply(kHeart, 0, refused);

    QTest::ignoreMessage(QtWarningMsg, "心跳超时");
    link()->keepLife();
    // One keepLife() call makes all three attempts before it gives up, so the count is complete as
    // soon as it returns.
    QCOMPARE(m_board->frames(kHeart).size(), 3);
    QVERIFY(!link()->isLogin());
    QVERIFY(m_board->waitForOpenConnections(0));
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QVERIFY(!link()->reboot());
}

void tst_HisiCommunication::heartbeatRecoversAfterMiss()
{
    Reply refused;
    refused.code = 2;
    // Queued replies are used up one by one. Two refusals are followed by the board's normal
    // answer, so the third attempt succeeds, just before the link would be closed.
    m_board->queueReply(kHeart, 0, refused);
    m_board->queueReply(kHeart, 0, refused);

    // Expected twice, once for each miss, and then one success.
    QTest::ignoreMessage(QtDebugMsg, "HEART BEAT TIMEOUT");
    QTest::ignoreMessage(QtDebugMsg, "HEART BEAT TIMEOUT");
    QTest::ignoreMessage(QtDebugMsg, "HEART BEAT SCUESS");
    link()->keepLife();
    QCOMPARE(m_board->frames(kHeart).size(), 3);
    QVERIFY(link()->isLogin());
    QVERIFY(link()->reboot());
}

void tst_HisiCommunication::boardClosesConnection()
{
    // The number at the end is the socket error, RemoteHostClosedError, which has the value 1.
    QTest::ignoreMessage(QtWarningMsg, "The remote host closed the connection 1");
    QTest::ignoreMessage(QtDebugMsg, "disconnect");
    m_board->closeClients();
    // The link learns of the close through an event, so the test has to keep the event loop
    // running until the login state changes.
    QVERIFY(QTest::qWaitFor([] { return !link()->isLogin(); }, 3000));
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QVERIFY(!link()->reboot());
    QVERIFY(BoardLinkTest::login(*m_board));
    QVERIFY(link()->reboot());
}

void tst_HisiCommunication::loginRightAfterClose()
{
    // The drop of the old connection is reported queued, after the new login is in.
    link()->closeConnection();
    QVERIFY(BoardLinkTest::login(*m_board));
    // Gives the queued report time to be delivered; it must not be taken for the loss of the new
    // connection.
    QTest::qWait(50);
    QVERIFY(link()->isLogin());
    QVERIFY(link()->reboot());
    // The old connection is gone on the board's side too, and just the new one remains.
    QVERIFY(m_board->waitForOpenConnections(1));
}

void tst_HisiCommunication::disconnectSlot()
{
    QTest::ignoreMessage(QtDebugMsg, "disconnect");
    QTest::ignoreMessage(QtDebugMsg, "closeConnection");
    // This is the link's own slot, which closes the connection; the QObject function of the same
    // name would merely cut signal connections.
    link()->disconnect();
    QVERIFY(!link()->isLogin());
    QVERIFY(m_board->waitForOpenConnections(0));

    // On a closed link it does nothing.
    LogCapture log;
    link()->disconnect();
    QVERIFY(log.messages().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "send data fail: 34");
    QVERIFY(!link()->setBKGPlan(0, 0));
}

void tst_HisiCommunication::temporaryDir()
{
    const QString path = link()->getTemporaryDir();
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    // A second call returns the same directory, so files put there by one caller can be found by
    // another.
    QCOMPARE(link()->getTemporaryDir(), path);
    QVERIFY(QDir(path).mkpath(QStringLiteral("BKG/download")));
    QFile file(path + QStringLiteral("/edid.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the data starts with a zero byte, where a plain C
    // string would end.
    QCOMPARE(file.write("\x00\xff", 2), qint64(2));
}

// Clients that send a run of requests and go at once: the board's answers meet closed
// connections while it still works through each run, and it keeps serving the link.
void tst_HisiCommunication::boardOutlivesClientsGoneMidRun()
{
    // 256 heartbeat headers of 24 bytes make 6144 bytes in a single write, so the board has a long
    // run of answers still to send when the client goes.
    const QByteArray run = FakeMediaBoard::frame(1, kHeart, 0, 0, 0, QByteArray()).repeated(256);
    for (int round = 0; round < 40; ++round) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, m_board->port());
        QVERIFY(client.waitForConnected(2000));
        client.write(run);
        QVERIFY(client.waitForBytesWritten(2000));
        // abort() closes the socket at once, without an orderly goodbye, so later answers hit a
        // dead connection.
        client.abort();
    }
    // The one connection left is the link's own, opened in init().
    QTRY_COMPARE(m_board->openConnections(), 1);
    QCOMPARE(link()->setPreviewFlag(true), true);
}

QTEST_MAIN(tst_HisiCommunication)
#include "tst_HisiCommunication.moc"
