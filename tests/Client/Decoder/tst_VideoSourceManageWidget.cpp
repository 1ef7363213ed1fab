// The video source groups page against the fake decoder card: the list read into the tree, groups
// and sources added and placed by the current row, a source edited in place, deletes and clears
// that stay local, Save with its renumbering read back by the card and the side panel, refusals,
// the tree emptied when the link closes, and an editor open while the link closes.
#include "DecoderFixture.h"

#include "Common/InputDialog.h"
#include "Decoder/VideoSourceConfigDialog.h"
#include "Decoder/VideoSourceManageWidget.h"
#include "ui_DecoderManageWidget.h"
#include "ui_InputDialog.h"
#include "ui_VideoSourceConfigDialog.h"
#include "ui_VideoSourceManageWidget.h"

#include "VideoSourceProto.pb.h"

using namespace DecoderTest;
using com::kq::protobuf::VideoSource;
using com::kq::protobuf::VideoSourceGroupManage;

namespace {

// The tree as text: "name" for groups and top-level sources, "  name" for the sources of a group.
QStringList rows(QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree->topLevelItem(i);
        lines << row->text(0);
        for (int k = 0; k < row->childCount(); ++k)
            lines << QStringLiteral("  ") + row->child(k)->text(0);
    }
    return lines;
}

// The card's list as text, with the ids: "group:" then "name#id" per source.
QStringList stored(const VideoSourceGroupManage &groups)
{
    QStringList lines;
    for (const auto &group : groups.groups()) {
        lines << QString::fromStdString(group.groupname()) + QLatin1Char(':');
        for (const VideoSource &source : group.videosources())
            lines << QStringLiteral("%1#%2").arg(QString::fromStdString(source.name())).arg(source.id());
    }
    return lines;
}

// Answers the next camera source editor with this name and address, or cancels it.
void answerEditor(const QString &name, const QString &ip = QStringLiteral("10.1.1.1"))
{
    TestSupport::answerModal<VideoSourceConfigDialog>([name, ip](VideoSourceConfigDialog *dialog) {
        auto *ui = dialog->configWidget()->ui();
        if (name.isEmpty()) {
            ui->pushButtonCancel->click();
            return;
        }
        ui->lineEditName->setText(name);
        ui->lineEditIP->setText(ip);
        ui->pushButtonOk->click();
    });
}

} // namespace

class tst_VideoSourceManageWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void refreshShowsList();
    void addGroup();
    void addSourcePlacedByCurrentRow();
    void editInPlace();
    void deleteAndClearStayLocal();
    void saveRenumbersAndReadsBack();
    void saveEmptyTree();
    void unknownValuesSavedAsRead();
    void refusals();
    void listBeyondACardRefused();
    void linkClosedEmptiesTree();
    void editorOpenWhileLinkCloses();

private:
    // Logged in to the card holding `sources`, the groups tab shown.
    VideoSourceManageWidget *open(const VideoSourceGroupManage &sources);
    QTreeWidget *tree() const { return m_page->ui()->treeWidgetVideoSource; }

    Fixture m_f;
    VideoSourceManageWidget *m_page = nullptr;
};

void tst_VideoSourceManageWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_VideoSourceManageWidget::cleanup()
{
    m_f.stop();
    m_page = nullptr;
}

VideoSourceManageWidget *tst_VideoSourceManageWidget::open(const VideoSourceGroupManage &sources)
{
    DecoderManageWidget *page = m_f.open();
    if (!page)
        return nullptr;
    m_f.decoder->setVideoSources(sources);
    if (!m_f.loginDecoder())
        return nullptr;
    page->ui()->decoderTinyTabWidget->setCurrentIndex(1);
    m_page = page->videoSourceWidget();
    if (!QTest::qWaitFor([this] { return m_page->isVisible(); }))
        return nullptr;
    m_f.decoder->clearRequests();
    return m_page;
}

void tst_VideoSourceManageWidget::refreshShowsList()
{
    VideoSourceGroupManage sources = groups({{QStringLiteral("Lobby"), {QStringLiteral("Door"), QStringLiteral("Desk")}},
                                             {QString(), {QStringLiteral("Gate")}},
                                             {QStringLiteral("Empty"), {}}});
    sources.mutable_groups(0)->mutable_videosources(1)->set_type(VideoSource::HIKVISION);
    QVERIFY(open(sources));
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Door", "  Desk", "Gate", "Empty"}));
    QCOMPARE(tree()->columnCount(), 5);
    QCOMPARE(tree()->headerItem()->text(0), QStringLiteral("名称"));
    QTreeWidgetItem *desk = tree()->topLevelItem(0)->child(1);
    QCOMPARE(desk->text(1), QStringLiteral("HIKVISION"));
    QCOMPARE(desk->text(2), QStringLiteral("10.0.0.1"));
    QCOMPARE(desk->text(3), QStringLiteral("admin"));
    QCOMPARE(desk->text(4), QStringLiteral("554"));
    QCOMPARE(desk->data(0, Qt::UserRole).toInt(), -1);
    QCOMPARE(desk->data(0, Qt::UserRole + 1).toString(), QStringLiteral("ipc"));
    QVERIFY(tree()->topLevelItem(0)->text(1).isEmpty());
    QCOMPARE(tree()->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), QStringLiteral("group"));
    // The password is kept in the row's record only, never in a column.
    for (int c = 0; c < 5; ++c)
        QVERIFY(!desk->text(c).contains(QStringLiteral("cam-secret")));
    // The row made last is current.
    QCOMPARE(tree()->currentItem(), tree()->topLevelItem(2));
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("decoder_video_sources")).isEmpty());

    // Showing the tab again reads the card again, replacing unsaved edits.
    QTest::mouseClick(m_page->ui()->pushButtonClear, Qt::LeftButton);
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(2);
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(1);
    QTRY_COMPARE(rows(tree()), QStringList({"Lobby", "  Door", "  Desk", "Gate", "Empty"}));
}

void tst_VideoSourceManageWidget::addGroup()
{
    QVERIFY(open(groups({})));
    const QString name = QStringLiteral(" Yard ");
    TestSupport::answerModal<InputDialog>([name](InputDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("添加分组"));
        QCOMPARE(dialog->inputWidget()->ui()->label->text(), QStringLiteral("请输入分组名："));
        dialog->inputWidget()->ui()->lineEdit->setText(name);
        dialog->inputWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(m_page->ui()->pushButtonAddGroup, Qt::LeftButton);
    TestSupport::answerModal<InputDialog>([](InputDialog *dialog) { dialog->inputWidget()->ui()->pushButtonCancel->click(); });
    QTest::mouseClick(m_page->ui()->pushButtonAddGroup, Qt::LeftButton);
    // The same name twice is allowed; the name is kept as typed.
    TestSupport::answerModal<InputDialog>([name](InputDialog *dialog) {
        dialog->inputWidget()->ui()->lineEdit->setText(name);
        dialog->inputWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(m_page->ui()->pushButtonAddGroup, Qt::LeftButton);
    QCOMPARE(rows(tree()), QStringList({" Yard ", " Yard "}));
    QCOMPARE(tree()->currentItem(), tree()->topLevelItem(1));
    QCOMPARE(m_f.decoder->requests().size(), 0);
}

void tst_VideoSourceManageWidget::addSourcePlacedByCurrentRow()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}, {QString(), {QStringLiteral("Gate")}}})));
    // A group current: it takes the source last.
    tree()->setCurrentItem(tree()->topLevelItem(0));
    answerEditor(QStringLiteral("S1"));
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    // A source of a group current: the source joins that group.
    tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
    answerEditor(QStringLiteral("S2"));
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("S2"));
    // A top-level source current: top level.
    tree()->setCurrentItem(tree()->topLevelItem(1));
    answerEditor(QStringLiteral("S3"));
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    // Cancelled: nothing.
    answerEditor(QString());
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    // Nothing current: top level.
    tree()->setCurrentItem(nullptr);
    answerEditor(QStringLiteral("S4"));
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Door", "  S1", "  S2", "Gate", "S3", "S4"}));
    QTreeWidgetItem *s4 = tree()->topLevelItem(3);
    QCOMPARE(s4->text(2), QStringLiteral("10.1.1.1"));
    QCOMPARE(s4->text(1), QStringLiteral("ONVIF"));
    QCOMPARE(tree()->currentItem(), s4);
    QCOMPARE(m_f.decoder->requests().size(), 0);
}

void tst_VideoSourceManageWidget::editInPlace()
{
    VideoSourceGroupManage sources = groups({{QStringLiteral("Lobby"), {QStringLiteral("Door"), QStringLiteral("Desk")}}});
    sources.mutable_groups(0)->mutable_videosources(0)->set_id(41);
    QVERIFY(open(sources));
    tree()->expandAll();
    QTreeWidgetItem *door = tree()->topLevelItem(0)->child(0);
    QString shown;
    TestSupport::answerModal<VideoSourceConfigDialog>([&shown](VideoSourceConfigDialog *dialog) {
        auto *ui = dialog->configWidget()->ui();
        shown = ui->lineEditName->text();
        ui->lineEditName->setText(QStringLiteral("Front door"));
        ui->lineEditIP->setText(QStringLiteral("10.0.0.44"));
        ui->pushButtonOk->click();
    });
    Fixture::doubleClickAt(tree()->viewport(), tree()->visualItemRect(door).center());
    QTRY_COMPARE(tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Front door"));
    QCOMPARE(shown, QStringLiteral("Door"));
    QTreeWidgetItem *edited = tree()->topLevelItem(0)->child(0);
    QCOMPARE(edited->text(2), QStringLiteral("10.0.0.44"));
    VideoSource record;
    QVERIFY(VideoSourceItem::source(edited, &record));
    QCOMPARE(record.id(), 41);
    QCOMPARE(QString::fromStdString(record.password()), QStringLiteral("cam-secret"));
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Front door", "  Desk"}));

    // A double click on a group opens nothing and keeps its name.
    bool opened = false;
    QPointer<QTimer> watch = TestSupport::answerModal<VideoSourceConfigDialog>(
        [&opened](VideoSourceConfigDialog *dialog) {
            opened = true;
            dialog->reject();
        },
        300);
    Fixture::doubleClickAt(tree()->viewport(), tree()->visualItemRect(tree()->topLevelItem(0)).center());
    QTest::qWait(350);
    QVERIFY(!opened);
    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("Lobby"));
}

void tst_VideoSourceManageWidget::deleteAndClearStayLocal()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}, {QString(), {QStringLiteral("Gate")}}})));
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QTest::mouseClick(m_page->ui()->pushButtonDelete, Qt::LeftButton);
    QCOMPARE(rows(tree()), QStringList({"Gate"}));
    tree()->setCurrentItem(nullptr);
    QTest::mouseClick(m_page->ui()->pushButtonDelete, Qt::LeftButton);
    QCOMPARE(rows(tree()), QStringList({"Gate"}));
    QTest::mouseClick(m_page->ui()->pushButtonClear, Qt::LeftButton);
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QCOMPARE(m_f.decoder->requests().size(), 0);
    QCOMPARE(m_f.decoder->videoSources().groups_size(), 2);
}

void tst_VideoSourceManageWidget::saveRenumbersAndReadsBack()
{
    VideoSourceGroupManage sources = groups({{QStringLiteral("Lobby"), {QStringLiteral("Door"), QStringLiteral("Desk")}},
                                             {QString(), {QStringLiteral("Gate"), QStringLiteral("Yard")}}});
    sources.mutable_groups(0)->mutable_videosources(0)->set_id(9);
    sources.mutable_groups(1)->mutable_videosources(1)->set_id(3);
    QVERIFY(open(sources));
    tree()->setCurrentItem(tree()->topLevelItem(0));
    answerEditor(QStringLiteral("Hall"));
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    SettingsTest::BoxRecorder boxes;
    const int panelReads = m_f.requests(DECODER_MSG_QUERY, DECODER_QUERY_VIDEO_SOURCE).size();
    QTest::mouseClick(m_page->ui()->pushButtonSave, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: 保存成功！")}));

    // One request with the whole list; each source without a group is a group of its own.
    const QList<FakeDecoder::Request> saves = m_f.requests(DECODER_MSG_SETTING, DECODER_SET_VIDEO_SOURCE);
    QCOMPARE(saves.size(), 1);
    const QStringList expected = {"Lobby:", "Door#0", "Desk#1", "Hall#2", ":", "Gate#3", ":", "Yard#4"};
    VideoSourceGroupManage sent;
    QVERIFY(sent.ParseFromArray(saves.at(0).body.constData(), saves.at(0).body.size()));
    QCOMPARE(stored(sent), expected);
    QCOMPARE(stored(m_f.decoder->videoSources()), expected);
    // Every field but the id travels as stored.
    QCOMPARE(QString::fromStdString(sent.groups(0).videosources(0).password()), QStringLiteral("cam-secret"));
    // The side panel read its sources again.
    QCOMPARE(m_f.requests(DECODER_MSG_QUERY, DECODER_QUERY_VIDEO_SOURCE).size(), panelReads + 1);
    QCOMPARE(Fixture::card(kCardPort)->child(0)->childCount(), 3);
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 3);

    // Read back: the same tree.
    QTest::mouseClick(m_page->ui()->pushButtonRefresh, Qt::LeftButton);
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Door", "  Desk", "  Hall", "Gate", "Yard"}));
}

// A source whose make and transfer mode the Client does not know, edited and saved: the card
// gets them back as it gave them.
void tst_VideoSourceManageWidget::unknownValuesSavedAsRead()
{
    VideoSourceGroupManage sources = groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}});
    VideoSource *door = sources.mutable_groups(0)->mutable_videosources(0);
    door->set_type(static_cast<VideoSource::E_IPC_Type>(13));
    door->set_transfermode(2);
    QVERIFY(open(sources));
    tree()->expandAll();
    answerEditor(QStringLiteral("Front door"));
    Fixture::doubleClickAt(tree()->viewport(), tree()->visualItemRect(tree()->topLevelItem(0)->child(0)).center());
    QTRY_COMPARE(tree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Front door"));
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(m_page->ui()->pushButtonSave, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: 保存成功！")}));
    const VideoSource saved = m_f.decoder->videoSources().groups(0).videosources(0);
    QCOMPARE(QString::fromStdString(saved.name()), QStringLiteral("Front door"));
    QCOMPARE(int(saved.type()), 13);
    QCOMPARE(saved.transfermode(), 2);
}

void tst_VideoSourceManageWidget::saveEmptyTree()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}})));
    QTest::mouseClick(m_page->ui()->pushButtonClear, Qt::LeftButton);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(m_page->ui()->pushButtonSave, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Success: 保存成功！")}));
    QCOMPARE(m_f.decoder->videoSources().groups_size(), 0);
    QCOMPARE(Fixture::card(kCardPort)->childCount(), 0);
}

void tst_VideoSourceManageWidget::refusals()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}})));
    tree()->setCurrentItem(tree()->topLevelItem(0));
    answerEditor(QStringLiteral("Hall"));
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, refused);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(m_page->ui()->pushButtonSave, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 保存视频源失败！")}));
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Door", "  Hall"}));
    QCOMPARE(stored(m_f.decoder->videoSources()), QStringList({"Lobby:", "Door#0"}));

    boxes.clear();
    m_f.decoder->pushBehaviour(DECODER_MSG_QUERY, refused);
    QTest::mouseClick(m_page->ui()->pushButtonRefresh, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取视频源失败！")}));
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Door", "  Hall"}));
}

void tst_VideoSourceManageWidget::linkClosedEmptiesTree()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}})));
    // Hidden or not, the tree goes with the link.
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(0);
    DecoderCommunication::getInstance()->disconnect();
    QCOMPARE(tree()->topLevelItemCount(), 0);
    // Without a link every request fails with its box.
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(1);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(m_page->ui()->pushButtonSave, Qt::LeftButton);
    QTest::mouseClick(m_page->ui()->pushButtonRefresh, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 保存视频源失败！"), QStringLiteral("Critical: 获取视频源失败！")}));
}

void tst_VideoSourceManageWidget::editorOpenWhileLinkCloses()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}})));
    tree()->expandAll();
    QTreeWidgetItem *door = tree()->topLevelItem(0)->child(0);
    // While the editor is open the link closes (a heartbeat loss, say): the row being edited is
    // gone when the editor is accepted.
    TestSupport::answerModal<VideoSourceConfigDialog>([](VideoSourceConfigDialog *dialog) {
        DecoderCommunication::getInstance()->disconnect();
        dialog->configWidget()->ui()->pushButtonOk->click();
    });
    Fixture::doubleClickAt(tree()->viewport(), tree()->visualItemRect(door).center());
    QTRY_VERIFY(!DecoderCommunication::getInstance()->isConnected);
    QCOMPARE(tree()->topLevelItemCount(), 0);

    // The same for a source being added under the current group.
    m_f.decoder->setVideoSources(groups({{QStringLiteral("Lobby"), {}}}));
    QVERIFY(m_f.loginDecoder());
    QTRY_COMPARE(tree()->topLevelItemCount(), 1);
    tree()->setCurrentItem(tree()->topLevelItem(0));
    TestSupport::answerModal<VideoSourceConfigDialog>([](VideoSourceConfigDialog *dialog) {
        DecoderCommunication::getInstance()->disconnect();
        dialog->configWidget()->ui()->lineEditName->setText(QStringLiteral("New"));
        dialog->configWidget()->ui()->lineEditIP->setText(QStringLiteral("10.0.0.2"));
        dialog->configWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(m_page->ui()->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(rows(tree()), QStringList({"New"}));
}

QTEST_MAIN(tst_VideoSourceManageWidget)
#include "tst_VideoSourceManageWidget.moc"

// The list read from a card that holds more sources than a card can: refused whole with the
// read's error, the tree as it was (a save would otherwise write back whatever was shown).
void tst_VideoSourceManageWidget::listBeyondACardRefused()
{
    QVERIFY(open(groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}})));
    VideoSourceGroupManage many = groups({{QStringLiteral("All"), {}}});
    for (int k = 0; k < 1025; ++k)
        *many.mutable_groups(0)->add_videosources() = camera(QStringLiteral("C%1").arg(k));
    m_f.decoder->setVideoSources(many);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(m_page->ui()->pushButtonRefresh, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取视频源失败！")}));
    QCOMPARE(rows(tree()), QStringList({"Lobby", "  Door"}));

    // At the bound the list is shown whole.
    many.mutable_groups(0)->mutable_videosources()->RemoveLast();
    m_f.decoder->setVideoSources(many);
    boxes.clear();
    QTest::mouseClick(m_page->ui()->pushButtonRefresh, Qt::LeftButton);
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(tree()->topLevelItemCount(), 1);
    QCOMPARE(tree()->topLevelItem(0)->childCount(), 1024);
}
