#include "FakeFileStore.h"
#include "ModelFixture.h"
#include "UploadManager.h"

#include <QTemporaryDir>

#include <functional>

using namespace LinkFixture;

namespace {

constexpr int kCommandWait = 300;

// Every path that sends raw bytes behind a command that announces them.
enum class Path { FileWrite, InputEdid, CustomEdid, Caption, ExternalControl, SceneFiles };
// Which request of the transfer the processor answers too late.
enum class Late { Command, FirstPiece, LastPiece };

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Late)

// The raw payloads (device files, EDIDs, caption bitmaps, external-control data, scene files)
// against the simulated chassis and its file store, when the processor answers a request of the
// transfer too late: the processor has taken the command and waits for the bytes, so while more
// is to come the link resets the connection, and the link's next commands never become payload.
class tst_RawPayloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lateAnswer_data();
    void lateAnswer();

private:
    bool run(Path path);
    // The word whose handler answers the command of the path.
    static QByteArray commandWord(Path path);

    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    std::unique_ptr<FakeFileStore> m_store;
    QTemporaryDir m_dir;
    QString m_edidPath;
};

void tst_RawPayloads::initTestCase()
{
    ProcLinkManage::Timings t = fastTimings();
    t.commandWait = kCommandWait;
    link()->setTimings(t);
    QVERIFY(m_dir.isValid());
    const QByteArray edid = ModelFixture::edidImage();
    m_edidPath = m_dir.filePath(QStringLiteral("edid.bin"));
    QFile file(m_edidPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(edid), qint64(256));
}

void tst_RawPayloads::init()
{
    m_fake = std::make_unique<FakeProcessor>();
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    ModelFixture::fillStandard(*m_chassis, 2);
    m_store = std::make_unique<FakeFileStore>(m_fake.get());
    m_chassis->shareFiles();
    QVERIFY(m_fake->listen());
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QTRY_COMPARE_WITH_TIMEOUT(m_fake->connectionCount(), 1, 5000);
    QVERIFY(link()->getDevInfo(true));
}

void tst_RawPayloads::cleanup()
{
    link()->closeConnection();
    QTest::qWait(20);
    m_store.reset();
    m_chassis.reset();
    m_fake.reset();
}

QByteArray tst_RawPayloads::commandWord(Path path)
{
    switch (path) {
    case Path::FileWrite:
    case Path::SceneFiles:
        return "File";
    case Path::InputEdid:
        return "Iedid";
    case Path::CustomEdid:
        return "Iedef";
    case Path::Caption:
        return "Itextload";
    case Path::ExternalControl:
        return "SetExctrl";
    }
    return QByteArray();
}

bool tst_RawPayloads::run(Path path)
{
    UploadManager *upload = UploadManager::getInstance();
    switch (path) {
    case Path::FileWrite:
        return DeviceFileStore::write(QStringLiteral("Layout.dat"), QByteArray(3000, 'a')) == DeviceFileStore::Done;
    case Path::InputEdid:
        return upload->uploadEdid(1, m_edidPath);
    case Path::CustomEdid:
        return upload->uploadEdidCustom(0, m_edidPath);
    case Path::Caption:
        return upload->uploadOSD(2, QByteArray(2500, 'c'));
    case Path::ExternalControl:
        return link()->sendDataEx(QByteArrayLiteral("poweroff"), 9600);
    case Path::SceneFiles: {
        // 40 windows: a scene file of 1313 bytes, two pieces.
        const NET_SDK::SCENE_INFO scene = ModelFixture::sceneWithWindows(7, 40);
        return link()->setSceneInfoList({scene});
    }
    }
    return false;
}

void tst_RawPayloads::lateAnswer_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<Late>("late");
    QTest::addColumn<bool>("reset");

    QTest::newRow("file write, command") << Path::FileWrite << Late::Command << true;
    QTest::newRow("file write, first piece") << Path::FileWrite << Late::FirstPiece << true;
    QTest::newRow("input EDID, command") << Path::InputEdid << Late::Command << true;
    QTest::newRow("custom EDID, command") << Path::CustomEdid << Late::Command << true;
    QTest::newRow("caption bitmap, command") << Path::Caption << Late::Command << true;
    QTest::newRow("external control, command") << Path::ExternalControl << Late::Command << true;
    QTest::newRow("scene files, command") << Path::SceneFiles << Late::Command << true;
    QTest::newRow("scene files, first piece") << Path::SceneFiles << Late::FirstPiece << true;
    // The processor has every byte: nothing waits, the link stays.
    QTest::newRow("external control, its only piece") << Path::ExternalControl << Late::LastPiece << false;
    QTest::newRow("input EDID, its only piece") << Path::InputEdid << Late::LastPiece << false;
}

void tst_RawPayloads::lateAnswer()
{
    QFETCH(Path, path);
    QFETCH(Late, late);
    QFETCH(bool, reset);

    const QByteArray word = late == Late::Command ? commandWord(path) : QByteArray("#raw");
    const FakeHandler original = m_fake->handler(word);
    bool first = true;
    m_fake->setHandler(word, [original, &first](const FakeRequest &request) {
        FakeResponse response = original(request);
        if (first && !response.chunks.isEmpty())
            response.chunks.first().delayMs += 3 * kCommandWait;
        if (!response.chunks.isEmpty())
            first = false;
        return response;
    });
    m_fake->clearReceived();

    QVERIFY(!run(path));
    m_fake->setHandler(word, original);

    if (reset) {
        // The processor drops the transfer with the connection.
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->connectionCount(), 0, 5000);
        // Without a heartbeat that armed a reconnect, the drop closes the link; connect again.
        QTRY_VERIFY_WITH_TIMEOUT(!link()->isLinkOpen(), 5000);
        QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->connectionCount(), 1, 5000);
    } else {
        QVERIFY(link()->isLinkOpen());
        QCOMPARE(m_fake->connectionCount(), 1);
    }
    QTest::qWait(4 * kCommandWait); // the late answer has come and gone

    // The next commands are taken as commands.
    for (int i = 0; i < 3; ++i)
        QVERIFY(link()->getNetCfg(true) && link()->getDevInfo(true));
    for (const FakeRequest &request : m_fake->requests()) {
        if (request.raw)
            QVERIFY2(!request.line.contains("{Subscribe") && !request.line.contains("{Q"), request.line.constData());
    }
    for (const FakeChassis::ExternalBytes &out : m_chassis->externalBytes())
        QVERIFY2(!out.bytes.contains('{'), out.bytes.constData());
    if (path == Path::InputEdid)
        QVERIFY(!m_store->edid(2).contains('{'));

    // And the operation goes through once the processor answers in time.
    QVERIFY(run(path));
}

QTEST_GUILESS_MAIN(tst_RawPayloads)
#include "tst_RawPayloads.moc"
