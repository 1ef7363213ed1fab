/*
 * Checks a scoped signal blocker and the tolerance and distance helpers of a shared utility
 * object. The test object serves as its own signal sender, so each blocker case must leave it
 * unblocked for the next one. Comparison cases come from a data table that runs the same check
 * once per row.
 */
#include "RallBlockSignal.h"
#include "Utils.h"

#include <QPointF>
#include <QSignalSpy>
#include <QTest>

class tst_BoardUtil : public QObject
{
    Q_OBJECT

signals:
    void ping();

private slots:
    void guardBlocksAndUnblocks()
    {
        QSignalSpy spy(this, &tst_BoardUtil::ping);
        {
            RallBlockSignal guard(this);
            QVERIFY(signalsBlocked());
            emit ping();
        }
        // Signals emitted while blocked are dropped, not queued, so the count is still 0 after the
        // guard has gone.
        QCOMPARE(spy.count(), 0);
        QVERIFY(!signalsBlocked());
        emit ping();
        QCOMPARE(spy.count(), 1);
    }

    // The guard unblocks rather than restores: an inner guard ends the outer one's effect.
    void nestedGuardUnblocksEarly()
    {
        RallBlockSignal outer(this);
        {
            RallBlockSignal inner(this);
        }
        QVERIFY(!signalsBlocked());
    }

    void guardOverBlockedObjectUnblocks()
    {
        blockSignals(true);
        {
            RallBlockSignal guard(this);
        }
        QVERIFY(!signalsBlocked());
    }

    void nullObjectIgnored()
    {
        // Nothing is asserted: the case passes if construction and destruction survive a null
        // pointer.
        RallBlockSignal guard(nullptr);
    }

    void isEqual_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("bound counts") << 0.0 << 1e-7 << true;
        QTest::newRow("half bound") << 0.5 << 0.50000005 << true;
        QTest::newRow("twice bound") << 1.0 << 1.0000002 << false;
        // In binary doubles this difference comes out slightly above 1e-7, so it fails where 0.0
        // and 1e-7 pass.
        QTest::newRow("rounding past bound") << 1.0 << 1.0000001 << false;
        QTest::newRow("same") << 3.25 << 3.25 << true;
    }

    void isEqual()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, equal);
        QCOMPARE(Utils::getInstance()->isEqual(a, b), equal);
        // Swapped arguments catch a comparison that forgets the sign of the difference.
        QCOMPARE(Utils::getInstance()->isEqual(b, a), equal);
    }

    void distance()
    {
        // Fuzzy comparison with 0.0 accepts only an exact zero.
        QCOMPARE(Utils::getInstance()->getDistance(QPointF(2, 7), QPointF(2, 7)), 0.0);
        QCOMPARE(Utils::getInstance()->getDistance(QPointF(0, 0), QPointF(3, 4)), 5.0);
        QCOMPARE(Utils::getInstance()->getDistance(QPointF(-1, -1), QPointF(2, 3)), 5.0);
        QCOMPARE(Utils::getInstance(), Utils::getInstance());
    }
};

QTEST_GUILESS_MAIN(tst_BoardUtil)
#include "tst_BoardUtil.moc"
