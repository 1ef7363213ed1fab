// The firmware page against the simulated chassis over loopback TCP and a socat pty pair: the
// exact "{Upgrade:" line, packets and check packet of every kind of target and of the forced
// mode (whose tag suffix is the chosen card type), the progress; a refused or unanswered
// command or packet stopping the upgrade where it was; the files and tags refused before
// anything is sent; the operator's mistakes; the hidden controls and their key chord; the page
// following the chassis; the media board path against the fake media board (its telnet login
// making the working folder, a wrong or line-broken password, no telnet, a refused image)
// and the telnet login against Debian's telnetd; screenshots of every tab.
#include "FakeMediaBoard.h"
#include "FirmwareFixture.h"
#include "Settings/FirmwareImage.h"
#include "HisiCommunication.h"
#include "LogCapture.h"
#include "Preview/PreviewManage.h"
#include "Screenshot.h"
#include "TelnetdPeer.h"
#include "Settings/UpgradeWidget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

using namespace FirmwareTest;

namespace {

// The target decides how the tables' slotOrType column is read: a slot counted from 0 for
// InputCard and OutputCard, a card type for the two forced ones, and an unused -1 for the control
// card and the front panel.
enum Target { CtrlMcu, CtrlFpga, CtrlHisi, InputCard, OutputCard, FrontPanel, ForcedInput, ForcedOutput };

QSettings clientSettings()
{
    // QSettings cannot be copied. Returning it by value works because C++17 builds the returned
    // object directly in the caller.
    return QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

} // namespace

using CardTypes = QMap<int, int>; // slot -> card type
// Lets the enum pass through QVariant, in which Qt Test keeps its table columns. CardTypes needs
// no such line, as Qt registers a map of int to int itself; the alias keeps the comma of the type
// out of the QFETCH macro.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(FakeChassis::PacketFault)

class tst_UpgradeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Also runs after a failed row, so the singletons that outlive the window are brought to rest
    // in any case.
    void cleanup();

    void upgradeTargets_data();
    void upgradeTargets();
    void stopsAtFailedPacket_data();
    void stopsAtFailedPacket();
    void lastPacketFillChecked_data();
    void lastPacketFillChecked();
    void pausesLivePreview();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void operatorMistakes();
    void browseFillsField();
    void forcedControls_data();
    void forcedControls();
    void followsChassis();
    void chipBoxes();
    void mediaBoard_data();
    void mediaBoard();
    void telnetLoginToRealDaemon();
    void screenshots();

private:
    // The chassis: every slot an HDMI card but those given; A0 or G0; matrix (1) or splicing (2).
    UpgradeWidget *open(int mode, bool advanced, bool serial, const QMap<int, int> &inputs = {},
                        const QMap<int, int> &outputs = {});
    // Looks a widget up by its object name when only QWidget members are needed; the template
    // below does the same for a given class. Either gives null when the name or the class does not
    // match.
    QWidget *child(const char *name) const;
    template<typename T>
    T *child(const char *name) const { return m_page->findChild<T *>(QString::fromLatin1(name)); }
    // The helpers from here to run() contain checks of their own. A failed one marks the test as
    // failed but returns only from the helper, so the test goes on after the call.
    void tick(const char *groupBox);
    void selectCard(bool input, int slot);
    // Chooses the file in the target's field, the chip and the card, then presses the button.
    void run(Target target, int slotOrType, const QString &path);
    QList<QByteArray> rawPieces() const;

    Fixture m_fixture;
    // Turns null by itself when the fixture destroys the window, so it does not dangle between two
    // rows.
    QPointer<UpgradeWidget> m_page;
    QList<QPair<qint64, int>> m_progress; // (ms, value) of the bar the upgrade reports to
    // Started anew before each row; the times in m_progress count from that moment.
    QElapsedTimer m_clock;
};

void tst_UpgradeWidget::initTestCase()
{
    Fixture::initTestCase();
    // A fresh Timing, so waits not set here keep their defaults. The values hold for the whole
    // run, and a test that changes one has to put it back.
    UpgradeWidget::Timing t;
    t.telnetConnectWait = 2000;
    t.telnetPause = 30;
    // Short, yet long enough to be measured: upgradeTargets checks that this wait lies between the
    // last two steps of an MCU upgrade's bar.
    t.mcuSettleWait = 300;
    UpgradeWidget::setTiming(t);
    HisiCommunication::Timing board;
    board.connectWait = 2000;
    board.requestWait = 2000;
    board.upgradeWait = 3000;
    // Far longer than the media board rows need, so a periodic heartbeat does not get in among the
    // frames they look at.
    board.heartbeatInterval = 600000;
    HisiCommunication::getInstance()->setTiming(board);
}

void tst_UpgradeWidget::init()
{
    // Starts from empty settings, so neither a stored password nor a port of another row or an
    // earlier run reaches the page.
    clientSettings().clear();
    m_progress.clear();
    m_clock.start();
}

void tst_UpgradeWidget::cleanup()
{
    // The media board link is a singleton and would stay connected past the row. It is closed
    // first, then the Client and the chassis, and the settings are cleared last, so that what the
    // Client stored while it ran goes too.
    HisiCommunication::getInstance()->closeConnection();
    m_fixture.stop();
    clientSettings().clear();
}

// Returns null at the first step that fails, and callers wrap it in QVERIFY. The order matters:
// the chassis gets its device data and cards before the login, so the page is built from them.
UpgradeWidget *tst_UpgradeWidget::open(int mode, bool advanced, bool serial, const QMap<int, int> &inputs,
                                       const QMap<int, int> &outputs)
{
    if (!m_fixture.start(mode, advanced, serial))
        return nullptr;
    // 24 ports a side: six cards.
    m_fixture.chassis->setDevice(mode, 64 | (advanced ? 1 : 0));
    m_fixture.chassis->fillSplicing(mode == 1 ? 0 : 1, 0, 0, 0);
    // The maps name only the slots that differ; a slot left out keeps the HDMI card the chassis
    // starts with.
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        m_fixture.chassis->setInputCard(it.key(), FakeChassis::Card {it.value(), "h", "m", "f"});
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it)
        m_fixture.chassis->setOutputCard(it.key(), FakeChassis::Card {it.value(), "h", "m", "f"});
    if (!m_fixture.login())
        return nullptr;
    m_page = m_fixture.page<UpgradeWidget>();
    // Keys and mouse clicks are sent to real widgets, so the window has to be on screen before a
    // test goes on.
    if (!m_page || !QTest::qWaitForWindowExposed(m_fixture.window))
        return nullptr;
    // All bars of the page are watched, but only those not hidden within it are recorded.
    // isVisibleTo() asks about the way from the bar up to the page, which leaves out the bars of
    // the other tabs.
    for (QProgressBar *bar : m_page->findChildren<QProgressBar *>()) {
        connect(bar, &QProgressBar::valueChanged, this, [this, bar](int value) {
            if (bar->isVisibleTo(m_page))
                m_progress.append({m_clock.elapsed(), value});
        });
    }
    // Drops what the login sent, so the requests a test counts are the page's own.
    m_fixture.fake->clearReceived();
    return m_page;
}

QWidget *tst_UpgradeWidget::child(const char *name) const
{
    return m_page->findChild<QWidget *>(QString::fromLatin1(name));
}

// Makes the box ticked, whatever it was before. Space toggles, so pressing it on a ticked box
// would do the opposite; hence the early return.
void tst_UpgradeWidget::tick(const char *groupBox)
{
    auto *box = child<QGroupBox>(groupBox);
    QVERIFY2(box, groupBox);
    if (box->isChecked())
        return;
    // The operator presses the box's title tick with the keyboard.
    box->setFocus();
    // A key press goes the operator's way, including the signals of a click that setChecked()
    // would not send. The box needs the focus for it.
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY2(box->isChecked(), groupBox);
}

// Finds the row by the slot stored in the item, because empty slots have no row: with slot 1
// empty, slot 2 is in row 1.
void tst_UpgradeWidget::selectCard(bool input, int slot)
{
    auto *list = child<QListWidget>(input ? "listWidgetInputCard" : "listWidgetOutputCard");
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (item->data(Qt::UserRole).toInt() != slot)
            continue;
        // An item outside the visible part could not be hit by the click below.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QCOMPARE(list->currentItem(), item);
        return;
    }
    QFAIL("no list item for that slot");
}

// Returns after the upgrade has ended and its box was answered, as both happen inside the click. A
// BoxRecorder therefore has to exist before the call, and the results can be read right after it.
void tst_UpgradeWidget::run(Target target, int slotOrType, const QString &path)
{
    auto *tabs = m_page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"));
    QVERIFY(tabs);
    const char *button = nullptr;
    switch (target) {
    case CtrlMcu:
    case CtrlFpga:
    case CtrlHisi: {
        // Tabs are chosen by position: 0 control card, 1 input cards, 2 output cards, 3 front
        // panel.
        tabs->setCurrentIndex(0);
        const char *box = target == CtrlMcu ? "groupBoxCtrlCardMCU" : target == CtrlFpga ? "groupBoxCtrlCardFPGA"
                                                                                           : "groupBoxCtrlCardHISI";
        tick(box);
        const char *field = target == CtrlMcu ? "lineEditCtrlCardMCU" : target == CtrlFpga ? "lineEditCtrlCardFPGA"
                                                                                           : "lineEditCtrlCardHISI";
        child<QLineEdit>(field)->setText(path);
        button = "pushButtonUpgradeCtrlCard";
        break;
    }
    case InputCard:
    case OutputCard:
    case ForcedInput:
    case ForcedOutput: {
        const bool input = target == InputCard || target == ForcedInput;
        const bool forced = target == ForcedInput || target == ForcedOutput;
        // Switching comes first: tick(), the card list and the final check of the button need
        // widgets that are visible.
        tabs->setCurrentIndex(input ? 1 : 2);
        // The chip comes with the file: a .bit file for the FPGA, otherwise the MCU.
        const bool fpga = path.trimmed().endsWith(QLatin1String(".bit"));
        const QByteArray side = input ? "Input" : "Output";
        // Puts the object name together, such as groupBoxInputCardFPGA for a .bit file on the
        // input side. The temporary array lives to the end of the statement, so the pointer into
        // it is valid during the call.
        tick(("groupBox" + side + (fpga ? "CardFPGA" : "CardMCU")).constData());
        child<QLineEdit>(("lineEdit" + side + (fpga ? "CardFPGA" : "CardMCU")).constData())->setText(path);
        if (forced) {
            auto *combo = child<QComboBox>(("comboBoxCardType" + side).constData());
            // The forced controls are hidden until this chord is pressed, and neither the type nor
            // the button could be used before.
            QTest::keyClick(m_page, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(combo->isVisible());
            // Chosen by the type stored with the entry, not by position. An unknown type gives
            // index -1, whose data reads as 0, and the comparison below reports it.
            combo->setCurrentIndex(combo->findData(slotOrType));
            QCOMPARE(combo->currentData().toInt(), slotOrType);
            button = input ? "pushButtonUpgradeInputCardAdv" : "pushButtonUpgradeOutputCardAdv";
        } else {
            selectCard(input, slotOrType);
            button = input ? "pushButtonUpgradeInputCard" : "pushButtonUpgradeOutputCard";
        }
        break;
    }
    case FrontPanel:
        // This tab exists in matrix mode only, so a row with this target needs mode 1.
        tabs->setCurrentIndex(3);
        child<QLineEdit>("lineEditFront")->setText(path);
        button = "pushButtonUpgradeFrontPanel";
        break;
    }
    auto *push = child<QPushButton>(button);
    QVERIFY2(push && push->isVisible(), button);
    // Forgets what choosing the file, chip and card caused, so that requests and progress recorded
    // from here on belong to the upgrade.
    m_fixture.fake->clearReceived();
    m_progress.clear();
    QTest::mouseClick(push, Qt::LeftButton);
}

// The firmware pieces in the order of their arrival, data packets and check packet alike. The
// command lines are left out; those are what commands() is for.
QList<QByteArray> tst_UpgradeWidget::rawPieces() const
{
    QList<QByteArray> pieces;
    for (const FakeRequest &request : m_fixture.fake->requests()) {
        if (request.raw)
            pieces << request.line;
    }
    return pieces;
}

void tst_UpgradeWidget::upgradeTargets_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<bool>("serial");
    QTest::addColumn<CardTypes>("inputs");
    QTest::addColumn<CardTypes>("outputs");
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("slotOrType");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<int>("size");
    // The fields as the rows show them: 1 for MCU or 2 for FPGA; the target, 1 control card, 2
    // input, 3 output, 4 front panel; 0, or 255 when forced; the card counted from 1, or the type
    // when forced, or 0; the size of the image without fill and trailer.
    QTest::addColumn<QByteArray>("command");
    // After packet k of n the bar stands at 100 * k / n - 1 in whole numbers, and it reaches 100
    // at the end. 3000 bytes are three packets of 1024, which gives 32, 65, 99 and then 100.
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<QString>("box");

    const QMap<int, int> none;
    QTest::newRow("input card 4 MCU, 3000 bytes")
        << 2 << false << false << none << none << InputCard << 3 << "in.bin" << QByteArray("KQ(IN_MCU_HDMI)") << 3000
        << QByteArray("{Upgrade:1,2,0,4,3000}") << QList<int> {32, 65, 99, 100} << "Success: 输入卡4MCU升级成功！";
    // The same upgrade over the serial line must give the same command and steps. The tag here
    // names no card type and is accepted for an HDMI card.
    QTest::newRow("input card 4 MCU over the pty")
        << 2 << false << true << none << none << InputCard << 3 << "in.bin" << QByteArray("KQ(IN_MCU)") << 3000
        << QByteArray("{Upgrade:1,2,0,4,3000}") << QList<int> {32, 65, 99, 100} << "Success: 输入卡4MCU升级成功！";
    // 2048 bytes fill two packets exactly, so there is no third one and nothing to fill up.
    QTest::newRow("input HDMI-4K card FPGA")
        << 2 << false << false << QMap<int, int> {{1, 17}} << none << InputCard << 1 << "in.bit"
        << QByteArray("KQ(IN_FPGA_HDMI-4K)") << 2048 << QByteArray("{Upgrade:2,2,0,2,2048}") << QList<int> {49, 99, 100}
        << "Success: 输入卡2FPGA升级成功！";
    // A single packet takes the bar straight to 99. The tag carries the board's A0.
    QTest::newRow("control card MCU, A0") << 2 << true << false << none << none << CtrlMcu << -1 << "ctrl.bin"
                                          << QByteArray("KQ(CTRL_MCU_A0)") << 100 << QByteArray("{Upgrade:1,1,0,0,100}")
                                          << QList<int> {99, 100} << "Success: 控制卡MCU升级成功！";
    // One byte over 1024 starts a second packet with 1023 bytes of fill, while the command still
    // announces 1025. The tag without chip or board fits any of them.
    QTest::newRow("control card MCU, G0, file for both chips")
        << 2 << false << true << none << none << CtrlMcu << -1 << "ctrl.bin" << QByteArray("KQ(CTRL)") << 1025
        << QByteArray("{Upgrade:1,1,0,0,1025}") << QList<int> {49, 99, 100} << "Success: 控制卡MCU升级成功！";
    QTest::newRow("control card FPGA, A0") << 1 << true << false << none << none << CtrlFpga << -1 << "ctrl.bit"
                                           << QByteArray("KQ(CTRL_FPGA_A0)") << 4096 << QByteArray("{Upgrade:2,1,0,0,4096}")
                                           << QList<int> {24, 49, 74, 99, 100} << "Success: 控制卡FPGA升级成功！";
    // Card type 2 is DVI, and the tag has to end in that name.
    QTest::newRow("output card 2 FPGA, DVI")
        << 2 << false << false << none << QMap<int, int> {{1, 2}} << OutputCard << 1 << "out.bit"
        << QByteArray("KQ(OUT_FPGA_DVI)") << 1024 << QByteArray("{Upgrade:2,3,0,2,1024}") << QList<int> {99, 100}
        << "Success: 输出卡2FPGA升级成功！";
    // Run in matrix mode, since the front panel has its tab only there.
    QTest::newRow("front panel, matrix") << 1 << false << false << none << none << FrontPanel << -1 << "front.bin"
                                         << QByteArray("KQ(FRONT_MCU)") << 10 << QByteArray("{Upgrade:1,4,0,0,10}")
                                         << QList<int> {99, 100} << "Success: 前面板MCU升级成功！";
    // Forced: the type chosen gives the tag, whatever slot 0 holds (a DVI card here).
    QTest::newRow("forced input HDMI into a DVI slot")
        << 2 << false << false << QMap<int, int> {{0, 2}} << none << ForcedInput << 1 << "in.bin"
        << QByteArray("KQ(IN_MCU_HDMI)") << 500 << QByteArray("{Upgrade:1,2,255,1,500}") << QList<int> {99, 100}
        << "Success: 升级成功！";
    // Type 3 is VGA. A forced upgrade names no card, so its result sentence is the bare one.
    QTest::newRow("forced output VGA FPGA over the pty")
        << 2 << false << true << none << none << ForcedOutput << 3 << "out.bit" << QByteArray("KQ(OUT_FPGA_VGA)") << 700
        << QByteArray("{Upgrade:2,3,255,3,700}") << QList<int> {99, 100} << "Success: 升级成功！";
}

void tst_UpgradeWidget::upgradeTargets()
{
    QFETCH(int, mode);
    QFETCH(bool, advanced);
    QFETCH(bool, serial);
    QFETCH(CardTypes, inputs);
    QFETCH(CardTypes, outputs);
    QFETCH(Target, target);
    QFETCH(int, slotOrType);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, tag);
    QFETCH(int, size);
    QFETCH(QByteArray, command);
    QFETCH(QList<int>, progress);
    QFETCH(QString, box);
    QVERIFY(open(mode, advanced, serial, inputs, outputs));
    const QByteArray payload = payloadOf(size);
    const QByteArray file = firmware(payload, tag);
    const QString path = m_fixture.writeFile(fileName, file);
    BoxRecorder boxes;
    // The blanks around the path show that the page trims it before it opens the file.
    run(target, slotOrType, QStringLiteral("  %1 ").arg(path));
    QCOMPARE(boxes.texts(), QStringList {box});

    // Reports paused around the upgrade; the packets filled up with 0xFF, then the trailer.
    QCOMPARE(m_fixture.fake->commands(),
             (QList<QByteArray> {"{Subscribe:0}", command, "{Subscribe:1}"}));
    // The expected data packets come from the Client's own FirmwareImage, the check packet
    // straight from the end of the file. What they contain is checked apart from this, by
    // comparing the chassis's copy with the payload.
    const FirmwareImage image(file);
    QList<QByteArray> packets;
    for (int k = 0; k < image.packetCount(); ++k)
        packets << image.packet(k);
    packets << file.right(76);
    QCOMPARE(rawPieces(), packets);
    const QList<FakeChassis::Upgrade> upgrades = m_fixture.chassis->upgrades();
    QCOMPARE(upgrades.size(), 1);
    QVERIFY(upgrades.first().complete);
    // The chassis keeps the fill as well, so only the first `size` bytes are the image.
    QCOMPARE(upgrades.first().packets.left(size), payload);

    QList<int> values;
    for (const auto &step : qAsConst(m_progress))
        values << step.second;
    // A mismatch returns here. Each row expects at least two values, so the two last entries read
    // below exist.
    QCOMPARE(values, progress);
    // An MCU writes its image before the bar reaches its end.
    if (!fileName.endsWith(QLatin1String(".bit"))) {
        // Measures the time between the last two steps, 99 and 100. With a wait of 300 ms at least
        // 280 have to pass; the 20 allow for coarse timers.
        QVERIFY2(m_progress.last().first - m_progress.at(m_progress.size() - 2).first
                     >= UpgradeWidget::timing().mcuSettleWait - 20,
                 "the MCU wait was not kept");
    }
}

void tst_UpgradeWidget::stopsAtFailedPacket_data()
{
    // Which answer goes wrong: 0 is the command, 1 to 3 are the data packets and 4 is the check
    // packet.
    QTest::addColumn<int>("packet");
    QTest::addColumn<FakeChassis::PacketFault>("fault");
    QTest::addColumn<bool>("serial");
    // Counts the pieces that arrived, the failing one included; the bar shows those confirmed.
    // Packet 2 refused thus means two pieces and a bar of 32, the value after packet 1.
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("reset"); // neither answered nor refused with more to come

    // 3000 bytes: the command, packets 1 to 3, the check packet 4.
    const auto refuse = FakeChassis::PacketFault::Refuse;
    const auto silent = FakeChassis::PacketFault::Silent;
    const auto late = FakeChassis::PacketFault::Late;
    QTest::newRow("command refused") << 0 << refuse << false << 0 << 0 << false;
    QTest::newRow("packet 2 refused") << 2 << refuse << false << 2 << 32 << false;
    QTest::newRow("packet 3 refused over the pty") << 3 << refuse << true << 3 << 65 << false;
    // The bar stands at 99: the image is across, but 100 is reserved for a confirmed check packet.
    QTest::newRow("check packet refused") << 4 << refuse << false << 4 << 99 << false;
    QTest::newRow("command unanswered") << 0 << silent << false << 0 << 0 << true;
    QTest::newRow("packet 2 unanswered") << 2 << silent << false << 2 << 32 << true;
    // Silence after the check packet needs no reset, because the chassis expects no more firmware
    // behind it.
    QTest::newRow("check packet unanswered over the pty") << 4 << silent << true << 4 << 99 << false;
    // An answer that comes after the wait has run out is to be handled like none at all.
    QTest::newRow("command answered late") << 0 << late << false << 0 << 0 << true;
    QTest::newRow("packet 2 answered late") << 2 << late << false << 2 << 32 << true;
    QTest::newRow("check packet answered late") << 4 << late << false << 4 << 99 << false;
}

void tst_UpgradeWidget::stopsAtFailedPacket()
{
    QFETCH(int, packet);
    QFETCH(FakeChassis::PacketFault, fault);
    QFETCH(bool, serial);
    QFETCH(int, pieces);
    QFETCH(int, bar);
    QFETCH(bool, reset);
    QVERIFY(open(2, false, serial));
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // The heartbeat has answered once, as it has in a Client that runs: a dropped link reconnects.
    link->keepLife();
    m_fixture.chassis->setUpgradeFault(packet, fault);
    const QString path = m_fixture.writeFile(QStringLiteral("in.bin"), firmware(payloadOf(3000), "KQ(IN_MCU_HDMI)"));
    LogCapture log;
    BoxRecorder boxes;
    run(InputCard, 3, path);
    // The box has no second line here, unlike for a file refused by the page itself.
    QCOMPARE(boxes.texts(), QStringList {"Critical: 输入卡4MCU升级失败！"});
    QCOMPARE(rawPieces().size(), pieces);
    QCOMPARE(child<QProgressBar>("progressBarInputCardMCU")->value(), bar);
    QVERIFY(!log.contains(QStringLiteral("升级成功")));
    // A check packet answered late was taken all the same; the page cannot know that.
    QCOMPARE(m_fixture.chassis->upgrades().value(0).complete, fault == FakeChassis::PacketFault::Late && packet == 4);
    if (reset) {
        // The processor waits for the rest of the firmware: the link resets the connection, so
        // that it drops the upgrade instead of taking the next commands as firmware, and comes
        // back on a new one.
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake->acceptedCount(), 2, 8000);
        // The old connection has to be gone and the new one usable; the count of accepted ones
        // alone would not show either.
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture.fake->connectionCount() == 1 && link->isLinkOpen(), 8000);
        QVERIFY(log.contains(QStringLiteral("resetting the connection")));
    } else {
        // Over the serial line no TCP connection was ever made, and over TCP the first has to have
        // lasted.
        QCOMPARE(m_fixture.fake->acceptedCount(), serial ? 0 : 1);
    }
    // Reports come back on after the failed upgrade.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.fake->commands().last(), QByteArray("{Subscribe:1}"), 8000);
    // No command went into the firmware.
    for (const QByteArray &piece : rawPieces())
        QVERIFY(!piece.contains("{Subscribe") && !piece.contains("{Q"));
    if (fault == FakeChassis::PacketFault::Late)
        QTest::qWait(FakeChassis::kLatePacketMs); // the late answer comes and goes before the next case
}

void tst_UpgradeWidget::lastPacketFillChecked_data()
{
    QTest::addColumn<QByteArray>("fill"); // behind the 976 image bytes of the last packet
    QTest::addColumn<bool>("accepted");
    // Each row has 48 bytes, so the packet is always 976 + 48 = 1024 long and only the content of
    // the fill can be the ground for a refusal.
    QTest::newRow("0xFF") << QByteArray(48, char(0xFF)) << true;
    QTest::newRow("zeros") << QByteArray(48, '\0') << false;
    // This row and the next put the wrong byte at either end of the fill, so a check that looks at
    // one end only would be found out.
    QTest::newRow("last byte zero") << QByteArray(47, char(0xFF)) + '\0' << false;
    QTest::newRow("first byte zero") << '\0' + QByteArray(47, char(0xFF)) << false;
}

// The chassis takes the last data packet only when the image's end is filled up with 0xFF to
// the full packet: a client that fills it otherwise is refused at that packet and the upgrade
// does not complete. The page's own packets are those of the accepted row.
void tst_UpgradeWidget::lastPacketFillChecked()
{
    QFETCH(QByteArray, fill);
    QFETCH(bool, accepted);
    QVERIFY(open(2, false, false));
    // 2000 bytes are one full packet and 976 bytes of a second.
    const QByteArray payload = payloadOf(2000);
    const FirmwareImage image(firmware(payload, "KQ(IN_MCU_HDMI)"));
    QCOMPARE(image.packetCount(), 2);
    const QByteArray last = payload.mid(1024) + fill;
    // Ties the table to the Client: the packet made by hand equals the Client's own exactly in the
    // row that is accepted.
    QCOMPARE(last == image.packet(1), accepted);
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const int wait = link->timings().commandWait;
    QByteArray reply;
    // Goes past the page and straight to the link, as the page offers no way to send a wrong fill.
    // The command has to come first, because it opens the upgrade on the chassis.
    QVERIFY(link->sendData("{Upgrade:1,2,0,4,2000}\r\n", true, reply, wait));
    QVERIFY(link->sendData(image.packet(0), true, reply, wait, ProcLinkManage::RequestKind::Payload));
    QCOMPARE(link->sendData(last, true, reply, wait, ProcLinkManage::RequestKind::Payload), accepted);
    // Only an upgrade that got its last packet is finished with the check packet; after a refusal
    // there is nothing left to finish.
    if (accepted)
        QVERIFY(link->sendData(image.trailer(), true, reply, wait, ProcLinkManage::RequestKind::Payload));
    const QList<FakeChassis::Upgrade> upgrades = m_fixture.chassis->upgrades();
    QCOMPARE(upgrades.size(), 1);
    QCOMPARE(upgrades.first().complete, accepted);
    // A refused packet is not kept, so the chassis holds just the first 1024 bytes.
    QCOMPARE(upgrades.first().packets.size(), accepted ? 2048 : 1024);
}

// The live preview stops before the upgrade command and plays again once the upgrade ended.
void tst_UpgradeWidget::pausesLivePreview()
{
    QVERIFY(open(2, true, false));
    PreviewManage *preview = PreviewManage::getInstance();
    preview->setHostAddress(m_fixture.fake->host());
    // A condition for the test: with the preview off there would be no stop and no restart to see
    // in the log.
    QVERIFY(preview->isPreviewEnable());
    const QString path = m_fixture.writeFile(QStringLiteral("in.bin"), firmware(payloadOf(3000), "KQ(IN_MCU_HDMI)"));
    LogCapture log;
    BoxRecorder boxes;
    run(InputCard, 3, path);
    // Stopped ahead of the checks, because a failed one would return and leave the preview
    // playing.
    preview->stopPreview();
    QCOMPARE(boxes.texts(), QStringList {"Success: 输入卡4MCU升级成功！"});
    QStringList order;
    // Walks through the log in its own order and keeps only the entries that begin with one of the
    // four phrases, so other messages in between do not disturb the sequence.
    for (const LogCapture::Entry &entry : log.entries()) {
        for (const QString &text : {QStringLiteral("停止预览"), QStringLiteral("开始发送升级数据包"), QStringLiteral("升级成功"),
                                    QStringLiteral("开始预览")}) {
            if (entry.text.startsWith(text))
                order << text;
        }
    }
    QCOMPARE(order, (QStringList {"停止预览", "开始发送升级数据包", "升级成功", "开始预览"}));
}

void tst_UpgradeWidget::refusedBeforeSending_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<CardTypes>("inputs");
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("slotOrType");
    QTest::addColumn<QByteArray>("file");
    // The reason as it is logged; the box shows the last column first and this one on a second
    // line.
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("box");

    // Slot 0 holds type 17, HDMI-4K, so a tag for plain HDMI does not fit it.
    const QMap<int, int> hdmi4k {{0, 17}};
    const QByteArray hdmiFile = firmware(payloadOf(100), "KQ(IN_MCU_HDMI)");
    const QString failed = QStringLiteral("Critical: 输入卡1MCU升级失败！");
    QTest::newRow("no such file") << false << hdmi4k << InputCard << 0 << QByteArray() << "固件文件打开失败！" << failed;
    // One byte less than the trailer of 76 bytes.
    QTest::newRow("75 bytes") << false << hdmi4k << InputCard << 0 << firmware(QByteArray(), "KQ(IN_MCU)").left(75)
                              << "文件校验失败！" << failed;
    // The payload has 100 bytes while the trailer claims 101, so the size has to be exact.
    QTest::newRow("size one byte off") << false << hdmi4k << InputCard << 0 << firmware(payloadOf(100), "KQ(IN_MCU)", 101)
                                       << "文件校验失败！" << failed;
    // Well formed with a size of 0: the same tag that fails above for a missing byte gets past the
    // file check here and is refused for having no content.
    QTest::newRow("76 bytes, size 0") << false << hdmi4k << InputCard << 0 << firmware(QByteArray(), "KQ(IN_MCU)")
                                      << "固件文件内容为空！" << failed;
    // The name HDMI is the beginning of HDMI-4K. The row shows that the type is compared as a
    // whole and not by how it begins.
    QTest::newRow("HDMI file on an HDMI-4K card") << false << hdmi4k << InputCard << 0 << hdmiFile << "文件校验失败！" << failed;
    QTest::newRow("empty tag") << false << hdmi4k << InputCard << 0 << firmware(payloadOf(100), "") << "文件校验失败！" << failed;
    // The opening that the accepted tags share is not enough as a tag.
    QTest::newRow("KQ( alone") << false << hdmi4k << InputCard << 0 << firmware(payloadOf(100), "KQ(") << "文件校验失败！" << failed;
    QTest::newRow("A0 FPGA file on a G0 control card's MCU")
        << false << hdmi4k << CtrlMcu << -1 << firmware(payloadOf(100), "KQ(CTRL_FPGA_A0)") << "文件校验失败！"
        << "Critical: 控制卡MCU升级失败！";
    // The board in the tag counts even when the chip is right.
    QTest::newRow("G0 file on an A0 control card")
        << true << hdmi4k << CtrlMcu << -1 << firmware(payloadOf(100), "KQ(CTRL_MCU_G0)") << "文件校验失败！"
        << "Critical: 控制卡MCU升级失败！";
    // Forced HDMI with slot 0 holding an HDMI-4K card: the chosen type counts, not the slot.
    QTest::newRow("forced HDMI, file for HDMI-4K")
        << false << hdmi4k << ForcedInput << 1 << firmware(payloadOf(100), "KQ(IN_MCU_HDMI-4K)") << "文件校验失败！"
        << "Critical: 升级失败！";
    QTest::newRow("media board file on the control card's MCU")
        << true << hdmi4k << CtrlMcu << -1 << firmware(payloadOf(100), "KQ(CTRL_HISI)") << "文件校验失败！"
        << "Critical: 控制卡MCU升级失败！";
    // The refusal comes from the tag, before telnet or the media board link is used.
    QTest::newRow("card file for the media board")
        << true << hdmi4k << CtrlHisi << -1 << firmware(payloadOf(100), "KQ(IN_MCU)") << "文件校验失败！"
        << "Critical: 控制卡HISI升级失败！";
}

void tst_UpgradeWidget::refusedBeforeSending()
{
    QFETCH(bool, advanced);
    QFETCH(CardTypes, inputs);
    QFETCH(Target, target);
    QFETCH(int, slotOrType);
    QFETCH(QByteArray, file);
    QFETCH(QString, logged);
    QFETCH(QString, box);
    QVERIFY(open(2, advanced, false, inputs));
    // A null array means no file at all, an existing but unusable file is written as given.
    const QString path = file.isNull() ? m_fixture.dir.filePath(QStringLiteral("missing.bin"))
                                       : m_fixture.writeFile(QStringLiteral("file.bin"), file);
    LogCapture log;
    BoxRecorder boxes;
    run(target, slotOrType, path);
    // The box says why, in the words the log keeps.
    QCOMPARE(boxes.texts(), QStringList{box + QLatin1Char('\n') + logged});
    QVERIFY2(log.contains(logged), qPrintable(log.all()));
    // Counts each kind of request. Not even the command that pauses the reports may go out for a
    // file that is refused.
    QCOMPARE(m_fixture.fake->requests().size(), 0);
}

void tst_UpgradeWidget::operatorMistakes()
{
    QVERIFY(open(2, true, false));
    // One recorder for the whole test; the four boxes are compared in order at the end.
    BoxRecorder boxes;
    auto press = [this](const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); };
    auto *tabs = m_page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"));
    // No file chosen.
    press("pushButtonUpgradeCtrlCard");
    // A file, but no chip ticked: the clicked box unticks itself and leaves none.
    child<QLineEdit>("lineEditCtrlCardMCU")->setText(QStringLiteral("/tmp/x.bin"));
    // The MCU box starts out ticked, so one press of Space leaves the control card without a chip.
    auto *mcu = child<QGroupBox>("groupBoxCtrlCardMCU");
    mcu->setFocus();
    QTest::keyClick(mcu, Qt::Key_Space);
    QVERIFY(!mcu->isChecked() && !child<QGroupBox>("groupBoxCtrlCardFPGA")->isChecked()
            && !child<QGroupBox>("groupBoxCtrlCardHISI")->isChecked());
    press("pushButtonUpgradeCtrlCard");
    // No card chosen, then a card but only blanks in the field.
    tabs->setCurrentIndex(1);
    // The file field of this tab is empty as well, yet the message is about the card: the card is
    // asked for before the file.
    press("pushButtonUpgradeInputCard");
    selectCard(true, 0);
    // Blanks alone count as no file, since the path is trimmed.
    child<QLineEdit>("lineEditInputCardMCU")->setText(QStringLiteral("   "));
    press("pushButtonUpgradeInputCard");
    // In order: no file, a file without a chip, no card, blanks for a file. The second case gets
    // the same message as the first.
    QCOMPARE(boxes.texts(), (QStringList {"Critical: 请选择升级文件！", "Critical: 请选择升级文件！",
                                          "Critical: 请选择要升级的板卡！", "Critical: 请选择升级文件！"}));
    QCOMPARE(m_fixture.fake->requests().size(), 0);
}

void tst_UpgradeWidget::browseFillsField()
{
    QVERIFY(open(2, false, false));
    const QString path = m_fixture.writeFile(QStringLiteral("chosen.bin"), firmware(payloadOf(10), "KQ(CTRL)"));
    // Has to be arranged before the click, which does not return while the file dialog is open.
    TestSupport::answerFileDialog(path);
    QTest::mouseClick(child<QPushButton>("pushButtonBrowserCtrlCardMCU"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("lineEditCtrlCardMCU")->text(), path);
    // Cancelling keeps what was chosen.
    TestSupport::answerFileDialog(QString());
    QTest::mouseClick(child<QPushButton>("pushButtonBrowserCtrlCardMCU"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("lineEditCtrlCardMCU")->text(), path);
    // The operator can fill the field only through the button. The setText() used elsewhere in
    // these tests is not held back by read-only.
    QVERIFY(child<QLineEdit>("lineEditCtrlCardMCU")->isReadOnly());
}

void tst_UpgradeWidget::forcedControls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Shift+E") << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    // A further modifier spoils the chord: the modifiers have to match exactly, not merely contain
    // Ctrl and Shift.
    QTest::newRow("Ctrl+Alt+Shift+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                      << false;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Shift+B") << int(Qt::Key_B) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
}

void tst_UpgradeWidget::forcedControls()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, shown);
    QVERIFY(open(2, false, false));
    const char *controls[] = {"pushButtonUpgradeInputCardAdv", "comboBoxCardTypeInput", "pushButtonUpgradeOutputCardAdv",
                              "comboBoxCardTypeOutput"};
    // isHidden() asks whether the control itself was hidden. isVisible() would not do, as it is
    // false for anything on a tab that is not current, and the controls are spread over two tabs.
    for (const char *name : controls)
        QVERIFY(child(name)->isHidden());
    QTest::keyClick(m_page, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    for (const char *name : controls)
        QCOMPARE(!child(name)->isHidden(), shown);
    auto *combo = child<QComboBox>("comboBoxCardTypeInput");
    QCOMPARE(combo->count(), 6);
    QCOMPARE(combo->itemText(0), QStringLiteral("HDMI"));
    QCOMPARE(combo->itemText(5), QStringLiteral("IP_DECODER"));
    // The entry at index 5 carries type 6, so position and type are different numbers. This is why
    // run() searches the list by data.
    QCOMPARE(combo->itemData(5).toInt(), 6);
    // Revealed for the life of the page, across showings.
    if (shown) {
        // Leaves the page and comes back to it, since the controls might otherwise be hidden again
        // when the page is next shown.
        m_fixture.window->settingTabWidget()->setCurrentIndex(0);
        m_fixture.page<UpgradeWidget>();
        QVERIFY(!child(controls[0])->isHidden());
    }
}

void tst_UpgradeWidget::followsChassis()
{
    // Input slot 1 is empty with type 0 and slot 2 holds type 24, HDMI-4K@60; output slot 0 holds
    // type 6, the IP decoder.
    QVERIFY(open(2, false, false, {{1, 0}, {2, 24}}, {{0, 6}}));
    // Gives each item as its label and stored slot, such as HDMI-4=3: labels count from 1, slots
    // from 0.
    auto labels = [this](const char *name) {
        QStringList texts;
        auto *list = child<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text() + QLatin1Char('=') + list->item(i)->data(Qt::UserRole).toString();
        return texts;
    };
    // An empty slot gives no item.
    QCOMPARE(labels("listWidgetInputCard"), (QStringList {"HDMI-1=0", "HDMI-4K@60-3=2", "HDMI-4=3", "HDMI-5=4", "HDMI-6=5"}));
    QCOMPARE(labels("listWidgetOutputCard").first(), QStringLiteral("IP-Decoder-1=0"));
    QCOMPARE(child<QListWidget>("listWidgetInputCard")->item(0)->sizeHint(), QSize(212, 48));
    // A card plugged in while the page shows.
    m_fixture.chassis->plugCard(true, 1, 2);
    // The new card has to appear in row 1, between slots 0 and 2: the list follows the slots and
    // does not append. It may take a moment, as the page learns of it from the chassis.
    QTRY_COMPARE_WITH_TIMEOUT(labels("listWidgetInputCard").value(1), QStringLiteral("DVI-2=1"), 5000);
    // G0 on TCP: no FPGA or media-board box; four tabs only in matrix mode.
    QVERIFY(child("groupBoxCtrlCardFPGA")->isHidden());
    QVERIFY(child("groupBoxCtrlCardHISI")->isHidden());
    auto *tabs = m_page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(1), QStringLiteral("输入卡"));
    // Ends the first Client so that open() can be called a second time within one test. Pointers
    // to its widgets are invalid from here on.
    m_fixture.stop();

    // A second chassis that differs in each respect: matrix instead of splicing, A0 instead of G0,
    // serial instead of TCP.
    QVERIFY(open(1, true, true));
    // Looked up again, because the earlier tab widget went with its window.
    tabs = m_page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"));
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(3), QStringLiteral("前面板"));
    QVERIFY(!child("groupBoxCtrlCardFPGA")->isHidden());
    QVERIFY(!child("groupBoxCtrlCardHISI")->isHidden());
    // The media board is reached over the network only.
    QVERIFY(!child("groupBoxCtrlCardHISI")->isEnabled());
    QVERIFY(child("groupBoxCtrlCardFPGA")->isEnabled());
}

void tst_UpgradeWidget::chipBoxes()
{
    QVERIFY(open(2, true, false));
    // Writes the ticks of several boxes as a string, x for ticked and - for not, so one comparison
    // covers the group and a failure shows the whole state.
    auto checked = [this](std::initializer_list<const char *> names) {
        QString ticks;
        for (const char *name : names)
            ticks += child<QGroupBox>(name)->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
        return ticks;
    };
    auto press = [this](const char *name) {
        auto *box = child<QGroupBox>(name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    };
    // An initializer_list does not own its elements, but the array behind it lives as long as this
    // variable.
    const auto ctrl = {"groupBoxCtrlCardMCU", "groupBoxCtrlCardFPGA", "groupBoxCtrlCardHISI"};
    QCOMPARE(checked(ctrl), QStringLiteral("x--"));
    press("groupBoxCtrlCardHISI");
    QCOMPARE(checked(ctrl), QStringLiteral("--x"));
    press("groupBoxCtrlCardFPGA");
    QCOMPARE(checked(ctrl), QStringLiteral("-x-"));
    // The control card allows no choice at all: pressing the ticked box leaves none ticked.
    press("groupBoxCtrlCardFPGA");
    QCOMPARE(checked(ctrl), QStringLiteral("---"));
    // The boxes of the input tab have to be visible before they can take the focus and the key.
    m_page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"))->setCurrentIndex(1);
    const auto input = {"groupBoxInputCardMCU", "groupBoxInputCardFPGA"};
    QCOMPARE(checked(input), QStringLiteral("x-"));
    // The input card boxes behave differently: unticking one ticks the other, so one of the two
    // remains chosen.
    press("groupBoxInputCardMCU");
    QCOMPARE(checked(input), QStringLiteral("-x"));
    press("groupBoxInputCardMCU");
    QCOMPARE(checked(input), QStringLiteral("x-"));
    press("groupBoxInputCardFPGA");
    QCOMPARE(checked(input), QStringLiteral("-x"));
    // An unticked box disables what it holds.
    QVERIFY(!child("lineEditInputCardMCU")->isEnabled());
}

void tst_UpgradeWidget::mediaBoard_data()
{
    QTest::addColumn<bool>("telnet");
    QTest::addColumn<QString>("boardPassword");
    QTest::addColumn<QString>("password"); // the site's setting; null: none (the built-in one)
    QTest::addColumn<int>("imageCode");    // the board's answer to the image; 0: its own rule
    // Whether the shell accepted the login, as the board saw it. The page does not stop at a
    // refused login, so rows with false here can still have an image sent.
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("box");
    // How far the bar came: 20 when telnet could not be reached, 50 once that part was over and
    // the image was refused, 100 on success.
    QTest::addColumn<int>("bar");

    const QString ok = QStringLiteral("Success: 控制卡HISI升级成功！");
    const QString failed = QStringLiteral("Critical: 控制卡HISI升级失败！");
    // The board link took the image and refused it: the box says so.
    const QString refused = failed + QStringLiteral("\n升级HISI失败！");
    const QStringList mkdir {"mkdir /home/temp"};
    QTest::newRow("built-in password") << true << "7203" << QString() << 0 << true << mkdir << 1 << ok << 100;
    QTest::newRow("site password") << true << "s3cret!" << "s3cret!" << 0 << true << mkdir << 1 << ok << 100;
    // The board never makes its folder: the image is refused.
    QTest::newRow("wrong password") << true << "s3cret!"
                                    << "wrong-pass" << 0 << false << QStringList{} << 1 << refused << 50;
    // A line end in the setting cannot type a command on the board.
    QTest::newRow("password with a line end") << true << "7203"
                                              << "7203\nreboot" << 0 << false << QStringList{} << 1 << refused << 50;
    // Without telnet the upgrade ends before the image, so the board gets no frame and the box has
    // no second line.
    QTest::newRow("no telnet") << false << QString() << QString() << 0 << false << QStringList {} << 0 << failed << 20;
    // The login works and the folder is made, so the refusal comes from the answer code alone.
    QTest::newRow("image refused") << true << "7203" << QString() << 4 << true << mkdir << 1 << refused << 50;
}

void tst_UpgradeWidget::mediaBoard()
{
    QFETCH(bool, telnet);
    QFETCH(QString, boardPassword);
    QFETCH(QString, password);
    QFETCH(int, imageCode);
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, commands);
    QFETCH(int, images);
    QFETCH(QString, box);
    QFETCH(int, bar);
    FakeMediaBoard board;
    QVERIFY(board.port());
    quint16 telnetPort = 0;
    if (telnet) {
        // Port 0 lets the system choose a free one, and the call returns it.
        telnetPort = board.startTelnet(0, boardPassword);
        QVERIFY(telnetPort);
    } else {
        // Listening briefly yields a port number that was free a moment ago. The server goes out
        // of scope at the end of this block, and a connection to that port is then refused.
        QTcpServer closed; // a port nobody listens on once it is closed
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        telnetPort = closed.serverPort();
    }
    if (imageCode) {
        FakeMediaBoard::Reply refused;
        refused.code = imageCode;
        // Replaces the board's own answer to the image, which goes out as type 7, subtype 3; the
        // frames are checked for the same pair below.
        board.setReply(7, 3, refused);
    }
    {
        // In a block of its own, so the object is gone and its values are written before the
        // Client starts.
        QSettings settings = clientSettings();
        settings.setValue(QStringLiteral("BoardLink/TelnetPort"), telnetPort);
        // Left unset for a null string, which is different from setting an empty password: only a
        // missing setting makes the page use the built-in one.
        if (!password.isNull())
            settings.setValue(QStringLiteral("Advance/TelnetPassword"), password);
    }
    QVERIFY(open(2, true, false));
    HisiCommunication *link = HisiCommunication::getInstance();
    // The port has to be set before the connection is made. The page then uses this same link, as
    // it is a singleton.
    link->setServerPort(board.port());
    QVERIFY(link->connectTcpServer(QStringLiteral("127.0.0.1")));
    // Drops the frames that belong to connecting, so what remains comes from the upgrade.
    board.clearFrames();

    const QByteArray payload = payloadOf(5000);
    const QString path = m_fixture.writeFile(QStringLiteral("hisi.hex"), firmware(payload, "KQ(CTRL_HISI)"));
    LogCapture log;
    BoxRecorder boxes;
    run(CtrlHisi, -1, path);
    QCOMPARE(boxes.texts(), QStringList {box});
    QCOMPARE(child<QProgressBar>("progressBarCtrlCardHISI")->value(), bar);

    const QList<FakeMediaBoard::Frame> frames = board.frames(7);
    QCOMPARE(frames.size(), images);
    if (images) {
        QCOMPARE(frames.first().subtype, quint8(3));
        // The whole image goes in a single frame, without being cut into packets and without the
        // trailer of the file.
        QCOMPARE(frames.first().body, payload);
    }
    const QList<FakeBoardShell::Session> sessions = board.telnetSessions();
    QCOMPARE(sessions.size(), telnet ? 1 : 0);
    if (telnet) {
        const FakeBoardShell::Session session = sessions.first();
        QCOMPARE(session.user, QStringLiteral("root"));
        QCOMPARE(session.loggedIn, loggedIn);
        QCOMPARE(session.commands, commands);
        QCOMPARE(session.terminalType, QStringLiteral("PelvoraTerminal"));
        // The client agreed to echo and the terminal type, refused suppress-go-ahead.
        QCOMPARE(session.answers.toHex(' '), QByteArray::fromHex("fffb18 fffd01 fffe03 fffb1f").toHex(' '));
        // The board notices the closed connection a little after the page has dropped it, hence
        // the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!board.telnetSessions().first().open, 3000);
    }
    // The processor link is not used on this path, and the password never reaches the log.
    QCOMPARE(m_fixture.fake->commands(), QList<QByteArray>());
    // Of a password with a line break only the part before it is searched for, since that is what
    // the page types.
    const QString secret = password.isNull() ? QStringLiteral("7203") : password.section(QLatin1Char('\n'), 0, 0);
    // Matches the password only when it stands alone, so the same digits inside a longer number,
    // such as a port or a time, are no false alarm. The password is escaped because it may contain
    // characters with a meaning in a pattern.
    const QRegularExpression word(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(secret)));
    QVERIFY2(!log.all().contains(word), qPrintable(log.all()));
    // The message has to appear in the row without telnet and in no other.
    QCOMPARE(log.contains(QStringLiteral("connect telnet timeout")), !telnet);
}

void tst_UpgradeWidget::telnetLoginToRealDaemon()
{
    TestSupport::TelnetdPeer telnetd;
    QString why;
    QVERIFY2(telnetd.start(&why), qPrintable(why));
    {
        QSettings settings = clientSettings();
        settings.setValue(QStringLiteral("BoardLink/TelnetPort"), telnetd.port());
        // The carriage return at the end must not reach the daemon as a line of its own; the
        // expected lines below have the password without it.
        settings.setValue(QStringLiteral("Advance/TelnetPassword"), QStringLiteral("dummy-pass\r"));
    }
    QVERIFY(open(2, true, false));
    // The board's own pauses: the daemon negotiates and starts its program meanwhile.
    const UpgradeWidget::Timing shortened = UpgradeWidget::timing();
    // A copy of the shortened timing in which only the pause is longer; the short one is kept to
    // be restored.
    UpgradeWidget::Timing t = shortened;
    t.telnetPause = 1000;
    UpgradeWidget::setTiming(t);
    // Calls the login step directly, so neither a media board nor a firmware file is needed.
    const bool ok = m_page->telnetToHisi();
    // Restored before the result is checked. A failed check returns at once and would leave the
    // long pause to the tests that follow.
    UpgradeWidget::setTiming(shortened);
    QVERIFY(ok);
    QCOMPARE(telnetd.lines(), (QStringList {"root", "dummy-pass", "mkdir /home/temp"}));
    // The same terminal name as against the fake board, but in lower case at this end.
    QCOMPARE(telnetd.terminal(), QStringLiteral("pelvoraterminal"));
}

void tst_UpgradeWidget::screenshots()
{
    // Matrix mode with an A0 board gives the page its four tabs and the additional control card
    // boxes.
    QVERIFY(open(1, true, false, {{1, 17}, {2, 6}}));
    // Reveals the forced controls, so the pictures of the card tabs include them.
    QTest::keyClick(m_page, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    const QString path = m_fixture.writeFile(QStringLiteral("ctrl.bit"), firmware(payloadOf(3000), "KQ(CTRL)"));
    {
        BoxRecorder boxes;
        // A finished upgrade leaves its file name and a full bar in the first picture.
        run(CtrlFpga, -1, path);
        QCOMPARE(boxes.texts(), QStringList {"Success: 控制卡FPGA升级成功！"});
    }
    auto *tabs = m_page->findChild<QCanpool::TinyTabWidget *>(QStringLiteral("tabWidgetUpgrade"));
    // One name for each tab, in tab order. The loop runs over the page's tabs, so their number
    // must not exceed the four names.
    const char *names[] = {"upgrade_control_card", "upgrade_input_cards", "upgrade_output_cards", "upgrade_front_panel"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Shows the input list with a selected card, the HDMI-4K one in slot 1.
        if (i == 1)
            selectCard(true, 1);
        QCoreApplication::processEvents();
        QVERIFY(!TestSupport::saveScreenshot(m_fixture.window, QString::fromLatin1(names[i])).isEmpty());
    }
}

// The tests click, type and grab windows, so the main() made here starts a QApplication before the
// first of them.
QTEST_MAIN(tst_UpgradeWidget)
#include "tst_UpgradeWidget.moc"
