// The round direction pad at the panel's 320 x 320: its geometry, the part a press announces
// (sectors, disc and its edge, the exact diagonals, outside the ring), the release that follows,
// buttons other than the left one, and a pad at another size.
#include "Peripherals/PTZWidget2.h"

#include <QSignalSpy>
#include <QtTest>

// Sends simulated mouse input to a PTZWidget2 and compares what it announces with the part
// expected at each point. Each test, and each row of a data-driven one, gets its own visible pad,
// which lives in m_pad from init() to cleanup(). Signal spies go on the pad before the input,
// since a spy records only later signals, and announced() turns their records into lists of
// positions. Comparing such a list whole catches a missing, surplus or misordered signal, while
// heldPosition() shows the state between press and release. The circle test calls the static hit
// test directly and does not use the pad.
Q_DECLARE_METATYPE(PTZWidget2::Position)

class tst_PTZWidget2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot with its _data slot by name, so the two must be renamed together.
    void press_data();
    void press();
    void pressThenRelease();
    void otherButtons();
    void newPressReplacesHeld();
    void otherSize();
    void circleTest_data();
    void circleTest();

private:
    QList<PTZWidget2::Position> announced(const QSignalSpy &spy) const;

    PTZWidget2 *m_pad = nullptr;
};

void tst_PTZWidget2::initTestCase()
{
    // The spies keep signal arguments as QVariant, so the enum is registered before the first spy
    // is made.
    qRegisterMetaType<PTZWidget2::Position>();
}

void tst_PTZWidget2::init()
{
    // The pad has no parent, so it is a window of its own and cleanup() has to delete it.
    m_pad = new PTZWidget2;
    m_pad->setFixedSize(320, 320);
    m_pad->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pad));
}

// Deleting here rather than at the end of each test also covers a failed check, which returns from
// the test early.
void tst_PTZWidget2::cleanup()
{
    delete m_pad;
    m_pad = nullptr;
}

// Reads the first argument of each recorded signal, in the order of emission. value() can name the
// enum as a type because of Q_DECLARE_METATYPE above.
QList<PTZWidget2::Position> tst_PTZWidget2::announced(const QSignalSpy &spy) const
{
    QList<PTZWidget2::Position> positions;
    for (const QList<QVariant> &call : spy)
        positions << call.at(0).value<PTZWidget2::Position>();
    return positions;
}

// Hit-test centre (158, 158), ring from radius 75 to 150, disc radius 73.
void tst_PTZWidget2::press_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("expected"); // -1: nothing announced

    QTest::newRow("centre") << QPoint(159, 159) << int(PTZWidget2::Center);
    QTest::newRow("disc edge inside") << QPoint(158, 85) << int(PTZWidget2::Center);
    // 74 from the centre lies between the disc (73) and the ring (75); this gap counts as part of
    // the direction, not as a dead zone.
    QTest::newRow("disc edge just outside") << QPoint(158, 84) << int(PTZWidget2::Up);
    QTest::newRow("disc edge right") << QPoint(231, 158) << int(PTZWidget2::Center);
    QTest::newRow("gap right of disc") << QPoint(232, 158) << int(PTZWidget2::Right);
    QTest::newRow("up sector") << QPoint(159, 60) << int(PTZWidget2::Up);
    QTest::newRow("right sector") << QPoint(300, 158) << int(PTZWidget2::Right);
    QTest::newRow("left sector") << QPoint(20, 158) << int(PTZWidget2::Left);
    QTest::newRow("down sector") << QPoint(158, 290) << int(PTZWidget2::Down);
    // The outer radius is inclusive: 158 - 8 = 150 still hits, and one pixel further, 151, does
    // not.
    QTest::newRow("outer edge top") << QPoint(158, 8) << int(PTZWidget2::Up);
    QTest::newRow("outside top") << QPoint(158, 7) << -1;
    QTest::newRow("outside corner") << QPoint(5, 5) << -1;
    // Both offsets are 110, each below 150, but the distance is about 155.6, so this row fails if
    // the limit is tested per axis.
    QTest::newRow("outside diagonal") << QPoint(268, 48) << -1;
    // Offsets of 100 and 100 give about 141.4, inside the ring and exactly between two sectors.
    // The four diagonal rows fix the ties: Up and Down win on the right side, Left wins both on
    // the left side.
    QTest::newRow("diagonal up-right") << QPoint(258, 58) << int(PTZWidget2::Up);
    QTest::newRow("diagonal up-left") << QPoint(58, 58) << int(PTZWidget2::Left);
    QTest::newRow("diagonal down-left") << QPoint(58, 258) << int(PTZWidget2::Left);
    QTest::newRow("diagonal down-right") << QPoint(258, 258) << int(PTZWidget2::Down);
}

void tst_PTZWidget2::press()
{
    QFETCH(QPoint, point);
    QFETCH(int, expected);
    QSignalSpy pressed(m_pad, &PTZWidget2::mousePressed);
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, point);
    if (expected < 0) {
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(m_pad->heldPosition(), PTZWidget2::None);
    } else {
        QCOMPARE(announced(pressed), QList<PTZWidget2::Position>{PTZWidget2::Position(expected)});
        QCOMPARE(m_pad->heldPosition(), PTZWidget2::Position(expected));
    }
    // Releasing at the same point must leave nothing held, whether or not the press hit a part.
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(m_pad->heldPosition(), PTZWidget2::None);
}

void tst_PTZWidget2::pressThenRelease()
{
    QSignalSpy pressed(m_pad, &PTZWidget2::mousePressed);
    QSignalSpy released(m_pad, &PTZWidget2::mouseReleased);
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(300, 158));
    // The release is announced with the part of the press, wherever the mouse is let go.
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(20, 158));
    QCOMPARE(announced(pressed), QList<PTZWidget2::Position>{PTZWidget2::Right});
    QCOMPARE(announced(released), QList<PTZWidget2::Position>{PTZWidget2::Right});
    // A second release announces nothing.
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(300, 158));
    QCOMPARE(released.count(), 1);
    // A press outside holds nothing, so its release says nothing either.
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 1);
}

void tst_PTZWidget2::otherButtons()
{
    QSignalSpy pressed(m_pad, &PTZWidget2::mousePressed);
    QSignalSpy released(m_pad, &PTZWidget2::mouseReleased);
    QTest::mousePress(m_pad, Qt::RightButton, Qt::NoModifier, QPoint(159, 159));
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(m_pad->heldPosition(), PTZWidget2::None);
    QTest::mouseRelease(m_pad, Qt::RightButton, Qt::NoModifier, QPoint(159, 159));
    QCOMPARE(released.count(), 0);
    // While a part is held, releasing another button ends the hold.
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(159, 60));
    // The left button is never released here; the right one's release alone must announce Up and
    // clear the hold.
    QTest::mouseRelease(m_pad, Qt::RightButton, Qt::NoModifier, QPoint(159, 60));
    QCOMPARE(announced(released), QList<PTZWidget2::Position>{PTZWidget2::Up});
    QCOMPARE(m_pad->heldPosition(), PTZWidget2::None);
}

void tst_PTZWidget2::newPressReplacesHeld()
{
    QSignalSpy pressed(m_pad, &PTZWidget2::mousePressed);
    QSignalSpy released(m_pad, &PTZWidget2::mouseReleased);
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(159, 60));
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(158, 290));
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(158, 290));
    // The extra parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(announced(pressed), (QList<PTZWidget2::Position>{PTZWidget2::Up, PTZWidget2::Down}));
    // Up gets no release of its own: the second press overwrites the held part, so the single
    // release reports Down.
    QCOMPARE(announced(released), QList<PTZWidget2::Position>{PTZWidget2::Down});
}

// At 200 x 120 the pad is a circle of radius 50 around (99, 59); it follows the size without a paint.
void tst_PTZWidget2::otherSize()
{
    m_pad->setFixedSize(200, 120);
    QSignalSpy pressed(m_pad, &PTZWidget2::mousePressed);
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(99, 59));
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(99, 59));
    // 140 - 99 = 41 is within the radius of 50, whereas the last press, at 160 - 99 = 61, is
    // outside and must add nothing to the list.
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(140, 59));
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(140, 59));
    QTest::mousePress(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(160, 59));
    QTest::mouseRelease(m_pad, Qt::LeftButton, Qt::NoModifier, QPoint(160, 59));
    QCOMPARE(announced(pressed), (QList<PTZWidget2::Position>{PTZWidget2::Center, PTZWidget2::Right}));
}

void tst_PTZWidget2::circleTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("inside");
    // Centre (4, 4), radius 5.
    const QRect rect(QPoint(0, 0), QPoint(9, 9));
    // The corners (0, 0) and (9, 9) are both inside the rectangle, so it is 10 wide and its
    // centre, 4.5, rounds down to 4.
    QTest::newRow("centre") << QPoint(4, 4) << rect << true;
    QTest::newRow("on the radius") << QPoint(9, 4) << rect << true;
    QTest::newRow("past the radius") << QPoint(10, 4) << rect << false;
    // Inside the rectangle but 5 and 5 away from the centre, about 7.07, so beyond the radius.
    QTest::newRow("corner") << QPoint(9, 9) << rect << false;
    // Offsets 3 and 4 give a distance of exactly 5, which checks the inclusive edge away from the
    // axes.
    QTest::newRow("3-4-5") << QPoint(7, 8) << rect << true;
}

void tst_PTZWidget2::circleTest()
{
    QFETCH(QPoint, point);
    QFETCH(QRect, rect);
    QFETCH(bool, inside);
    QCOMPARE(PTZWidget2::isPointInCir(point, rect), inside);
}

QTEST_MAIN(tst_PTZWidget2)
#include "tst_PTZWidget2.moc"
