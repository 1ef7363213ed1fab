// The Simulator program against the processor link, the decoder link and the preview player:
// each bundled chassis as the link reads it, the data folder across a restart (accounts, a
// scene with its windows, stored files whose names try to leave the folder), chassis files it
// refuses with their line, ports in use, loopback only, the command log.
#include "DecoderCommunication.h"
#include "DecoderProto.pb.h"
#include "VideoSourceProto.pb.h"
#include "MediaTestHelpers.h"
#include "ProcLinkManage.h"
#include "RtspServer.h"
#include "SimulatorProcess.h"
#include "UploadManager.h"
#include "UserManager.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

bool connectTo(quint16 port)
{
    return link()->connectTcpServer(QStringLiteral("127.0.0.1"), port) && link()->getDevInfo(true)
        && link()->getInitData();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

int presentPorts(const std::set<NET_SDK::_CARD_PORT_INFO> &ports)
{
    int present = 0;
    for (const NET_SDK::_CARD_PORT_INFO &port : ports)
        present += port.type >= 1 && port.type <= 253 ? 1 : 0;
    return present;
}

const QByteArray kGoodHead = "{\n"
                             "    \"mode\": \"splicing\",\n"
                             "    \"chassis\": \"24_24\",\n";

} // namespace

class tst_Simulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void splicingChassis();
    void matrixChassis();
    void previewsPlay();
    void dataFolderSurvivesRestart();
    void storedNamesStayInFolder();
    void badChassisRefused_data();
    void badChassisRefused();
    void portInUse_data();
    void portInUse();
    void loopbackOnly();
    void verboseLogsCommands();
    void verboseLogsTwoBlockEdid();
    void pollingPlanPlays_data();
    void pollingPlanPlays();
    void externalControlPort();

private:
    QStringList arguments(const QString &chassis, const QStringList &more = {}) const
    {
        return QStringList {QStringLiteral("--chassis"), SimulatorProcess::chassisFile(chassis), QStringLiteral("--port"),
                            QStringLiteral("0"), QStringLiteral("--board-port"), QStringLiteral("0")}
            + more;
    }

    SimulatorProcess m_simulator;
};

void tst_Simulator::initTestCase()
{
    ProcLinkManage::Timings t;
    t.heartInterval = 60000;
    t.commandWait = 3000;
    t.connectWait = 3000;
    t.receiveWait = 300;
    link()->setTimings(t);
}

void tst_Simulator::cleanup()
{
    link()->closeConnection();
    QCoreApplication::processEvents();
    QCOMPARE(m_simulator.stop(), 0);
}

void tst_Simulator::splicingChassis()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("splicing"))), qPrintable(m_simulator.errors()));
    const QString out = m_simulator.output();
    QVERIFY(out.startsWith(QLatin1String("Simulator: Splicing processor: 2 walls of 2 x 2 screens")));
    QVERIFY(m_simulator.port(QStringLiteral("board link")));
    const quint16 decoderPort = m_simulator.port(QStringLiteral("decoder card"));
    QVERIFY(decoderPort);
    QVERIFY(out.contains(QLatin1String("  data          not kept\n")));

    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    const NET_SDK::PDEV_INFO device = link()->getDevInfo(false);
    QCOMPARE(device->mode, 2);
    QCOMPARE(device->type, 65); // 24 x 24 ports, advanced control card
    QVERIFY(link()->isAdvanceCtrlCard());
    QCOMPARE(presentPorts(link()->getInputCardPortList(false)), 18);
    QCOMPARE(presentPorts(link()->getOutputCardPortList(false)), 12);
    QCOMPARE(link()->getInputCardPortInfo(0).name, QStringLiteral("Camera 1"));
    const auto &groups = link()->getScreenGroupInfoList(false);
    QCOMPARE(int(groups.size()), 2);
    const NET_SDK::_SCREEN_GROUP_INFO lobby = link()->getScreenGroupInfo(1);
    QCOMPARE(lobby.name, QStringLiteral("Lobby"));
    QCOMPARE(lobby.row, 2);
    QCOMPARE(lobby.col, 2);
    QStringList cells;
    for (const NET_SDK::_SCREEN_MAP_INFO &cell : lobby.cells)
        cells << QStringLiteral("%1:%2,%3").arg(cell.outch).arg(cell.x).arg(cell.y);
    QCOMPARE(cells, QStringList({"4:0,0", "5:1920,0", "6:0,1080", "7:1920,1080"}));
    QCOMPARE(int(link()->getWindowInfoList(0).size()), 3);
    QCOMPARE(int(link()->getWindowInfoList(1).size()), 1);
    QCOMPARE(link()->getWindowInfoList(1).begin()->source, 2);

    // The IP decoder card in slot 5 reports the Simulator's card, which a login reaches.
    const NET_SDK::_CARD_PORT_INFO decoderInput = link()->getInputCardPortInfo(16);
    QCOMPARE(decoderInput.type, int(NET_SDK::IP_DECODER));
    QCOMPARE(decoderInput.ip, QStringLiteral("127.0.0.1"));
    DecoderCommunication decoder;
    QVERIFY(decoder.connectTcpServer(decoderInput.ip, decoderPort));
    com::kq::protobuf::VideoSourceGroupManage sources;
    QVERIFY(decoder.getVideoSource(&sources));
    QCOMPARE(sources.groups_size(), 1);
    QCOMPARE(sources.groups(0).videosources_size(), 2);
    // A channel grid to bind them to, and cameras for a search.
    com::kq::protobuf::Decoder grid;
    QVERIFY(decoder.getDecoder(&grid));
    QCOMPARE(grid.windowstyle(), 2);
    com::kq::protobuf::VideoSourceGroup found;
    QVERIFY(decoder.onvifSearch(&found));
    QCOMPARE(found.videosources_size(), 2);
    QCOMPARE(int(found.videosources(0).type()), int(com::kq::protobuf::VideoSource::ONVIF));
    decoder.closeConnection();
}

void tst_Simulator::matrixChassis()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("matrix"))), qPrintable(m_simulator.errors()));
    QVERIFY(!m_simulator.port(QStringLiteral("decoder card")));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    QCOMPARE(link()->getDevInfo(false)->mode, 1);
    QCOMPARE(presentPorts(link()->getInputCardPortList(false)), 16);
    QCOMPARE(presentPorts(link()->getOutputCardPortList(false)), 16);
    const std::map<int, int> routes = link()->getMatrixStatus(false);
    QCOMPARE(int(routes.size()), 16);
    for (const auto &route : routes)
        QCOMPARE(route.second, route.first);
}

// Channel 3 plays yellow under a moving ball: the player gets pictures, mostly yellow, that
// change from one to the next.
void tst_Simulator::previewsPlay()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("matrix"))), qPrintable(m_simulator.errors()));
    const quint16 rtsp = m_simulator.rtspPort();
    QVERIFY2(rtsp, qPrintable(m_simulator.output()));
    Media::Player player;
    MediaTest::CountingRenderer renderer;
    player.addVideoRenderer(&renderer);
    player.setOptionsForFormat({{QStringLiteral("rtsp_transport"), QStringLiteral("tcp")}});
    player.setFile(QStringLiteral("rtsp://127.0.0.1:%1/realmonitor?channel=3&subtype=0").arg(rtsp));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.frames() >= 2, 15000);
    const QImage first = renderer.currentFrame().image();
    QTRY_VERIFY_WITH_TIMEOUT(renderer.currentFrame().image() != first, 5000);
    const QImage picture = renderer.currentFrame().image();
    int yellow = 0;
    int probes = 0;
    for (int y = 0; y < picture.height(); y += picture.height() / 10) {
        for (int x = 0; x < picture.width(); x += picture.width() / 10, ++probes)
            yellow += MediaTest::colorNear(picture.pixelColor(x, y), TestSupport::RtspServer::channelColor(3)) ? 1 : 0;
    }
    QVERIFY2(yellow * 10 >= probes * 8, qPrintable(QStringLiteral("%1 of %2").arg(yellow).arg(probes)));
    player.stop();
}

void tst_Simulator::dataFolderSurvivesRestart()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QStringList withData = arguments(QStringLiteral("splicing"), {QStringLiteral("--data"), data.path()});
    QVERIFY2(m_simulator.start(withData), qPrintable(m_simulator.errors()));
    QVERIFY(m_simulator.output().contains(QDir::toNativeSeparators(data.path())));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));

    // An account, as the login writes the default one.
    UserManager *users = UserManager::getInstance();
    QVERIFY(!users->loadData());
    NET_SDK::USER_INFO account;
    account.index = 0;
    account.name = QStringLiteral("operator");
    account.password = QStringLiteral("pw1");
    QVERIFY(users->addUser(account, true));

    // A window on the lobby wall, saved with the wall's other window as scene 2.
    QVERIFY(link()->setCurrentGroupIndex(1));
    NET_SDK::_WINDOW_INFO window;
    window.screenGroup = 1;
    window.windowIndex = 5;
    window.zIndex = 1;
    window.source = 7;
    window.x = 100;
    window.y = 200;
    window.w = 960;
    window.h = 540;
    QVERIFY(link()->openWindow(window));
    QVERIFY(link()->saveScene(1, QStringLiteral("Evening")));

    link()->closeConnection();
    QCOMPARE(m_simulator.stop(), 0);
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("files/User.dat"))));

    QVERIFY2(m_simulator.start(withData), qPrintable(m_simulator.errors()));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    const NET_SDK::_SCENE_INFO scene = link()->getSceneInfo(1);
    QCOMPARE(scene.name, QStringLiteral("Evening"));
    QCOMPARE(scene.screenGroup, 1);
    QStringList sources;
    for (const NET_SDK::_WINDOW_INFO &w : scene.windows)
        sources << QStringLiteral("%1@%2,%3 %4x%5").arg(w.source).arg(w.x).arg(w.y).arg(w.w).arg(w.h);
    QCOMPARE(sources, QStringList({"2@0,0 3840x2160", "7@100,200 960x540"}));
    QCOMPARE(int(link()->getWindowInfoList(1).size()), 2);
    QCOMPARE(link()->currentGroupIndex(), 1);
    QVERIFY(users->loadData());
    QStringList names;
    for (const NET_SDK::USER_INFO &user : users->getAllUser())
        names << user.name;
    QCOMPARE(names, QStringList {"operator"});
}

// A stored name from the Client is escaped into one file inside files/; it comes back intact.
void tst_Simulator::storedNamesStayInFolder()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QStringList withData = arguments(QStringLiteral("matrix"), {QStringLiteral("--data"), data.path() + "/d"});
    QVERIFY2(m_simulator.start(withData), qPrintable(m_simulator.errors()));
    QVERIFY(link()->connectTcpServer(QStringLiteral("127.0.0.1"), m_simulator.port(QStringLiteral("processor"))));
    const QStringList names {"../../escaped.dat", "/abs/path", "..", ".hidden", "dir/Sg.dat"};
    for (const QString &name : names) {
        QByteArray reply;
        QVERIFY(link()->sendData(QStringLiteral("{File:W,%1,3}\r\n").arg(name).toUtf8(), true, reply, 3000));
        QVERIFY(link()->sendData(QByteArray("abc"), true, reply, 3000));
    }
    link()->closeConnection();
    QCOMPARE(m_simulator.stop(), 0);

    QStringList inside;
    QDirIterator all(data.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (all.hasNext())
        inside << QDir(data.path()).relativeFilePath(all.next());
    inside.sort();
    QCOMPARE(inside, QStringList({"d/commands", "d/files/%2E.", "d/files/%2E.%2F..%2Fescaped.dat",
                                  "d/files/%2Ehidden", "d/files/%2Fabs%2Fpath", "d/files/dir%2FSg.dat"}));

    QVERIFY2(m_simulator.start(withData), qPrintable(m_simulator.errors()));
    QVERIFY(link()->connectTcpServer(QStringLiteral("127.0.0.1"), m_simulator.port(QStringLiteral("processor"))));
    for (const QString &name : names) {
        QByteArray reply;
        QVERIFY2(link()->sendData(QStringLiteral("{File:R,%1}\r\n").arg(name).toUtf8(), true, reply, 3000),
                 qPrintable(name));
        QVERIFY2(reply.endsWith("abc"), reply.constData());
    }
}

void tst_Simulator::badChassisRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // after "<file>:"

    const QByteArray cards = "    \"inputCards\": [{\"slot\": 1, \"type\": \"HDMI\"}],\n"
                             "    \"outputCards\": [{\"slot\": 1, \"type\": \"HDMI\"}, {\"slot\": 2, \"type\": \"HDMI\"}],\n";
    QTest::newRow("not JSON") << kGoodHead + "    \"walls\": [\n        {\"rows\": 1,}\n    ]\n}\n"
                              << "5:21: not valid JSON: object is missing after a comma";
    QTest::newRow("unknown key") << kGoodHead + cards + "    \"wall\": []\n}\n"
                                 << "6: unknown key \"wall\" (known: description, mode, chassis, advancedControlCard, "
                                    "inputCards, outputCards, walls, windows, routes)";
    QTest::newRow("mode") << QByteArray("{\n    \"mode\": \"mixed\",\n    \"chassis\": \"24_24\"\n}\n")
                          << "2: \"mode\" must be \"splicing\" or \"matrix\"";
    QTest::newRow("no mode") << QByteArray("{\n    \"chassis\": \"24_24\"\n}\n")
                             << "1: \"mode\" must be \"splicing\" or \"matrix\"";
    QTest::newRow("chassis size") << QByteArray("{\n    \"mode\": \"matrix\",\n    \"chassis\": \"20_20\"\n}\n")
                                  << "3: \"chassis\" must be one of 04_04, 08_08, 12_12, 24_24, 36_36, 80_80";
    QTest::newRow("slot past the chassis")
        << kGoodHead + "    \"inputCards\": [\n        {\"slot\": 1, \"type\": \"HDMI\"},\n"
                       "        {\"slot\": 7, \"type\": \"HDMI\"}\n    ]\n}\n"
        << "6: \"slot\" must be a whole number from 1 to 6";
    QTest::newRow("two cards in a slot")
        << kGoodHead + "    \"outputCards\": [\n        {\"slot\": 2, \"type\": \"HDMI\"},\n"
                       "        {\"slot\": 2, \"type\": \"DVI\"}\n    ]\n}\n"
        << "6: slot 2 holds two cards";
    QTest::newRow("no such card")
        << kGoodHead + "    \"inputCards\": [\n        {\"slot\": 1,\n         \"type\": \"HDMX\"}\n    ]\n}\n"
        << "6: no such card type (HDMI, DVI, VGA, SDI, HDBT, IP_DECODER, HDMI_4K, HDMI_4K60 or a code from 1 to 253)";
    QTest::newRow("card type 0") << kGoodHead + "    \"inputCards\": [{\"slot\": 1, \"type\": 0}]\n}\n"
                                 << "4: no such card type (HDMI, DVI, VGA, SDI, HDBT, IP_DECODER, HDMI_4K, HDMI_4K60 "
                                    "or a code from 1 to 253)";
    QTest::newRow("decoder as output")
        << kGoodHead + "    \"outputCards\": [{\"slot\": 1, \"type\": \"IP_DECODER\"}]\n}\n"
        << "4: an IP decoder card is an input card";
    QTest::newRow("too many names")
        << kGoodHead + "    \"inputCards\": [{\"slot\": 1, \"type\": \"HDMI_4K\", \"names\": [\"a\", \"b\", \"c\"]}]\n}\n"
        << "4: 3 names for a card with 2 ports";
    QTest::newRow("wall on an empty slot")
        << kGoodHead + cards + "    \"walls\": [\n        {\"rows\": 1, \"columns\": 2,\n"
                               "         \"outputs\": [4, 9]}\n    ]\n}\n"
        << "8: output 9 is not on a card of this chassis";
    QTest::newRow("absent port of a 4K card")
        << kGoodHead + "    \"outputCards\": [{\"slot\": 1, \"type\": \"HDMI_4K60\"}],\n"
                       "    \"walls\": [{\"rows\": 1, \"columns\": 2, \"outputs\": [1, 2]}]\n}\n"
        << "5: output 2 is not on a card of this chassis";
    QTest::newRow("card shared by two walls")
        << kGoodHead + cards + "    \"walls\": [\n        {\"rows\": 1, \"columns\": 2, \"outputs\": [1, 2]},\n"
                               "        {\"rows\": 1, \"columns\": 2, \"outputs\": [5, 3]}\n    ]\n}\n"
        << "8: output 3 is on the output card of wall 1; a card serves one wall";
    QTest::newRow("screens and outputs")
        << kGoodHead + cards + "    \"walls\": [{\"rows\": 2, \"columns\": 2,\n        \"outputs\": [1, 2, 3]}]\n}\n"
        << "7: 2 x 2 screens need 4 outputs, the list has 3";
    QTest::newRow("window of a missing input")
        << kGoodHead + cards + "    \"walls\": [{\"rows\": 1, \"columns\": 1, \"outputs\": [1]}],\n"
                               "    \"windows\": [{\"wall\": 1, \"input\": 5}]\n}\n"
        << "7: input 5 is not on a card of this chassis";
    QTest::newRow("walls of a matrix")
        << QByteArray("{\n    \"mode\": \"matrix\",\n    \"chassis\": \"24_24\",\n    \"walls\": [{}]\n}\n")
        << "4: a matrix processor has no walls";
    QTest::newRow("route to a missing output")
        << QByteArray("{\n    \"mode\": \"matrix\",\n    \"chassis\": \"12_12\",\n"
                      "    \"inputCards\": [{\"slot\": 1, \"type\": \"HDMI\"}],\n"
                      "    \"routes\": [{\"output\": 2, \"input\": 1}]\n}\n")
        << "5: output 2 is not on a card of this chassis";
    QTest::newRow("not an object") << QByteArray("[1, 2]\n") << "1: the chassis must be an object";
}

void tst_Simulator::badChassisRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("bad.json"), text);
    QVERIFY(!path.isEmpty());
    SimulatorProcess simulator;
    QCOMPARE(simulator.run({QStringLiteral("--chassis"), path, QStringLiteral("--port"), QStringLiteral("0")}), 1);
    QCOMPARE(simulator.errors(), QStringLiteral("Simulator: %1:%2\n").arg(path, message));
    QVERIFY(!simulator.output().contains(QLatin1String("ready")));
}

void tst_Simulator::portInUse_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("what");
    QTest::newRow("command port") << "--port" << "the Client";
    QTest::newRow("board link") << "--board-port" << "the board link";
    QTest::newRow("board telnet") << "--telnet-port" << "the board's telnet login";
    QTest::newRow("decoder card") << "--decoder-port" << "the IP decoder card";
}

void tst_Simulator::portInUse()
{
    QFETCH(QString, option);
    QFETCH(QString, what);
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    QStringList args {QStringLiteral("--chassis"), QStringLiteral("splicing"), QStringLiteral("--port"),
                      QString::number(freePort()), QStringLiteral("--board-port"), QString::number(freePort())};
    args << option << QString::number(taken.serverPort());
    SimulatorProcess simulator;
    QCOMPARE(simulator.run(args), 1);
    QCOMPARE(simulator.errors(), QStringLiteral("Simulator: cannot listen on 127.0.0.1:%1 for %2: "
                                                "The bound address is already in use\n")
                                     .arg(taken.serverPort())
                                     .arg(what));
}

void tst_Simulator::loopbackOnly()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("matrix"))), qPrintable(m_simulator.errors()));
    for (const QString &what : {QStringLiteral("processor"), QStringLiteral("board link")}) {
        const quint16 port = m_simulator.port(what);
        QTcpSocket local;
        local.connectToHost(QStringLiteral("127.0.0.1"), port);
        QVERIFY(local.waitForConnected(3000));
        // Another address of this machine reaches nothing.
        QTcpSocket other;
        other.connectToHost(QStringLiteral("127.0.0.2"), port);
        QVERIFY2(!other.waitForConnected(3000), qPrintable(what));
    }
}

void tst_Simulator::verboseLogsCommands()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("splicing"), {QStringLiteral("--verbose")})),
             qPrintable(m_simulator.errors()));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    QVERIFY(link()->setCurrentGroupIndex(1));
    QByteArray reply;
    link()->sendData(QByteArrayLiteral("{File:R,Nothing.dat}\r\n"), true, reply, 3000);
    QTRY_VERIFY(m_simulator.output().contains(QLatin1String("\n<- {File:R,Nothing.dat}   refused: no such file\n")));
    const QString out = m_simulator.output();
    for (const char *line : {"\n<- {Qnet}\n", "\n<- {Qdevprop}\n", "\n<- {Qrect}\n", "\n<- {Sx:2}\n"})
        QVERIFY2(out.contains(QLatin1String(line)), line);
}

// A base block that announces an extension: the first block waits for the second, which the
// processor takes.
void tst_Simulator::verboseLogsTwoBlockEdid()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("splicing"), {QStringLiteral("--verbose")})),
             qPrintable(m_simulator.errors()));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    QByteArray edid(256, '\0');
    edid.replace(0, 8, QByteArray::fromHex("00ffffffffffff00"));
    edid[126] = 1;
    edid[128] = 2;
    edid[129] = 3;
    for (int block = 0; block < 2; ++block) {
        quint8 sum = 0;
        for (int i = block * 128; i < block * 128 + 127; ++i)
            sum = quint8(sum + quint8(edid.at(i)));
        edid[block * 128 + 127] = char(quint8(256 - sum));
    }
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("two.bin"), edid);
    QVERIFY(!path.isEmpty());
    QVERIFY(UploadManager::getInstance()->uploadEdid(2, path));
    const QString done = QStringLiteral("\n<- {Iedid:3}\n<- 128 bytes of data, waiting for 128 more\n<- 128 bytes of data\n");
    QTRY_VERIFY2(m_simulator.output().contains(done), qPrintable(m_simulator.output().right(300)));
    QVERIFY(!m_simulator.output().contains(QLatin1String("bytes of data   refused")));
}

void tst_Simulator::pollingPlanPlays_data()
{
    QTest::addColumn<QString>("chassis");
    QTest::newRow("splicing") << "splicing";
    QTest::newRow("matrix") << "matrix";
}

// A polling plan runs on the Simulator's own timer: the plan's scenes in turn, each for the
// plan's cycle, until polling stops.
void tst_Simulator::pollingPlanPlays()
{
    QFETCH(QString, chassis);
    QVERIFY2(m_simulator.start(arguments(chassis, {QStringLiteral("--verbose")})), qPrintable(m_simulator.errors()));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    QVERIFY(link()->saveScene(2, QStringLiteral("Day")));
    QVERIFY(link()->saveScene(5, QStringLiteral("Night")));
    QVERIFY(link()->pollingScene({5, 2}, 1, true));
    QVERIFY(link()->setReportFlag(true));
    QSignalSpy played(link(), &ProcLinkManage::presetLoaded);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link()->startPollingScene());
    QTRY_VERIFY_WITH_TIMEOUT(played.size() >= 3, 10000);
    const qint64 took = clock.elapsed();
    QCOMPARE(played.at(0).at(0).toInt(), 5);
    QCOMPARE(played.at(1).at(0).toInt(), 2);
    QCOMPARE(played.at(2).at(0).toInt(), 5);
    // Two changes, a cycle of 1 s each.
    QVERIFY2(took >= 1800, qPrintable(QString::number(took)));
    QVERIFY(m_simulator.output().contains(QStringLiteral("polling wall 1: scene 3\n")));

    QVERIFY(link()->stopPollingScene());
    const int stopped = played.size();
    QVERIFY(QTest::qWaitFor([&] { return m_simulator.output().contains(QLatin1String("polling wall 1 stopped")); }, 3000));
    QCOMPARE(played.size(), stopped);
}

// The pass-through: the rate switched when it differs, the port code of the advanced control
// card, the bytes out of the port as they were given, and the rate the device reports afterwards.
void tst_Simulator::externalControlPort()
{
    QVERIFY2(m_simulator.start(arguments(QStringLiteral("splicing"), {QStringLiteral("--verbose")})),
             qPrintable(m_simulator.errors()));
    QVERIFY(connectTo(m_simulator.port(QStringLiteral("processor"))));
    QCOMPARE(link()->getExctrlBaudRate(), 115200);
    QVERIFY(link()->sendDataEx(QByteArrayLiteral("poweroff"), 115200));
    QVERIFY(link()->sendDataEx(QByteArray::fromHex("943FFFFF"), 9600));
    QTRY_VERIFY(m_simulator.output().contains(QLatin1String("\nexternal port 5 -> 4 bytes at 9600 baud: 94 3F FF FF\n")));
    const QString out = m_simulator.output();
    QVERIFY(out.contains(QLatin1String("\nexternal port 5 -> 8 bytes at 115200 baud: 70 6F 77 65 72 6F 66 66\n")));
    for (const char *line : {"\n<- {SetExctrl:5,0,8}\n", "\n<- {SetBaudrate:9600}\n", "\n<- {SetExctrl:5,0,4}\n"})
        QVERIFY2(out.contains(QLatin1String(line)), line);
    QCOMPARE(link()->getDevInfo(true)->baudrate, 9600);
}

QTEST_MAIN(tst_Simulator)
#include "tst_Simulator.moc"
