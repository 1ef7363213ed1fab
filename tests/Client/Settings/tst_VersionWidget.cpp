// The versions page against the simulated chassis: the rows of both modes from a fresh "{Qver}"
// at each showing and on Refresh (no duplicates), empty slots left out, G0 and A0, the texts
// of the last answer kept when a query fails, the error box without device information, and
// a screenshot.
#include "FirmwareFixture.h"
#include "Screenshot.h"
#include "Settings/VersionWidget.h"

#include <QTableWidget>
#include <QtTest>

using namespace FirmwareTest;

class tst_VersionWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void noDeviceInformation();
    void rows_data();
    void rows();
    void refreshQueriesAgain();

private:
    VersionWidget *open(int mode, bool advanced);
    QStringList rowsShown() const;

    Fixture m_fixture;
    QPointer<VersionWidget> m_page;
};

void tst_VersionWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_VersionWidget::cleanup()
{
    m_fixture.stop();
}

VersionWidget *tst_VersionWidget::open(int mode, bool advanced)
{
    if (!m_fixture.start(mode, advanced))
        return nullptr;
    m_fixture.chassis->setControlVersions(QStringLiteral("1.2"), QStringLiteral("3.4"), QStringLiteral("5.6"));
    m_fixture.chassis->setKeyboardVersions(QStringLiteral("7.8"), QString());
    m_fixture.chassis->setInputCard(1, FakeChassis::Card {0, "x", "y", "z"}); // an empty slot reporting texts
    m_fixture.chassis->setInputCard(2, FakeChassis::Card {17, "4", "5", "6"});
    m_fixture.chassis->setOutputCard(0, FakeChassis::Card {2, "a", "", "c"});
    if (!m_fixture.login())
        return nullptr;
    return m_page = m_fixture.page<VersionWidget>();
}

QStringList tst_VersionWidget::rowsShown() const
{
    auto *table = m_page->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void tst_VersionWidget::noDeviceInformation()
{
    // First in the suite: the link has never read the device information.
    QVERIFY(m_fixture.start(2, false));
    ProcLinkManage *link = ProcLinkManage::getInstance();
    QVERIFY(link->connectTcpServer(m_fixture.fake->host(), m_fixture.fake->port()));
    const FakeResponse refused = FakeResponse::send(FakeProcessor::echo("{Qdevprop}", 0));
    // The version query reads the device information too when it is missing.
    m_fixture.fake->script("Qdevprop", {refused, refused, refused});
    QVERIFY(!link->getDevInfo(true));
    auto *page = new VersionWidget;
    BoxRecorder boxes;
    page->show();
    QCOMPARE(boxes.texts(), QStringList {"Critical: 获取数据失败！"});
    auto *table = page->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("V2.0.2"));
    delete page;
}

void tst_VersionWidget::rows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QStringList>("rows");

    const QString client = QStringLiteral("控制软件|V2.0.2|||");
    // fillSplicing's HDMI cards answer "{Qver}" with their texts and a "v".
    const QStringList cards {"输入卡|HDMI-1|硬件 VH1v|MCU VM1v|FPGA VF1v", "输入卡|HDMI-4K-3|硬件 V4v|MCU V5v|FPGA V6v",
                             "输出卡|DVI-1|硬件 Vav|MCU Vv|FPGA Vcv", "输出卡|HDMI-2|硬件 VH2v|MCU VM2v|FPGA VF2v",
                             "输出卡|HDMI-3|硬件 VH2v|MCU VM2v|FPGA VF2v"};
    QTest::newRow("splicing, G0") << 2 << false
                                  << (QStringList {client, "控制卡|G0|硬件 V1.2|MCU V3.4|FPGA V5.6"} + cards);
    // The front panel between the client and the control card; an empty version ends in V.
    QTest::newRow("matrix, A0") << 1 << true
                                << (QStringList {client, "前面板|按键板|硬件 V7.8|MCU V|",
                                                 "控制卡|A0|硬件 V1.2|MCU V3.4|FPGA V5.6"}
                                    + cards);
}

void tst_VersionWidget::rows()
{
    QFETCH(int, mode);
    QFETCH(bool, advanced);
    QFETCH(QStringList, rows);
    QVERIFY(open(mode, advanced));
    QCOMPARE(m_fixture.fake->count("Qver"), 1);
    QCOMPARE(rowsShown(), rows);
    QVERIFY(!TestSupport::saveScreenshot(m_fixture.window, mode == 1 ? QStringLiteral("versions_matrix")
                                                                    : QStringLiteral("versions_splicing"))
                 .isEmpty());
}

void tst_VersionWidget::refreshQueriesAgain()
{
    QVERIFY(open(2, false));
    const QStringList first = rowsShown();
    auto *refresh = m_page->findChild<QPushButton *>(QStringLiteral("pushButtonRefresh"));
    // Versions changed on the processor: Refresh shows them, once each.
    m_fixture.chassis->setControlVersions(QStringLiteral("2.0"), QStringLiteral("3.4"), QStringLiteral("5.6"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(m_fixture.fake->count("Qver"), 2);
    QStringList expected = first;
    expected[1] = QStringLiteral("控制卡|G0|硬件 V2.0|MCU V3.4|FPGA V5.6");
    QCOMPARE(rowsShown(), expected);
    // A failed query keeps the last answer's texts.
    m_fixture.chassis->setControlVersions(QStringLiteral("9.9"), QStringLiteral("9.9"), QStringLiteral("9.9"));
    m_fixture.fake->script("Qver", {FakeResponse::send(FakeProcessor::echo("{Qver}", 0))});
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(rowsShown(), expected);
    // Showing the page again queries again.
    m_fixture.window->settingTabWidget()->setCurrentIndex(0);
    m_fixture.page<VersionWidget>();
    QCOMPARE(m_fixture.fake->count("Qver"), 4);
    expected[1] = QStringLiteral("控制卡|G0|硬件 V9.9|MCU V9.9|FPGA V9.9");
    QCOMPARE(rowsShown(), expected);
}

QTEST_MAIN(tst_VersionWidget)
#include "tst_VersionWidget.moc"
