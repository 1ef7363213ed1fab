// The decoder's PTZ pad on its own: the circle points of its arrows, the regions of a press with
// their boundaries, one direction per press whatever the repaints, the stop on every release.
#include "Decoder/PTZWidget.h"

#include <QSignalSpy>
#include <QtTest>

class tst_PTZWidget : public QObject
{
    Q_OBJECT

private slots:
    void circlePoints_data();
    void circlePoints();
    void regions_data();
    void regions();
    void pressEmitsOnce_data();
    void pressEmitsOnce();
    void otherButtons();
};

void tst_PTZWidget::circlePoints_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("right") << 150 << 0.0 << QPoint(150, 0);
    QTest::newRow("up") << 150 << 90.0 << QPoint(0, -150);
    QTest::newRow("left") << 150 << 180.0 << QPoint(-150, 0);
    QTest::newRow("down") << 150 << 270.0 << QPoint(0, 150);
    QTest::newRow("right arrow lower corner") << 100 << -20.0 << QPoint(93, 34);
    QTest::newRow("right arrow upper corner") << 100 << 20.0 << QPoint(93, -34);
    QTest::newRow("up arrow right corner") << 100 << 70.0 << QPoint(34, -93);
    QTest::newRow("up arrow left corner") << 100 << 110.0 << QPoint(-34, -93);
    QTest::newRow("left arrow upper corner") << 100 << 160.0 << QPoint(-93, -34);
    QTest::newRow("left arrow lower corner") << 100 << 200.0 << QPoint(-93, 34);
    QTest::newRow("down arrow left corner") << 100 << 250.0 << QPoint(-34, 93);
    QTest::newRow("down arrow right corner") << 100 << 290.0 << QPoint(34, 93);
}

void tst_PTZWidget::circlePoints()
{
    QFETCH(int, radius);
    QFETCH(double, degrees);
    QFETCH(QPoint, point);
    QCOMPARE(PTZWidget::wbcircleEquation(radius, degrees), point);
}

void tst_PTZWidget::regions_data()
{
    // On the 200 x 200 pad: u = v = 66.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("direction");
    QTest::newRow("up") << QPoint(100, 30) << 1;
    QTest::newRow("up, column u") << QPoint(66, 30) << 1;
    QTest::newRow("up, row v") << QPoint(100, 66) << 1;
    QTest::newRow("up, row 0 is outside") << QPoint(100, 0) << 0;
    QTest::newRow("up, column 2u is outside") << QPoint(132, 30) << 0;
    QTest::newRow("left") << QPoint(30, 100) << 2;
    QTest::newRow("left, row v") << QPoint(30, 66) << 2;
    QTest::newRow("left, row 2v is outside") << QPoint(30, 132) << 0;
    QTest::newRow("down") << QPoint(100, 170) << 3;
    QTest::newRow("down, column u is outside") << QPoint(66, 170) << 0;
    QTest::newRow("down, row 2v is outside") << QPoint(100, 132) << 0;
    QTest::newRow("down, row 3v is outside") << QPoint(100, 198) << 0;
    QTest::newRow("right") << QPoint(170, 100) << 4;
    QTest::newRow("right, column 3u is outside") << QPoint(198, 100) << 0;
    QTest::newRow("right, row 2v is outside") << QPoint(170, 132) << 0;
    QTest::newRow("centre") << QPoint(100, 100) << 0;
    QTest::newRow("corner") << QPoint(10, 10) << 0;
}

void tst_PTZWidget::regions()
{
    QFETCH(QPoint, point);
    QFETCH(int, direction);
    QCOMPARE(PTZWidget::regionAt(point, QSize(200, 200)), direction);
}

void tst_PTZWidget::pressEmitsOnce_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("up") << QPoint(100, 30) << QList<int>{1, 5};
    QTest::newRow("left") << QPoint(30, 100) << QList<int>{2, 5};
    QTest::newRow("down") << QPoint(100, 170) << QList<int>{3, 5};
    QTest::newRow("right") << QPoint(170, 100) << QList<int>{4, 5};
    QTest::newRow("centre: only the stop") << QPoint(100, 100) << QList<int>{5};
}

void tst_PTZWidget::pressEmitsOnce()
{
    QFETCH(QPoint, point);
    QFETCH(QList<int>, emitted);
    PTZWidget pad;
    pad.setFixedSize(200, 200);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QSignalSpy spy(&pad, &PTZWidget::Go_Diection);
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, point);
    // Repaints while the button is held (the pad uncovered, say) move the camera no further.
    pad.repaint();
    pad.update();
    QCoreApplication::processEvents();
    pad.repaint();
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, point);
    pad.repaint();
    QList<int> seen;
    for (const QList<QVariant> &arguments : spy)
        seen << arguments.at(0).toInt();
    QCOMPARE(seen, emitted);
}

void tst_PTZWidget::otherButtons()
{
    PTZWidget pad;
    pad.setFixedSize(200, 200);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QSignalSpy spy(&pad, &PTZWidget::Go_Diection);
    QTest::mousePress(&pad, Qt::RightButton, Qt::NoModifier, QPoint(100, 30));
    pad.repaint();
    QCOMPARE(spy.count(), 0);
    QTest::mouseRelease(&pad, Qt::RightButton, Qt::NoModifier, QPoint(100, 30));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 5);
}

QTEST_MAIN(tst_PTZWidget)
#include "tst_PTZWidget.moc"
