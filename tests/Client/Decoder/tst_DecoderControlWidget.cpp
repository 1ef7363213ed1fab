// The decoder channel grid against the fake decoder card, logged in through the side panel: the
// grid read and laid out, style changes with their frames, refusals and the buttons, styles
// outside 1..8, binding by a drop from the side panel and closing by double click with their
// frames, Auto's order, Clear past unbound cells, the PTZ pad's directions on the PTZ target,
// hidden-page wiring, and grid rebuilds while a request waits.
#include "DecoderFixture.h"

#include "../../support/LogCapture.h"

#include "Decoder/DecoderPTZWidget.h"
#include "Decoder/PTZWidget.h"
#include "ui_DecoderControlWidget.h"
#include "ui_DecoderManageWidget.h"
#include "ui_DecoderPTZWidget.h"
#include "UICanvasItemManager.h"

#include "DecoderProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QGraphicsView>
#include <QPushButton>

using namespace DecoderTest;
using com::kq::protobuf::DecoderManage;
using com::kq::protobuf::VideoSource;

namespace {

// The body of a channel binding: decoder 0 with the one channel and its source.
QByteArray bindBody(int channel, const VideoSource &source)
{
    DecoderManage manage;
    auto *decoder = manage.add_decoders();
    decoder->set_id(0);
    auto *bound = decoder->add_channels();
    bound->set_index(channel);
    *bound->add_videosources() = source;
    return bytes(manage);
}

QByteArray closeBody(int channel)
{
    DecoderManage manage;
    auto *decoder = manage.add_decoders();
    decoder->set_id(0);
    decoder->add_channels()->set_index(channel);
    return bytes(manage);
}

QByteArray styleBody(int style)
{
    DecoderManage manage;
    auto *decoder = manage.add_decoders();
    decoder->set_id(0);
    decoder->set_windowstyle(style);
    return bytes(manage);
}

// The channels of the binding frames the card got, in order.
QList<int> boundChannels(const QList<FakeDecoder::Request> &requests)
{
    QList<int> channels;
    for (const FakeDecoder::Request &r : requests) {
        DecoderManage manage;
        if (manage.ParseFromArray(r.body.constData(), r.body.size()) && manage.decoders_size() == 1
            && manage.decoders(0).channels_size() == 1)
            channels << manage.decoders(0).channels(0).index();
    }
    return channels;
}

QStringList cellTexts()
{
    QStringList texts;
    for (int c = 0; c < Fixture::grid()->windowStyle() * Fixture::grid()->windowStyle(); ++c)
        texts << (Fixture::grid()->cell(c) ? Fixture::grid()->cell(c)->text() : QStringLiteral("<none>"));
    return texts;
}

QPushButton *styleButton(int n)
{
    return Fixture::grid()->findChild<QPushButton *>(QStringLiteral("pushButtonStyle%1").arg(n));
}

} // namespace

class tst_DecoderControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void gridReadAndLaidOut();
    void styleChange();
    void styleOutsideRange_data();
    void styleOutsideRange();
    void bindByDrop();
    void refusedDrops();
    void closeByDoubleClick();
    void autoFill_data();
    void autoFill();
    void autoWithoutSources();
    void clearPassesUnboundCells();
    void ptzDirections_data();
    void ptzDirections();
    void ptzWithoutTarget();
    void hiddenPageIgnoresCells();
    void rebuildDuringRequest();
    void rebuildDuringAuto();
    void oversizedChannelList();

private:
    // Logged in to the card with this decoder state and sources; the grid read.
    bool openWith(const DecoderManage &decoders, const com::kq::protobuf::VideoSourceGroupManage &sources = {});

    Fixture m_f;
};

void tst_DecoderControlWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_DecoderControlWidget::cleanup()
{
    m_f.stop();
}

bool tst_DecoderControlWidget::openWith(const DecoderManage &decoders,
                                        const com::kq::protobuf::VideoSourceGroupManage &sources)
{
    if (!m_f.start() || !m_f.login(0) || !m_f.page<DecoderManageWidget>())
        return false;
    Fixture::tree()->setAnimated(false);
    m_f.decoder->setDecoders(decoders);
    m_f.decoder->setVideoSources(sources);
    if (!m_f.loginDecoder())
        return false;
    m_f.decoder->clearRequests();
    return true;
}

void tst_DecoderControlWidget::gridReadAndLaidOut()
{
    QVERIFY(openWith(decoderWith(2, {{0, QStringLiteral("Door")}, {3, QStringLiteral("Yard")}, {5, QStringLiteral("Beyond")}})));
    DecoderControlWidget *grid = Fixture::grid();
    QCOMPARE(grid->windowStyle(), 2);
    QVERIFY(styleButton(2)->isChecked());
    QCOMPARE(grid->cells().size(), 4);
    QCOMPARE(cellTexts(), QStringList({"Door", "", "", "Yard"}));
    // The channel beyond the grid is gone from the copy.
    QCOMPARE(grid->decoderCache().channels_size(), 2);

    const QGraphicsView *view = grid->ui()->graphicsView;
    const double a = view->width() - 2;
    const double b = view->height() - 2;
    QCOMPARE(grid->scene()->sceneRect(), QRectF(0, 0, a, b));
    for (int c = 0; c < 4; ++c) {
        UICanvasScreenItem *tile = grid->cell(c);
        const NET_SDK::SCREEN_MAP_INFO info = tile->getScreenMapInfo();
        QCOMPARE(info.index, c);
        QCOMPARE(info.screenGroup, -1);
        QCOMPARE(info.outch, -1);
        QCOMPARE(tile->pos(), QPointF(int(a / 2 * (c % 2)), int(b / 2 * (c / 2))));
        QCOMPARE(info.w, int(a / 2));
        QCOMPARE(info.h, int(b / 2));
        QVERIFY(tile->isMatrix());
        QCOMPARE(tile->type(), 65539);
    }
    QCOMPARE(grid->cell(3)->data(DecoderControlWidget::SourceKey).toByteArray(), bytes(camera(QStringLiteral("Yard"))));
    QCOMPARE(grid->cell(1)->data(DecoderControlWidget::SourceKey).toByteArray(), QByteArray());
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("decoder_control")).isEmpty());

    // Every resize lays the cells out again from the copy.
    m_f.window->resize(1400, 900);
    QTRY_COMPARE(grid->scene()->sceneRect().width(), double(grid->ui()->graphicsView->width() - 2));
    QCOMPARE(cellTexts(), QStringList({"Door", "", "", "Yard"}));
}

void tst_DecoderControlWidget::styleChange()
{
    QVERIFY(openWith(decoderWith(2, {{0, QStringLiteral("Door")}, {3, QStringLiteral("Yard")}})));
    DecoderControlWidget *grid = Fixture::grid();
    QTest::mouseClick(styleButton(3), Qt::LeftButton);
    const QList<FakeDecoder::Request> sent = m_f.decoder->requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(int(sent.at(0).head.MSG_TYPE), int(DECODER_MSG_SETTING));
    QCOMPARE(int(sent.at(0).head.MSG_SUBTYPE), int(DECODER_SET_DECODER));
    QCOMPARE(sent.at(0).head.MSG_SIZE, quint32(sent.at(0).body.size()));
    QCOMPARE(sent.at(0).body, styleBody(3));
    QCOMPARE(grid->windowStyle(), 3);
    QCOMPARE(grid->cells().size(), 9);
    QCOMPARE(cellTexts(), QStringList({"Door", "", "", "Yard", "", "", "", "", ""}));
    QVERIFY(m_f.window->isEnabled());

    // The current style again: nothing sent.
    m_f.decoder->clearRequests();
    QTest::mouseClick(styleButton(3), Qt::LeftButton);
    QCOMPARE(m_f.decoder->requests().size(), 0);

    // Down to 1 x 1: the channels beyond leave the copy (the card is told only the style).
    QTest::mouseClick(styleButton(1), Qt::LeftButton);
    QCOMPARE(grid->cells().size(), 1);
    QCOMPARE(grid->decoderCache().channels_size(), 1);
    QCOMPARE(boundChannels(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_CLOSE_CHANNEL)), QList<int>());

    // A refused style keeps grid and copy, and the buttons show the decoder's style.
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, refused);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(styleButton(4), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 设置失败！")}));
    QCOMPARE(grid->windowStyle(), 1);
    QCOMPARE(grid->cells().size(), 1);
    QVERIFY(styleButton(1)->isChecked());
    QVERIFY(!styleButton(4)->isChecked());
    QCOMPARE(m_f.decoder->decoders().decoders(0).windowstyle(), 1);
}

void tst_DecoderControlWidget::styleOutsideRange_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("none") << 0;
    QTest::newRow("nine") << 9;
    QTest::newRow("huge") << 100000;
    QTest::newRow("negative") << -3;
}

void tst_DecoderControlWidget::styleOutsideRange()
{
    QFETCH(int, style);
    ::LogCapture log;
    QVERIFY(openWith(decoderWith(style, {{0, QStringLiteral("Door")}}),
                     groups({{QString(), {QStringLiteral("Gate")}}})));
    DecoderControlWidget *grid = Fixture::grid();
    QCOMPARE(grid->cells().size(), 0);
    QVERIFY(log.contains(QStringLiteral("outside 1..8: no channel grid"), QtWarningMsg));
    for (int n = 1; n <= 8; ++n)
        QVERIFY(!styleButton(n)->isChecked());
    // Auto finds no cell to bind.
    QTest::mouseClick(grid->ui()->pushButtonAuto, Qt::LeftButton);
    QCOMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_DECODER).size(), 0);
    // Choosing a style builds the grid again.
    QTest::mouseClick(styleButton(2), Qt::LeftButton);
    QCOMPARE(grid->cells().size(), 4);
}

void tst_DecoderControlWidget::bindByDrop()
{
    QVERIFY(openWith(decoderWith(2, {{1, QStringLiteral("Desk")}}),
                     groups({{QStringLiteral("Lobby"), {QStringLiteral("Door"), QStringLiteral("Hall")}}})));
    QTreeWidgetItem *lobby = Fixture::card(kCardPort)->child(0);
    QTreeWidgetItem *door = lobby->child(0);
    auto mime = Fixture::dragRow(door);
    QVERIFY(Fixture::dropAt(Fixture::gridViewport(), Fixture::cellPoint(2), mime.get()));
    QTRY_COMPARE(m_f.decoder->requests().size(), 1);
    const FakeDecoder::Request sent = m_f.decoder->requests().at(0);
    QCOMPARE(int(sent.head.MSG_TYPE), int(DECODER_MSG_SETTING));
    QCOMPARE(int(sent.head.MSG_SUBTYPE), int(DECODER_SET_DECODER));
    QCOMPARE(sent.body, bindBody(2, camera(QStringLiteral("Door"))));
    QTRY_COMPARE(Fixture::grid()->cell(2)->text(), QStringLiteral("Door"));
    QCOMPARE(Fixture::grid()->cell(2)->data(DecoderControlWidget::SourceKey).toByteArray(),
             bytes(camera(QStringLiteral("Door"))));
    QCOMPARE(QString::fromStdString(Fixture::grid()->getVideoSource(2).name()), QStringLiteral("Door"));
    // The card holds it too.
    QCOMPARE(QString::fromStdString(m_f.decoder->decoders().decoders(0).channels(1).videosources(0).name()),
             QStringLiteral("Door"));

    // A drop on a bound cell replaces its source.
    auto hall = Fixture::dragRow(lobby->child(1));
    QVERIFY(Fixture::dropAt(Fixture::gridViewport(), Fixture::cellPoint(1), hall.get()));
    QTRY_COMPARE(Fixture::grid()->cell(1)->text(), QStringLiteral("Hall"));
    QCOMPARE(QString::fromStdString(Fixture::grid()->getVideoSource(1).name()), QStringLiteral("Hall"));
    int bound = 0;
    for (const auto &channel : Fixture::grid()->decoderCache().channels())
        bound += channel.index() == 1 ? 1 : 0;
    QCOMPARE(bound, 1);
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("decoder_control_bound")).isEmpty());
}

void tst_DecoderControlWidget::refusedDrops()
{
    QVERIFY(openWith(decoderWith(2), groups({{QStringLiteral("Lobby"), {QStringLiteral("Door")}}})));
    QTreeWidgetItem *card = Fixture::card(kCardPort);
    // Card and group rows are no sources: the cells refuse them.
    for (QTreeWidgetItem *row : {card, card->child(0)}) {
        auto mime = Fixture::dragRow(row);
        Fixture::dropAt(Fixture::gridViewport(), Fixture::cellPoint(0), mime.get());
    }
    QTest::qWait(20);
    QCOMPARE(m_f.decoder->requests().size(), 0);
    QVERIFY(Fixture::grid()->cell(0)->text().isEmpty());

    // The card refuses the binding: the cell stays as it was.
    FakeDecoder::Behaviour refused;
    refused.retCode = 5;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, refused);
    SettingsTest::BoxRecorder boxes;
    auto mime = Fixture::dragRow(card->child(0)->child(0));
    QVERIFY(Fixture::dropAt(Fixture::gridViewport(), Fixture::cellPoint(0), mime.get()));
    QTRY_COMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 设置失败！")}));
    QVERIFY(Fixture::grid()->cell(0)->text().isEmpty());
    QCOMPARE(Fixture::grid()->decoderCache().channels_size(), 0);

    // Bytes that are no VideoSource.
    boxes.clear();
    QVERIFY(!Fixture::grid()->droppedScreen(Fixture::grid()->cell(0), QVariant(QByteArray("\xff\xff\xff", 3))));
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 视频源无效！")}));
    QCOMPARE(m_f.decoder->requests().size(), 1);
}

void tst_DecoderControlWidget::closeByDoubleClick()
{
    QVERIFY(openWith(decoderWith(2, {{0, QStringLiteral("Door")}, {3, QStringLiteral("Yard")}})));
    Fixture::doubleClickAt(Fixture::gridViewport(), Fixture::cellPoint(3));
    QTRY_COMPARE(m_f.decoder->requests().size(), 1);
    const FakeDecoder::Request sent = m_f.decoder->requests().at(0);
    QCOMPARE(int(sent.head.MSG_TYPE), int(DECODER_MSG_SETTING));
    QCOMPARE(int(sent.head.MSG_SUBTYPE), int(DECODER_SET_CLOSE_CHANNEL));
    QCOMPARE(sent.body, closeBody(3));
    QTRY_VERIFY(Fixture::grid()->cell(3)->text().isEmpty());
    QVERIFY(!Fixture::grid()->cell(3)->data(DecoderControlWidget::SourceKey).isValid());
    QCOMPARE(Fixture::grid()->decoderCache().channels_size(), 1);
    QCOMPARE(m_f.decoder->decoders().decoders(0).channels(1).videosources_size(), 0);

    // An unbound cell has nothing to close: nothing sent, nothing shown.
    SettingsTest::BoxRecorder boxes;
    Fixture::doubleClickAt(Fixture::gridViewport(), Fixture::cellPoint(1));
    Fixture::doubleClickAt(Fixture::gridViewport(), Fixture::cellPoint(3));
    QTest::qWait(30);
    QCOMPARE(m_f.decoder->requests().size(), 1);
    QCOMPARE(boxes.texts(), QStringList());

    // A refused close keeps the cell bound.
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, refused);
    Fixture::doubleClickAt(Fixture::gridViewport(), Fixture::cellPoint(0));
    QTRY_COMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 设置失败！")}));
    QCOMPARE(Fixture::grid()->cell(0)->text(), QStringLiteral("Door"));
    QCOMPARE(Fixture::grid()->decoderCache().channels_size(), 1);
}

void tst_DecoderControlWidget::autoFill_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<int>("pressed"); // channel pressed before Auto, -1 none
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("3 sources repeat") << QStringList{"S1", "S2", "S3"} << -1 << QList<int>{0, 1, 2, 3}
                                      << QStringList{"S1", "S2", "S3", "S1"};
    QTest::newRow("5 sources, the fifth unused") << QStringList{"S1", "S2", "S3", "S4", "S5"} << -1
                                                 << QList<int>{0, 1, 2, 3} << QStringList{"S1", "S2", "S3", "S4"};
    QTest::newRow("after pressing channel 1") << QStringList{"S1", "S2", "S3", "S4"} << 1 << QList<int>{0, 3, 2, 1}
                                              << QStringList{"S1", "S4", "S3", "S2"};
}

void tst_DecoderControlWidget::autoFill()
{
    QFETCH(QStringList, sources);
    QFETCH(int, pressed);
    QFETCH(QList<int>, channels);
    QFETCH(QStringList, texts);
    // The sources spread over two groups: the walk goes through the groups in order.
    QVERIFY(openWith(decoderWith(2), groups({{QStringLiteral("A"), sources.mid(0, 2)}, {QString(), sources.mid(2)}})));
    if (pressed >= 0) {
        QTest::mouseClick(Fixture::gridViewport(), Qt::LeftButton, Qt::NoModifier, Fixture::cellPoint(pressed));
        QCOMPARE(Fixture::grid()->ptzTarget(), Fixture::grid()->cell(pressed));
    }
    QTest::mouseClick(Fixture::grid()->ui()->pushButtonAuto, Qt::LeftButton);
    QCOMPARE(boundChannels(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_DECODER)), channels);
    QCOMPARE(cellTexts(), texts);
    QVERIFY(m_f.window->isEnabled());
}

void tst_DecoderControlWidget::autoWithoutSources()
{
    QVERIFY(openWith(decoderWith(2), groups({{QStringLiteral("Empty"), {}}})));
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(Fixture::grid()->ui()->pushButtonAuto, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 请先配置视频源！")}));

    boxes.clear();
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_QUERY, refused);
    QTest::mouseClick(Fixture::grid()->ui()->pushButtonAuto, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 获取视频源失败！")}));
    QCOMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_DECODER).size(), 0);
}

void tst_DecoderControlWidget::clearPassesUnboundCells()
{
    QVERIFY(openWith(decoderWith(2, {{0, QStringLiteral("Door")}, {2, QStringLiteral("Hall")}, {3, QStringLiteral("Yard")}})));
    QTest::mouseClick(Fixture::grid()->ui()->pushButtonClear, Qt::LeftButton);
    // Channel 1 is unbound: passed over, the bound ones after it are closed all the same.
    QCOMPARE(boundChannels(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_CLOSE_CHANNEL)), QList<int>({0, 2, 3}));
    QCOMPARE(cellTexts(), QStringList({"", "", "", ""}));
    QCOMPARE(Fixture::grid()->decoderCache().channels_size(), 0);

    // A close that fails stops Clear.
    m_f.decoder->setDecoders(decoderWith(2, {{0, QStringLiteral("Door")}, {1, QStringLiteral("Desk")}}));
    Fixture::grid()->refresh();
    Fixture::grid()->arrayScreen();
    m_f.decoder->clearRequests();
    FakeDecoder::Behaviour refused;
    refused.retCode = 0;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, refused);
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(Fixture::grid()->ui()->pushButtonClear, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 设置失败！")}));
    QCOMPARE(boundChannels(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_CLOSE_CHANNEL)), QList<int>({0}));
    QCOMPARE(cellTexts(), QStringList({"Door", "Desk", "", ""}));
}

void tst_DecoderControlWidget::ptzDirections_data()
{
    QTest::addColumn<QPoint>("press"); // on the 200 x 200 pad
    QTest::addColumn<int>("code");     // the move sent; -1 none
    QTest::newRow("up") << QPoint(100, 30) << int(DECODER_PTZ_UP);
    QTest::newRow("left") << QPoint(30, 100) << int(DECODER_PTZ_LEFT);
    QTest::newRow("down") << QPoint(100, 170) << int(DECODER_PTZ_DOWN);
    QTest::newRow("right") << QPoint(170, 100) << int(DECODER_PTZ_RIGHT);
    QTest::newRow("centre") << QPoint(100, 100) << -1;
    QTest::newRow("corner") << QPoint(10, 10) << -1;
}

void tst_DecoderControlWidget::ptzDirections()
{
    QFETCH(QPoint, press);
    QFETCH(int, code);
    QVERIFY(openWith(decoderWith(2, {{1, QStringLiteral("Dome")}})));
    // The PTZ target: channel 1, bound to an ONVIF camera.
    QTest::mouseClick(Fixture::gridViewport(), Qt::LeftButton, Qt::NoModifier, Fixture::cellPoint(1));
    QCOMPARE(Fixture::grid()->ptzTarget(), Fixture::grid()->cell(1));
    DecoderLeftWidget *panel = Fixture::panel();
    panel->ui()->toolBox->setCurrentIndex(1);
    PTZWidget *pad = panel->ui()->decoderPTZWidget->ui()->ptzWidget;
    QTRY_VERIFY(pad->isVisible());
    QCOMPARE(pad->size(), QSize(200, 200));
    // The page has its room once the tool box has laid it out.
    QTRY_COMPARE(panel->ui()->page_2->size(), panel->ui()->page_2->parentWidget()->size());
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("decoder_ptz")).isEmpty());

    m_f.decoder->clearRequests();
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, press);
    // Holding the button while the pad repaints sends nothing more.
    pad->repaint();
    pad->repaint();
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, press);
    QList<int> codes;
    for (const FakeDecoder::Request &r : m_f.decoder->requests()) {
        QCOMPARE(int(r.head.MSG_TYPE), int(DECODER_MSG_CONTROL));
        QCOMPARE(r.body, bytes(camera(QStringLiteral("Dome"))));
        codes << r.head.MSG_SUBTYPE;
    }
    QList<int> expected;
    if (code >= 0)
        expected << code;
    expected << DECODER_PTZ_STOP;
    QCOMPARE(codes, expected);
}

void tst_DecoderControlWidget::ptzWithoutTarget()
{
    QVERIFY(openWith(decoderWith(2, {{0, QStringLiteral("Dome")}})));
    m_f.decoder->setDecoders(decoderWith(2, {{0, QStringLiteral("Dome")}}));
    ::LogCapture log;
    Fixture::grid()->PtzControl(1);
    QVERIFY(log.contains(QStringLiteral("未选择解码通道！"), QtWarningMsg));

    // An unbound cell pressed.
    log.clear();
    QTest::mouseClick(Fixture::gridViewport(), Qt::LeftButton, Qt::NoModifier, Fixture::cellPoint(2));
    Fixture::grid()->PtzControl(1);
    QVERIFY(log.contains(QStringLiteral("通道未绑定视频源！"), QtWarningMsg));

    // A camera of a make other than ONVIF: nothing sent, nothing logged.
    com::kq::protobuf::VideoSourceGroupManage sources;
    *sources.add_groups()->add_videosources() = camera(QStringLiteral("Fixed"), 1);
    QVERIFY(Fixture::grid()->droppedScreen(Fixture::grid()->cell(2), VideoSourceItem::encode(sources.groups(0).videosources(0))));
    QTest::mouseClick(Fixture::gridViewport(), Qt::LeftButton, Qt::NoModifier, Fixture::cellPoint(2));
    m_f.decoder->clearRequests();
    log.clear();
    Fixture::grid()->PtzControl(3);
    Fixture::grid()->PtzControl(5);
    QCOMPARE(m_f.decoder->requests().size(), 0);
    QCOMPARE(log.count(QStringLiteral("通道")), 0);

    // A resize rebuilds the cells: no target until a cell is pressed again.
    m_f.window->resize(m_f.window->width() + 40, m_f.window->height());
    QTRY_VERIFY(!Fixture::grid()->ptzTarget());
    log.clear();
    Fixture::grid()->PtzControl(1);
    QVERIFY(log.contains(QStringLiteral("未选择解码通道！"), QtWarningMsg));
}

void tst_DecoderControlWidget::hiddenPageIgnoresCells()
{
    QVERIFY(openWith(decoderWith(2, {{0, QStringLiteral("Door")}})));
    UICanvasScreenItem *tile = Fixture::grid()->cell(0);
    // Another tab: the grid no longer listens to the cells.
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(2);
    QTRY_VERIFY(!Fixture::grid()->isVisible());
    m_f.decoder->clearRequests();
    emit UICanvasItemManager::getCurrentCanvasManager()->doubleClickScreen(tile);
    QTest::qWait(30);
    QCOMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_CLOSE_CHANNEL).size(), 0);
    // Shown again: it does.
    m_f.page<DecoderManageWidget>()->ui()->decoderTinyTabWidget->setCurrentIndex(0);
    QTRY_VERIFY(Fixture::grid()->isVisible());
    emit UICanvasItemManager::getCurrentCanvasManager()->doubleClickScreen(Fixture::grid()->cell(0));
    QTRY_COMPARE(m_f.requests(DECODER_MSG_SETTING, DECODER_SET_CLOSE_CHANNEL).size(), 1);
}

void tst_DecoderControlWidget::rebuildDuringRequest()
{
    QVERIFY(openWith(decoderWith(2), groups({{QString(), {QStringLiteral("Door")}}})));
    // The reply's header comes in two pieces, so the link lets events through meanwhile; a resize
    // then deletes every cell. The bound source goes to the new cell of the channel.
    FakeDecoder::Behaviour slow;
    slow.firstChunkSize = 10;
    slow.chunkSize = 1 << 20;
    slow.chunkPauseMs = 300;
    m_f.decoder->pushBehaviour(DECODER_MSG_SETTING, slow);
    QTimer::singleShot(100, m_f.window, [this] { m_f.window->resize(m_f.window->width() + 60, m_f.window->height()); });
    auto mime = Fixture::dragRow(Fixture::card(kCardPort)->child(0));
    const QPointer<UICanvasScreenItem> before = Fixture::grid()->cell(3);
    QVERIFY(Fixture::dropAt(Fixture::gridViewport(), Fixture::cellPoint(3), mime.get()));
    QTRY_COMPARE(Fixture::grid()->cell(3) ? Fixture::grid()->cell(3)->text() : QString(), QStringLiteral("Door"));
    // The cell the drop landed on was deleted by the rebuild while the request waited.
    QVERIFY(!before);
    QCOMPARE(Fixture::grid()->cells().size(), 4);
    QCOMPARE(QString::fromStdString(Fixture::grid()->getVideoSource(3).name()), QStringLiteral("Door"));
}

void tst_DecoderControlWidget::rebuildDuringAuto()
{
    QVERIFY(openWith(decoderWith(2), groups({{QString(), {QStringLiteral("S1"), QStringLiteral("S2")}}})));
    FakeDecoder::Behaviour slow;
    slow.firstChunkSize = 10;
    slow.chunkSize = 1 << 20;
    slow.chunkPauseMs = 150;
    m_f.decoder->setStandingBehaviour(DECODER_MSG_SETTING, slow);
    // Mid-way the link closes: the cells are rebuilt empty, the remaining binds fail and Auto ends.
    QTimer::singleShot(200, DecoderCommunication::getInstance(), [] { DecoderCommunication::getInstance()->disconnect(); });
    SettingsTest::BoxRecorder boxes;
    QTest::mouseClick(Fixture::grid()->ui()->pushButtonAuto, Qt::LeftButton);
    QCOMPARE(Fixture::grid()->cells().size(), 4);
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Critical: 设置失败！")}));
    QVERIFY(m_f.window->isEnabled());
}

QTEST_MAIN(tst_DecoderControlWidget)
#include "tst_DecoderControlWidget.moc"

// A decoder that answers with a channel list of a million entries within the frame limit (the
// same channels again and again, channels beyond any grid, a channel with thousands of
// sources): the grid shows what the channels hold, and the copy keeps one entry per cell, with
// its first source only.
void tst_DecoderControlWidget::oversizedChannelList()
{
    DecoderManage manage = decoderWith(2, {{0, QStringLiteral("Door")}, {3, QStringLiteral("Yard")}});
    com::kq::protobuf::Decoder *decoder = manage.mutable_decoders(0);
    for (int k = 0; k < 2000; ++k)
        *decoder->mutable_channels(1)->add_videosources() = camera(QStringLiteral("Other %1").arg(k));
    for (int k = 0; k < 1000; ++k)
        decoder->add_channels()->set_index(100 + k);
    for (int k = 0; k < 1000000; ++k)
        decoder->add_channels()->set_index(k % 4 == 3 ? 3 : 0);
    QVERIFY(manage.ByteSizeLong() > 2u * 1024 * 1024);
    QVERIFY(manage.ByteSizeLong() < 4u * 1024 * 1024);
    QVERIFY(openWith(manage));
    DecoderControlWidget *grid = Fixture::grid();
    QCOMPARE(grid->windowStyle(), 2);
    QCOMPARE(cellTexts(), QStringList({"Door", "", "", "Yard"}));
    const com::kq::protobuf::Decoder &cached = grid->decoderCache();
    QCOMPARE(cached.channels_size(), 2);
    for (const com::kq::protobuf::Channel &channel : cached.channels())
        QCOMPARE(channel.videosources_size(), 1);
    QCOMPARE(grid->cell(3)->data(DecoderControlWidget::SourceKey).toByteArray(), bytes(camera(QStringLiteral("Yard"))));

    // A larger grid shows no more than the channels hold.
    QTest::mouseClick(styleButton(8), Qt::LeftButton);
    QCOMPARE(grid->cells().size(), 64);
    QCOMPARE(grid->decoderCache().channels_size(), 2);
}
