// The decoder side panel against the simulated chassis and the fake decoder card: the decoder
// ports as cards, login and logout by double click with their toasts and boxes, the camera
// sources under the logged-in card and their drag rows, a card address that is no IPv4 address,
// a card removed while logged in, heartbeat loss shown and recovered, a failed source query, and
// a card list rebuilt while the source query waits.
#include "DecoderFixture.h"

#include "../../support/LogCapture.h"

#include "LoginRequestProto.pb.h"
#include "Settings/UserManageWidget.h"
#include "VideoSourceProto.pb.h"

using namespace DecoderTest;

namespace {

// The toasts and boxes of the panel, in the order they were logged.
QStringList feedback(const ::LogCapture &log)
{
    static const QStringList texts = {QStringLiteral("登录成功！"), QStringLiteral("连接已断开！"),
                                      QStringLiteral("连接失败！"), QStringLiteral("无效的IP卡节点！"),
                                      QStringLiteral("获取视频源失败！")};
    QStringList seen;
    for (const ::LogCapture::Entry &entry : log.entries()) {
        if (texts.contains(entry.text))
            seen << entry.text;
    }
    return seen;
}

} // namespace

class tst_DecoderLeftWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void cardList();
    void noDecoderCards();
    void loginShowsSources();
    void logoutAndSwitch();
    void refusedLogin();
    void addressMustBeIPv4_data();
    void addressMustBeIPv4();
    void cardReplacedSinceListed();
    void cardRemovedWhileLoggedIn();
    void heartbeatLossAndRecovery();
    void failedSourceQueryKeepsChildren();
    void sourceListBeyondACard_data();
    void sourceListBeyondACard();
    void rebuildDuringSourceQuery();

private:
    Fixture m_f;
};

void tst_DecoderLeftWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_DecoderLeftWidget::cleanup()
{
    m_f.stop();
}

void tst_DecoderLeftWidget::cardList()
{
    QVERIFY(m_f.open());
    QTreeWidget *tree = Fixture::tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    const QList<int> ports = {kCardPort, kSecondPort};
    const QStringList names = {QStringLiteral("IP-Decoder 2-1"), QStringLiteral("IP-Decoder 2-2")};
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        QCOMPARE(item->text(0), names.at(i));
        QCOMPARE(item->data(0, Qt::UserRole), QVariant(ports.at(i)));
        QCOMPARE(item->data(0, Qt::UserRole + 1).toString(), QStringLiteral("card"));
        QVERIFY(!item->icon(0).isNull());
        QCOMPARE(item->childCount(), 0);
    }
    QCOMPARE(Fixture::panel()->currentIndex(), -1);
    QCOMPARE(Fixture::panel()->ui()->toolBox->currentIndex(), 0);
    QCOMPARE(Fixture::panel()->ui()->toolBox->width(), 220);
    // Showing the page alone does not reach the decoder.
    QCOMPARE(m_f.decoder->acceptedCount(), 0);
}

void tst_DecoderLeftWidget::noDecoderCards()
{
    QVERIFY(m_f.start());
    m_f.chassis->setInputCard(kDecoderSlot, FakeChassis::Card{1, "H1", "M1", "F1"});
    QVERIFY(m_f.login(0));
    QVERIFY(m_f.page<DecoderManageWidget>());
    QCOMPARE(Fixture::tree()->topLevelItemCount(), 0);
    Fixture::doubleClickAt(Fixture::tree()->viewport(), QPoint(20, 10));
    QCOMPARE(m_f.decoder->acceptedCount(), 0);
    QVERIFY(m_f.window->isEnabled());
}

void tst_DecoderLeftWidget::loginShowsSources()
{
    QVERIFY(m_f.open());
    m_f.decoder->setVideoSources(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door"), QStringLiteral("Desk")}},
                                         {QString(), {QStringLiteral("Gate")}},
                                         {QStringLiteral("Empty"), {}}}));
    ::LogCapture log;
    QVERIFY(m_f.loginDecoder());
    QCOMPARE(m_f.toastText(), QStringLiteral("登录成功！"));
    QCOMPARE(feedback(log), QStringList({QStringLiteral("登录成功！")}));
    QVERIFY(DecoderCommunication::getInstance()->isConnected);

    // The login with the configured word in both fields, then the grid's read and the sources.
    const QList<FakeDecoder::Request> all = m_f.decoder->requests();
    QVERIFY(all.size() >= 3);
    QCOMPARE(int(all.at(0).head.MSG_TYPE), int(DECODER_MSG_LOGIN));
    com::kq::protobuf::LoginRequest login;
    QVERIFY(login.ParseFromArray(all.at(0).body.constData(), all.at(0).body.size()));
    QCOMPARE(QString::fromStdString(login.username()), kCredential);
    QCOMPARE(QString::fromStdString(login.password()), kCredential);
    QCOMPARE(m_f.requests(DECODER_MSG_QUERY, DECODER_QUERY_DECODER).size(), 1);
    QCOMPARE(m_f.requests(DECODER_MSG_QUERY, DECODER_QUERY_VIDEO_SOURCE).size(), 1);

    QTreeWidgetItem *card = Fixture::card(kCardPort);
    QVERIFY(card->isExpanded());
    QCOMPARE(card->childCount(), 3);
    QTreeWidgetItem *lobby = card->child(0);
    QCOMPARE(lobby->text(0), QStringLiteral("Lobby"));
    QCOMPARE(lobby->data(0, Qt::UserRole + 1).toString(), QStringLiteral("group"));
    QVERIFY(!lobby->data(0, Qt::UserRole).isValid());
    QVERIFY(!lobby->isExpanded());
    QCOMPARE(lobby->childCount(), 2);
    QTreeWidgetItem *door = lobby->child(0);
    QCOMPARE(door->text(0), QStringLiteral("Door"));
    QCOMPARE(door->data(0, Qt::UserRole).userType(), int(QMetaType::Int));
    QCOMPARE(door->data(0, Qt::UserRole).toInt(), -1);
    QCOMPARE(door->data(0, Qt::UserRole + 1).toString(), QStringLiteral("ipc"));
    QCOMPARE(door->data(0, Qt::UserRole + 2).toByteArray(), bytes(camera(QStringLiteral("Door"))));
    // A group without a name puts its sources under the card; a named empty group stays.
    QCOMPARE(card->child(1)->text(0), QStringLiteral("Gate"));
    QCOMPARE(card->child(1)->data(0, Qt::UserRole + 1).toString(), QStringLiteral("ipc"));
    QCOMPARE(card->child(2)->text(0), QStringLiteral("Empty"));
    QCOMPARE(card->child(2)->childCount(), 0);
    QCOMPARE(Fixture::card(kSecondPort)->childCount(), 0);
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("decoder_side_panel")).isEmpty());

    // Double clicks on a group or a source do nothing.
    m_f.decoder->clearRequests();
    const int accepted = m_f.decoder->acceptedCount();
    lobby->setExpanded(true);
    Fixture::doubleClick(door);
    Fixture::doubleClick(card->child(2));
    QTest::qWait(50);
    QCOMPARE(m_f.decoder->requests().size(), 0);
    QCOMPARE(m_f.decoder->acceptedCount(), accepted);
    QCOMPARE(Fixture::panel()->currentIndex(), kCardPort);

    // Showing the page again reads the sources again and keeps the login.
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Only")}}}));
    m_f.page<UserManageWidget>();
    m_f.page<DecoderManageWidget>();
    QTRY_COMPARE(Fixture::card(kCardPort)->childCount(), 1);
    QCOMPARE(Fixture::card(kCardPort)->child(0)->text(0), QStringLiteral("Only"));
    QVERIFY(Fixture::card(kCardPort)->isSelected());
    QCOMPARE(Fixture::panel()->currentIndex(), kCardPort);
}

void tst_DecoderLeftWidget::logoutAndSwitch()
{
    QVERIFY(m_f.open());
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Gate")}}}));
    QVERIFY(m_f.loginDecoder(kCardPort));
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 1);

    // Another card: the link to the first one closes first.
    ::LogCapture log;
    QVERIFY(m_f.loginDecoder(kSecondPort));
    QCOMPARE(feedback(log), QStringList({QStringLiteral("连接已断开！"), QStringLiteral("登录成功！")}));
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 0);
    QCOMPARE(Fixture::card(kSecondPort)->childCount(), 1);
    QCOMPARE(m_f.requests(DECODER_MSG_LOGIN, 0).size(), 2);

    // The logged-in card again: logout only.
    log.clear();
    Fixture::doubleClick(Fixture::card(kSecondPort));
    QTRY_COMPARE(Fixture::panel()->currentIndex(), -1);
    QCOMPARE(feedback(log), QStringList({QStringLiteral("连接已断开！")}));
    QCOMPARE(Fixture::card(kSecondPort)->childCount(), 0);
    QVERIFY(!DecoderCommunication::getInstance()->isConnected);
    QCOMPARE(m_f.requests(DECODER_MSG_LOGIN, 0).size(), 2);
    QVERIFY(m_f.window->isEnabled());
}

void tst_DecoderLeftWidget::refusedLogin()
{
    QVERIFY(m_f.open());
    m_f.decoder->setCredential(QStringLiteral("other"), QStringLiteral("other"));
    SettingsTest::BoxRecorder boxes;
    Fixture::doubleClick(Fixture::card(kCardPort));
    QTRY_COMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 连接失败！")}));
    QCOMPARE(Fixture::panel()->currentIndex(), -1);
    QVERIFY(!DecoderCommunication::getInstance()->isConnected);
    QTRY_VERIFY(m_f.window->isEnabled());
}

void tst_DecoderLeftWidget::addressMustBeIPv4_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("host name") << "localhost";
    QTest::newRow("empty") << "";
    QTest::newRow("trailing text") << "127.0.0.1 x";
    QTest::newRow("octet 256") << "127.0.0.256";
}

void tst_DecoderLeftWidget::addressMustBeIPv4()
{
    QFETCH(QString, address);
    QVERIFY(m_f.open(address));
    SettingsTest::BoxRecorder boxes;
    ::LogCapture log;
    Fixture::doubleClick(Fixture::card(kCardPort));
    QTRY_COMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 连接失败！")}));
    // Not even a connection attempt (a name would have been resolved to the card).
    QCOMPARE(m_f.decoder->acceptedCount(), 0);
    QVERIFY(log.contains(QStringLiteral("reports no IPv4 address")));
    QCOMPARE(Fixture::panel()->currentIndex(), -1);
}

void tst_DecoderLeftWidget::cardReplacedSinceListed()
{
    QVERIFY(m_f.open());
    // The processor link's record changes under the list (no announcement yet).
    m_f.chassis->setInputCard(kDecoderSlot, FakeChassis::Card{1, "H1", "M1", "F1"});
    QVERIFY(ProcLinkManage::getInstance()->updateInputCardInfo(kDecoderSlot));
    ::LogCapture log;
    Fixture::doubleClick(Fixture::card(kCardPort));
    QTRY_COMPARE(feedback(log), QStringList({QStringLiteral("无效的IP卡节点！")}));
    QCOMPARE(m_f.toastText(), QStringLiteral("无效的IP卡节点！"));
    QCOMPARE(m_f.decoder->acceptedCount(), 0);
}

void tst_DecoderLeftWidget::cardRemovedWhileLoggedIn()
{
    QVERIFY(m_f.open());
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Gate")}}}));
    QVERIFY(m_f.loginDecoder());
    ::LogCapture log;
    // The card is pulled: the report rebuilds the list, which closes the link to its decoder.
    m_f.chassis->plugCard(true, kDecoderSlot, 0);
    QTRY_COMPARE(Fixture::tree()->topLevelItemCount(), 0);
    QTRY_VERIFY(!DecoderCommunication::getInstance()->isConnected);
    QCOMPARE(feedback(log), QStringList({QStringLiteral("连接已断开！")}));
    // Whatever closed the link, no card counts as logged in any more.
    QCOMPARE(Fixture::panel()->currentIndex(), -1);

    // The card comes back: it is listed, neither selected nor logged in.
    m_f.chassis->setDecoderCard(kDecoderSlot, QStringLiteral("127.0.0.1"), QStringLiteral("1.0.0"));
    m_f.chassis->plugCard(true, kDecoderSlot, 6);
    QTRY_COMPARE(Fixture::tree()->topLevelItemCount(), 2);
    QVERIFY(!Fixture::card(kCardPort)->isSelected());
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 0);
    QCOMPARE(Fixture::panel()->currentIndex(), -1);
}

void tst_DecoderLeftWidget::heartbeatLossAndRecovery()
{
    DecoderTiming timing = fastTiming();
    timing.heartIntervalMs = 100;
    timing.heartbeatMs = 100;
    DecoderCommunication::getInstance()->setTiming(timing);
    QVERIFY(m_f.open());
    m_f.decoder->setDecoders(decoderWith(2, {{0, QStringLiteral("Door")}}));
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Gate")}}}));
    QVERIFY(m_f.loginDecoder());
    QCOMPARE(Fixture::grid()->cell(0)->text(), QStringLiteral("Door"));

    // The card stops answering heartbeats: after three misses the operator is told.
    ::LogCapture log;
    FakeDecoder::Behaviour silent;
    silent.silent = true;
    m_f.decoder->setStandingBehaviour(DECODER_MSG_HEARTBEAT, silent);
    QTRY_VERIFY_WITH_TIMEOUT(!DecoderCommunication::getInstance()->isConnected, 5000);
    QCOMPARE(feedback(log), QStringList({QStringLiteral("连接已断开！")}));
    QCOMPARE(m_f.toastText(), QStringLiteral("连接已断开！"));
    QCOMPARE(Fixture::panel()->currentIndex(), -1);
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 0);
    QCOMPARE(Fixture::grid()->cells().size(), 4);
    QVERIFY(Fixture::grid()->cell(0)->text().isEmpty());

    // The card answers again: a double click logs in as before.
    m_f.decoder->clearBehaviours();
    log.clear();
    QVERIFY(m_f.loginDecoder());
    QCOMPARE(feedback(log), QStringList({QStringLiteral("登录成功！")}));
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 1);
    QCOMPARE(Fixture::grid()->cell(0)->text(), QStringLiteral("Door"));
}

void tst_DecoderLeftWidget::failedSourceQueryKeepsChildren()
{
    QVERIFY(m_f.open());
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Gate"), QStringLiteral("Yard")}}}));
    QVERIFY(m_f.loginDecoder());
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_QUERY, refused);
    SettingsTest::BoxRecorder boxes;
    Fixture::panel()->refreshVideoSource();
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取视频源失败！")}));
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 2);
    QCOMPARE(Fixture::card(kCardPort)->child(1)->text(0), QStringLiteral("Yard"));
}

void tst_DecoderLeftWidget::rebuildDuringSourceQuery()
{
    QVERIFY(m_f.open());
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Gate")}}}));
    QVERIFY(m_f.loginDecoder());
    // While the card takes its time with the answer, a card report rebuilds the list: the card
    // item the query was made for is deleted. The answer goes to the rebuilt item of that port.
    // The header comes in two pieces: the link lets events through until it is complete.
    FakeDecoder::Behaviour slow;
    slow.firstChunkSize = 10;
    slow.chunkSize = 1 << 20;
    slow.chunkPauseMs = 400;
    m_f.decoder->pushBehaviour(DECODER_MSG_QUERY, slow);
    m_f.decoder->setVideoSources(groups({{QString(), {QStringLiteral("Late")}}}));
    SettingsTest::BoxRecorder boxes;
    QTimer::singleShot(100, ProcLinkManage::getInstance(), [] { emit ProcLinkManage::getInstance()->inputcardChanged(); });
    Fixture::panel()->refreshVideoSource();
    QTRY_COMPARE(Fixture::card(kCardPort)->childCount(), 1);
    QCOMPARE(Fixture::card(kCardPort)->child(0)->text(0), QStringLiteral("Late"));
    QCOMPARE(Fixture::panel()->currentIndex(), kCardPort);
    // The rebuild's own query met the one in flight and was told so.
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取视频源失败！")}));
}

QTEST_MAIN(tst_DecoderLeftWidget)
#include "tst_DecoderLeftWidget.moc"

// A source list longer than a card holds comes from a faulty card: it is refused whole, as an
// unreadable one is, instead of holding the thread while millions of rows are made.
void tst_DecoderLeftWidget::sourceListBeyondACard_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("perGroup");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1024 sources") << 4 << 256 << true;
    QTest::newRow("1025 sources") << 1 << 1025 << false;
    QTest::newRow("1025 groups") << 1025 << 0 << false;
    QTest::newRow("a million sources, 2 MB") << 1 << 1000000 << false;
}

void tst_DecoderLeftWidget::sourceListBeyondACard()
{
    QFETCH(int, groups);
    QFETCH(int, perGroup);
    QFETCH(bool, shown);
    QVERIFY(m_f.open());
    m_f.decoder->setVideoSources(DecoderTest::groups({{QString(), {QStringLiteral("Gate"), QStringLiteral("Yard")}}}));
    QVERIFY(m_f.loginDecoder());
    com::kq::protobuf::VideoSourceGroupManage list;
    for (int g = 0; g < groups; ++g) {
        auto *group = list.add_groups();
        group->set_groupname(QStringLiteral("G%1").arg(g).toStdString());
        for (int k = 0; k < perGroup; ++k) {
            // Small sources; beyond the bound only the first is named.
            if (shown || k == 0)
                *group->add_videosources() = camera(QStringLiteral("C%1").arg(k));
            else
                group->add_videosources();
        }
    }
    m_f.decoder->setVideoSources(list);
    SettingsTest::BoxRecorder boxes;
    Fixture::panel()->refreshVideoSource();
    QTreeWidgetItem *card = Fixture::card(kCardPort);
    if (shown) {
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(card->childCount(), groups);
        QCOMPARE(card->child(groups - 1)->childCount(), perGroup);
    } else {
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取视频源失败！")}));
        // What the card showed before stays.
        QCOMPARE(card->childCount(), 2);
        QCOMPARE(card->child(1)->text(0), QStringLiteral("Yard"));
    }
}
