// Window commands: exact texts, the cache after an accepted command, a refused command
// leaving the cache alone, and the layer packing of close, top and bottom.

#include "ModelFixture.h"

using namespace ModelFixture;

namespace {

// Builds a record from the fields that place a window. Size, position, crop and revision keep the
// struct's defaults until the caller sets them.
NET_SDK::WINDOW_INFO record(int group, int index, int z, int source, bool bkg = false)
{
    NET_SDK::WINDOW_INFO w;
    w.screenGroup = group;
    w.windowIndex = index;
    w.zIndex = z;
    w.source = source;
    w.bkg = bkg;
    return w;
}

} // namespace

// Each test gets a new fake processor from init(), fills a chassis behind it through start() and
// then sends operations through run(). The link object outlives the tests, so start() reloads its
// cache and cleanup() closes its connection. Checks compare the text the fake received with the
// windows the link now holds.
class tst_ProcLinkWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void refusedCommandLeavesTheCache_data();
    void refusedCommandLeavesTheCache();
    void layers_data();
    void layers();
    void freeIndexAndLimit();

private:
    // The current group's windows as the cache holds them, after the chassis held these.
    void start(const QList<Window> &windows);
    bool run(const QString &op, const NET_SDK::WINDOW_INFO &w);
    std::unique_ptr<FakeProcessor> m_fake;
    // Built on the raw pointer of m_fake, so it has to be destroyed before it.
    std::unique_ptr<FakeChassis> m_chassis;
};

void tst_ProcLinkWindows::initTestCase()
{
    LinkFixture::link()->setTimings(LinkFixture::fastTimings());
}

void tst_ProcLinkWindows::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
}

void tst_ProcLinkWindows::cleanup()
{
    // The link disconnects first, while the fake it talks to still exists; the chassis then goes
    // before the fake it points to.
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// The chassis is filled before the link connects, because the forced queries below read the cards
// and windows from it into the cache.
void tst_ProcLinkWindows::start(const QList<Window> &windows)
{
    Q_ASSERT(!m_chassis); // one chassis per fake
    m_chassis.reset(new FakeChassis(m_fake.get()));
    m_chassis->setDevice(2, 48);
    // The three input cards give layers() inputs of different layer cost: inputs 0 and 1 take one
    // layer, input 4 two and input 8 four.
    m_chassis->setInputCard(0, {1, "", "", ""});
    m_chassis->setInputCard(1, {17, "", "", ""});
    m_chassis->setInputCard(2, {24, "", "", ""});
    for (int slot = 0; slot < 3; ++slot)
        m_chassis->setOutputCard(slot, {1, "", "", ""});
    for (const Window &w : windows)
        m_chassis->addWindow(w);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(link->getDevInfo(true));
    link->getInputCardPortList(true);
    link->getOutputCardPortList(true);
    link->getWindowInfoListAll(true);
    // Forgets the queries made while loading, so commands() finds only what the operation itself
    // sent.
    m_fake->clearReceived();
}

// Turns the op name of a data row into a link call. Names must match exactly: an unknown one
// returns false, the same result as a refused command.
bool tst_ProcLinkWindows::run(const QString &op, const NET_SDK::WINDOW_INFO &w)
{
    ProcLinkManage *link = LinkFixture::link();
    if (op == "open") return link->openWindow(w);
    if (op == "close") return link->closeWindow(w);
    if (op == "top") return link->topWindow(w, true);
    if (op == "top quiet") return link->topWindow(w, false);
    if (op == "bottom") return link->bottomWindow(w, true);
    if (op == "bottom background") return link->bottomWindowBKG(w);
    if (op == "move") return link->moveWindow(w);
    if (op == "source") return link->changeWindowSource(w);
    if (op == "lock") return link->setWindowAttribut(w, "lock", true);
    if (op == "max off") return link->setWindowAttribut(w, "max", false);
    if (op == "bkg") return link->setWindowAttribut(w, "bkg", true);
    // Selection and the sync flag do not use the window record, so their rows expect the cached
    // window unchanged.
    if (op == "select") return link->setScreenSelected(0, true);
    if (op == "sync off") return link->setWindowSyncFlag(false);
    return false;
}

void tst_ProcLinkWindows::commands_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cache"); // group 2 afterwards

    // The record from commands() as the probe prints it: index 5, layer 1, input 4, crop 1, then
    // the rectangle. Rows that expect it show that the cache took over the whole record passed in,
    // not just the field the command names.
    const QString moved = "5/1/4/1/10,20,30,40/000";
    // Input and crop count from 1 on the wire, so input 4 is sent as 5 and crop 1 as 2, while the
    // rectangle goes out as it is. 8021 is the id of group 2, index 5.
    QTest::newRow("open") << "open" << "{Wopen:3,3,8021,5,2,10,20,30,40}" << moved;
    QTest::newRow("close") << "close" << "{Wshut:1,8021}" << "";
    QTest::newRow("top") << "top" << "{Wzindex:8021,2}" << moved;
    // An empty line means that no command may be sent, yet the cache still changes.
    QTest::newRow("top without sending") << "top quiet" << "" << moved;
    QTest::newRow("bottom") << "bottom" << "{Wzindex:8021,1}" << moved;
    // Same text as the plain bottom command, but the cache keeps the window that start() loaded.
    QTest::newRow("bottom of the background") << "bottom background" << "{Wzindex:8021,1}" << "5/0/0/-1/0,0,960,540/000";
    QTest::newRow("move") << "move" << "{Wmove:3,8021,10,20,30,40}" << moved;
    QTest::newRow("source") << "source" << "{Wxsrc:8021,5,2}" << moved;
    QTest::newRow("lock") << "lock" << "{Wprop:8021,3,1}" << moved;
    QTest::newRow("max off") << "max off" << "{Wprop:8021,1,0}" << moved;
    QTest::newRow("bkg") << "bkg" << "{Wprop:8021,5,1}" << moved;
    QTest::newRow("select") << "select" << "{Oselect:1,1}" << "5/0/0/-1/0,0,960,540/000";
    QTest::newRow("sync flag") << "sync off" << "{Wpreset:1,0}" << "5/0/0/-1/0,0,960,540/000";
}

void tst_ProcLinkWindows::commands()
{
    QFETCH(QString, op);
    QFETCH(QString, line);
    QFETCH(QString, cache);
    // The loaded window has the same group and index as the record below but differs in layer,
    // input, crop and rectangle, so an update of the cache is visible.
    start({{2, 5, 0, 0, -1, 0, 0, 960, 540, 0, 1}});
    NET_SDK::WINDOW_INFO w = record(2, 5, 1, 4);
    w.rev = 3;
    w.cropIndex = 1;
    w.x = 10;
    w.y = 20;
    w.w = 30;
    w.h = 40;
    QVERIFY(run(op, w));
    // Comparing the whole list also catches an extra command, not only a wrong one.
    QCOMPARE(ModelFixture::commands(*m_fake), line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(probe("windows 2"), cache);
}

void tst_ProcLinkWindows::refusedCommandLeavesTheCache_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("open") << "open" << QByteArray("Wopen");
    QTest::newRow("close") << "close" << QByteArray("Wshut");
    QTest::newRow("top") << "top" << QByteArray("Wzindex");
    QTest::newRow("bottom") << "bottom" << QByteArray("Wzindex");
    QTest::newRow("move") << "move" << QByteArray("Wmove");
    QTest::newRow("source") << "source" << QByteArray("Wxsrc");
    QTest::newRow("lock") << "lock" << QByteArray("Wprop");
}

void tst_ProcLinkWindows::refusedCommandLeavesTheCache()
{
    QFETCH(QString, op);
    QFETCH(QByteArray, word);
    // Two windows on layers 0 and 1, so a reordering done despite the refusal would show as well.
    start({{0, 0, 0, 0, -1, 0, 0, 960, 540, 0, 1}, {0, 1, 1, 4, -1, 0, 0, 960, 540, 0, 1}});
    const QString before = probe("windows 0");
    // Replaces the chassis's answer for this word with an echo carrying code 0, which the link has
    // to report as failure.
    m_fake->setHandler(word, [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0, "refused")); });
    NET_SDK::WINDOW_INFO w = record(0, 0, 0, 0);
    // The cached window has x 0, so storing the refused record would change the probe's text.
    w.x = 99;
    w.w = 960;
    w.h = 540;
    QVERIFY(!run(op, w));
    QCOMPARE(probe("windows 0"), before);
}

// A window occupies as many layers as its input costs. Closing the window on input 8 frees four,
// so the window on layer 6 drops to 2 while the one on layer 1, below it, stays.
void tst_ProcLinkWindows::layers_data()
{
    QTest::addColumn<QList<int>>("layout"); // index, layer, input, bkg for each window of group 0
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("layers"); // index:layer after the operation

    // Inputs 0 and 1: one unit; input 4: two; input 8: four.
    QTest::newRow("close a 4K60 window") << QList<int>{0, 2, 8, 0, 1, 6, 0, 0, 2, 1, 1, 0} << "close" << 0 << "1:2 2:1";
    // Window 0 leaves layer 0, so the others drop by its one unit: 1 to 0 and 3 to 2. Window 1
    // fills layers 0 and 1, window 2 takes layer 2, and window 0 lands on 3.
    QTest::newRow("top") << QList<int>{0, 0, 0, 0, 1, 1, 4, 0, 2, 3, 1, 0} << "top" << 0 << "0:3 1:0 2:2";
    // Window 2 takes layer 0 and lifts the others by its one unit, 0 to 1 and 1 to 2.
    QTest::newRow("bottom") << QList<int>{0, 0, 0, 0, 1, 1, 4, 0, 2, 3, 1, 0} << "bottom" << 2 << "0:1 1:2 2:0";
    // The background window keeps layer 0, so the lowest layer window 2 can reach is 1.
    QTest::newRow("bottom above a background") << QList<int>{0, 0, 0, 1, 1, 1, 1, 0, 2, 2, 1, 0} << "bottom" << 2
                                               << "0:0 1:2 2:1";
    // With nothing to pass, the window keeps layer 5 and is not packed down to 0.
    QTest::newRow("top of the only window") << QList<int>{3, 5, 0, 0} << "top" << 3 << "3:5";
    QTest::newRow("bottom of the only window") << QList<int>{3, 5, 0, 0} << "bottom" << 3 << "3:5";
    QTest::newRow("top without sending") << QList<int>{0, 0, 0, 0, 1, 1, 4, 0, 2, 3, 1, 0} << "top quiet" << 0
                                         << "0:3 1:0 2:2";
}

void tst_ProcLinkWindows::layers()
{
    QFETCH(QList<int>, layout);
    QFETCH(QString, op);
    QFETCH(int, window);
    QFETCH(QString, layers);
    QList<Window> windows;
    // Four numbers make one window; a nonzero fourth sets the background flag, value 16.
    for (int i = 0; i + 3 < layout.size(); i += 4)
        windows.append({0, layout[i], layout[i + 1], layout[i + 2], -1, 0, 0, 960, 540, layout[i + 3] ? 16 : 0, 1});
    windows.append({1, 0, 4, 0, -1, 0, 0, 960, 540, 0, 1}); // another group is never renumbered
    start(windows);
    // The target is copied from the cache, so the operation starts from the window's real layer
    // and input.
    NET_SDK::WINDOW_INFO target;
    for (const auto &w : LinkFixture::link()->getWindowInfoList(0)) {
        if (w.windowIndex == window)
            target = w;
    }
    QVERIFY(run(op, target));
    QStringList parts;
    // Parts follow the order of the link's list, and the expected texts are in index order, not
    // layer order.
    for (const auto &w : LinkFixture::link()->getWindowInfoList(0))
        parts << QStringLiteral("%1:%2").arg(w.windowIndex).arg(w.zIndex);
    QCOMPARE(parts.join(' '), layers);
    QCOMPARE(LinkFixture::link()->getWindowInfoList(1).begin()->zIndex, 4);
}

void tst_ProcLinkWindows::freeIndexAndLimit()
{
    start({{0, 0, 0, 0, -1, 0, 0, 1, 1, 0, 1}, {0, 1, 1, 0, -1, 0, 0, 1, 1, 0, 1}, {0, 3, 2, 0, -1, 0, 0, 1, 1, 0, 1},
           {1, 1, 0, 0, -1, 0, 0, 1, 1, 0, 1}, {1, 2, 1, 0, -1, 0, 0, 1, 1, 0, 1}});
    ProcLinkManage *link = LinkFixture::link();
    // Indexes 0, 1 and 3 are taken in the current group, so the gap at 2 is reused before 4.
    QCOMPARE(link->getFreeWindowIndex(), 2);
    QCOMPARE(link->getMaxWindowCount(), 48);
    // Feeds the message straight to the parser, without the socket. Groups count from 1 here, so 2
    // selects group 1, which holds indexes 1 and 2 and has 0 free.
    link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Sx:2}")));
    QCOMPARE(link->getFreeWindowIndex(), 0);
    // Selects group 2, which has no windows, so numbering starts at 0.
    link->parsingData(QString::fromUtf8(FakeProcessor::echo("{Sx:3}")));
    QCOMPARE(link->getFreeWindowIndex(), 0);
    QCOMPARE(NET_SDK::windowId(2, 5), 8021);
    QCOMPARE(NET_SDK::windowId(0, 0), 1);
}

QTEST_MAIN(tst_ProcLinkWindows)
#include "tst_ProcLinkWindows.moc"
