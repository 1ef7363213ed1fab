/*
 * Lists the input ports of type IP_DECODER as top-level rows and keeps at most one of them logged
 * in, its port held in m_nCurrentIndex. A double click opens the link and stores the port; a short
 * timer then fetches the card's sources as child rows. When the link closes, onDisconnected()
 * removes those rows and sets the port back to -1. Showing the panel or a card report rebuilds the
 * list, which asks for the sources again, or disconnects if the stored port is no longer listed.
 */
#include "DecoderLeftWidget.h"

#include "Common/WaitScope.h"
#include "DecoderCommunication.h"
#include "Helper.h"
#include "Common/PageFeedback.h"
#include "Common/ShellHost.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "VideoSourceItem.h"
#include "ui_DecoderLeftWidget.h"

#include "VideoSourceProto.pb.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTimer>

DecoderLeftWidget *DecoderLeftWidget::m_instance = nullptr;

namespace {

const QString kCard = QStringLiteral("card");
constexpr int kSourceRefreshDelayMs = 100;

} // namespace

DecoderLeftWidget::DecoderLeftWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DecoderLeftWidget)
{
    initUi();
    initConnect();
    m_instance = this;
}

DecoderLeftWidget::~DecoderLeftWidget()
{
    // A panel created later may have taken m_instance over; its pointer must survive this
    // destructor.
    if (m_instance == this)
        m_instance = nullptr;
    delete m_ui;
}

DecoderLeftWidget *DecoderLeftWidget::getInstance()
{
    return m_instance;
}

QTreeWidget *DecoderLeftWidget::treeWidget() const
{
    return m_ui->decoderTreeWidget;
}

void DecoderLeftWidget::initUi()
{
    m_ui->setupUi(this);
    m_ui->decoderTreeWidget->setDragEnabled(true);
    m_ui->decoderTreeWidget->setAcceptDrops(false);
}

void DecoderLeftWidget::initConnect()
{
    connect(DecoderCommunication::getInstance(), &DecoderCommunication::disconnected, this,
            &DecoderLeftWidget::onDisconnected);
    // Queued: a card report that arrives during another request is handled after it.
    connect(ProcLinkManage::getInstance(), &ProcLinkManage::inputcardChanged, this, [this] {
        // A hidden panel skips the rebuild, since showEvent() refreshes it anyway.
        if (isVisible())
            refresh();
    }, Qt::QueuedConnection);
}

void DecoderLeftWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// Rows are looked up by port on each use, because refresh() deletes them all and a kept pointer
// would dangle. -1, the value for no login, gives null.
QTreeWidgetItem *DecoderLeftWidget::cardItem(int port) const
{
    if (port < 0)
        return nullptr;
    QTreeWidget *tree = m_ui->decoderTreeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == port)
            return item;
    }
    return nullptr;
}

void DecoderLeftWidget::refresh()
{
    QTreeWidget *tree = m_ui->decoderTreeWidget;
    tree->clear();
    bool listed = false;
    const std::set<NET_SDK::_CARD_PORT_INFO> ports = ProcLinkManage::getInstance()->getInputCardPortList(false);
    for (NET_SDK::_CARD_PORT_INFO port : ports) {
        if (port.type != NET_SDK::IP_DECODER)
            continue;
        auto *item = new QTreeWidgetItem;
        item->setText(0, port.displayName());
        item->setIcon(0, QIcon(QStringLiteral(":/icons/resource/icons/card.png")));
        item->setData(0, Qt::UserRole, port.index);
        item->setData(0, VideoSourceItem::KindRole, kCard);
        tree->addTopLevelItem(item);
        // Selecting works only once the row is in the tree, so it follows addTopLevelItem(). With
        // port 3 logged in and only ports 1 and 5 listed, nothing matches, listed stays false and
        // the link is closed below.
        if (port.index == m_nCurrentIndex) {
            item->setSelected(true);
            listed = true;
        }
    }
    if (listed)
        refreshVideoSource();
    else
        DecoderCommunication::getInstance()->disconnect();
}

void DecoderLeftWidget::refreshVideoSource()
{
    DecoderCommunication *decoder = DecoderCommunication::getInstance();
    const int port = m_nCurrentIndex;
    // Needed because the login timer calls this after a delay, in which the link may have closed
    // or the card left the list.
    if (port < 0 || !decoder->isConnected || !cardItem(port))
        return;
    com::kq::protobuf::VideoSourceGroupManage groups;
    // Either failure returns before takeChildren(), so rows already under the card stay.
    if (!decoder->getVideoSource(&groups) || !VideoSourceItem::withinCardLimits(groups)) {
        MessageBoxDialog::error(nullptr, tr("获取视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The request let events through: the list may have been rebuilt, the link closed or
    // another card logged in meanwhile. The answer belongs to the card it was asked for.
    QTreeWidgetItem *card = m_nCurrentIndex == port && decoder->isConnected ? cardItem(port) : nullptr;
    if (!card)
        return;
    // takeChildren() only detaches the rows and leaves them to the caller, hence the delete; the
    // new ones belong to the card.
    qDeleteAll(card->takeChildren());
    card->addChildren(VideoSourceItem::createItems(groups));
    card->setExpanded(true);
}

void DecoderLeftWidget::on_decoderTreeWidget_itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item || item->parent())
        return;
    const int port = item->data(0, Qt::UserRole).toInt();

    WaitScope wait(this);
    if (!wait)
        return;
    // Saved before disconnect(), as onDisconnected() sets m_nCurrentIndex to -1. With port 2
    // logged in, a double click on 2 only logs out, while one on 4 logs out and goes on to connect
    // to 4.
    const int previous = m_nCurrentIndex;
    DecoderCommunication *decoder = DecoderCommunication::getInstance();
    if (decoder->isConnected) {
        decoder->disconnect();
        if (port == previous)
            return;
    }

    const NET_SDK::CARD_PORT_INFO record = ProcLinkManage::getInstance()->getInputCardPortInfo(port);
    if (record.type != NET_SDK::IP_DECODER) {
        PageFeedback::warn(tr("无效的IP卡节点！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The address comes from the processor: only a dotted IPv4 address is connected to, never a
    // name to resolve.
    if (!Helper::isIP(record.ip)) {
        qWarning().noquote() << "IP decoder port" << port + 1 << "reports no IPv4 address:" << record.ip;
        MessageBoxDialog::error(nullptr, tr("连接失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!decoder->connectTcpServer(record.ip)) {
        MessageBoxDialog::error(nullptr, tr("连接失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_nCurrentIndex = port;
    QTimer::singleShot(kSourceRefreshDelayMs, this, &DecoderLeftWidget::refreshVideoSource);
    PageFeedback::info(tr("登录成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void DecoderLeftWidget::onDisconnected()
{
    // The rows must go while m_nCurrentIndex still names the card: cardItem(-1) finds nothing.
    if (QTreeWidgetItem *card = cardItem(m_nCurrentIndex))
        qDeleteAll(card->takeChildren());
    // Whatever closed the link, no card is logged in any more.
    m_nCurrentIndex = -1;
    // The link may close while the main window goes (this panel goes with it).
    if (ShellHost *host = ShellHost::current())
        host->showMsgWarn(tr("连接已断开！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
