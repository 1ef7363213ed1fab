// The IPC Management page in the main window: a settings page of operators with the IPC right,
// the side panel beside the three tabs in their order, and none of its classes for an operator
// without the right.
#include "DecoderFixture.h"

#include "Decoder/DecoderNetWorkWidget.h"
#include "Settings/UserRights.h"
#include "Decoder/VideoSourceManageWidget.h"
#include "ui_DecoderManageWidget.h"

#include <QHBoxLayout>

using namespace DecoderTest;

// Drives the page inside a running main window, with a fake decoder card behind it. pageAndTabs
// goes through open(), checks the layout first, then loads the fake card and logs in to it so that
// the tabs have something to read. withoutTheRight calls start() and login() itself, because it
// must replace the user file between the two. cleanup() stops the fixture after each test, so the
// next one builds its own window.
class tst_DecoderManageWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pageAndTabs();
    void withoutTheRight();

private:
    Fixture m_f;
};

void tst_DecoderManageWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_DecoderManageWidget::cleanup()
{
    m_f.stop();
}

void tst_DecoderManageWidget::pageAndTabs()
{
    DecoderManageWidget *page = m_f.open();
    QVERIFY(page);
    QCanpool::TinyTabWidget *settings = m_f.window->settingTabWidget();
    // indexOf gives -1 for a widget that is not a tab, so the page is found by pointer and its
    // position among the settings tabs stays free.
    const int at = settings->indexOf(page);
    QVERIFY(at >= 0);
    QCOMPARE(settings->tabText(at), QStringLiteral("IPC Management"));
    QCOMPARE(page->objectName(), QStringLiteral("DecoderManageWidget"));

    QCanpool::TinyTabWidget *tabs = page->ui()->decoderTinyTabWidget;
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("解码控制"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("视频源管理"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("网络设置"));
    QCOMPARE(tabs->widget(0), page->controlWidget());
    QCOMPARE(tabs->widget(1), page->videoSourceWidget());
    QCOMPARE(tabs->widget(2), page->netWorkWidget());
    QCOMPARE(tabs->tabPosition(), int(QCanpool::TinyTabWidget::NorthWide));
    // The side panel at the left; the tabs take the rest of the width.
    QCOMPARE(page->ui()->horizontalLayout->itemAt(0)->widget(), Fixture::panel());
    // Item 0 is the panel, so the stretch of item 1 is that of the tabs.
    QCOMPARE(page->ui()->horizontalLayout->stretch(1), 1);
    QVERIFY(Fixture::panel()->geometry().right() < tabs->geometry().left());
    QVERIFY(Fixture::grid());

    // Each tab, logged in to the card.
    m_f.decoder->setDecoders(decoderWith(3, {{0, QStringLiteral("Door")}, {4, QStringLiteral("Hall")}}));
    // Set before the login, so the card already holds them when the page reads. The second group
    // has an empty name but still counts, which gives the two top-level items expected below.
    m_f.decoder->setVideoSources(groups({{QStringLiteral("门厅"), {QStringLiteral("大门"), QStringLiteral("前台")}},
                                         {QString(), {QStringLiteral("Gate")}}}));
    QVERIFY(m_f.loginDecoder());
    Fixture::card(kCardPort)->child(0)->setExpanded(true);
    const QStringList names = {QStringLiteral("decoder_tab_control"), QStringLiteral("decoder_tab_video_sources"),
                               QStringLiteral("decoder_tab_network")};
    // The reads end some time after a tab is shown, so the source tree and the port are waited for
    // before the picture is taken. The index also picks the screenshot name, so both lists keep
    // the tab order.
    for (int i = 0; i < 3; ++i) {
        tabs->setCurrentIndex(i);
        QTRY_VERIFY(tabs->widget(i)->isVisible());
        if (i == 1)
            QTRY_COMPARE(page->videoSourceWidget()->findChild<QTreeWidget *>()->topLevelItemCount(), 2);
        if (i == 2)
            QTRY_COMPARE(page->netWorkWidget()->lastRead().port(), int(m_f.decoder->port()));
        QVERIFY(!TestSupport::saveScreenshot(m_f.window, names.at(i)).isEmpty());
    }
}

void tst_DecoderManageWidget::withoutTheRight()
{
    QVERIFY(m_f.start());
    NET_SDK::USER_INFO operatorAccount = SettingsTest::account(1, QStringLiteral("op"), QStringLiteral("1"),
                                                               {UserRights::Decoders});
    // Written before the login, which needs the second account. Its number and its place in the
    // list are both 1, the value passed to login().
    m_f.files->setContent(QStringLiteral("User.dat"),
                          UserManager::serialize({SettingsTest::account(0, QStringLiteral("qovet"), QStringLiteral("917")),
                                                  operatorAccount}));
    QVERIFY(m_f.login(1));
    QVERIFY(!m_f.window->settingTabWidget()->findChild<DecoderManageWidget *>());
    // pageAndTabs ran earlier in the same process, so a null here also needs its teardown to have
    // left no instance behind.
    QVERIFY(!DecoderLeftWidget::getInstance());
    QVERIFY(!DecoderControlWidget::getInstance());
    for (int i = 0; i < m_f.window->settingTabWidget()->count(); ++i)
        QVERIFY(m_f.window->settingTabWidget()->tabText(i) != QStringLiteral("IPC Management"));
}

QTEST_MAIN(tst_DecoderManageWidget)
#include "tst_DecoderManageWidget.moc"
