#pragma once

// A logged-in Client against the simulated chassis with an IP decoder card (input slot 1, ports
// 4 and 6, both reporting the fake decoder's loopback address) and the fake decoder card itself,
// for the IPC Management page: the settings fixture's login, the page made current, the decoder
// link with the short waits of the link's suites and its own login word.
#include "../Settings/SettingsFixture.h"
#include "../../DecLink/DecoderTestSupport.h"

#include "DecoderCommunication.h"
#include "Decoder/DecoderControlWidget.h"
#include "Decoder/DecoderLeftWidget.h"
#include "Decoder/DecoderManageWidget.h"
#include "FakeDecoder.h"
#include "UICanvasScreenItem.h"
#include "Decoder/VideoSourceItem.h"
#include "ui_DecoderLeftWidget.h"

#include <QGraphicsView>
#include <QMimeData>
#include <QSettings>
#include <QTreeWidget>

namespace DecoderTest {

constexpr int kDecoderSlot = 1;
constexpr int kCardPort = 4;    // first port of the decoder card
constexpr int kSecondPort = 6;  // its second port (position 2)
const QString kCredential = QStringLiteral("test-card-word");

// The link's own waits, for cases whose requests are all answered: an answer that a loaded
// machine delays past fastTiming()'s short waits would fail them. Only the heartbeat stays off
// (it would add requests to the ones the cases count).
inline DecoderTiming answeredTiming()
{
    DecoderTiming t;
    t.heartIntervalMs = fastTiming().heartIntervalMs;
    return t;
}

inline com::kq::protobuf::VideoSource camera(const QString &name, int make = 0, const QString &addr = "10.0.0.1")
{
    com::kq::protobuf::VideoSource source;
    source.set_name(name.toStdString());
    source.set_type(static_cast<com::kq::protobuf::VideoSource::E_IPC_Type>(make));
    source.set_addr(addr.toStdString());
    source.set_username("admin");
    source.set_password("cam-secret");
    source.set_mediaport(554);
    source.set_onvifport(80);
    return source;
}

// Groups of cameras by name; an empty group name stands for sources without a group.
inline com::kq::protobuf::VideoSourceGroupManage groups(const QList<QPair<QString, QStringList>> &list)
{
    com::kq::protobuf::VideoSourceGroupManage manage;
    for (const auto &entry : list) {
        auto *group = manage.add_groups();
        group->set_groupname(entry.first.toStdString());
        for (const QString &name : entry.second)
            *group->add_videosources() = camera(name);
    }
    return manage;
}

inline com::kq::protobuf::DecoderManage decoderWith(int style, const QList<QPair<int, QString>> &bound = {})
{
    com::kq::protobuf::DecoderManage manage;
    auto *decoder = manage.add_decoders();
    decoder->set_id(0);
    decoder->set_windowstyle(style);
    for (const auto &entry : bound) {
        auto *channel = decoder->add_channels();
        channel->set_index(entry.first);
        *channel->add_videosources() = camera(entry.second);
    }
    return manage;
}

class Fixture : public SettingsTest::Fixture
{
public:
    static void initTestCase()
    {
        SettingsTest::Fixture::initTestCase();
        ProcLinkManage::Timings t = ProcLinkManage::getInstance()->timings();
        t.cardRereadDelay = 20;
        t.cardAnnounceDelay = 40;
        ProcLinkManage::getInstance()->setTimings(t);
        DecoderCommunication::getInstance()->setTiming(fastTiming());
    }

    // The chassis, its decoder card and the card's state; an operator with every right.
    bool start(const QString &cardAddress = QStringLiteral("127.0.0.1"))
    {
        decoder = std::make_unique<FakeDecoder>();
        if (!decoder->port())
            return false;
        decoder->setCredential(kCredential, kCredential);
        decoder->setDecoders(decoderWith(2));
        com::kq::protobuf::NetworkConfig network;
        network.set_hostaddr("127.0.0.1");
        network.set_submask("255.0.0.0");
        network.set_gateway("127.0.0.254");
        network.set_mac("00:1A:2B:3C:4D:60");
        network.set_port(decoder->port());
        decoder->setNetworkConfig(network);
        QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
        settings.clear();
        settings.setValue(QLatin1String(DecoderCommunication::PortKey), int(decoder->port()));
        settings.setValue(QLatin1String(DecoderCommunication::LoginCredentialKey), kCredential);
        settings.sync();
        if (!SettingsTest::Fixture::start(2, {SettingsTest::account(0, QStringLiteral("qovet"), QStringLiteral("917"))}))
            return false;
        chassis->setInputCard(kDecoderSlot, FakeChassis::Card{6, QStringLiteral("H6"), QStringLiteral("M6"), QStringLiteral("F6")});
        chassis->setDecoderCard(kDecoderSlot, cardAddress, QStringLiteral("1.0.0"));
        return true;
    }

    // Logged in, the IPC Management page shown.
    DecoderManageWidget *open(const QString &cardAddress = QStringLiteral("127.0.0.1"))
    {
        if (!start(cardAddress) || !login(0))
            return nullptr;
        DecoderManageWidget *shown = page<DecoderManageWidget>();
        // A tree that animates its expansion ignores clicks meanwhile; the tests click at once.
        if (shown)
            tree()->setAnimated(false);
        return shown;
    }

    static DecoderLeftWidget *panel() { return DecoderLeftWidget::getInstance(); }
    static DecoderControlWidget *grid() { return DecoderControlWidget::getInstance(); }
    static QTreeWidget *tree() { return panel()->treeWidget(); }

    static QTreeWidgetItem *card(int port)
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            if (tree()->topLevelItem(i)->data(0, Qt::UserRole).toInt() == port)
                return tree()->topLevelItem(i);
        }
        return nullptr;
    }

    // The operator's double click on a row of the side panel.
    static void doubleClick(QTreeWidgetItem *item)
    {
        QTreeWidget *view = tree();
        view->scrollToItem(item);
        doubleClickAt(view->viewport(), view->visualItemRect(item).center());
    }

    // What a mouse sends for a double click: press, release, double click, release.
    static void doubleClickAt(QWidget *widget, const QPoint &at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Logs the decoder link in to `port` by a double click on its card; true once its sources
    // stand under it (or, for a card without sources, once it is logged in).
    bool loginDecoder(int port = kCardPort)
    {
        QTreeWidgetItem *item = card(port);
        if (!item)
            return false;
        const int asked = requests(DECODER_MSG_QUERY, DECODER_QUERY_VIDEO_SOURCE).size();
        // A login that fails says so in a box: closed here, so that the case fails at once
        // instead of waiting in the box.
        QString refusal;
        QPointer<QTimer> watch = TestSupport::answerModal<MessageBoxDialog>([&refusal](MessageBoxDialog *box) {
            refusal = box->messageWidget()->ui()->labelMsg->text();
            box->messageWidget()->ui()->pushButtonOk->click();
        });
        doubleClick(item);
        delete watch;
        if (!refusal.isEmpty()) {
            qWarning().noquote() << "the decoder login failed:" << refusal;
            return false;
        }
        if (!QTest::qWaitFor([port] { return panel()->currentIndex() == port; }, 5000))
            return false;
        // The sources are read 100 ms after the login; the request has been answered and the
        // tree filled by the time the card has recorded it and the wait looks again.
        return QTest::qWaitFor([this, asked] {
            return requests(DECODER_MSG_QUERY, DECODER_QUERY_VIDEO_SOURCE).size() > asked;
        }, 5000);
    }

    // The model index of a row of the side panel.
    static QModelIndex indexOf(QTreeWidgetItem *item)
    {
        QAbstractItemModel *model = tree()->model();
        QList<int> path;
        for (QTreeWidgetItem *at = item; at; at = at->parent())
            path.prepend(at->parent() ? at->parent()->indexOfChild(at) : tree()->indexOfTopLevelItem(at));
        QModelIndex index;
        for (int row : path)
            index = model->index(row, 0, index);
        return index;
    }

    // The drag payload of a row of the side panel, as its model makes it.
    static std::unique_ptr<QMimeData> dragRow(QTreeWidgetItem *item)
    {
        return std::unique_ptr<QMimeData>(tree()->model()->mimeData({indexOf(item)}));
    }

    // The middle of a channel cell in the grid's view.
    static QPoint cellPoint(int channel)
    {
        UICanvasScreenItem *tile = grid()->cell(channel);
        QGraphicsView *view = grid()->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
        return view->mapFromScene(tile->sceneBoundingRect().center());
    }

    static QWidget *gridViewport()
    {
        return grid()->findChild<QGraphicsView *>(QStringLiteral("graphicsView"))->viewport();
    }

    // Drags `mime` onto the viewport point and drops it; true when the drop was accepted.
    static bool dropAt(QWidget *viewport, const QPoint &at, const QMimeData *mime)
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }

    // The requests the card got of one type and subtype since the last clearRequests().
    QList<FakeDecoder::Request> requests(int type, int subtype) const
    {
        QList<FakeDecoder::Request> matching;
        for (const FakeDecoder::Request &r : decoder->requests(type)) {
            if (r.head.MSG_SUBTYPE == subtype)
                matching.append(r);
        }
        return matching;
    }

    void stop()
    {
        DecoderCommunication::getInstance()->disconnect();
        DecoderCommunication::getInstance()->setTiming(fastTiming());
        SettingsTest::Fixture::stop();
        decoder.reset();
    }

    std::unique_ptr<FakeDecoder> decoder;
};

} // namespace DecoderTest
