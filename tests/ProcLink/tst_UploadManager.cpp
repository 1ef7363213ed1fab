/*
 * Drives file writes and reads, EDID uploads and caption uploads over a link to a fake processor,
 * and checks commands, piece sizes and stored bytes. A file goes out as a command with its length,
 * then as raw pieces of at most 1024 bytes, with 18 zero bytes ahead of the content. A read strips
 * those bytes and gives a result that tells a refusal from a missing answer. EDID and caption
 * uploads pause reports first and resume them afterwards, also when a step is refused. init()
 * connects a new fake and cleanup() closes the shared link, so a broken transfer does not reach
 * the next test.
 */
#include "FileStoreFixture.h"
#include "PtyPair.h"
#include "UploadManager.h"

#include <QTemporaryDir>

using namespace FileStoreFixture;
using LinkFixture::link;

Q_DECLARE_METATYPE(FakeFileStore::ReadMode)

// The file store commands, the generic file write and read, and the EDID and
// caption uploads, against the fake's file store.
class tst_UploadManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writePieces_data();
    void writePieces();
    void readBack_data();
    void readBack();
    void readEmpty_data();
    void readEmpty();
    void readRefused();
    void readUnanswered();
    void readWhileBusy();
    void writeCommandRefused();
    void writePieceRefused();
    void writeAfterPieceUnanswered();
    void captionAfterPieceUnanswered();
    void nameWithPercentSigns();
    void nameWithBraces();
    void replyContent_data();
    void replyContent();
    void serialLink();

    void edidRefused_data();
    void edidRefused();
    void edidUploaded_data();
    void edidUploaded();
    void edidCommandRefused();
    void caption_data();
    void caption();
    void captionRefused_data();
    void captionRefused();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    static QByteArray edidBlock(quint8 seed);

    std::unique_ptr<Device> m_device;
    // Lives as long as the test object, so files stay between rows. writeFile() truncates, which
    // lets rows reuse a name such as good.bin.
    QTemporaryDir m_dir;
};

// The link and the tests have to share timings(): the delayed answers below are multiples of its
// commandWait and must outlast the link's wait.
void tst_UploadManager::initTestCase()
{
    link()->setTimings(timings());
    QVERIFY(m_dir.isValid());
}

void tst_UploadManager::init()
{
    m_device = std::make_unique<Device>();
    QVERIFY(m_device->connect());
}

// The fake goes first, then the link is closed, so the next init() starts from a closed link even
// after a test that broke the connection.
void tst_UploadManager::cleanup()
{
    m_device.reset();
    link()->closeConnection();
}

// Gives a null string when the file cannot be opened. The QFile closes as the function returns, so
// the bytes are written out before a caller uses the path.
QString tst_UploadManager::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(bytes);
    return path;
}

// Fills 127 bytes with a pattern and sets the last one so that all 128 add up to 0 modulo 256, the
// checksum rule of an EDID block. For seed 3 the sum is 56388, or 68 modulo 256, so the last byte
// is 188.
QByteArray tst_UploadManager::edidBlock(quint8 seed)
{
    QByteArray block(128, '\0');
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i) {
        block[i] = char(quint8(seed + i * 7));
        sum = quint8(sum + quint8(block.at(i)));
    }
    // A sum of 0 gives 256 here, which the cast brings back to 0.
    block[127] = char(quint8(256 - sum));
    return block;
}

// The 18 leading bytes count towards the first piece, so 1006 bytes of content fill exactly 1024
// and 1007 spill one byte into a second piece. 100 KB gives 102418 bytes: 100 full pieces and 18
// left over.
void tst_UploadManager::writePieces_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("empty: the header alone") << 0 << QList<int>{18};
    QTest::newRow("1006: one full piece") << 1006 << QList<int>{1024};
    QTest::newRow("1007: a full piece and one byte") << 1007 << QList<int>{1024, 1};
    QTest::newRow("100 KB") << 100 * 1024 << (QList<int>() << QVector<int>(100, 1024).toList() << 18);
}

void tst_UploadManager::writePieces()
{
    QFETCH(int, size);
    QFETCH(QList<int>, pieces);
    QByteArray content(size, '\0');
    // Steps of 31 pass through all 256 byte values, so contents of 1006 bytes and more hold CR, LF
    // and NUL, which must arrive unchanged.
    for (int i = 0; i < size; ++i)
        content[i] = char(i * 31 + 7);

    QVERIFY(UploadManager::getInstance()->uploadData(QStringLiteral("Blob.dat"), content));
    // The announced length includes the 18 leading bytes: content of 1006 bytes is announced as
    // 1024.
    QCOMPARE(m_device->fake->commands().first(), QStringLiteral("{File:W,Blob.dat,%1}").arg(size + 18).toUtf8());
    QCOMPARE(m_device->store->lastPieceSizes(), pieces);
    QCOMPARE(m_device->store->stored(QStringLiteral("Blob.dat")), QByteArray(18, '\0') + content);
    QCOMPARE(UploadManager::getInstance()->downloadData(QStringLiteral("Blob.dat")), content);
}

void tst_UploadManager::readBack_data()
{
    QTest::addColumn<FakeFileStore::ReadMode>("mode");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QByteArray>("content");
    // Content that looks like the protocol itself, 3031 bytes long. A reader that stopped at a CR
    // LF, or took one of these lines for its reply, would cut or lose it.
    const QByteArray withLineEnds = QByteArray("{\"success\":0}\r\n\r\n{File:R,x}\r\n") + QByteArray(3000, 'a') + "\r\n";
    QTest::newRow("whole") << FakeFileStore::ReadMode::Whole << 0 << QByteArray("plain content");
    QTest::newRow("CR LF and reply lines inside the data") << FakeFileStore::ReadMode::Whole << 0 << withLineEnds;
    QTest::newRow("chunks of 7 bytes") << FakeFileStore::ReadMode::Chunked << 7 << withLineEnds;
    // The reply line is longer than 20 bytes, so the first chunk ends before the line is complete
    // and the reader has to wait for the rest of it.
    QTest::newRow("chunk ends inside the line") << FakeFileStore::ReadMode::Chunked << 20 << QByteArray(5000, 'z');
    // The line that follows the file must stay out of the content, so the announced length has to
    // decide where the file ends.
    QTest::newRow("report line behind the file") << FakeFileStore::ReadMode::ReportBehind << 0 << withLineEnds;
    QTest::newRow("NUL bytes") << FakeFileStore::ReadMode::Chunked << 512 << QByteArray(2048, '\0');
}

void tst_UploadManager::readBack()
{
    QFETCH(FakeFileStore::ReadMode, mode);
    QFETCH(int, parameter);
    QFETCH(QByteArray, content);
    m_device->store->setContent(QStringLiteral("File.dat"), content);
    m_device->store->setReadMode(mode, parameter);
    // Chunks come 2 ms apart, up to a second for the whole file: the read's wait (its whole time)
    // is made long enough for that.
    ProcLinkManage::Timings longer = timings();
    // In chunks of 7 bytes the 3031 bytes of content alone take 433 chunks, about 0.87 s at 2 ms
    // each.
    longer.commandWait = 5000;
    link()->setTimings(longer);
    // Starts with a value the test does not expect, so a call that leaves it untouched is noticed.
    DeviceFileStore::Result result = DeviceFileStore::NotAnswered;
    const QByteArray read = UploadManager::getInstance()->downloadData(QStringLiteral("File.dat"), &result);
    // Put back before the first comparison: a failing QCOMPARE returns at once and would leave the
    // long wait to later tests.
    link()->setTimings(timings());
    QCOMPARE(read, content);
    QCOMPARE(result, DeviceFileStore::Done);
    QCOMPARE(m_device->fake->commands().last(), QByteArray("{File:R,File.dat}"));
}

// A stored file of 18 bytes or fewer has no content. The read was still answered, so the result is
// Done, and an empty file is not confused with an absent one.
void tst_UploadManager::readEmpty_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("header only") << QByteArray(18, '\0');
    QTest::newRow("shorter than the header") << QByteArray(5, '\0');
    QTest::newRow("nothing") << QByteArray();
}

void tst_UploadManager::readEmpty()
{
    QFETCH(QByteArray, stored);
    m_device->store->setStored(QStringLiteral("Edid1.dat"), stored);
    DeviceFileStore::Result result = DeviceFileStore::NotAnswered;
    QVERIFY(UploadManager::getInstance()->downloadData(QStringLiteral("Edid1.dat"), &result).isEmpty());
    QCOMPARE(result, DeviceFileStore::Done);
}

// Nothing is stored under this name, so the fake refuses the read. Refused is the result from
// which a caller may conclude that the file is absent.
void tst_UploadManager::readRefused()
{
    LogCapture log;
    DeviceFileStore::Result result = DeviceFileStore::Done;
    QVERIFY(UploadManager::getInstance()->downloadData(QStringLiteral("Edid2.dat"), &result).isEmpty());
    QCOMPARE(result, DeviceFileStore::Refused);
    QVERIFY(log.contains(QStringLiteral("获取数据失败！"), QtWarningMsg));
}

// Empty content and the logged warning are the same as for a refused read; only the result tells
// the two apart.
void tst_UploadManager::readUnanswered()
{
    m_device->store->setContent(QStringLiteral("File.dat"), "x");
    m_device->store->setReadMode(FakeFileStore::ReadMode::Silent);
    LogCapture log;
    DeviceFileStore::Result result = DeviceFileStore::Done;
    QVERIFY(UploadManager::getInstance()->downloadData(QStringLiteral("File.dat"), &result).isEmpty());
    QCOMPARE(result, DeviceFileStore::NotAnswered);
    QVERIFY(log.contains(QStringLiteral("获取数据失败！"), QtWarningMsg));

    // A closed link is not an absent file either.
    link()->closeConnection();
    QVERIFY(UploadManager::getInstance()->downloadData(QStringLiteral("File.dat"), &result).isEmpty());
    QCOMPARE(result, DeviceFileStore::NotAnswered);
}

void tst_UploadManager::readWhileBusy()
{
    // A read started while another request holds the link fails at once and
    // is not taken for an absent file.
    m_device->store->setContent(QStringLiteral("A.dat"), QByteArray(4000, 'a'));
    m_device->store->setContent(QStringLiteral("B.dat"), "b");
    // 4000 bytes in chunks of 1000 keep the first read waiting over several arrivals, which leaves
    // room for a nested call.
    m_device->store->setReadMode(FakeFileStore::ReadMode::Chunked, 1000);
    DeviceFileStore::Result nested = DeviceFileStore::Done;
    bool once = true;
    QTcpSocket *socket = LinkFixture::socket();
    QVERIFY(socket);
    // readyRead fires while the outer download waits for its data, so the nested call starts
    // inside it. The flag is cleared before that call, or further arrivals would start more reads.
    const auto connection = connect(socket, &QTcpSocket::readyRead, this, [&] {
        if (!once)
            return;
        once = false;
        UploadManager::getInstance()->downloadData(QStringLiteral("B.dat"), &nested);
    });
    QCOMPARE(UploadManager::getInstance()->downloadData(QStringLiteral("A.dat")), QByteArray(4000, 'a'));
    // The lambda refers to locals of this test, so it has to be disconnected before they go out of
    // scope.
    disconnect(connection);
    QVERIFY(!once);
    QCOMPARE(nested, DeviceFileStore::NotAnswered);
}

void tst_UploadManager::writeCommandRefused()
{
    // Without a second argument the fake refuses the write command itself. That is logged as a
    // warning, while a refused piece in writePieceRefused() is logged as a debug message.
    m_device->store->setRefuseWrite(true);
    LogCapture log;
    QVERIFY(!UploadManager::getInstance()->uploadData(QStringLiteral("Blob.dat"), QByteArray(3000, 'x')));
    QVERIFY(log.contains(QStringLiteral("上传数据失败！"), QtWarningMsg));
    QCOMPARE(m_device->fake->requests().size(), 1); // no piece follows
    QVERIFY(!m_device->store->contains(QStringLiteral("Blob.dat")));
}

void tst_UploadManager::writePieceRefused()
{
    m_device->store->setContent(QStringLiteral("Blob.dat"), "old");
    // 3000 bytes plus 18 make pieces of 1024, 1024 and 970. The number 1 refuses the second,
    // counted from 0. The old file survives because only a complete transfer replaces it.
    m_device->store->setRefuseWrite(true, 1);
    LogCapture log;
    QVERIFY(!UploadManager::getInstance()->uploadData(QStringLiteral("Blob.dat"), QByteArray(3000, 'x')));
    QVERIFY(log.contains(QStringLiteral("上传数据失败！"), QtDebugMsg));
    QCOMPARE(m_device->store->lastPieceSizes(), (QList<int>{1024, 1024})); // the third is not sent
    QCOMPARE(m_device->store->content(QStringLiteral("Blob.dat")), QByteArray("old"));
}

// A piece whose answer comes after the wait: the write fails, and the processor still waits for
// the rest of that file, taking whatever comes next as its bytes. The link resets the connection,
// so the processor drops the transfer: the stored file stays as it was, and once connected again
// the next command is a command and the file is written whole.
void tst_UploadManager::writeAfterPieceUnanswered()
{
    FakeProcessor *fake = m_device->fake.get();
    FakeFileStore *store = m_device->store.get();
    const QByteArray before(100, 'o');
    QCOMPARE(DeviceFileStore::write(QStringLiteral("Layout.dat"), before), DeviceFileStore::Done);
    // The original handler is kept and called by the new one, so the fake takes pieces as before
    // and only the timing of an answer changes.
    const FakeHandler pieces = fake->handler("#raw");
    int count = 0;
    fake->setHandler("#raw", [pieces, &count](const FakeRequest &request) {
        FakeResponse response = pieces(request);
        // Only the first piece is answered late, at three times the wait, when the link has
        // already given up. The counter keeps rising, so pieces of the second transfer are
        // answered in time.
        if (count++ == 0 && !response.chunks.isEmpty())
            response.chunks.first().delayMs = 3 * timings().commandWait;
        return response;
    });
    QCOMPARE(DeviceFileStore::write(QStringLiteral("Layout.dat"), QByteArray(3000, 'a')),
             DeviceFileStore::PieceFailed);
    // The fake has to see the connection go before its store is checked, since the drop is what
    // ends the unfinished transfer.
    QTRY_COMPARE_WITH_TIMEOUT(fake->connectionCount(), 0, 5000);
    QCOMPARE(store->content(QStringLiteral("Layout.dat")), before);

    // Without a heartbeat that armed a reconnect, the drop closes the link; connect again.
    QTRY_VERIFY_WITH_TIMEOUT(!link()->isLinkOpen(), 5000);
    QVERIFY(link()->connectTcpServer(fake->host(), fake->port()));
    QTRY_COMPARE_WITH_TIMEOUT(fake->connectionCount(), 1, 5000);
    // The late answer was due after three waits. Waiting for four puts the second write behind it,
    // so it cannot pass for the answer to a new piece.
    QTest::qWait(4 * timings().commandWait); // the late answer has come and gone
    const QByteArray after(1500, 'b');
    QCOMPARE(DeviceFileStore::write(QStringLiteral("Layout.dat"), after), DeviceFileStore::Done);
    QCOMPARE(store->content(QStringLiteral("Layout.dat")), after);
}

// The same for a caption bitmap: a piece answered too late resets the connection, and the next
// upload goes whole.
void tst_UploadManager::captionAfterPieceUnanswered()
{
    FakeProcessor *fake = m_device->fake.get();
    const FakeHandler pieces = fake->handler("#raw");
    int count = 0;
    fake->setHandler("#raw", [pieces, &count](const FakeRequest &request) {
        FakeResponse response = pieces(request);
        if (count++ == 0 && !response.chunks.isEmpty())
            response.chunks.first().delayMs = 3 * timings().commandWait;
        return response;
    });
    // The slot counts from 0 in the call and from 1 on the device, so slot 2 is read back as
    // caption(3). The 2500 bytes make three pieces, so two are still to come when the first goes
    // unanswered.
    QVERIFY(!UploadManager::getInstance()->uploadOSD(2, QByteArray(2500, 'c')));
    QTRY_COMPARE_WITH_TIMEOUT(fake->connectionCount(), 0, 5000);

    // Without a heartbeat that armed a reconnect, the drop closes the link; connect again.
    QTRY_VERIFY_WITH_TIMEOUT(!link()->isLinkOpen(), 5000);
    QVERIFY(link()->connectTcpServer(fake->host(), fake->port()));
    QTRY_COMPARE_WITH_TIMEOUT(fake->connectionCount(), 1, 5000);
    QTest::qWait(4 * timings().commandWait);
    const QByteArray bitmap(2500, 'd');
    QVERIFY(UploadManager::getInstance()->uploadOSD(2, bitmap));
    QCOMPARE(m_device->store->caption(3), bitmap);
}

// A "%1" in a name is text: the command names the file as it is.
void tst_UploadManager::nameWithPercentSigns()
{
    const QString name = QStringLiteral("a%1b%2.dat");
    QCOMPARE(DeviceFileStore::write(name, "xyz"), DeviceFileStore::Done);
    // The 21 is 3 bytes of content plus 18. Building the command with chained arg() calls, name
    // first, would put the length into the name's own %1.
    QCOMPARE(m_device->fake->commands().first(), QByteArray("{File:W,a%1b%2.dat,21}"));
    QCOMPARE(m_device->store->content(name), QByteArray("xyz"));
    QByteArray content;
    QCOMPARE(DeviceFileStore::read(name, content), DeviceFileStore::Done);
    QCOMPARE(content, QByteArray("xyz"));
}

// A closing brace would end the command early, and CR LF would end its line. Such names are
// refused before the link is used, so the fake sees no request.
void tst_UploadManager::nameWithBraces()
{
    QVERIFY(!UploadManager::getInstance()->uploadData(QStringLiteral("a}b.dat"), "x"));
    QVERIFY(UploadManager::getInstance()->downloadData(QStringLiteral("a\r\nb.dat")).isEmpty());
    QVERIFY(m_device->fake->requests().isEmpty());
}

void tst_UploadManager::replyContent_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("content");
    const QByteArray command("{File:R,U.dat}\r\n");
    // The data field repeats the command with its CR LF as JSON escapes, which ties the line to
    // the request. The filelen of 21 counts 18 leading bytes and the 3 bytes of content.
    const QByteArray line("{\"success\":1,\"message\":\"\",\"data\":\"{File:R,U.dat}\\r\\n\",\"filelen\":21}\r\n");
    const QByteArray file = QByteArray(18, '\0') + "a\r\n";
    QTest::newRow("line and file") << line + file << QByteArray("a\r\n");
    QTest::newRow("bytes behind the file") << line + file + "{\"success\":1}\r\n" << QByteArray("a\r\n");
    // Lines ahead of the reply are passed over until one repeats the command.
    QTest::newRow("skipped line before") << "garbage\r\n" + line + file << QByteArray("a\r\n");
    QTest::newRow("cut report: CR LF first") << "\r\n" + line + file << QByteArray("a\r\n");
    // Only 19 of the 21 announced bytes are there: the content is what has arrived, without
    // padding.
    QTest::newRow("fewer bytes than announced")
        << line + QByteArray(18, '\0') + "a" << QByteArray("a");
    // With a missing or negative length nothing says where the file ends, so the following bytes
    // are not taken as content.
    QTest::newRow("no filelen") << QByteArray("{\"success\":1,\"data\":\"{File:R,U.dat}\\r\\n\"}\r\nabc")
                                << QByteArray();
    QTest::newRow("negative filelen")
        << QByteArray("{\"success\":1,\"data\":\"{File:R,U.dat}\\r\\n\",\"filelen\":-5}\r\n") + file << QByteArray();
    // This line does not repeat the command, so it does not count as the reply and the bytes
    // behind it are ignored.
    QTest::newRow("no reply line") << QByteArray("{\"success\":0}\r\n") + file << QByteArray();
    Q_UNUSED(command)
}

void tst_UploadManager::replyContent()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, content);
    QCOMPARE(DeviceFileStore::contentOfReply(reply, "{File:R,U.dat}\r\n"), content);
}

void tst_UploadManager::edidRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = edidBlock(3);
    QByteArray badSecond = good + edidBlock(9);
    // Byte 200 lies in the second block, bytes 128 to 255. The first block stays correct, so a
    // check of that one alone would accept the file.
    badSecond[200] = char(badSecond.at(200) + 1);
    QByteArray badFirst = good;
    badFirst[5] = char(badFirst.at(5) + 1);
    QTest::newRow("empty path") << QString() << QByteArray() << QStringLiteral("EDID文件名称不能为空！");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QByteArray() << QStringLiteral("EDID文件名称不能为空！");
    QTest::newRow("no such file") << QStringLiteral("missing") << QByteArray() << QStringLiteral("EDID文件不存在！");
    // QByteArray("") is empty but not null, so edidRefused() creates a file for it. The null
    // arrays in the rows above mean that no file is written.
    QTest::newRow("empty file") << QStringLiteral("empty.bin") << QByteArray("") << QStringLiteral("EDID文件内容不能为空！");
    // A correct block with one byte more: 129 is not a whole number of 128-byte blocks, so the
    // good first sum must not be enough.
    QTest::newRow("129 bytes") << QStringLiteral("129.bin") << good + "x" << QStringLiteral("EDID文件校验错误！");
    QTest::newRow("first block sum") << QStringLiteral("bad1.bin") << badFirst << QStringLiteral("EDID文件校验错误！");
    QTest::newRow("second block sum") << QStringLiteral("bad2.bin") << badSecond << QStringLiteral("EDID文件校验错误！");
}

void tst_UploadManager::edidRefused()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QString path = file;
    if (!bytes.isNull())
        path = writeFile(file, bytes);
    else if (file == QLatin1String("missing"))
        path = m_dir.filePath(file);
    LogCapture log;
    QVERIFY(!UploadManager::getInstance()->uploadEdid(0, path));
    QVERIFY2(log.contains(message, QtWarningMsg), qPrintable(log.all()));
    // Refused before anything is sent, reports included.
    QTest::qWait(20);
    QVERIFY(m_device->fake->requests().isEmpty());
}

// The call counts from 0 and the command from 1: uploadEdid(2) sends {Iedid:3} and
// uploadEdidCustom(1) sends {Iedef:2}. The number of blocks does not change the command.
void tst_UploadManager::edidUploaded_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("port 3, one block") << false << 1 << QByteArray("{Iedid:3}");
    QTest::newRow("port 3, two blocks") << false << 2 << QByteArray("{Iedid:3}");
    QTest::newRow("custom slot 1, two blocks") << true << 2 << QByteArray("{Iedef:2}");
}

void tst_UploadManager::edidUploaded()
{
    QFETCH(bool, custom);
    QFETCH(int, blocks);
    QFETCH(QByteArray, command);
    QByteArray bytes = edidBlock(1);
    if (blocks == 2)
        bytes += edidBlock(77);
    const QString path = writeFile(QStringLiteral("good.bin"), bytes);
    // The command carries no length, so the fake has to be told how many raw bytes belong to the
    // upload: 128 or 256.
    m_device->store->setEdidSize(bytes.size());
    LogCapture log;
    // The blanks around the custom path have to be trimmed before the file is opened, or it would
    // not be found.
    const bool ok = custom ? UploadManager::getInstance()->uploadEdidCustom(1, QStringLiteral("  ") + path + QStringLiteral(" "))
                           : UploadManager::getInstance()->uploadEdid(2, path);
    QVERIFY(ok);
    QVERIFY(log.contains(QStringLiteral("EDID上传成功！"), QtDebugMsg));
    // Reports are switched off before the upload command and on again after the last byte, so that
    // report lines stay out of the exchange.
    QCOMPARE(m_device->fake->commands(), (QList<QByteArray>{"{Subscribe:0}", command, "{Subscribe:1}"}));
    QCOMPARE(custom ? m_device->store->customEdid(2) : m_device->store->edid(3), bytes);
}

void tst_UploadManager::edidCommandRefused()
{
    const QString path = writeFile(QStringLiteral("good.bin"), edidBlock(5));
    // Replaces the fake's own answer to this command with one that has success 0.
    m_device->fake->setHandler("Iedid", [](const FakeRequest &r) {
        return FakeResponse::send(FakeProcessor::echo(r.line, 0, QStringLiteral("busy")));
    });
    LogCapture log;
    QVERIFY(!UploadManager::getInstance()->uploadEdid(0, path));
    QVERIFY(log.contains(QStringLiteral("EDID上传失败！"), QtWarningMsg));
    // The bytes are not sent; reports are subscribed again.
    QCOMPARE(m_device->fake->commands(), (QList<QByteArray>{"{Subscribe:0}", "{Iedid:1}", "{Subscribe:1}"}));
    // Raw pieces count as requests too, so three requests for three commands prove that no piece
    // went out.
    QCOMPARE(m_device->fake->requests().size(), 3);
}

// Unlike a file, a caption has no 18 bytes in front: 2048 bytes make exactly two pieces, and an
// empty bitmap makes none.
void tst_UploadManager::caption_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("nothing") << 0 << QList<int>{};
    QTest::newRow("two full pieces") << 2048 << QList<int>{1024, 1024};
    QTest::newRow("short last piece") << 2500 << QList<int>{1024, 1024, 452};
    QTest::newRow("short only") << 10 << QList<int>{10};
}

void tst_UploadManager::caption()
{
    QFETCH(int, size);
    QFETCH(QList<int>, pieces);
    QByteArray bitmap(size, '\0');
    // The pattern repeats every 251 bytes, which does not divide 1024. The second piece therefore
    // starts with 20 and not with 0, so swapped or repeated pieces show up.
    for (int i = 0; i < size; ++i)
        bitmap[i] = char(i % 251);
    QVERIFY(UploadManager::getInstance()->uploadOSD(4, bitmap));
    const QList<QByteArray> commands = m_device->fake->commands();
    // The opening command carries a 1 and the byte count, the closing one 0 and 0. Both are sent
    // for an empty bitmap as well.
    QCOMPARE(commands, (QList<QByteArray>{"{Subscribe:0}", QStringLiteral("{Itextload:5,1,%1}").arg(size).toUtf8(),
                                          "{Itextload:5,0,0}", "{Subscribe:1}"}));
    QCOMPARE(m_device->store->captionPieceSizes(), pieces);
    QCOMPARE(m_device->store->caption(5), bitmap);
}

// Step 0 refuses the opening command, 1 and 2 a piece by its number, and -2 the closing command.
// The message ends in a different digit for each, so the log shows where an upload stopped.
void tst_UploadManager::captionRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    // Requests the fake saw: report pause, the steps up to the refused one, report resume.
    QTest::newRow("opening command") << 2048 << 0 << QStringLiteral("OSD上传失败1") << 3;
    QTest::newRow("first full piece") << 2048 << 1 << QStringLiteral("OSD上传失败2") << 4;
    // 1500 bytes are one piece of 1024 and one of 476. The five requests are pause, opening
    // command, two pieces and resume, so no closing command follows a refused piece.
    QTest::newRow("short last piece") << 1500 << 2 << QStringLiteral("OSD上传失败3") << 5;
    QTest::newRow("closing command") << 0 << -2 << QStringLiteral("OSD上传失败4") << 4;
}

void tst_UploadManager::captionRefused()
{
    QFETCH(int, size);
    QFETCH(int, step);
    QFETCH(QString, message);
    QFETCH(int, requests);
    m_device->store->setRefuseCaption(step);
    LogCapture log;
    QVERIFY(!UploadManager::getInstance()->uploadOSD(0, QByteArray(size, 'b')));
    QVERIFY(log.contains(message, QtDebugMsg));
    QCOMPARE(m_device->fake->requests().size(), requests);
    // Whichever step fails, the upload has to end by switching reports on again, or the link would
    // stay without them.
    QCOMPARE(m_device->fake->commands().last(), QByteArray("{Subscribe:1}"));
}

void tst_UploadManager::serialLink()
{
    // The same exchange over a socat pty pair: refused reads are told apart
    // on the serial port too.
    m_device.reset();
    TestSupport::PtyPair pty;
    QVERIFY(pty.waitReady());
    const QString linkEnd = pty.linkEnd();
    const QString fakeEnd = pty.peerEnd();
    {
        // The inner scope ends the store and the fake before the pty pair they run over; the store
        // goes first, since it was built on the fake.
        FakeProcessor fake;
        FakeFileStore store(&fake);
        QVERIFY(fake.attachSerial(fakeEnd));
        QVERIFY(link()->openSerialPort(linkEnd));
        QByteArray content(3000, '\0');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(i % 253);
        // Puts a CR LF inside the data, so a serial transfer that worked by lines and not by
        // length would fail.
        content.replace(100, 2, "\r\n");
        QVERIFY(UploadManager::getInstance()->uploadData(QStringLiteral("Serial.dat"), content));
        QCOMPARE(store.content(QStringLiteral("Serial.dat")), content);
        DeviceFileStore::Result result = DeviceFileStore::NotAnswered;
        QCOMPARE(UploadManager::getInstance()->downloadData(QStringLiteral("Serial.dat"), &result), content);
        QCOMPARE(result, DeviceFileStore::Done);
        QVERIFY(UploadManager::getInstance()->downloadData(QStringLiteral("None.dat"), &result).isEmpty());
        QCOMPARE(result, DeviceFileStore::Refused);
        // Closed while the fake still exists, so the link does not keep a port open whose other
        // end is gone.
        link()->closeConnection();
    }
}

// This macro defines main(), as the resolution test does too, so the two tests have to be built as
// separate programs.
QTEST_GUILESS_MAIN(tst_UploadManager)
#include "tst_UploadManager.moc"
