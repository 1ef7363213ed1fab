// Screen group commands against the simulated chassis: switching, clearing, split
// layout, applying a whole group (cells in commands of twelve, invalid cells dropped,
// outputs that leave the group), deleting, renaming, free index, download tiles.

#include "ModelFixture.h"

#include <QTemporaryDir>

using namespace ModelFixture;

// Group and output numbers are zero-based in the calls and one-based in the commands, so group
// index 2 travels as 3. Each test gets a new processor and chassis but shares the one link object,
// and calls start() to fill the chassis, connect and read the initial data before it sends
// anything of its own.
class tst_ProcLinkGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switchingAndClearing();
    void applyGroup();
    void applyGroupWithoutValidCells();
    void applyMovesOutputsOutOfTheGroup();
    void refusedApplyStopsAtTheFailedStep();
    void unsafeNameSendsNothing_data();
    void unsafeNameSendsNothing();
    void deleteGroup();
    void renameAndFreeIndex();
    void downloadedTilesOfOneGroup();
    void advancedCardStopsWithoutTheBoardLink();
    void appliedGroupReadsBack();

private:
    void start(int type);
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
};

// The link object outlives the single tests, so timings set once here hold for the whole run.
void tst_ProcLinkGroups::initTestCase()
{
    ProcLinkManage::Timings t = LinkFixture::fastTimings();
    t.groupClearPause = 5;
    t.groupCellPause = 5;
    LinkFixture::link()->setTimings(t);
}

void tst_ProcLinkGroups::init()
{
    m_fake.reset(new FakeProcessor);
    QVERIFY(m_fake->listen());
    // The chassis works on the processor through a raw pointer, so it is created after it and, in
    // cleanup(), destroyed before it, once the connection is closed.
    m_chassis.reset(new FakeChassis(m_fake.get()));
}

void tst_ProcLinkGroups::cleanup()
{
    LinkFixture::link()->closeConnection();
    m_chassis.reset();
    m_fake.reset();
}

// The standard walls on a chassis of the given type; with 24 outputs slot 5 stays empty.
void tst_ProcLinkGroups::start(int type)
{
    // The chassis has to be complete before the link connects, because getDevInfo and getInitData
    // read it into the link's cache. Changes made later would not be seen until the next forced
    // read.
    fillStandard(*m_chassis, 2);
    m_chassis->setDevice(2, type);
    if (type == 64) {
        // Slots hold four outputs each, so cards in slots 3 and 4 add outputs 12 to 19 to the 0 to
        // 11 of the standard three cards. applyGroup needs them for its outputs up to 18.
        for (int slot = 3; slot < 5; ++slot)
            m_chassis->setOutputCard(slot, {1, "", "", ""});
    }
    QVERIFY(LinkFixture::link()->connectTcpServer(m_fake->host(), m_fake->port()));
    QVERIFY(LinkFixture::link()->getDevInfo(true));
    QVERIFY(LinkFixture::link()->getInitData());
    // Drops the commands of the connect phase, so a test can compare the received list from its
    // first entry.
    m_fake->clearReceived();
}

void tst_ProcLinkGroups::switchingAndClearing()
{
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    // Group 0 and split layout 0 are already in force, so both calls succeed without sending a
    // command.
    QVERIFY(link->setCurrentGroupIndex(0));
    QVERIFY(link->setCurrentGroupSplitLayout(0));
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
    QVERIFY(link->setCurrentGroupIndex(1));
    QVERIFY(link->setCurrentGroupSplitLayout(3));
    // clearWindow takes no index and acts on the current group, which is index 1 by now, hence
    // {Wclear:2}.
    QVERIFY(link->clearWindow());
    QCOMPARE(ModelFixture::commands(*m_fake), (QStringList{"{Sx:2}", "{Smode:2,3}", "{Wclear:2}"}));
    QCOMPARE(link->currentGroupIndex(), 1);
    QCOMPARE(link->getScreenGroupInfo(1).mode, 3);
    QCOMPARE(probe("windows 1"), QString());
    QVERIFY(!probe("windows 0").isEmpty());
    // The echo with result 0 is a refusal: the call returns false, and the current index stays at
    // 1 because it changes only after the processor agrees.
    m_fake->setHandler("Sx", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    QVERIFY(!link->setCurrentGroupIndex(0));
    QCOMPARE(link->currentGroupIndex(), 1);
}

// Traces one apply from the switch to the timing command. Of the 14 cells the last is dropped and
// 13 remain, which makes one full command of twelve and a second with a single cell.
void tst_ProcLinkGroups::applyGroup()
{
    start(64); // 24 outputs, slot 5 (outputs 20..23) empty
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::SCREEN_GROUP_INFO group;
    group.index = 2;
    group.name = "New";
    group.enabled = true;
    group.row = 1;
    group.col = 2;
    group.mode = 0;
    for (int c = 0; c < 14; ++c) {
        const int output = c < 13 ? 6 + c : 21; // the last one on the empty slot
        // A cell holds its number, group, output, rectangle and scale. The last scale, 1.5, is
        // sent as 150.
        group.cells.insert({c, 2, output, c * 10, 0, 100, 50, 1.5});
    }
    QVERIFY(link->setScreenGroupInfo(group));
    QStringList expected{"{Sx:3}", "{Wclear:3}", "{Screat:3,1}", "{Sprop:3,1,2,2,2,0,0,1}", "{Sclear:3}"};
    QString first = "{Srect:3";
    // Cell number and output both go out one higher: c = 0 on output 6 becomes 1,7, and c = 12 on
    // output 18 becomes 13,19 in the second command.
    for (int c = 0; c < 12; ++c)
        first += QStringLiteral(",%1,%2,%3,0,100,50,150").arg(c + 1).arg(7 + c).arg(c * 10);
    expected << first + "}" << "{Srect:3,13,19,120,0,100,50,150}" << "{Rename:1,3,New}"
             << "{Sres:3,-1,1920,2200,148,88,44,1,1080,1125,36,4,5,1,60,4,22}";
    const QStringList sent = ModelFixture::commands(*m_fake);
    // Only the leading commands are compared, so the apply may send more after them.
    QCOMPARE(sent.mid(0, expected.size()), expected);
    const NET_SDK::SCREEN_GROUP_INFO cached = link->getScreenGroupInfo(2);
    QCOMPARE(cached.cells.size(), size_t(13));
    QVERIFY(!cached.bkgValid);
    // Right after an apply the cached output holds the zero-based group index, here 2. After a
    // read from the processor the same field is one-based, so the two states must not be compared
    // directly.
    QCOMPARE(link->getOutputCardPortInfo(6).screenGroup, 2);
    QCOMPARE(link->currentGroupIndex(), 2);
}

// An apply whose cells all turn out invalid still succeeds and empties the group. It sends the
// same all-zero Srect that a delete uses, and no rename for this group, which was given no name.
void tst_ProcLinkGroups::applyGroupWithoutValidCells()
{
    start(48);
    NET_SDK::SCREEN_GROUP_INFO group;
    group.index = 1;
    group.cells.insert({0, 1, 40, 0, 0, 1, 1, 1.0}); // no such output
    group.cells.insert({1, -1, 4, 0, 0, 1, 1, 1.0}); // no group
    QVERIFY(LinkFixture::link()->setScreenGroupInfo(group));
    const QStringList sent = ModelFixture::commands(*m_fake);
    QVERIFY(sent.contains("{Srect:2,0,0,0,0,0,0}"));
    QVERIFY(!sent.join(' ').contains("{Rename:"));
    QVERIFY(LinkFixture::link()->getScreenGroupInfo(1).cells.empty());
}

// Wall 0 had outputs 0..3; applied with outputs 0 and 1 only, outputs 2 and 3 leave it.
void tst_ProcLinkGroups::applyMovesOutputsOutOfTheGroup()
{
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo(0);
    // The group starts as the cached copy and only its cells are replaced, so the outputs that
    // disappear from the cells are the only change of membership.
    group.cells.clear();
    group.cells.insert({0, 0, 0, 0, 0, 1920, 1080, 1.0});
    group.cells.insert({1, 0, 1, 1920, 0, 1920, 1080, 1.0});
    QVERIFY(link->setScreenGroupInfo(group));
    QCOMPARE(link->getOutputCardPortInfo(0).screenGroup, 0);
    QCOMPARE(link->getOutputCardPortInfo(1).screenGroup, 0);
    // Outputs 2 and 3 fall to -1, meaning no group. Output 4 is not part of this apply and keeps
    // the one-based 2 from the initial read.
    QCOMPARE(link->getOutputCardPortInfo(2).screenGroup, -1);
    QCOMPARE(link->getOutputCardPortInfo(3).screenGroup, -1);
    QCOMPARE(link->getOutputCardPortInfo(4).screenGroup, 2); // wall 1 as the processor reported it
}

// A refusal ends the sequence at once and nothing is rolled back: the windows are already cleared,
// while the cached group keeps its old name. Group 0 is the current one, so no Sx comes before
// Wclear here, unlike in applyGroup.
void tst_ProcLinkGroups::refusedApplyStopsAtTheFailedStep()
{
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    m_fake->setHandler("Sprop", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo(0);
    group.name = "Changed";
    QVERIFY(!link->setScreenGroupInfo(group));
    QCOMPARE(ModelFixture::commands(*m_fake), (QStringList{"{Wclear:1}", "{Screat:1,1}", "{Sprop:1,2,2,0,0,0,0,1}"}));
    QCOMPARE(link->getScreenGroupInfo(0).name, QString("Wall 1"));
    QCOMPARE(probe("windows 0"), QString()); // the clear before stays done
}

// Braces frame a command and CR LF ends it, so any of these inside a name would break the line. A
// comma is allowed, as renameAndFreeIndex shows.
void tst_ProcLinkGroups::unsafeNameSendsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("opening brace") << QStringLiteral("Wall{2");
    QTest::newRow("closing brace") << QStringLiteral("Wall}");
    QTest::newRow("carriage return") << QStringLiteral("Wall\r2");
    QTest::newRow("line feed") << QStringLiteral("\nWall");
}

// A name the command line cannot carry is refused before the first command: the group on the
// processor is neither switched to, cleared nor half rebuilt.
void tst_ProcLinkGroups::unsafeNameSendsNothing()
{
    QFETCH(QString, name);
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    // Group 1 is not the current one, so an accepted apply would begin with a switch. The empty
    // command list and the unchanged index 0 show that the name is checked even before that.
    NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo(1);
    group.name = name;
    const int windows = m_chassis->windows(1).size();
    // Without windows at the start, the last comparison could not tell a cleared group from an
    // untouched one.
    QVERIFY(windows > 0);
    QVERIFY(!link->setScreenGroupInfo(group));
    QCOMPARE(ModelFixture::commands(*m_fake), QStringList());
    QCOMPARE(link->currentGroupIndex(), 0);
    QCOMPARE(link->getScreenGroupInfo(1).name, QString("Wall 2"));
    QCOMPARE(m_chassis->windows(1).size(), windows);
}

void tst_ProcLinkGroups::deleteGroup()
{
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->deleteScreenGroup(1));
    // Screat with 0 removes the group where an apply sends 1; then its layout and cells are
    // emptied.
    QCOMPARE(ModelFixture::commands(*m_fake), (QStringList{"{Screat:2,0}", "{Sclear:2}", "{Srect:2,0,0,0,0,0,0}"}));
    QCOMPARE(probe("groups"), QString("0:Wall 1"));
    // Only the outputs of the deleted group are released to -1; output 0 keeps the one-based 1 it
    // was read with.
    QCOMPARE(link->getOutputCardPortInfo(4).screenGroup, -1);
    QCOMPARE(link->getOutputCardPortInfo(5).screenGroup, -1);
    QCOMPARE(link->getOutputCardPortInfo(0).screenGroup, 1);
    QVERIFY(link->deleteScreenGroup(6)); // not cached: sent all the same
    QCOMPARE(m_fake->count("Screat"), 2);
}

void tst_ProcLinkGroups::renameAndFreeIndex()
{
    start(48); // three output cards
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->reNameScreenGroup(1, "Side, left"));
    // The name is the last field of the command, so its comma cannot be taken for a separator.
    QCOMPARE(m_fake->commands().last(), QByteArray("{Rename:1,2,Side, left}"));
    QCOMPARE(link->getScreenGroupInfo(1).name, QString("Side, left"));
    QVERIFY(!link->reNameScreenGroup(1, "a}{Reboot"));
    QCOMPARE(link->getMaxGroupCount(), 3);
    // The free index is the lowest one not in use: with groups 0 and 1 it is 2. Renaming index 3
    // then adds a third cached group, which reaches the limit of three, so -1 comes back although
    // 2 is unused. Deleting group 1 leaves 0 and 3, and the answer is 1.
    QCOMPARE(link->getFreeIndex(), 2);
    QVERIFY(link->reNameScreenGroup(3, "Far"));
    QCOMPARE(link->getFreeIndex(), -1); // as many groups as output cards
    QVERIFY(link->deleteScreenGroup(1));
    QCOMPARE(link->getFreeIndex(), 1);
}

void tst_ProcLinkGroups::downloadedTilesOfOneGroup()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Empty files are enough, as only names matter. The number before the first underscore must
    // match as a whole: 1 takes 1_0_4 and 1_1_5, but leaves 10_0_2 and 11_3_1, although the latter
    // contains 1_3_1.
    for (const char *name : {"1_0_4.jpg", "1_1_5.jpg", "10_0_2.jpg", "11_3_1.jpg", "2_0_0.jpg"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ProcLinkManage::removeDownloadedTiles(dir.path(), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"10_0_2.jpg", "11_3_1.jpg", "2_0_0.jpg"}));
    ProcLinkManage::removeDownloadedTiles(dir.filePath("missing"), 1); // no folder: nothing happens
}

// An advanced control card clears the group's pictures on the media board first; without
// a board link that step fails and nothing of the group is sent.
void tst_ProcLinkGroups::advancedCardStopsWithoutTheBoardLink()
{
    // Has to come before start(), which reads the card type while connecting.
    m_chassis->setAdvanced(true);
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    QVERIFY(link->isAdvanceCtrlCard());
    NET_SDK::SCREEN_GROUP_INFO group = link->getScreenGroupInfo(0);
    QVERIFY(!link->setScreenGroupInfo(group));
    QCOMPARE(ModelFixture::commands(*m_fake), (QStringList{"{Wclear:1}", "{Oimgflag:1,0,0}"}));
    m_fake->clearReceived();
    // Deleting takes the same path and stops at the same step, so both groups are still listed
    // afterwards.
    QVERIFY(!link->deleteScreenGroup(0));
    QCOMPARE(ModelFixture::commands(*m_fake), (QStringList{"{Wclear:1}", "{Oimgflag:1,0,0}"}));
    QCOMPARE(probe("groups"), QString("0:Wall 1 1:Wall 2"));
}

// What a group apply sends is what the next full read returns.
void tst_ProcLinkGroups::appliedGroupReadsBack()
{
    start(48);
    ProcLinkManage *link = LinkFixture::link();
    NET_SDK::SCREEN_GROUP_INFO group;
    group.index = 2;
    group.name = "Third";
    group.enabled = true;
    group.row = 1;
    group.col = 2;
    group.cells.insert({0, 2, 8, 0, 0, 1920, 1080, 1.0});
    group.cells.insert({1, 2, 9, 1920, 0, 1920, 1080, 1.0});
    QVERIFY(link->setScreenGroupInfo(group));
    // Removing group 1 leaves a gap on purpose: after the forced read the new group must still be
    // at index 2, so groups are not renumbered.
    QVERIFY(link->deleteScreenGroup(1));
    link->getScreenGroupInfoList(true);
    QCOMPARE(probe("groups"), QString("0:Wall 1 2:Third"));
    const NET_SDK::SCREEN_GROUP_INFO back = link->getScreenGroupInfo(2);
    QCOMPARE(back.cells.size(), size_t(2));
    // The cells are kept in order, so the second one is the cell on output 9.
    QCOMPARE(std::next(back.cells.begin())->outch, 9);
    QCOMPARE(back.col, 2);
    link->getOutputCardPortList(true);
    QCOMPARE(link->getOutputCardPortInfo(9).screenGroup, 3); // as the processor numbers it
}

QTEST_MAIN(tst_ProcLinkGroups)
#include "tst_ProcLinkGroups.moc"
