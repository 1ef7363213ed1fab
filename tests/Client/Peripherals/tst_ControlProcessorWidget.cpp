// The central-control panel against the simulated chassis: every control's command as the
// processor receives it (the pass-through line and the raw bytes), the rate switch and the port
// code of an advanced control card, the set-point limits, the replies of the host and the ones
// that say nothing (left alone and logged), the alarm indicator, refusals and a missing link.
#include "Peripherals/ControlProcessorWidget.h"
#include "Peripherals/DeviceButton.h"
#include "LogCapture.h"
#include "Shell/LoginDialog.h"
#include "PeripheralsFixture.h"
#include "ui_ControlProcessorWidget.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSlider>

using namespace PeripheralsTest;

namespace {

// A scripted answer to one text request: the request's own line comes back with 0 and the message
// "refused". The line given must be the one the panel will send, byte count included. Raw payload
// bytes have no line to echo, so refusals() builds that answer by hand.
FakeResponse refusal(const QByteArray &line)
{
    return FakeResponse::send(FakeProcessor::echo(line, 0, QStringLiteral("refused")));
}

// The count is taken in bytes from the payload, so "audio,mute,1,1" gives {SetExctrl:2,0,14}. The
// port is fixed at 2, so this does not fit the port 5 case in rateSwitchAndPortCode(). Nothing
// closes the payload: the header of a following command starts right after its last byte.
QByteArray passThrough(const QByteArray &payload)
{
    return "{SetExctrl:2,0," + QByteArray::number(payload.size()) + "}\r\n" + payload;
}

} // namespace

// The tests share one logged-in Fixture, while init() and cleanup() give each of them its own
// panel and log capture. State left in the link, the chassis or the main window therefore carries
// over from test to test, which is why tests that change the port rate or the device put it back.
// Qt Test runs the private slots in the order they are declared, and noLink() depends on that.
class tst_ControlProcessorWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test; cleanupTestCase() runs once after the last.
    void initTestCase();
    void cleanupTestCase();
    // Runs before each test, and for the tests with a _data() function before each row, so no row
    // sees the widget values of the one before it.
    void init();
    void cleanup();

    void construction();
    void navigation();
    void commands_data();
    void commands();
    void rateSwitchAndPortCode();
    void thermometerLimits();
    void replies_data();
    void replies();
    void repliesLoggedOnOneLine_data();
    void repliesLoggedOnOneLine();
    void alarmIndicator();
    void refusals();
    // Must stay the last test declared: it closes the link and ends with the main window gone, and
    // init() needs that window.
    void noLink();

private:
    // Searches the whole widget tree of the panel by object name, so the section a control lies in
    // does not matter. The result is null when the name is unknown or the widget is not a T.
    template<typename T>
    T *control(const QString &name) const
    {
        return m_panel->findChild<T *>(name);
    }
    // Takes the section number from 1, as in the names of the navigation buttons. A failed check
    // inside returns from this helper and not from the test that called it.
    void showSection(int section);
    // Pushes what the device on the external port sends and waits until the panel has read it.
    void receive(const QByteArray &bytes);

    // Shared by all tests: holds the main window, the simulated processor (fake) and the chassis
    // behind it.
    Fixture m_f;
    // Owned by the test: created without a parent in init() and deleted in cleanup().
    ControlProcessorWidget *m_panel = nullptr;
    // Replaced for each test, so the counts taken from it cover the current test or data row.
    std::unique_ptr<LogCapture> m_log;
    // How many "central control reply:" lines m_log should hold by now. It has to be reset
    // together with m_log, or receive() waits for a count that cannot come.
    int m_replies = 0;
};

void tst_ControlProcessorWidget::initTestCase()
{
    Fixture::initTestCase();
    // One account, with the default mode and groups of loginAll(). When this fails, Qt Test skips
    // the tests, which could do nothing without a login.
    QVERIFY(loginAll(m_f));
}

void tst_ControlProcessorWidget::cleanupTestCase()
{
    m_f.stop();
}

void tst_ControlProcessorWidget::init()
{
    // The toast belongs to the main window and outlives the panel; one left open by the previous
    // test would be taken for this one's by the toast checks.
    if (m_f.window->toast()->dialog())
        m_f.window->toast()->dialog()->hide();
    // cleanup() has already released the previous capture, so two of them do not overlap. The
    // counter starts from zero with the new one.
    m_log = std::make_unique<LogCapture>();
    m_replies = 0;
    m_panel = new ControlProcessorWidget;
    // The size is fixed so that the layout is the same in each run; construction() checks the
    // sizes of the camera pad and the alarm indicator that result from it.
    m_panel->resize(1303, 676);
    m_panel->show();
    // The mouse and key events of the tests, and the visibility check in commands(), need a window
    // that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
    // Comes last, so that wire() starts empty and the tests can compare it whole, without offsets.
    m_f.fake->clearReceived();
}

void tst_ControlProcessorWidget::cleanup()
{
    // The panel goes before the capture, so that whatever it logs while being destroyed still
    // lands there.
    delete m_panel;
    m_panel = nullptr;
    m_log.reset();
}

void tst_ControlProcessorWidget::showSection(int section)
{
    QTest::mouseClick(control<QAbstractButton>(QStringLiteral("pushButton_%1").arg(section)), Qt::LeftButton);
    // Sections count from 1 and pages from 0: pushButton_5 has to show index 4.
    QCOMPARE(m_panel->ui()->stackedWidget->currentIndex(), section - 1);
}

void tst_ControlProcessorWidget::receive(const QByteArray &bytes)
{
    // The bytes travel from the chassis through the link to the panel by way of the event loop, so
    // the effect is not there yet when this call returns. The wait looks at the log and not at a
    // widget because a reply that changes nothing is logged as well. The count must match exactly:
    // after the second receive() of a test it has to be 2, so a reply logged twice fails too.
    m_f.chassis->receiveOnExternalPort(bytes);
    ++m_replies;
    QTRY_COMPARE(m_log->count(QStringLiteral("central control reply:")), m_replies);
}

// The state a fresh panel starts from. Other tests build on these values: the set-point of 24 in
// thermometerLimits(), and the levels at 0 in commands_data(), where a slider has to move to send
// anything.
void tst_ControlProcessorWidget::construction()
{
    auto *ui = m_panel->ui();
    QCOMPARE(wire(m_f), QByteArray());
    QVERIFY(ui->pushButton_1->isChecked());
    QCOMPARE(ui->stackedWidget->currentWidget(), ui->page_1);
    QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("正常"));
    QCOMPARE(ui->widgetAlarm->getButtonColor(), DeviceButton::ButtonColor_Green);
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("24℃"));
    QCOMPARE(ui->labelBrightness->text(), QStringLiteral("0%"));
    QCOMPARE(ui->horizontalSlider_1_1->minimum(), 0);
    QCOMPARE(ui->horizontalSlider_1_1->maximum(), 100);
    // All four levels share one range, lopsided around 0. The rows for -40 and 12 in
    // commands_data() sit on its two ends.
    for (QSlider *level : {ui->verticalSlider_1, ui->verticalSlider_2, ui->verticalSlider_3, ui->verticalSlider_4}) {
        QCOMPARE(level->minimum(), -40);
        QCOMPARE(level->maximum(), 12);
        QCOMPARE(level->value(), 0);
    }
    // The press points of the camera rows in commands_data() are measured on a pad of exactly this
    // size.
    QCOMPARE(ui->widgetPTZ->size(), QSize(320, 320));
    QCOMPARE(ui->widgetAlarm->size(), QSize(128, 128));
    // The names carry the numbers the commands use.
    QCOMPARE(ControlProcessorWidget::numberOf(ui->pushButton_4_2_0), 0);
    QCOMPARE(ControlProcessorWidget::numberOf(ui->checkBox_1_3), 3);
    // The whole number behind the last underscore counts, so this is 21 and not 1.
    QCOMPARE(ControlProcessorWidget::numberOf(ui->toolButton_21), 21);
    // A name without a number gives 0 as well, the same as a name ending in _0, so 0 alone does
    // not tell the two apart.
    QCOMPARE(ControlProcessorWidget::numberOf(ui->widgetPTZ), 0);
}

void tst_ControlProcessorWidget::navigation()
{
    auto *ui = m_panel->ui();
    showSection(5);
    QCOMPARE(ui->stackedWidget->currentWidget(), ui->page_5);
    QVERIFY(ui->pushButton_5->isChecked());
    QVERIFY(!ui->pushButton_1->isChecked());
    showSection(3);
    QCOMPARE(ui->stackedWidget->currentWidget(), ui->page_3);
    // Clicking the shown section keeps it.
    showSection(3);
    QVERIFY(ui->pushButton_3->isChecked());
    // Environment and mute boxes are independent of one another.
    QTest::keyClick(ui->checkBox_1, Qt::Key_Space);
    // Ticking box 3 must leave box 1 ticked, which an exclusive button group would not do.
    QTest::keyClick(ui->checkBox_3, Qt::Key_Space);
    QVERIFY(ui->checkBox_1->isChecked());
    QVERIFY(ui->checkBox_3->isChecked());
    QVERIFY(!ui->checkBox_2->isChecked());
    // Nothing was cleared since init(), so this exact match also shows that the clicks on the
    // section buttons sent nothing.
    QCOMPARE(wire(m_f), passThrough("audio,mute,1,1") + passThrough("audio,mute,3,1"));
}

// Each row starts on a fresh panel, so a value or a tick is a change from the initial state and
// sends its command. The byte counts are written out instead of computed, which checks them
// independently of the code that counts: "ctrl_ev,1,1" is 11 bytes.
void tst_ControlProcessorWidget::commands_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gesture"); // click, click twice, key space (twice), value, press
    QTest::addColumn<QPoint>("where");    // the value in x, or the press point
    QTest::addColumn<QByteArray>("expected");

    auto row = [](const char *tag, int section, const char *name, const char *gesture, QPoint where,
                  const QByteArray &expected) {
        QTest::newRow(tag) << section << QString::fromLatin1(name) << QString::fromLatin1(gesture) << where << expected;
    };
    // For the gestures that do not read the point.
    const QPoint none;
    row("lights on", 1, "checkBox_1_1", "space", none, "{SetExctrl:2,0,11}\r\nctrl_ev,1,1");
    row("lights on and off", 1, "checkBox_1_1", "space twice", none,
        "{SetExctrl:2,0,11}\r\nctrl_ev,1,1{SetExctrl:2,0,11}\r\nctrl_ev,1,0");
    row("window", 1, "checkBox_1_2", "space", none, "{SetExctrl:2,0,11}\r\nctrl_ev,2,1");
    row("purifier", 1, "checkBox_1_3", "space", none, "{SetExctrl:2,0,11}\r\nctrl_ev,3,1");
    row("dimming 40", 1, "horizontalSlider_1_1", "value", QPoint(40, 0), "{SetExctrl:2,0,13}\r\nbrightness,40");
    // One digit more than 40 and the count goes from 13 to 14: values are sent without padding.
    row("dimming 100", 1, "horizontalSlider_1_1", "value", QPoint(100, 0), "{SetExctrl:2,0,14}\r\nbrightness,100");
    row("set-point up", 1, "toolButton_1_2", "click", none, "{SetExctrl:2,0,14}\r\nthermometer,up");
    row("set-point down", 1, "toolButton_1_1", "click", none, "{SetExctrl:2,0,16}\r\nthermometer,down");
    row("alarm clear", 1, "pushButton_1_1", "click", none, "{SetExctrl:2,0,7}\r\nalarm,0");
    // Nothing is expected on the wire; what this button changes on the indicator is checked in
    // alarmIndicator().
    row("linkage", 1, "pushButton_1_2", "click", none, "");
    row("cabinet power on", 2, "toolButton_PowerOn", "click", none, "{SetExctrl:2,0,7}\r\npoweron");
    row("cabinet power off", 2, "toolButton_PowerOff", "click", none, "{SetExctrl:2,0,8}\r\npoweroff");
    // The minus sign is part of the text and counts: "audio,volume,1,-12" has 18 bytes. The
    // channel comes from the number in the slider's name.
    row("desktop microphone -12", 3, "verticalSlider_1", "value", QPoint(-12, 0),
        "{SetExctrl:2,0,18}\r\naudio,volume,1,-12");
    row("wireless microphone -40", 3, "verticalSlider_2", "value", QPoint(-40, 0),
        "{SetExctrl:2,0,18}\r\naudio,volume,2,-40");
    row("computer audio 5", 3, "verticalSlider_3", "value", QPoint(5, 0), "{SetExctrl:2,0,16}\r\naudio,volume,3,5");
    row("screen audio 12", 3, "verticalSlider_4", "value", QPoint(12, 0), "{SetExctrl:2,0,17}\r\naudio,volume,4,12");
    // QSlider limits the value to its maximum of 12 before it reports the change, so 30 goes out
    // as 12.
    row("screen audio beyond 12", 3, "verticalSlider_4", "value", QPoint(30, 0),
        "{SetExctrl:2,0,17}\r\naudio,volume,4,12");
    row("mute 1", 3, "checkBox_1", "space", none, "{SetExctrl:2,0,14}\r\naudio,mute,1,1");
    row("mute 1 and unmute", 3, "checkBox_1", "space twice", none,
        "{SetExctrl:2,0,14}\r\naudio,mute,1,1{SetExctrl:2,0,14}\r\naudio,mute,1,0");
    row("mute 2", 3, "checkBox_2", "space", none, "{SetExctrl:2,0,14}\r\naudio,mute,2,1");
    row("mute 3", 3, "checkBox_3", "space", none, "{SetExctrl:2,0,14}\r\naudio,mute,3,1");
    row("mute 4", 3, "checkBox_4", "space", none, "{SetExctrl:2,0,14}\r\naudio,mute,4,1");
    // The two numbers of the button name appear in reverse order: pushButton_4_1_2 sends
    // switch,2,1, the source first and then the output. Sources are numbered per output: the
    // notebook is 3 for the screen and 1 for the aux output.
    row("polycom to screen", 4, "pushButton_4_1_1", "click", none, "{SetExctrl:2,0,10}\r\nswitch,1,1");
    row("computer to screen", 4, "pushButton_4_1_2", "click", none, "{SetExctrl:2,0,10}\r\nswitch,2,1");
    row("notebook to screen", 4, "pushButton_4_1_3", "click", none, "{SetExctrl:2,0,10}\r\nswitch,3,1");
    row("notebook to aux", 4, "pushButton_4_2_1", "click", none, "{SetExctrl:2,0,10}\r\nswitch,1,2");
    row("computer to aux", 4, "pushButton_4_2_2", "click", none, "{SetExctrl:2,0,10}\r\nswitch,2,2");
    // Source 0 clears the output. The name ends in _0, so numberOf() yields it without a special
    // case.
    row("clear aux", 4, "pushButton_4_2_0", "click", none, "{SetExctrl:2,0,10}\r\nswitch,0,2");
    row("key 0", 5, "toolButton_0", "click", none, "{SetExctrl:2,0,6}\r\nctrl,0");
    row("key 1", 5, "toolButton_1", "click", none, "{SetExctrl:2,0,6}\r\nctrl,1");
    row("key 2", 5, "toolButton_2", "click", none, "{SetExctrl:2,0,6}\r\nctrl,2");
    row("key 3", 5, "toolButton_3", "click", none, "{SetExctrl:2,0,6}\r\nctrl,3");
    row("key 4", 5, "toolButton_4", "click", none, "{SetExctrl:2,0,6}\r\nctrl,4");
    row("key 5", 5, "toolButton_5", "click", none, "{SetExctrl:2,0,6}\r\nctrl,5");
    row("key 6", 5, "toolButton_6", "click", none, "{SetExctrl:2,0,6}\r\nctrl,6");
    row("key 7", 5, "toolButton_7", "click", none, "{SetExctrl:2,0,6}\r\nctrl,7");
    row("key 8", 5, "toolButton_8", "click", none, "{SetExctrl:2,0,6}\r\nctrl,8");
    row("key 9", 5, "toolButton_9", "click", none, "{SetExctrl:2,0,6}\r\nctrl,9");
    // The keys * and # have no digit of their own and go out as 10 and 11. From here on the number
    // has two digits, so the count rises from 6 to 7.
    row("key *", 5, "toolButton_10", "click", none, "{SetExctrl:2,0,7}\r\nctrl,10");
    row("key #", 5, "toolButton_11", "click", none, "{SetExctrl:2,0,7}\r\nctrl,11");
    row("volume down", 5, "toolButton_12", "click", none, "{SetExctrl:2,0,7}\r\nctrl,12");
    row("volume up", 5, "toolButton_13", "click", none, "{SetExctrl:2,0,7}\r\nctrl,13");
    row("zoom out", 5, "toolButton_14", "click", none, "{SetExctrl:2,0,7}\r\nctrl,14");
    row("zoom in", 5, "toolButton_15", "click", none, "{SetExctrl:2,0,7}\r\nctrl,15");
    row("back", 5, "toolButton_16", "click", none, "{SetExctrl:2,0,7}\r\nctrl,16");
    row("home", 5, "toolButton_17", "click", none, "{SetExctrl:2,0,7}\r\nctrl,17");
    row("menu", 5, "toolButton_18", "click", none, "{SetExctrl:2,0,7}\r\nctrl,18");
    row("dial", 5, "toolButton_19", "click", none, "{SetExctrl:2,0,7}\r\nctrl,19");
    row("hang up", 5, "toolButton_20", "click", none, "{SetExctrl:2,0,7}\r\nctrl,20");
    row("codec mute", 5, "toolButton_21", "click", none, "{SetExctrl:2,0,7}\r\nctrl,21");
    // Pressing sends the start and releasing sends the stop of the same direction, so one press
    // gives two commands. The points are in pad coordinates, with the middle near (160, 160).
    row("camera right", 5, "widgetPTZ", "press", QPoint(300, 158),
        "{SetExctrl:2,0,15}\r\nptz,start,right{SetExctrl:2,0,14}\r\nptz,stop,right");
    row("camera up", 5, "widgetPTZ", "press", QPoint(159, 60),
        "{SetExctrl:2,0,12}\r\nptz,start,up{SetExctrl:2,0,11}\r\nptz,stop,up");
    // About 102 to the left of the middle and 98 below it: just on the left side of the diagonal
    // between left and down.
    row("camera left", 5, "widgetPTZ", "press", QPoint(58, 258),
        "{SetExctrl:2,0,14}\r\nptz,start,left{SetExctrl:2,0,13}\r\nptz,stop,left");
    // Equally far to the right of the middle and below it, so right on the diagonal between right
    // and down; it counts as down.
    row("camera down", 5, "widgetPTZ", "press", QPoint(258, 258),
        "{SetExctrl:2,0,14}\r\nptz,start,down{SetExctrl:2,0,13}\r\nptz,stop,down");
    row("centre key", 5, "widgetPTZ", "press", QPoint(159, 159),
        "{SetExctrl:2,0,16}\r\nptz,start,center{SetExctrl:2,0,15}\r\nptz,stop,center");
    // A corner of the square widget: about 219 from the middle, while the pad reaches 160. Neither
    // the press nor the release may send anything.
    row("outside the pad", 5, "widgetPTZ", "press", QPoint(5, 5), "");
}

// What the processor receives for each control: the pass-through line with the byte count, then
// the command text itself, no terminator; the chassis passes the text out of its port.
void tst_ControlProcessorWidget::commands()
{
    QFETCH(int, section);
    QFETCH(QString, name);
    QFETCH(QString, gesture);
    QFETCH(QPoint, where);
    QFETCH(QByteArray, expected);

    // A control on a hidden page would not be visible, so its section is opened first. This sends
    // nothing and does not disturb the comparison of the wire below.
    showSection(section);
    QWidget *target = control<QWidget>(name);
    QVERIFY2(target, qPrintable(name));
    QVERIFY(target->isVisible());
    // The chassis keeps its record across tests, and init() clears only the processor's side, so
    // this remembers where the current row begins.
    const int before = m_f.chassis->externalBytes().size();
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(target, Qt::LeftButton);
    } else if (gesture.startsWith(QLatin1String("space"))) {
        // The keyboard toggles the box wherever its indicator is drawn. The second press of "space
        // twice" has to send the off command.
        QTest::keyClick(target, Qt::Key_Space);
        if (gesture.endsWith(QLatin1String("twice")))
            QTest::keyClick(target, Qt::Key_Space);
    } else if (gesture == QLatin1String("value")) {
        qobject_cast<QSlider *>(target)->setValue(where.x());
    } else {
        // Press and release are sent separately at the same point, because the camera pad reacts
        // to both.
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, where);
    }
    // Compared without waiting: the handlers send synchronously, so the bytes have arrived by the
    // time the gesture returns.
    QCOMPARE(wire(m_f), expected);
    // An accepted command shows no toast; toasts are for failures and for unknown replies.
    QCOMPARE(m_f.toastText(), QString());

    // The chassis passed each command text out of its port at 115200 baud.
    QByteArray out;
    for (const FakeChassis::ExternalBytes &piece : m_f.chassis->externalBytes().mid(before)) {
        QCOMPARE(piece.port, 2);
        QCOMPARE(piece.rate, 115200);
        out += piece.bytes;
    }
    // With the pass-through headers removed, the expected bytes must equal what left the port. For
    // "lights on and off" that is "ctrl_ev,1,1ctrl_ev,1,0"; for the rows that send nothing both
    // sides are empty.
    QCOMPARE(QString::fromLatin1(out),
             QString::fromLatin1(expected).remove(QRegularExpression(QStringLiteral("\\{SetExctrl:2,0,\\d+\\}\r\n"))));
}

void tst_ControlProcessorWidget::rateSwitchAndPortCode()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // The port runs at 9600 after display power codes: the rate is switched back first.
    QVERIFY(link->setExctrlBaudRate(9600));
    // Setting 9600 put a request of its own on the wire, which must not count as the panel's.
    m_f.fake->clearReceived();
    showSection(2);
    QTest::mouseClick(m_panel->ui()->toolButton_PowerOff, Qt::LeftButton);
    QCOMPARE(wire(m_f), QByteArray("{SetBaudrate:115200}\r\n{SetExctrl:2,0,8}\r\npoweroff"));
    // The rate is kept in two places, the device and the link's copy. Both have to follow the
    // switch, as the next command relies on the link's copy to leave it out.
    QCOMPARE(m_f.chassis->baudRate(), 115200);
    QCOMPARE(link->getExctrlBaudRate(), 115200);
    // Once at the rate, no switch.
    m_f.fake->clearReceived();
    QTest::mouseClick(m_panel->ui()->toolButton_PowerOn, Qt::LeftButton);
    QCOMPARE(wire(m_f), QByteArray("{SetExctrl:2,0,7}\r\npoweron"));

    // With an advanced control card the pass-through goes to port 5.
    m_f.chassis->setDevice(2, 49);
    // The link knows the card from its last device query, so the change in the chassis takes
    // effect only after this one. Its traffic is cleared before the click.
    QVERIFY(link->getDevInfo(true));
    m_f.fake->clearReceived();
    showSection(5);
    QTest::mouseClick(m_panel->ui()->toolButton_5, Qt::LeftButton);
    // Copied now, because the query that restores the card writes to the same record.
    const QByteArray sent = wire(m_f);
    // The card is put back before anything is compared: a failing QCOMPARE leaves the function at
    // once, and the tests after it would then find their commands on port 5.
    m_f.chassis->setDevice(2, 48);
    QVERIFY(link->getDevInfo(true));
    QCOMPARE(sent, QByteArray("{SetExctrl:5,0,6}\r\nctrl,5"));
    QCOMPARE(m_f.chassis->externalBytes().last().port, 5);
}

void tst_ControlProcessorWidget::thermometerLimits()
{
    auto *ui = m_panel->ui();
    for (int k = 0; k < 5; ++k)
        QTest::mouseClick(ui->toolButton_1_2, Qt::LeftButton);
    // The display counts by itself from 24: five steps up make 29, with no reply from the host
    // involved.
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("29℃"));
    QTest::mouseClick(ui->toolButton_1_2, Qt::LeftButton);
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("30℃"));
    // At 30 up stays, and is still sent.
    m_f.fake->clearReceived();
    QTest::mouseClick(ui->toolButton_1_2, Qt::LeftButton);
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("30℃"));
    QCOMPARE(wire(m_f), QByteArray("{SetExctrl:2,0,14}\r\nthermometer,up"));
    // More clicks than needed: 14 bring 30 down to 16, and the other 6 must leave it there.
    for (int k = 0; k < 20; ++k)
        QTest::mouseClick(ui->toolButton_1_1, Qt::LeftButton);
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("16℃"));
    m_f.fake->clearReceived();
    QTest::mouseClick(ui->toolButton_1_1, Qt::LeftButton);
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("16℃"));
    // At the lower limit too the command still goes out while the display stays.
    QCOMPARE(wire(m_f), QByteArray("{SetExctrl:2,0,16}\r\nthermometer,down"));
}

void tst_ControlProcessorWidget::replies_data()
{
    // Sets a state other than the initial one where it matters: a reply that is ignored and one
    // that resets a value would otherwise look the same.
    QTest::addColumn<QByteArray>("before"); // read first, when not empty
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("thermometer");
    QTest::addColumn<int>("dimming");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("logged"); // a warning that says why a reply changed nothing

    const QString t24 = QStringLiteral("24℃");
    const QString normal = QStringLiteral("正常");
    const int green = DeviceButton::ButtonColor_Green;
    const int red = DeviceButton::ButtonColor_Red;
    const QString noNumber = QStringLiteral("central control reply without a number, ignored");

    QTest::newRow("set-point 25") << QByteArray() << QByteArray("thermometer,25") << QStringLiteral("25℃") << 0
                                  << "0%" << normal << green << QString() << QString();
    // The line end is dropped before the number is read. 16 is also the lowest set-point accepted.
    QTest::newRow("set-point with CR LF") << QByteArray() << QByteArray("thermometer,16\r\n") << QStringLiteral("16℃")
                                          << 0 << "0%" << normal << green << QString() << QString();
    // Out of range is dropped, not limited to 30, and without a warning: the number was readable.
    QTest::newRow("set-point 31") << QByteArray() << QByteArray("thermometer,31") << t24 << 0 << "0%" << normal
                                  << green << QString() << QString();
    QTest::newRow("set-point 15") << QByteArray() << QByteArray("thermometer,15") << t24 << 0 << "0%" << normal
                                  << green << QString() << QString();
    // The length is given because the array would otherwise end at the zero byte. The parser has
    // to stop there by itself and read 27.
    QTest::newRow("set-point up to the zero byte") << QByteArray() << QByteArray("thermometer,27\0,99", 17)
                                                   << QStringLiteral("27℃") << 0 << "0%" << normal << green
                                                   << QString() << QString();
    QTest::newRow("dimming 40") << QByteArray() << QByteArray("brightness,40") << t24 << 40 << "40%" << normal << green
                                << QString() << QString();
    // Unlike the set-point, dimming is limited to its range: 150 shows as 100.
    QTest::newRow("dimming 150") << QByteArray() << QByteArray("brightness,150") << t24 << 100 << "100%" << normal
                                 << green << QString() << QString();
    // Starting from 30 shows that -5 is applied as 0; had it been ignored, the slider would still
    // be at 30.
    QTest::newRow("dimming -5") << QByteArray("brightness,30") << QByteArray("brightness,-5") << t24 << 0 << "0%"
                                << normal << green << QString() << QString();
    // Without a text the indicator shows the alarm's number behind a #.
    QTest::newRow("alarm without text") << QByteArray() << QByteArray("alarm,3") << t24 << 0 << "0%" << "#3" << red
                                        << QString() << QString();
    QTest::newRow("alarm number with CR LF") << QByteArray() << QByteArray("alarm,3\r\n") << t24 << 0 << "0%" << "#3"
                                             << red << QString() << QString();
    QTest::newRow("alarm with text") << QByteArray() << QByteArray("alarm,3,Smoke  detected") << t24 << 0 << "0%"
                                     << "Smoke detected" << red << QString() << QString();
    // Just the third field is the caption, trimmed; "east wing" behind the next comma is left out.
    QTest::newRow("alarm, more fields") << QByteArray() << QByteArray("alarm,2,  fire ,east wing") << t24 << 0 << "0%"
                                        << "fire" << red << QString() << QString();
    QTest::newRow("alarm over") << QByteArray("alarm,3") << QByteArray("alarm,0") << t24 << 0 << "0%" << normal
                                << green << QString() << QString();
    QTest::newRow("unknown word") << QByteArray() << QByteArray("hello,world") << t24 << 0 << "0%" << normal << green
                                  << "hello,world" << QString();
    // A known word without a comma is no command and is shown as plain text, like an unknown word.
    QTest::newRow("one field") << QByteArray() << QByteArray("thermometer") << t24 << 0 << "0%" << normal << green
                               << "thermometer" << QString();
    QTest::newRow("word in other case") << QByteArray() << QByteArray("Thermometer,25") << t24 << 0 << "0%" << normal
                                        << green << "Thermometer,25" << QString();
    QTest::newRow("text simplified") << QByteArray() << QByteArray("  room   ready\r\n") << t24 << 0 << "0%" << normal
                                     << green << "room ready" << QString();
    QTest::newRow("chinese text") << QByteArray() << QStringLiteral("投影机已开启").toUtf8() << t24 << 0 << "0%" << normal
                                  << green << QStringLiteral("投影机已开启") << QString();
    // Replies that say nothing leave the panel alone.
    QTest::newRow("set-point no number") << QByteArray() << QByteArray("thermometer,warm") << t24 << 0 << "0%"
                                         << normal << green << QString() << noNumber;
    QTest::newRow("dimming no number") << QByteArray("brightness,30") << QByteArray("brightness,abc") << t24 << 30
                                       << "30%" << normal << green << QString() << noNumber;
    // An empty field is not read as 0: the dimming stays at 30.
    QTest::newRow("dimming empty") << QByteArray("brightness,30") << QByteArray("brightness,") << t24 << 30 << "30%"
                                   << normal << green << QString() << noNumber;
    // The number decides, even when a text follows: "ok" is not shown and the earlier alarm stays.
    QTest::newRow("alarm no number") << QByteArray("alarm,3") << QByteArray("alarm,x,ok") << t24 << 0 << "0%" << "#3"
                                     << red << QString() << noNumber;
    // An empty reply still produces the "central control reply:" line that receive() waits for.
    // The warnings have no colon after "reply" and so do not add to that count.
    QTest::newRow("nothing") << QByteArray() << QByteArray() << t24 << 0 << "0%" << normal << green << QString()
                             << QStringLiteral("central control reply without text, ignored");
}

void tst_ControlProcessorWidget::replies()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, reply);
    QFETCH(QString, thermometer);
    QFETCH(int, dimming);
    QFETCH(QString, percent);
    QFETCH(QString, alarm);
    QFETCH(int, colour);
    QFETCH(QString, toast);
    QFETCH(QString, logged);

    auto *ui = m_panel->ui();
    // Goes through receive() as well, so the first reply has been handled before the second is
    // sent.
    if (!before.isEmpty())
        receive(before);
    receive(reply);
    QCOMPARE(ui->labelBrightnessThermometer->text(), thermometer);
    // A reply moves the same slider whose movement sends a command when the operator drags it. The
    // empty wire at the end of this test shows that the value is not sent back to the host.
    QCOMPARE(ui->horizontalSlider_1_1->value(), dimming);
    QCOMPARE(ui->labelBrightness->text(), percent);
    QCOMPARE(ui->widgetAlarm->getText(), alarm);
    QCOMPARE(int(ui->widgetAlarm->getButtonColor()), colour);
    // Blinking goes with the red state in both directions: a normal indicator must stand still.
    QCOMPARE(ui->widgetAlarm->isBlinking(), colour == DeviceButton::ButtonColor_Red);
    QCOMPARE(m_f.toastText(), toast);
    if (logged.isEmpty())
        QCOMPARE(m_log->count(QStringLiteral("ignored"), QtWarningMsg), 0);
    else
        QCOMPARE(m_log->count(logged, QtWarningMsg), 1);
    // A reply is never answered.
    QCOMPARE(wire(m_f), QByteArray());
}

// What the host sends goes into the log escaped: its CR LF cannot put a line of its own into the
// log file, neither through the panel's lines nor through the link's. A long reply is shown cut.
void tst_ControlProcessorWidget::repliesLoggedOnOneLine_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    const QByteArray forged = "ok\r\n2026-01-01 00:00:00.000 [info ] MainWindow.cpp 1 login: admin logged in";
    // simplified() turns the CR LF into one space, so the toast shows the whole text on one line.
    QTest::newRow("forged log line") << forged << QString::fromLatin1(forged).simplified();
    // A known word goes to the indicator and not to a toast, but its text still reaches the log.
    QTest::newRow("alarm text with a line feed") << QByteArray("alarm,3,smoke\n2026-01-01 forged") << QString();
    // The escape character is not white space, so the toast keeps it.
    QTest::newRow("escape sequence") << QByteArray("on\x1b[2J\x1b[1;1Hgone") << QStringLiteral("on\x1b[2J\x1b[1;1Hgone");
    const QByteArray lines = QByteArray("line\r\n").repeated(600000); // 4.2 MB
    // The toast text comes from the first 5120 bytes, simplified and then cut to 1024 characters
    // plus an ellipsis. In one-space form a unit is "line ", 5 characters, so the cut falls after
    // 204 of them and one more "line".
    QTest::newRow("4 MB of lines") << lines << QString::fromLatin1(lines.left(1024 * 5)).simplified().left(1024) + QChar(0x2026);
}

void tst_ControlProcessorWidget::repliesLoggedOnOneLine()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    receive(reply);
    QCOMPARE(m_f.toastText(), toast);
    // Looks at all captured entries, not just the panel's, since the link logs the same bytes on
    // their way. On failure 200 characters are printed, which keeps the message short for the
    // large reply.
    for (const LogCapture::Entry &entry : m_log->entries()) {
        QVERIFY2(!entry.text.contains(QLatin1Char('\n')) && !entry.text.contains(QLatin1Char('\r')),
                 qPrintable(entry.text.left(200)));
    }
    QVERIFY(m_log->contains(QStringLiteral("central control reply:")));
}

void tst_ControlProcessorWidget::alarmIndicator()
{
    auto *ui = m_panel->ui();
    // Puts the indicator into the blinking red state, so that the linkage click has something to
    // replace.
    receive("alarm,4,Door open");
    QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("Door open"));
    QVERIFY(ui->widgetAlarm->isBlinking());
    // Linkage: no command, blue.
    QTest::mouseClick(ui->pushButton_1_2, Qt::LeftButton);
    QCOMPARE(wire(m_f), QByteArray());
    QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("联动"));
    QCOMPARE(ui->widgetAlarm->getButtonColor(), DeviceButton::ButtonColor_Blue);
    QVERIFY(!ui->widgetAlarm->isBlinking());
    // An accepted clear returns to normal.
    receive("alarm,4");
    // The indicator was turned red again just before; otherwise the return to green would not show
    // that the clear came from the alarm state. No reply of the host is needed for it.
    QTest::mouseClick(ui->pushButton_1_1, Qt::LeftButton);
    QCOMPARE(wire(m_f), QByteArray("{SetExctrl:2,0,7}\r\nalarm,0"));
    QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("正常"));
    QCOMPARE(ui->widgetAlarm->getButtonColor(), DeviceButton::ButtonColor_Green);
    // The blinking stops while another section is shown.
    receive("alarm,5");
    QVERIFY(ui->widgetAlarm->isBlinking());
    // Hiding the page stops the blinking but not the alarm: back on section 1 it goes on without a
    // new reply.
    showSection(2);
    QVERIFY(!ui->widgetAlarm->isBlinking());
    showSection(1);
    QVERIFY(ui->widgetAlarm->isBlinking());
}

// A command the processor refuses at any of its steps: the error toast with the handler's place in
// the log, the control left as the operator set it, and a refused clear leaves the alarm.
void tst_ControlProcessorWidget::refusals()
{
    auto *ui = m_panel->ui();
    // A scripted answer serves one request, here the header of the next pass-through; the commands
    // after it are accepted again.
    m_f.fake->script("SetExctrl", {refusal("{SetExctrl:2,0,11}")});
    QTest::keyClick(ui->checkBox_1_1, Qt::Key_Space);
    QVERIFY(ui->checkBox_1_1->isChecked());
    // The payload "ctrl_ev,1,1" is missing: after a refused header the raw bytes are not sent.
    QCOMPARE(wire(m_f), QByteArray("{SetExctrl:2,0,11}\r\n"));
    QCOMPARE(m_f.toastText(), QStringLiteral("控制失败！"));
    // The log entry has to come from the handler of the control used, which tells the failures
    // apart although their text is the same.
    QCOMPARE(m_log->countFrom(QStringLiteral("on_buttonGroupSmartHome_buttonClicked"), QStringLiteral("控制失败！"), QtCriticalMsg), 1);

    // The raw bytes refused.
    receive("alarm,9");
    m_f.fake->clearReceived();
    // "#raw" scripts the answer to the payload bytes, which are no request with a name. The header
    // before them is accepted.
    m_f.fake->script("#raw", {FakeResponse::send(FakeProcessor::line(QJsonObject{{"success", 0}, {"message", "busy"}}))});
    QTest::mouseClick(ui->pushButton_1_1, Qt::LeftButton);
    // Both parts are on the wire, as the refusal comes after the bytes have arrived.
    QCOMPARE(wire(m_f), QByteArray("{SetExctrl:2,0,7}\r\nalarm,0"));
    QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("#9"));
    QCOMPARE(ui->widgetAlarm->getButtonColor(), DeviceButton::ButtonColor_Red);
    QCOMPARE(m_log->countFrom(QStringLiteral("on_pushButton_1_1_clicked"), QStringLiteral("控制失败！"), QtCriticalMsg), 1);

    // The rate switch refused: nothing more is sent.
    QVERIFY(ProcLinkManage::getInstance()->setExctrlBaudRate(9600));
    // Removes the switch to 9600 made by the test itself, so that the panel's own attempt stands
    // alone.
    m_f.fake->clearReceived();
    m_f.fake->script("SetBaudrate", {refusal("{SetBaudrate:115200}")});
    ui->horizontalSlider_1_1->setValue(55);
    // One request and no pass-through: at the wrong rate the text would be of no use to the device
    // on the port.
    QCOMPARE(wire(m_f), QByteArray("{SetBaudrate:115200}\r\n"));
    // The slider and its label keep the operator's 55 and do not fall back to the old value.
    QCOMPARE(ui->horizontalSlider_1_1->value(), 55);
    QCOMPARE(ui->labelBrightness->text(), QStringLiteral("55%"));
    QCOMPARE(m_log->countFrom(QStringLiteral("on_horizontalSlider_1_1_valueChanged"), QStringLiteral("控制失败！"), QtCriticalMsg), 1);
    // The refused switch left the port at 9600. The link is shared, so the rate is restored for
    // whatever runs next.
    QVERIFY(ProcLinkManage::getInstance()->setExctrlBaudRate(115200));
}

// Without a link every control that sends says so; the linkage button still works. Last: the
// link stays closed.
void tst_ControlProcessorWidget::noLink()
{
    auto *ui = m_panel->ui();
    // The main window offers the login again once the link is gone; declined, it closes.
    TestSupport::answerModal<LoginDialog>([](LoginDialog *login) { login->reject(); });
    // The answer to the login dialog is set up before this call: a modal dialog runs its own event
    // loop and would hold up the test with nobody to decline it.
    ProcLinkManage::getInstance()->closeConnection();
    QTest::keyClick(ui->checkBox_1_2, Qt::Key_Space);
    ui->horizontalSlider_1_1->setValue(10);
    QTest::mouseClick(ui->toolButton_1_2, Qt::LeftButton);
    QTest::mouseClick(ui->pushButton_1_2, Qt::LeftButton);
    QTest::mouseClick(ui->pushButton_1_1, Qt::LeftButton);
    showSection(5);
    QTest::mousePress(ui->widgetPTZ, Qt::LeftButton, Qt::NoModifier, QPoint(159, 60));
    QTest::mouseRelease(ui->widgetPTZ, Qt::LeftButton, Qt::NoModifier, QPoint(159, 60));
    // Six failures: the check box, the slider, the set-point button, the alarm clear, and the
    // press and the release on the camera pad. The linkage button sends nothing and adds none.
    QCOMPARE(m_log->count(QStringLiteral("控制失败！"), QtCriticalMsg), 6);
    QCOMPARE(m_f.toastText(), QStringLiteral("控制失败！"));
    // The set-point steps from 24 to 25 although the command failed: the display follows the
    // click, not the answer.
    QCOMPARE(ui->labelBrightnessThermometer->text(), QStringLiteral("25℃"));
    // The alarm clear was clicked after the linkage and failed, so it must not turn the indicator
    // to normal.
    QCOMPARE(ui->widgetAlarm->getText(), QStringLiteral("联动"));
    QCOMPARE(ui->widgetAlarm->getButtonColor(), DeviceButton::ButtonColor_Blue);
    // The window goes away through the event loop, so this is waited for and not checked at once.
    QTRY_VERIFY(!m_f.window);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_ControlProcessorWidget)
#include "tst_ControlProcessorWidget.moc"
