// The display-wall power page against the simulated chassis: the 36 protocols of the built-in
// table with their Chinese names and codes, the list in numeric order, the choice kept per wall
// and written only by the operator, Power On and Off at 9600 baud as the processor receives them,
// every refusal (no protocol, a code that is not whole hex bytes, the processor refusing), the
// wall drawn from its cells and its grid, the fit into the view, and a wall chosen elsewhere.
#include "LogCapture.h"
#include "PeripheralsFixture.h"
#include "Peripherals/ScreenControlProtocols.h"
#include "Peripherals/ScreenControlWidget.h"
#include "Common/ScreenSwitchWidget.h"
#include "Common/ShellResources.h"
#include "UICanvasScreenItem.h"
#include "ui_ScreenControlWidget.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSettings>
#include <QTemporaryDir>

using namespace PeripheralsTest;

namespace {

// QSettings objects for the same names share their values within a process, so a new one sees at
// once what another has stored. Returning the object by value needs C++17, because QSettings
// cannot be copied.
QSettings store()
{
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// Builds the reply for a command the processor turns down: the command line echoed with 0 and the
// text "refused". The line is passed without its CR LF and must be the one the page is expected to
// send.
FakeResponse refusal(const QByteArray &line)
{
    return FakeResponse::send(FakeProcessor::echo(line, 0, QStringLiteral("refused")));
}

// Puts tooltip and wall index into one text per tab, such as "Wall 2=1", so that names, indexes
// and order are checked in a single comparison.
QStringList tabTexts(const ScreenSwitchWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->button(i)->toolTip() + QLatin1Char('=') + QString::number(tabs->button(i)->getIndex());
    return texts;
}

} // namespace

// The page tests go through open(), which starts the chassis, logs in and leaves the shown page in
// m_page, and then compare three outcomes: the bytes sent, the message boxes recorded and the
// stored settings. protocolTable() and tableFile() read the built-in table without a session.
class tst_ScreenControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void protocolTable_data();
    void protocolTable();
    void tableFile();
    void listAndTabs();
    void choicePerWall();
    void choiceWithoutWalls();
    void power_data();
    void power();
    void powerRefused();
    void badCodeNotSent();
    void drawing();
    void scale();
    void wallChosenElsewhere();

private:
    // Logged in with `groups` walls (and `extra` added to the chassis first), the page shown.
    ScreenControlWidget *open(int groups = 2, const QList<FakeChassis::Group> &extra = {});
    void selectTab(int group);
    QList<UICanvasScreenItem *> screens() const;
    // Each drawn screen as "index:output:x,y,wxh", in index order.
    QStringList drawnCells() const;
    // A 3 x 3 wall with index 2 and no cells.
    static FakeChassis::Group bigWall();

    Fixture m_f;
    // Borrowed from the main window, not owned. It is set only by open(), so the helpers that use
    // it must not be called before that.
    ScreenControlWidget *m_page = nullptr;
    // Made anew before each test, so texts recorded in one test cannot show up in the next.
    std::unique_ptr<BoxRecorder> m_boxes;
};

void tst_ScreenControlWidget::initTestCase()
{
    Fixture::initTestCase();
}

// The page reads its stored choices when a wall is selected, so leftovers from an earlier test
// would change the protocol shown. listAndTabs() also relies on the store being empty at the
// start.
void tst_ScreenControlWidget::init()
{
    QSettings s = store();
    s.clear();
    s.sync();
    m_boxes = std::make_unique<BoxRecorder>();
}

// The page pointer is dropped before the fixture stops, so it is not left pointing at a page from
// a finished session.
void tst_ScreenControlWidget::cleanup()
{
    m_page = nullptr;
    m_boxes.reset();
    m_f.stop();
}

// Returns null at the first step that fails, so a test only needs QVERIFY(open()). The steps
// depend on each other: the chassis exists after start(), the extra walls go in before the login,
// and the power page is built when its tab is first shown.
ScreenControlWidget *tst_ScreenControlWidget::open(int groups, const QList<FakeChassis::Group> &extra)
{
    if (!m_f.start(2, {SettingsTest::account(0, QStringLiteral("qovet"), QStringLiteral("917"))}, groups))
        return nullptr;
    // Added before the login so that the session finds these walls from its beginning.
    for (const FakeChassis::Group &group : extra)
        m_f.chassis->setGroup(group);
    if (!m_f.login(0))
        return nullptr;
    PeripheralsWidget *tab = openTab(m_f);
    if (!tab)
        return nullptr;
    m_page = tab->screenControlWidget();
    if (!m_page)
        return nullptr;
    // The current wall is selected one event-loop turn after the page was shown.
    const int current = ProcLinkManage::getInstance()->currentGroupIndex();
    // With no walls there is no tab to become current, so the wait is skipped; otherwise open(0)
    // would run into the timeout and return null.
    if (groups > 0 && !QTest::qWaitFor([&] { return m_page->ui()->screenSwitchWidget->currentIndex() == current; }))
        return nullptr;
    // Forgets the traffic of the login, so that wire() in the tests holds only what came after the
    // page was ready.
    m_f.fake->clearReceived();
    return m_page;
}

// Finds the tab by wall index, not by position, and clicks it as an operator would. A failing
// QCOMPARE in this helper marks the test as failed but returns only from here, so the calling test
// runs on.
void tst_ScreenControlWidget::selectTab(int group)
{
    ScreenSwitchWidget *tabs = m_page->ui()->screenSwitchWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->button(i)->getIndex() == group)
            QTest::mouseClick(tabs->button(i), Qt::LeftButton);
    }
    // Also catches an index that no tab has: nothing is clicked then, and the current wall stays
    // another one.
    QCOMPARE(tabs->currentIndex(), group);
}

// Index 2 follows walls 0 and 1 of the fixture, so the wall is added beside them. With no cells
// listed, the nine screens have to be placed from rows and columns alone; drawing() fills in two
// cells itself.
FakeChassis::Group tst_ScreenControlWidget::bigWall()
{
    FakeChassis::Group wall;
    wall.index = 2;
    wall.name = QStringLiteral("大厅");
    wall.row = 3;
    wall.col = 3;
    return wall;
}

// Gives texts such as "1:1:1920,0,1920x1080": index 1, output 1, at 1920,0 and 1920 by 1080 in
// size. An output of -1 appears for screens the chassis lists no cell for.
QStringList tst_ScreenControlWidget::drawnCells() const
{
    QStringList cells;
    for (UICanvasScreenItem *item : screens()) {
        const NET_SDK::SCREEN_MAP_INFO cell = item->getScreenMapInfo();
        cells << QStringLiteral("%1:%2:%3,%4,%5x%6").arg(cell.index).arg(cell.outch).arg(cell.x).arg(cell.y)
                     .arg(cell.w).arg(cell.h);
    }
    return cells;
}

QList<UICanvasScreenItem *> tst_ScreenControlWidget::screens() const
{
    QList<UICanvasScreenItem *> items;
    for (QGraphicsItem *item : m_page->scene()->items(Qt::AscendingOrder)) {
        // The cast gives null for items of another type, so other things drawn in the scene are
        // left out.
        if (auto *screen = qgraphicsitem_cast<UICanvasScreenItem *>(item))
            items << screen;
    }
    // The scene returns its items in stacking order, which need not follow the wall, so they are
    // sorted by index to make the expected lists stable.
    std::sort(items.begin(), items.end(), [](UICanvasScreenItem *a, UICanvasScreenItem *b) {
        return a->getScreenMapInfo().index < b->getScreenMapInfo().index;
    });
    return items;
}

// One row per section, with the name and both codes as the table must deliver them. fromHex()
// skips characters that are not hex digits, so a typing error here gives a different expected
// array and shows up only as a failed comparison.
void tst_ScreenControlWidget::protocolTable_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("on");
    QTest::addColumn<QByteArray>("off");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("Skyworth大屏协议1")
        << QByteArray::fromHex("943FFFFF")
        << QByteArray::fromHex("9440FFFF");
    QTest::newRow("2") << QStringLiteral("2") << QStringLiteral("Skyworth大屏协议2")
        << QByteArray::fromHex("80741BFFFFFFFFFF80743FFFFFFFFFFF80741CFFFFFFFFFF")
        << QByteArray::fromHex("80741BFFFFFFFFFF807440FFFFFFFFFF80741CFFFFFFFFFF");
    QTest::newRow("3") << QStringLiteral("3") << QStringLiteral("畅锐小屏监控协议")
        << QByteArray::fromHex("D511FF1001AA")
        << QByteArray::fromHex("D511FF1000AA");
    QTest::newRow("4") << QStringLiteral("4") << QStringLiteral("长虹拼接屏协议")
        << QByteArray::fromHex("E00A808001010F0F01")
        << QByteArray::fromHex("E00A808001010F0F02");
    QTest::newRow("5") << QStringLiteral("5") << QStringLiteral("深圳博邦诚屏幕协议")
        << QByteArray::fromHex("E811FF100100EE")
        << QByteArray::fromHex("E811FF100000EE");
    QTest::newRow("6") << QStringLiteral("6") << QStringLiteral("岚禾板卡控制协议")
        << QByteArray::fromHex("AABB020015AAAA55555555BF")
        << QByteArray::fromHex("AABB020015BBBB55555555E1");
    QTest::newRow("7") << QStringLiteral("7") << QStringLiteral("王牌拼接开关机协议1")
        << QByteArray::fromHex("0214000400340201004e")
        << QByteArray::fromHex("0214000400340200004e");
    QTest::newRow("8") << QStringLiteral("8") << QStringLiteral("王牌拼接开关机协议2")
        << QByteArray::fromHex("B200003A01FF17D3")
        << QByteArray::fromHex("B200003A01FF16D2");
    QTest::newRow("9") << QStringLiteral("9") << QStringLiteral("巨洋DLP屏幕协议")
        << QByteArray::fromHex("0214000400340201004F")
        << QByteArray::fromHex("0214000400340200004E");
    QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("中兴力维电视拼接协议")
        << QByteArray::fromHex("E5FD69D0E4")
        << QByteArray::fromHex("E5FD20718C");
    QTest::newRow("11") << QStringLiteral("11") << QStringLiteral("VTRON LCD控制协议")
        << QByteArray::fromHex("01302A30413043024332303344363030303103180D")
        << QByteArray::fromHex("01302A304130430243323033443630303034031D0D");
    QTest::newRow("12") << QStringLiteral("12") << QStringLiteral("宇视液晶屏协议1")
        << QByteArray::fromHex("3C6161746C70776F6E20203E")
        << QByteArray::fromHex("3C6161746C70776F6666203E");
    QTest::newRow("13") << QStringLiteral("13") << QStringLiteral("宇视液晶屏协议2")
        << QByteArray::fromHex("1488010103060101010000000000000000000056")
        << QByteArray::fromHex("1488010103060101020000000000000000000055");
    QTest::newRow("14") << QStringLiteral("14") << QStringLiteral("中达/台达")
        << QByteArray::fromHex("02042A2A504F4E03")
        << QByteArray::fromHex("02042A2A504F4603");
    QTest::newRow("15") << QStringLiteral("15") << QStringLiteral("三星460UX协议")
        << QByteArray::fromHex("AA11FE010111")
        << QByteArray::fromHex("AA11FE010010");
    // The same codes as section 3 under another name; sections are told apart by number, not by
    // code.
    QTest::newRow("16") << QStringLiteral("16") << QStringLiteral("AEBELL大屏协议")
        << QByteArray::fromHex("D511FF1001AA")
        << QByteArray::fromHex("D511FF1000AA");
    QTest::newRow("17") << QStringLiteral("17") << QStringLiteral("飞利浦大屏幕协议")
        << QByteArray::fromHex("050018021C")
        << QByteArray::fromHex("050018011C");
    QTest::newRow("18") << QStringLiteral("18") << QStringLiteral("三菱PH50系列大屏协议")
        << QByteArray::fromHex("3030765020310D")
        << QByteArray::fromHex("3030765020300D");
    // Shares both codes with section 18.
    QTest::newRow("19") << QStringLiteral("19") << QStringLiteral("三菱Seventy系列大屏协议")
        << QByteArray::fromHex("3030765020310D")
        << QByteArray::fromHex("3030765020300D");
    QTest::newRow("20") << QStringLiteral("20") << QStringLiteral("夏普PN-V601协议")
        << QByteArray::fromHex("504F5752303030312B")
        << QByteArray::fromHex("504F5752303030302B");
    QTest::newRow("21") << QStringLiteral("21") << QStringLiteral("LG 47WV30")
        << QByteArray::fromHex("6B612030302030310D")
        << QByteArray::fromHex("6B612030302030300D");
    QTest::newRow("22") << QStringLiteral("22") << QStringLiteral("CX DLP协议")
        << QByteArray::fromHex("F5B011FF100100AE")
        << QByteArray::fromHex("F5B011FF100000AE");
    QTest::newRow("23") << QStringLiteral("23") << QStringLiteral("SBL拼接版协议")
        << QByteArray::fromHex("D811FF1001EE")
        << QByteArray::fromHex("D811FF1000EE");
    QTest::newRow("24") << QStringLiteral("24") << QStringLiteral("DH-LCD系列产品232协议")
        << QByteArray::fromHex("F5B011FF1001AE")
        << QByteArray::fromHex("F5B011FF1000AE");
    QTest::newRow("25") << QStringLiteral("25") << QStringLiteral("lumens CU102")
        << QByteArray::fromHex("5920343030302030203433363930203433363930203433363930202D333939390D")
        << QByteArray::fromHex("5920343030302030203231383435203231383435203231383435202D343030300D");
    QTest::newRow("26") << QStringLiteral("26") << QStringLiteral("lumens CU103")
        << QByteArray::fromHex("592030203020343336393020343336393020343336393020310D")
        << QByteArray::fromHex("592030203020323138343520323138343520323138343520300D");
    QTest::newRow("27") << QStringLiteral("27") << QStringLiteral("lumens CU402")
        << QByteArray::fromHex("5920343030302030203433363930203433363930203433363930202D333939390D")
        << QByteArray::fromHex("5920343030302030203231383435203231383435203231383435202D343030300D");
    // Sections 25, 27 and 28 have the same codes, while 26 has its own.
    QTest::newRow("28") << QStringLiteral("28") << QStringLiteral("lumens CU403")
        << QByteArray::fromHex("5920343030302030203433363930203433363930203433363930202D333939390D")
        << QByteArray::fromHex("5920343030302030203231383435203231383435203231383435202D343030300D");
    QTest::newRow("29") << QStringLiteral("29") << QStringLiteral("ORION")
        << QByteArray::fromHex("0240010003")
        << QByteArray::fromHex("0241010003");
    QTest::newRow("30") << QStringLiteral("30") << QStringLiteral("OPM4250")
        << QByteArray::fromHex("0240010003")
        << QByteArray::fromHex("0241010003");
    // Sections 29, 30 and 31 share both codes.
    QTest::newRow("31") << QStringLiteral("31") << QStringLiteral("OPM4260")
        << QByteArray::fromHex("0240010003")
        << QByteArray::fromHex("0241010003");
    QTest::newRow("32") << QStringLiteral("32") << QStringLiteral("Super-A协议")
        << QByteArray::fromHex("D511111001AA")
        << QByteArray::fromHex("D511111000AA");
    QTest::newRow("33") << QStringLiteral("33") << QStringLiteral("Super-B协议")
        << QByteArray::fromHex("A57E0101AAAA00AAAAAA2D")
        << QByteArray::fromHex("A57E0101AAAA01AAAAAA2C");
    QTest::newRow("34") << QStringLiteral("34") << QStringLiteral("Super-C协议")
        << QByteArray::fromHex("A5E3020101AA01AAAAAA6F")
        << QByteArray::fromHex("A5E3020101AA00AAAAAA70");
    QTest::newRow("35") << QStringLiteral("35") << QStringLiteral("LUX20协议")
        << QByteArray::fromHex("5AFFFF0010000100000000000000115A")
        << QByteArray::fromHex("5AFFFF0010000000000000000000105A");
    QTest::newRow("36") << QStringLiteral("36") << QStringLiteral("Ke Shi DLV 1400协议")
        << QByteArray::fromHex("287077723129")
        << QByteArray::fromHex("287077723029");
}

// Each protocol of the built-in table: its name decoded as UTF-8, both codes converted whole.
void tst_ScreenControlWidget::protocolTable()
{
    QFETCH(QString, section);
    QFETCH(QString, name);
    QFETCH(QByteArray, on);
    QFETCH(QByteArray, off);
    initShellResources();
    // The table is read from a resource, so the resources are registered one line earlier.
    const ScreenControlProtocols table;
    QVERIFY(table.contains(section));
    QCOMPARE(table.name(section), name);
    QByteArray bytes;
    QVERIFY(table.code(section, true, &bytes));
    QCOMPARE(bytes, on);
    // The same array is used for both codes. As on and off differ in all rows, the call has to
    // replace the content; bytes left over or appended would fail the comparison.
    QVERIFY(table.code(section, false, &bytes));
    QCOMPARE(bytes, off);
}

// The resource as stored: a byte order mark, CR LF lines, 36 sections listed 1 to 36.
void tst_ScreenControlWidget::tableFile()
{
    initShellResources();
    QFile file(ScreenControlProtocols::builtInPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Checked on the raw bytes, since a text reader might swallow the mark or the CR. The hex
    // escape ends at the bracket, which is no hex digit.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[1]\r\nName="));
    // Equal counts mean that no LF stands without a CR before it.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // The key is spelled this way in the stored file, so code reading the table has to use the
    // same spelling. The line also holds digits in lower case and separated by spaces.
    QVERIFY(bytes.contains("CostomeredOff=02 14 00 04 00 34 02 00 00 4e\r\n"));
    QStringList expected;
    for (int k = 1; k <= 36; ++k)
        expected << QString::number(k);
    // Numeric order is what counts: sorted as text, 10 would come before 2.
    QCOMPARE(ScreenControlProtocols().sections(), expected);
    // Whole hex bytes only.
    QVERIFY(ScreenControlProtocols::convertedWhole(QStringLiteral("94 3f FF ff"), QByteArray::fromHex("943FFFFF")));
    // The second argument is what a lenient conversion might yield, here a single good byte. The
    // check has to notice that the text held more than that.
    QVERIFY(!ScreenControlProtocols::convertedWhole(QStringLiteral("94 3G FF"), QByteArray::fromHex("94")));
    // The last digit has no partner, so the two full bytes before it do not make the code whole.
    QVERIFY(!ScreenControlProtocols::convertedWhole(QStringLiteral("94 3F F"), QByteArray::fromHex("943F")));
    // Four digits would make two bytes, but the space splits the pairs wrongly.
    QVERIFY(!ScreenControlProtocols::convertedWhole(QStringLiteral("9 43F"), QByteArray()));
    // An empty text is not whole although the empty bytes match it, so an empty code counts as no
    // code.
    QVERIFY(!ScreenControlProtocols::convertedWhole(QString(), QByteArray()));
}

void tst_ScreenControlWidget::listAndTabs()
{
    QVERIFY(open());
    auto *ui = m_page->ui();
    QCOMPARE(ui->comboBoxProtocol->count(), 36);
    // An item reads section number, dot, name. The row is one less than the section: row 9 holds
    // section 10.
    QCOMPARE(ui->comboBoxProtocol->itemText(0), QStringLiteral("1.Skyworth大屏协议1"));
    QCOMPARE(ui->comboBoxProtocol->itemText(1), QStringLiteral("2.Skyworth大屏协议2"));
    QCOMPARE(ui->comboBoxProtocol->itemText(9), QStringLiteral("10.中兴力维电视拼接协议"));
    QCOMPARE(ui->comboBoxProtocol->itemText(13), QStringLiteral("14.中达/台达"));
    QCOMPARE(ui->comboBoxProtocol->itemText(35), QStringLiteral("36.Ke Shi DLV 1400协议"));
    // The item data carries the section as text, "1" for row 0 up to "36" for row 35.
    for (int row = 0; row < 36; ++row)
        QCOMPARE(ui->comboBoxProtocol->itemData(row).toString(), QString::number(row + 1));
    // No stored choice: the first protocol.
    QCOMPARE(ui->comboBoxProtocol->currentIndex(), 0);
    QCOMPARE(tabTexts(ui->screenSwitchWidget), QStringList({"Wall 1=0", "Wall 2=1"}));
    QCOMPARE(ui->screenSwitchWidget->currentIndex(), 0);
    QCOMPARE(ui->groupBox->title(), QStringLiteral("大屏控制"));
    // Showing the page neither sends anything nor stores a choice.
    QCOMPARE(wire(m_f), QByteArray());
    // Filling the list and selecting the wall change the combo box from code; neither may be
    // stored as if the operator had chosen.
    QVERIFY(store().childGroups().isEmpty());
}

void tst_ScreenControlWidget::choicePerWall()
{
    QVERIFY(open());
    QComboBox *combo = m_page->ui()->comboBoxProtocol;
    selectTab(1);
    // Setting the index from here reports a change just as a pick by hand does, so it stands for
    // the operator's choice.
    combo->setCurrentIndex(12);
    // The number in the key is the wall index plus one, so wall 1 is ScreenGroup2. The value is
    // the row of the list: 12 means section 13.
    QCOMPARE(store().value(QStringLiteral("ScreenControl/ScreenGroup2/Protocol")).toInt(), 12);
    selectTab(0);
    // Wall 0 has no stored choice and shows row 0, not the row left behind by wall 1.
    QCOMPARE(combo->currentIndex(), 0);
    // Switching walls writes nothing.
    QVERIFY(!store().contains(QStringLiteral("ScreenControl/ScreenGroup1/Protocol")));
    selectTab(1);
    QCOMPARE(combo->currentIndex(), 12);
    // A stored row outside the list: no protocol chosen.
    QSettings s = store();
    // Written while wall 1 is shown, because the choice of wall 0 is read when that wall is
    // selected. The rows run from 0 to 35, so 99 matches none and the combo box goes to -1.
    s.setValue(QStringLiteral("ScreenControl/ScreenGroup1/Protocol"), 99);
    s.sync();
    selectTab(0);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(wire(m_f), QByteArray());
}

// Without walls the choice is still kept, under number 0, which no wall uses because their keys
// begin at 1.
void tst_ScreenControlWidget::choiceWithoutWalls()
{
    QVERIFY(open(0));
    QCOMPARE(m_page->ui()->screenSwitchWidget->count(), 0);
    m_page->ui()->comboBoxProtocol->setCurrentIndex(4);
    QCOMPARE(store().value(QStringLiteral("ScreenControl/ScreenGroup0/Protocol")).toInt(), 4);
}

// The rows count from 0 and the names from 1, so row 6 is protocol 7. The chosen codes cover
// lower-case digits, zero bytes and different lengths.
void tst_ScreenControlWidget::power_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("code");
    // The length is given because a plain C string ends at its first zero byte: the code of "7
    // off" would shrink from ten bytes to two.
    QTest::newRow("1 on") << 0 << true << QByteArray("\x94\x3F\xFF\xFF", 4);
    QTest::newRow("1 off") << 0 << false << QByteArray("\x94\x40\xFF\xFF", 4);
    // Lower-case digits.
    QTest::newRow("7 off") << 6 << false << QByteArray("\x02\x14\x00\x04\x00\x34\x02\x00\x00\x4E", 10);
    // Zero bytes in the middle and at the end of the data must neither cut the code nor change the
    // announced length of 20.
    QTest::newRow("13 on, zero bytes") << 12 << true
                                       << QByteArray::fromHex("1488010103060101010000000000000000000056");
    QTest::newRow("27 off, as 25") << 26 << false
                                   << QByteArray::fromHex("5920343030302030203231383435203231383435203231383435202D343030300D");
    QTest::newRow("36 on") << 35 << true << QByteArray("(pwr1)");
}

// The code of the protocol shown, whichever wall: the rate switched to 9600 once, the
// pass-through line, the bytes; the chassis passes them out of its port at 9600 baud.
void tst_ScreenControlWidget::power()
{
    QFETCH(int, row);
    QFETCH(bool, on);
    QFETCH(QByteArray, code);
    QVERIFY(open());
    // Uses wall 1 first and wall 0 further down, to show that the bytes depend on the protocol and
    // not on the wall.
    selectTab(1);
    m_page->ui()->comboBoxProtocol->setCurrentIndex(row);
    QPushButton *button = on ? m_page->ui()->pushButtonOpen : m_page->ui()->pushButtonClose;
    QTest::mouseClick(button, Qt::LeftButton);
    // The last number is the count of raw bytes that follow the line, 4 for protocol 1 and 6 for
    // protocol 36. The code itself goes out without a line end.
    const QByteArray line = "{SetExctrl:2,0," + QByteArray::number(code.size()) + "}\r\n";
    QCOMPARE(wire(m_f), "{SetBaudrate:9600}\r\n" + line + code);
    QCOMPARE(m_f.toastText(), on ? QStringLiteral("大屏已开机！") : QStringLiteral("大屏已关机！"));
    QCOMPARE(m_boxes->texts(), QStringList());
    QCOMPARE(m_f.chassis->externalBytes().size(), 1);
    // The received line and the bytes leaving the port are checked separately: the first shows
    // what the client sent, the second what the chassis passed on and at which rate.
    QCOMPARE(m_f.chassis->externalBytes().first().bytes, code);
    QCOMPARE(m_f.chassis->externalBytes().first().rate, 9600);
    // Already at 9600, another wall: the same bytes, no switch.
    m_f.fake->clearReceived();
    selectTab(0);
    // Wall 0 has its own choice, so the protocol has to be set again after the switch.
    m_page->ui()->comboBoxProtocol->setCurrentIndex(row);
    QTest::mouseClick(button, Qt::LeftButton);
    // No SetBaudrate this time, since the first click has already brought the port to 9600.
    QCOMPARE(wire(m_f), line + code);
}

void tst_ScreenControlWidget::powerRefused()
{
    QVERIFY(open());
    auto *ui = m_page->ui();
    // No protocol chosen.
    QSettings s = store();
    // Row 40 lies beyond the last row, 35, so selecting the wall leaves the combo box at -1. It is
    // stored before the wall is selected because the value is read at that moment.
    s.setValue(QStringLiteral("ScreenControl/ScreenGroup2/Protocol"), 40);
    s.sync();
    selectTab(1);
    QCOMPARE(ui->comboBoxProtocol->currentIndex(), -1);
    QTest::mouseClick(ui->pushButtonOpen, Qt::LeftButton);
    QCOMPARE(wire(m_f), QByteArray());
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Critical: 请设置屏控协议！")});

    // The rate switch refused: nothing more goes out.
    m_boxes->clear();
    ui->comboBoxProtocol->setCurrentIndex(0);
    // The scripted answer takes the place of the normal one, so the page sees its rate command
    // refused.
    m_f.fake->script("SetBaudrate", {refusal("{SetBaudrate:9600}")});
    QTest::mouseClick(ui->pushButtonOpen, Qt::LeftButton);
    // After the refusal neither the pass-through line nor the code may follow, as the bytes would
    // leave the port at a rate nobody confirmed.
    QCOMPARE(wire(m_f), QByteArray("{SetBaudrate:9600}\r\n"));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Critical: 控制失败！")});

    // The pass-through refused.
    m_boxes->clear();
    m_f.fake->clearReceived();
    m_f.fake->script("SetExctrl", {refusal("{SetExctrl:2,0,4}")});
    QTest::mouseClick(ui->pushButtonClose, Qt::LeftButton);
    // The rate command goes out again, so a refused one is not remembered as done. The refused
    // SetExctrl announced 4 bytes, and none of them follow.
    QCOMPARE(wire(m_f), QByteArray("{SetBaudrate:9600}\r\n{SetExctrl:2,0,4}\r\n"));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("Critical: 控制失败！")});
    // Still empty after three failed attempts: the toast belongs to success, and a failure shows
    // only in the box.
    QCOMPARE(m_f.toastText(), QString());
    QVERIFY(m_f.chassis->externalBytes().isEmpty());
}

// A code that does not convert whole from hex is refused as no protocol, never sent cut short.
void tst_ScreenControlWidget::badCodeNotSent()
{
    // The temporary folder must outlive the page's use of the table, and it removes the file when
    // the test ends.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("protocols.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Section 1 is good. In section 2 the on code holds "FG" and the off code ends in a single
    // digit. Section 3 has an empty on code and no off code at all.
    file.write("\xEF\xBB\xBF[1]\r\nName=好协议\r\nCostomeredOn=94 3F FF FF\r\nCostomeredOff=94 40 FF FF\r\n"
               "[2]\r\nName=坏协议\r\nCostomeredOn=94 3F FG FF\r\nCostomeredOff=94 4\r\n"
               "[3]\r\nName=空协议\r\nCostomeredOn=\r\n");
    // Closed before the page opens the file, so that the buffered text is on disk.
    file.close();
    QVERIFY(open());
    // The list is refilled from the new file, which is why it now has 3 rows instead of 36.
    m_page->setProtocolTable(file.fileName());
    auto *ui = m_page->ui();
    QCOMPARE(ui->comboBoxProtocol->count(), 3);
    QCOMPARE(ui->comboBoxProtocol->itemText(1), QStringLiteral("2.坏协议"));
    ui->comboBoxProtocol->setCurrentIndex(1);
    // Set up before the clicks, so that the messages they cause are caught.
    LogCapture log;
    QTest::mouseClick(ui->pushButtonOpen, Qt::LeftButton);
    QTest::mouseClick(ui->pushButtonClose, Qt::LeftButton);
    ui->comboBoxProtocol->setCurrentIndex(2);
    QTest::mouseClick(ui->pushButtonOpen, Qt::LeftButton);
    QTest::mouseClick(ui->pushButtonClose, Qt::LeftButton);
    QCOMPARE(wire(m_f), QByteArray());
    const QString refused = QStringLiteral("Critical: 请设置屏控协议！");
    // Two clicks on section 2 and two on section 3 give four boxes. To the operator an unusable
    // code looks the same as no protocol chosen.
    QCOMPARE(m_boxes->texts(), QStringList({refused, refused, refused, refused}));
    // The log names the protocol whose code did not convert, once for the on code and once for the
    // off code of section 2.
    QCOMPARE(log.count(QStringLiteral("power code of protocol 2 is not hex bytes, nothing sent"), QtCriticalMsg), 2);
    // The good one goes out.
    ui->comboBoxProtocol->setCurrentIndex(0);
    QTest::mouseClick(ui->pushButtonOpen, Qt::LeftButton);
    // The rate command comes first here, which also shows that the refused clicks had not switched
    // the rate.
    QCOMPARE(wire(m_f), "{SetBaudrate:9600}\r\n{SetExctrl:2,0,4}\r\n" + QByteArray::fromHex("943FFFFF"));
}

// A 2 x 2 wall from its cells; a 3 x 3 wall with two cells listed, the others where the grid of its
// output resolution puts them.
void tst_ScreenControlWidget::drawing()
{
    FakeChassis::Group wall = bigWall();
    // The numbers start with index, output, x, y, width and height, as the expected texts below
    // show. The cell of screen 4 is deliberately off the grid, to tell a listed place from a
    // computed one.
    wall.cells = {FakeChassis::Cell{0, 8, 0, 0, 1920, 1080, 100}, FakeChassis::Cell{4, 9, 2000, 1100, 1800, 1000, 100}};
    QVERIFY(open(2, {wall}));
    for (UICanvasScreenItem *item : screens()) {
        // The wall is only a picture on this page, so its screens must be neither enabled nor
        // selectable.
        QVERIFY(!item->isEnabled());
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
    }
    QCOMPARE(drawnCells(), QStringList({"0:0:0,0,1920x1080", "1:1:1920,0,1920x1080", "2:2:0,1080,1920x1080",
                                        "3:3:1920,1080,1920x1080"}));
    QCOMPARE(m_page->scene()->sceneRect(), QRectF(0, 0, 3840, 2160));

    selectTab(2);
    // Screens without a cell get output -1 and a place from the grid: index 5 is column 2, row 1
    // of three columns, so it lies at 3840,1080. Screen 4 keeps its own 2000,1100 instead of the
    // grid place 1920,1080.
    QCOMPARE(drawnCells(),
             QStringList({"0:8:0,0,1920x1080", "1:-1:1920,0,1920x1080", "2:-1:3840,0,1920x1080", "3:-1:0,1080,1920x1080",
                          "4:9:2000,1100,1800x1000", "5:-1:3840,1080,1920x1080", "6:-1:0,2160,1920x1080",
                          "7:-1:1920,2160,1920x1080", "8:-1:3840,2160,1920x1080"}));
    // Three columns of 1920 and three rows of 1080. The shifted screen 4 ends at 3800,2100, inside
    // this area, and does not alter it.
    QCOMPARE(m_page->scene()->sceneRect(), QRectF(0, 0, 5760, 3240));
    QCOMPARE(wire(m_f), QByteArray());
}

void tst_ScreenControlWidget::scale()
{
    QVERIFY(open(2, {bigWall()}));
    QGraphicsView *view = m_page->ui()->graphicsView;
    // The size is fixed before the wall is selected, so that the scale worked out for the new wall
    // uses it.
    view->setFixedSize(1000, 600);
    selectTab(2);
    QCOMPARE(m_page->scene()->sceneRect(), QRectF(0, 0, 5760, 3240));
    // Each side of the scene counts with 400 added: 5760 becomes 6160 and 3240 becomes 3640. The
    // width gives about 0.162 and the height about 0.165, so the smaller one, the width, decides
    // and the whole wall fits.
    QVERIFY(qFuzzyCompare(view->transform().m11(), qMin(1000.0 / 6160, 600.0 / 3640)));
    // One factor for both directions keeps the screens in proportion.
    QCOMPARE(view->transform().m11(), view->transform().m22());
    // Never larger than 1:1.
    view->setFixedSize(7000, 5000);
    // The fit alone would give 7000 / 6160, about 1.14, so the result of exactly 1.0 comes from
    // the upper limit. The test calls reScale() itself instead of counting on the resize to do it.
    m_page->reScale();
    QCOMPARE(view->transform().m11(), 1.0);
}

// Another client makes the second wall current: the page follows.
void tst_ScreenControlWidget::wallChosenElsewhere()
{
    QVERIFY(open());
    QSettings s = store();
    // Stored after the page is open and while wall 0 is shown, so row 7 can only appear if the
    // page reads the choice when it follows the switch.
    s.setValue(QStringLiteral("ScreenControl/ScreenGroup2/Protocol"), 7);
    s.sync();
    ProcLinkManage::getInstance()->setReportFlag(true);
    // This command counts walls from 1, so 2 stands for the wall with index 1.
    m_f.chassis->acceptFromOther("{Sx:2}");
    // The news arrives through the event loop, so the test waits for the tab. The protocol is then
    // compared without waiting, as it has to change together with the wall.
    QTRY_COMPARE(m_page->ui()->screenSwitchWidget->currentIndex(), 1);
    QCOMPARE(m_page->ui()->comboBoxProtocol->currentIndex(), 7);
}

QTEST_MAIN(tst_ScreenControlWidget)
#include "tst_ScreenControlWidget.moc"
