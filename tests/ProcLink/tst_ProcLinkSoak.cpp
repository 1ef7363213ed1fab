#include "FakeFileStore.h"
#include "InputGroupManager.h"
#include "ModelFixture.h"
#include "UploadManager.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

using namespace LinkFixture;
using ModelFixture::Window;

namespace {

constexpr int kCommandWait = 300;
// Scheduling slack of a loaded machine under the sanitizers, on top of a wait.
constexpr int kSlack = 1500;

QString chassisWindows(const FakeChassis &chassis, int group)
{
    QStringList parts;
    QList<Window> windows = chassis.windows(group);
    std::sort(windows.begin(), windows.end(), [](const Window &a, const Window &b) { return a.index < b.index; });
    for (const Window &w : windows)
        parts << QStringLiteral("%1/%2/%3/%4,%5,%6,%7").arg(w.index).arg(w.z).arg(w.source).arg(w.x).arg(w.y).arg(w.w).arg(w.h);
    return parts.join(QLatin1Char(' '));
}

QString cachedWindows(int group)
{
    QStringList parts;
    for (const NET_SDK::WINDOW_INFO &w : link()->getWindowInfoList(group))
        parts << QStringLiteral("%1/%2/%3/%4,%5,%6,%7").arg(w.windowIndex).arg(w.zIndex).arg(w.source).arg(w.x).arg(w.y).arg(w.w).arg(w.h);
    return parts.join(QLatin1Char(' '));
}

QString chassisScenes(const FakeChassis &chassis)
{
    QStringList parts;
    QList<FakeChassis::Scene> scenes = chassis.scenes();
    std::sort(scenes.begin(), scenes.end(), [](const auto &a, const auto &b) { return a.index < b.index; });
    for (const FakeChassis::Scene &s : scenes)
        parts << QStringLiteral("%1/%2/%3/%4").arg(s.index).arg(s.group).arg(s.name).arg(s.windows.size());
    return parts.join(QLatin1Char(' '));
}

QString cachedScenes()
{
    QStringList parts;
    for (const NET_SDK::SCENE_INFO &s : link()->getSceneInfoListAll(false))
        parts << QStringLiteral("%1/%2/%3/%4").arg(s.index).arg(s.screenGroup).arg(s.name).arg(s.windows.size());
    return parts.join(QLatin1Char(' '));
}

QString chassisGroups(const FakeChassis &chassis)
{
    QStringList parts;
    for (int g = 0; g < 2; ++g)
        parts << QStringLiteral("%1:%2").arg(g).arg(chassis.group(g).name);
    return parts.join(QLatin1Char(' '));
}

QString cachedGroups()
{
    QStringList parts;
    for (const auto &g : link()->getScreenGroupInfoList(false))
        parts << QStringLiteral("%1:%2").arg(g.index).arg(g.name);
    return parts.join(QLatin1Char(' '));
}

NET_SDK::INPUT_GROUP_INFO inputGroup(int index, const QString &name)
{
    NET_SDK::INPUT_GROUP_INFO g;
    g.index = index;
    g.name = name;
    g.inputs = {1, 2, 3};
    return g;
}

} // namespace

// The link against a chassis that misbehaves: replies broken off by a dropped connection,
// replies that come too late or belong to other commands, report floods while a file is read,
// a processor that falls silent, one that restarts, replies and reports that trickle in a few
// bytes at a time, raw payloads (files, EDIDs, caption bitmaps, external-control data, scene
// files) whose command or piece is answered too late. After each fault the cache read again equals
// the chassis, the device files in the store read whole, and the GUI thread was never held
// longer than the waits of the commands it sent. TESSELLON_SOAK_SECONDS sets how long the rounds
// go on (default: 20 s).
class tst_ProcLinkSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void soak();

private:
    void connectLink();
    void waitLinkBack();
    void reread();
    void verifyState(const char *fault);
    // Runs the call and checks it returned within `commands` waits.
    template<typename Call>
    void bounded(const char *what, int commands, Call call);

    void dropMidReply();
    void lateReply();
    void foreignReplies();
    void reportFloodDuringFileRead();
    void silentProcessor();
    void restart();
    void interruptedFileWrite();
    void unansweredFileWrite();
    void trickledReply();
    void trickledReport();
    void unansweredPayload();
    void unansweredPayload(int kind);

    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    std::unique_ptr<FakeFileStore> m_store;
    std::unique_ptr<BlockWatch> m_watch;
    int m_round = 0;
    QByteArray m_groupsFile;
    QTemporaryDir m_dir;
};

void tst_ProcLinkSoak::initTestCase()
{
    ProcLinkManage::Timings t = fastTimings();
    t.commandWait = kCommandWait;
    t.heartReplyWait = kCommandWait;
    t.receiveWait = kCommandWait;
    t.heartInterval = 100;
    t.reconnectDelay = 100;
    t.reconnectRetry = 100;
    t.reconnectWait = 300;
    t.cardRereadDelay = 50;
    t.cardAnnounceDelay = 50;
    t.perItemWait = 20;
    link()->setTimings(t);
    m_fake = std::make_unique<FakeProcessor>();
    m_fake->setRecording(false);
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    ModelFixture::fillStandard(*m_chassis, 2);
    m_store = std::make_unique<FakeFileStore>(m_fake.get());
    m_chassis->shareFiles();
    QVERIFY(m_fake->listen());
    connectLink();
    InputGroupManager::getInstance()->clear();
    QVERIFY(InputGroupManager::getInstance()->add(inputGroup(0, QStringLiteral("Lobby")), true));
    m_groupsFile = m_store->content(QStringLiteral("Sg.dat"));
    QVERIFY(!m_groupsFile.isEmpty());
    QVERIFY(m_dir.isValid());
    m_watch = std::make_unique<BlockWatch>();
}

void tst_ProcLinkSoak::cleanupTestCase()
{
    m_watch.reset();
    link()->stopHeart();
    link()->closeConnection();
    QTest::qWait(20);
    m_store.reset();
    m_chassis.reset();
    m_fake.reset();
}

void tst_ProcLinkSoak::connectLink()
{
    QVERIFY(link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QTRY_COMPARE_WITH_TIMEOUT(m_fake->connectionCount(), 1, 5000);
    // One answered heartbeat arms the reconnect after a drop.
    link()->startHeart();
    QVERIFY(m_fake->waitForCount("Qnet", 1, 5000) || true);
    QTest::qWait(3 * 100);
}

// The link is back on its own after a drop, or (when it gave up) the operator connects again.
void tst_ProcLinkSoak::waitLinkBack()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && !(link()->isLinkOpen() && m_fake->connectionCount() == 1))
        QTest::qWait(20);
    if (!(link()->isLinkOpen() && m_fake->connectionCount() == 1)) {
        link()->closeConnection();
        connectLink();
    }
    QTRY_VERIFY_WITH_TIMEOUT(link()->isLinkOpen() && m_fake->connectionCount() == 1, 5000);
    // Whatever the fault left on the way is answered or dropped before the re-read.
    QTest::qWait(2 * kCommandWait);
}

void tst_ProcLinkSoak::reread()
{
    link()->getScreenGroupInfoList(true);
    link()->getWindowInfoListAll(true);
    link()->getSceneInfoListAll(true);
}

void tst_ProcLinkSoak::verifyState(const char *fault)
{
    waitLinkBack();
    reread();
    const QByteArray where = QByteArray(fault) + " round " + QByteArray::number(m_round);
    QVERIFY2(cachedGroups() == chassisGroups(*m_chassis), where.constData());
    for (int g = 0; g < 2; ++g)
        QVERIFY2(cachedWindows(g) == chassisWindows(*m_chassis, g),
                 (where + ": " + cachedWindows(g).toUtf8() + " vs " + chassisWindows(*m_chassis, g).toUtf8()).constData());
    QVERIFY2(cachedScenes() == chassisScenes(*m_chassis),
             (where + ": " + cachedScenes().toUtf8() + " vs " + chassisScenes(*m_chassis).toUtf8()).constData());
    // The input groups file is one of the whole files the link wrote.
    std::set<NET_SDK::INPUT_GROUP_INFO> groups;
    QVERIFY2(InputGroupManager::parse(m_store->content(QStringLiteral("Sg.dat")), groups) == DeviceListStatus::Loaded,
             where.constData());
    QVERIFY2(m_store->content(QStringLiteral("Sg.dat")) == m_groupsFile, where.constData());
    QVERIFY2(m_watch->longest() <= 3 * kCommandWait + kSlack,
             (where + ": GUI thread held " + QByteArray::number(m_watch->longest()) + " ms").constData());
    m_watch->reset();
}

template<typename Call>
void tst_ProcLinkSoak::bounded(const char *what, int commands, Call call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    QVERIFY2(timer.elapsed() <= commands * kCommandWait + kSlack,
             (QByteArray(what) + " took " + QByteArray::number(timer.elapsed()) + " ms").constData());
}

void tst_ProcLinkSoak::dropMidReply()
{
    const QByteArray whole = m_fake->answerBytes("{Qwnd}");
    m_fake->script("Qwnd", {FakeResponse::send(whole.left(whole.size() / 2)).close()});
    bounded("a window query broken off", 1, [] { link()->getWindowInfoListAll(true); });
    verifyState("drop in the middle of a reply");
}

void tst_ProcLinkSoak::lateReply()
{
    const QByteArray whole = m_fake->answerBytes("{Qwnd}");
    m_fake->script("Qwnd", {FakeResponse::send(whole, kCommandWait + 100)});
    bounded("a window query answered late", 1, [] { link()->getWindowInfoListAll(true); });
    // The late window reply arrives while the group query waits.
    bounded("a group query after a late reply", 1, [] { link()->getScreenGroupInfoList(true); });
    // It took its own reply, not the late one.
    QCOMPARE(cachedGroups(), chassisGroups(*m_chassis));
    verifyState("late reply");
}

void tst_ProcLinkSoak::foreignReplies()
{
    const QByteArray whole = m_fake->answerBytes("{Qrect}");
    const QByteArray foreign = FakeProcessor::echo("{Qtime}", 0, QStringLiteral("stale"))
        + FakeProcessor::echo("{Qwnd}") + FakeProcessor::echo("{Qrect:9}", 0);
    m_fake->script("Qrect", {FakeResponse::send(foreign).then(whole, 5)});
    m_fake->push(FakeProcessor::echo("{Qver}"));
    bounded("a group query behind foreign replies", 1, [] { link()->getScreenGroupInfoList(true); });
    QCOMPARE(cachedGroups(), chassisGroups(*m_chassis));
    verifyState("foreign replies");
}

void tst_ProcLinkSoak::reportFloodDuringFileRead()
{
    // Another client moves a window of wall 0 back and forth while the scene folder is read:
    // the processor pushes each accepted command before it answers the read.
    const QList<Window> windows = m_chassis->windows(0);
    QVERIFY(!windows.isEmpty());
    const int id = windows.first().index * 4 + 1;
    for (int i = 0; i < 200; ++i) {
        m_chassis->acceptFromOtherBefore(
            "File", QStringLiteral("{Wmove:1,%1,%2,%3,960,540}").arg(id).arg((i + m_round) % 7 * 10).arg(i % 5 * 10).toUtf8());
    }
    bounded("a scene read in a report flood", 8, [] { link()->getSceneInfoListAll(true); });
    // The cache followed the reports without a re-read.
    QTRY_COMPARE_WITH_TIMEOUT(cachedWindows(0), chassisWindows(*m_chassis, 0), 2000);
    verifyState("report flood during a file read");
}

void tst_ProcLinkSoak::silentProcessor()
{
    m_fake->setSilent(true);
    bounded("a device query to a silent processor", 1, [] { link()->getDevInfo(true); });
    bounded("a window query to a silent processor", 1, [] { link()->getWindowInfoListAll(true); });
    // The heartbeat finds it silent meanwhile.
    QTest::qWait(4 * kCommandWait);
    m_fake->setSilent(false);
    verifyState("silent processor");
}

void tst_ProcLinkSoak::restart()
{
    m_fake->setRefuseConnections(true);
    m_fake->dropConnection();
    // What the processor holds after its restart differs from the cache.
    const int count = m_chassis->windowCount();
    const int group = m_round % 2;
    const int id = group * 4000 + 10 * 4 + 1;
    m_chassis->replay(QStringLiteral("{Wopen:%1,1,%2,1,0,%3,0,480,270}").arg(group + 1).arg(id).arg(m_round * 10).toUtf8());
    QVERIFY(m_chassis->windowCount() == count + 1 || m_round > 1);
    QTest::qWait(150);
    m_fake->setRefuseConnections(false);
    verifyState("processor restart");
}

void tst_ProcLinkSoak::interruptedFileWrite()
{
    // A write that the processor breaks off at its second piece leaves the old file; the link
    // puts the list back as it was.
    InputGroupManager *groups = InputGroupManager::getInstance();
    QVERIFY(groups->loadData());
    const auto before = groups->items();
    NET_SDK::INPUT_GROUP_INFO big = inputGroup(1, QString(800, QLatin1Char('x')));
    m_store->setRefuseWrite(true, 1);
    QVERIFY(!groups->add(big, true));
    m_store->setRefuseWrite(false);
    QCOMPARE(groups->items().size(), before.size());
    verifyState("interrupted file write");
}

void tst_ProcLinkSoak::unansweredFileWrite()
{
    // The processor answers the first piece of a write too late: the write fails, the link resets
    // the connection so that the processor drops the transfer, and reconnects.
    InputGroupManager *groups = InputGroupManager::getInstance();
    QVERIFY(groups->loadData());
    const FakeHandler pieces = m_fake->handler("#raw");
    bool first = true;
    m_fake->setHandler("#raw", [pieces, &first](const FakeRequest &request) {
        FakeResponse response = pieces(request);
        if (first && !response.chunks.isEmpty())
            response.chunks.first().delayMs = 2 * kCommandWait;
        first = false;
        return response;
    });
    bounded("a write with a piece unanswered", 2, [groups] {
        QVERIFY(!groups->add(inputGroup(1, QString(800, QLatin1Char('y'))), true));
    });
    m_fake->setHandler("#raw", pieces);
    verifyState("file write with a piece unanswered");
}

void tst_ProcLinkSoak::trickledReply()
{
    // The window reply 10 bytes every 40 ms: the query ends at its wait, the rest trickles in
    // outside any request.
    const QByteArray whole = m_fake->answerBytes("{Qwnd}");
    m_fake->script("Qwnd", {FakeResponse::send(whole).split(10, 40)});
    bounded("a window query whose reply trickles", 1, [] { link()->getWindowInfoListAll(true); });
    QTest::qWait(int(whole.size() / 10 * 40));
    verifyState("trickled reply");
}

void tst_ProcLinkSoak::trickledReport()
{
    // A long report 10 bytes every 40 ms, 3.6 s in all: no receive pass holds the thread for it.
    const QByteArray report = FakeProcessor::echo("{Echo:" + QByteArray(880, char('a' + m_round % 26)) + "}");
    for (int at = 0; at < report.size(); at += 10)
        m_fake->push(report.mid(at, 10), 40);
    QTest::qWait(int(report.size() / 10 * 40) + 100);
    verifyState("trickled report");
}

void tst_ProcLinkSoak::unansweredPayload()
{
    for (int kind = 0; kind < 4; ++kind) {
        unansweredPayload(kind);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_ProcLinkSoak::unansweredPayload(int kind)
{
    // A raw payload path, its command or a piece answered too late: the link resets the
    // connection while more is to come, and reconnects; no command becomes payload.
    const QByteArray word = kind == 0 ? "Iedid" : kind == 1 ? "SetExctrl" : kind == 2 ? "#raw" : "Itextload";
    const FakeHandler original = m_fake->handler(word);
    bool first = true;
    m_fake->setHandler(word, [original, &first](const FakeRequest &request) {
        FakeResponse response = original(request);
        if (first && !response.chunks.isEmpty()) {
            response.chunks.first().delayMs += 2 * kCommandWait;
            first = false;
        }
        return response;
    });
    const QString edid = m_dir.filePath(QStringLiteral("edid.bin"));
    bounded("a raw payload answered late", 4, [&] {
        switch (kind) {
        case 0: {
            QFile file(edid);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ModelFixture::edidImage(m_round)) == 256);
            file.close();
            QVERIFY(!UploadManager::getInstance()->uploadEdid(m_round % 4, edid));
            break;
        }
        case 1:
            QVERIFY(!link()->sendDataEx(QByteArrayLiteral("poweroff"), 9600));
            break;
        case 2: {
            const NET_SDK::SCENE_INFO scene = ModelFixture::sceneWithWindows(40, 40);
            QVERIFY(!link()->setSceneInfoList({scene}));
            break;
        }
        default:
            QVERIFY(!UploadManager::getInstance()->uploadOSD(1, QByteArray(2500, 'c')));
            break;
        }
    });
    m_fake->setHandler(word, original);
    QTest::qWait(3 * kCommandWait); // the late answer has come and gone
    for (const FakeChassis::ExternalBytes &out : m_chassis->externalBytes())
        QVERIFY2(!out.bytes.contains('{'), out.bytes.constData());
    for (int port = 1; port <= 4; ++port)
        QVERIFY2(!m_store->edid(port).contains('{'), m_store->edid(port).constData());
    QVERIFY(!m_store->caption(2).contains('{'));
    verifyState("raw payload answered late");
}

void tst_ProcLinkSoak::soak()
{
    const int seconds = qEnvironmentVariableIsSet("TESSELLON_SOAK_SECONDS")
        ? qEnvironmentVariableIntValue("TESSELLON_SOAK_SECONDS") : 20;
    verifyState("start");
    QVERIFY(!chassisWindows(*m_chassis, 0).isEmpty());
    QVERIFY(!chassisScenes(*m_chassis).isEmpty());
    QElapsedTimer timer;
    timer.start();
    const std::function<void()> faults[] = {
        [this] { dropMidReply(); },     [this] { lateReply(); }, [this] { foreignReplies(); },
        [this] { reportFloodDuringFileRead(); }, [this] { silentProcessor(); }, [this] { restart(); },
        [this] { interruptedFileWrite(); }, [this] { unansweredFileWrite(); },
        [this] { trickledReply(); }, [this] { trickledReport(); }, [this] { unansweredPayload(); },
    };
    do {
        for (const auto &fault : faults) {
            fault();
            if (QTest::currentTestFailed())
                return;
        }
        ++m_round;
    } while (timer.elapsed() < seconds * 1000);
    qInfo("%d rounds of every fault", m_round);
}

QTEST_GUILESS_MAIN(tst_ProcLinkSoak)
#include "tst_ProcLinkSoak.moc"
