/*
 * Draws the chassis as a graphics scene of pictures, placed in unscaled picture pixels times one
 * shared scale, and opens the matching settings page in the right dock when a picture is clicked.
 * reScale derives the scale from the view's width, places the chassis and control card, then has
 * refresh redraw cards and ports; card notices go to refreshSide, which uses the scale already
 * set. Cards have to exist before their ports, because a port is placed relative to its card's
 * item. The scene owns the items, so the pointers and maps kept here must be emptied together with
 * it.
 */
#include "DeviceWindow.h"

#include "ChassisLayout.h"
#include "CtrlCardSettingsWidget.h"
#include "DevicePicture.h"
#include "DeviceResources.h"
#include "GraphicsPixmapItem.h"
#include "InputCardSettingsWidget.h"
#include "Common/MessageBoxDialog.h"
#include "OutputCardSettingsWidget.h"
#include "ProcLinkManage.h"
#include "ui_DeviceWindow.h"

#include <QDebug>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QScrollBar>

namespace {

// Item data key for the port index. An item without it reads as 0, so the number alone does not
// identify a port.
constexpr int kPortKey = 256;

// Card, port and LED pictures are named in lower case.
QString picturePath(const QString &file)
{
    // Lowers the whole path, not only the file name, so it suits only pictures whose resource path
    // has no capitals. The chassis pictures do, and reScale builds their path without it.
    return (ChassisLayout::pictureFolder() + file).toLower();
}

// The picture at `scale` of its own width, as the page shows it (null when it cannot be read).
QPixmap scaledPicture(const QString &path, double scale)
{
    DevicePicture *picture = DevicePicture::get(path);
    return picture ? picture->scaledToWidth(int(picture->size().width() * scale)) : QPixmap();
}

} // namespace

DeviceWindow::DeviceWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::DeviceWindow)
{
    // Has to run before the first picture lookup: DevicePicture::get returns null for a path the
    // resource system does not know.
    initDeviceResources();
    m_ui->setupUi(this);
    initData();
    setCurrentPage(new CtrlCardSettingsWidget(nullptr));
    initConnect();
    initConfig();
}

DeviceWindow::~DeviceWindow()
{
    // Frees only the struct of pointers; the widgets themselves are children of this window and go
    // with it.
    delete m_ui;
}

void DeviceWindow::initData()
{
    m_scale = 1.0;
    m_scene = new QGraphicsScene(m_ui->graphicsView);
    // Two filters, two purposes: the scene is watched for mouse presses, the view for its resizes.
    m_scene->installEventFilter(this);
    m_ui->graphicsView->installEventFilter(this);
    m_scene->setBackgroundBrush(Qt::transparent);
    m_ui->graphicsView->setScene(m_scene);
    // Each resize restarts the timer, so it fires only after kResizeDelayMs without another one.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kResizeDelayMs);
}

void DeviceWindow::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Through the page's gate: a notice that arrives while a page of this tab waits runs afterwards.
    ReportGate::follow(link, &ProcLinkManage::Initialized, this, &DeviceWindow::reScale);
    // Queued, so the scene's items are deleted from the event loop and not inside the call that
    // emits the signal.
    connect(link, &ProcLinkManage::disconnected, this, &DeviceWindow::clear, Qt::QueuedConnection);
    ReportGate::follow(link, &ProcLinkManage::inputcardChanged, this, [this] { refreshSide(true); });
    ReportGate::follow(link, &ProcLinkManage::outputcardChanged, this, [this] { refreshSide(false); });
    // Draws only if more resizes followed the one that was drawn at once; after a single resize
    // the timeout has nothing to do.
    connect(&m_resizeTimer, &QTimer::timeout, this, [this] {
        if (m_resizeSettled)
            reScale();
        m_resizeSettled = false;
    });
}

void DeviceWindow::initConfig()
{
}

QGraphicsPixmapItem *DeviceWindow::cardItem(bool input, int card) const
{
    return (input ? m_inputCards : m_outputCards).value(card);
}

GraphicsPixmapItem *DeviceWindow::portItem(bool input, int port) const
{
    return (input ? m_inputPorts : m_outputPorts).value(port);
}

QGraphicsPixmapItem *DeviceWindow::ledItem(bool input, int port) const
{
    return (input ? m_inputLeds : m_outputLeds).value(port);
}

void DeviceWindow::reScale()
{
    // A hidden page scales when it is shown: the chassis picture is decoded at the width shown.
    if (!isVisible()) {
        // showEvent makes up for the skipped scaling.
        m_scaleWhenShown = true;
        return;
    }
    m_scaleWhenShown = false;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    // Without a link (lost, or closed for a restart) there is nothing to read the chassis from.
    if (!link->isLinkOpen())
        return;
    const NET_SDK::PDEV_INFO dev = link->getDevInfo(false);
    if (!dev) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Both port counts must match a table row exactly. Without a match the scene and the scale
    // stay as they were.
    const ChassisLayout::Model *model = ChassisLayout::model(dev->inputCount, dev->outputCount);
    if (!model) {
        qWarning().noquote() << QStringLiteral("Chassis picture of %1 x %2 ports:").arg(dev->inputCount).arg(dev->outputCount)
                             << "File not exists";
        return;
    }
    const QString chassisPath = ChassisLayout::pictureFolder() + QString::fromLatin1(model->name) + QStringLiteral(".png");
    DevicePicture *chassis = DevicePicture::get(chassisPath);
    if (!chassis) {
        qWarning().noquote() << chassisPath << "File not exists";
        return;
    }
    const int pw = chassis->size().width();
    const int ph = chassis->size().height();
    // 90 % of the view's width, truncated; the picture is never enlarged.
    const int right = m_ui->graphicsView->rect().right();
    // rect().right() is the width less one: a view 1001 wide gives 1000, and avail is 900.
    const int avail = int(right + right * -0.1);
    // With avail 900 and a picture 5161 wide the scale is 900 / 5161, about 0.174. With avail 6000
    // the divisor is 6000 as well, so the scale stops at 1.
    m_scale = double(avail) / double(qMax(avail, pw));
    m_scene->setSceneRect(0, 0, pw * m_scale, ph * m_scale);

    const QPixmap chassisPixmap = chassis->scaledToWidth(int(pw * m_scale));
    if (m_chassisItem) {
        m_chassisItem->setPixmap(chassisPixmap);
    } else {
        // Added before the cards and ports that refresh() draws below: items of equal z stack in
        // insertion order, so the chassis lies beneath them.
        m_chassisItem = m_scene->addPixmap(chassisPixmap);
        m_chassisItem->setPos(0, 0);
    }
    const QPixmap controlPixmap = scaledPicture(picturePath(QStringLiteral("control.png")), m_scale);
    if (m_controlItem)
        m_controlItem->setPixmap(controlPixmap);
    else
        m_controlItem = m_scene->addPixmap(controlPixmap);

    // Kept unscaled, since refreshCard multiplies by the scale itself; this also lets refreshSide
    // place cards without looking up the model.
    m_inputOrigin = model->inputOrigin;
    m_outputOrigin = model->outputOrigin;
    // VaroS has no fixed place for the control card: with 3 input cards it goes to y = 140 + 260 *
    // 3 = 920, before scaling.
    m_controlItem->setPos(QPointF(ChassisLayout::controlPosition(*model, dev->inputCardCount)) * m_scale);
    // Comes last because cards and ports are placed with the scale and origins set above.
    refresh();
}

void DeviceWindow::refresh()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->isLinkOpen())
        return;
    const NET_SDK::PDEV_INFO dev = link->getDevInfo(false);
    if (!dev) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The counts are copied before the loops, so dev is not read again while the calls below query
    // the link.
    const int inputCards = dev->inputCardCount;
    const int outputCards = dev->outputCardCount;
    const int inputs = dev->inputCount;
    const int outputs = dev->outputCount;
    for (int k = 0; k < inputCards; ++k)
        refreshInputCard(k);
    for (int k = 0; k < outputCards; ++k)
        refreshOutputCard(k);
    for (int p = 0; p < inputs; ++p)
        refreshPortInput(p);
    for (int p = 0; p < outputs; ++p)
        refreshPortOutput(p);
}

void DeviceWindow::refreshSide(bool input)
{
    // A hidden page catches up when it is shown again.
    if (!isVisible())
        return;
    // Missing device data is passed over silently here, without the message box refresh() shows.
    const NET_SDK::PDEV_INFO dev = ProcLinkManage::getInstance()->getDevInfo(false);
    if (!dev)
        return;
    const int cards = input ? dev->inputCardCount : dev->outputCardCount;
    const int ports = input ? dev->inputCount : dev->outputCount;
    for (int k = 0; k < cards; ++k)
        refreshCard(input, k);
    for (int p = 0; p < ports; ++p)
        refreshPort(input, p);
}

void DeviceWindow::refreshInputCard(int card)
{
    refreshCard(true, card);
}

void DeviceWindow::refreshOutputCard(int card)
{
    refreshCard(false, card);
}

void DeviceWindow::refreshPortInput(int index)
{
    refreshPort(true, index);
}

void DeviceWindow::refreshPortOutput(int index)
{
    refreshPort(false, index);
}

void DeviceWindow::refreshCard(bool input, int card)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const NET_SDK::CARD_SLOT_INFO info = input ? link->getInputCardInfo(card) : link->getOutputCardInfo(card);
    // The card is filed and placed by the index in its slot record, not by the argument.
    // refreshPort looks it up by port / 4, so the two numberings have to agree.
    const int index = info.index;
    const QString name = NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(info.type));
    // A card type with no picture for this side is drawn with card_none.png instead.
    QString path = picturePath(name + (input ? QStringLiteral("_card_input.png") : QStringLiteral("_card_output.png")));
    if (!QFile::exists(path))
        path = picturePath(QStringLiteral("card_none.png"));
    const QPixmap pixmap = scaledPicture(path, m_scale);

    QMap<int, QGraphicsPixmapItem *> &cards = input ? m_inputCards : m_outputCards;
    QGraphicsPixmapItem *item = cards.value(index);
    if (item) {
        // Reusing the item keeps its place in the stacking order; one added anew would come to lie
        // above ports of equal z drawn earlier.
        item->setPixmap(pixmap);
    } else {
        item = m_scene->addPixmap(pixmap);
        cards.insert(index, item);
    }
    const QPointF origin = input ? m_inputOrigin : m_outputOrigin;
    // Input card 2 of a VaroM has its corner at y = 144 + 260 * 2 = 664 in the picture, which is
    // 332 in the scene at scale 0.5.
    item->setPos(origin.x() * m_scale, (origin.y() + ChassisLayout::kCardPitch * index) * m_scale);
}

void DeviceWindow::refreshPort(bool input, int index)
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    const NET_SDK::CARD_PORT_INFO port = input ? link->getInputCardPortInfo(index) : link->getOutputCardPortInfo(index);
    // Four ports to a card: port 6 is n = 2 on card 1.
    const int card = index / 4;
    const int n = index % 4;
    // The first port brings its card up to date; ports 1 to 3 rely on the card's item being there
    // already.
    if (n == 0)
        refreshCard(input, card);
    QGraphicsPixmapItem *cardItem = (input ? m_inputCards : m_outputCards).value(card);
    if (!cardItem) {
        qDebug() << "添加板卡失败";
        return;
    }
    // The 4K cards carry HDMI sockets.
    const int pictureType = port.type == NET_SDK::HDMI_4K || port.type == NET_SDK::HDMI_4K60 ? NET_SDK::HDMI : port.type;
    const QString name = NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(pictureType)).toLower();
    const QString portFile = name + (port.signal ? QStringLiteral("_port_signal.png") : QStringLiteral("_port.png"));
    const QString ledFile = port.signal ? QStringLiteral("led_on.png") : QStringLiteral("led_off.png");
    DevicePicture *hoverPicture = DevicePicture::get(picturePath(name + QStringLiteral("_port_hover.png")));
    DevicePicture *portPicture = DevicePicture::get(picturePath(portFile));

    QMap<int, GraphicsPixmapItem *> &ports = input ? m_inputPorts : m_outputPorts;
    QMap<int, QGraphicsPixmapItem *> &leds = input ? m_inputLeds : m_outputLeds;
    // A port drawn again (a new scale when the dock widens for its page, a card change) stays
    // selected: its frame shows which port the dock's page belongs to.
    GraphicsPixmapItem *old = ports.take(index);
    const bool selected = old && old->isSelected();
    // The item's destructor takes it out of the scene and take() has taken it out of the map, so
    // no pointer to it stays behind in either. The selection has to be read before this. For a
    // port not drawn yet, deleting null does nothing.
    delete old;
    delete leds.take(index);

    // Checked only after the old items are gone, so a port whose card was pulled disappears from
    // the scene.
    if (!NET_SDK::isCardPresent(port.type) || !portPicture || !hoverPicture)
        return;
    const QPixmap portPixmap = portPicture->scaledToWidth(int(portPicture->size().width() * m_scale));
    if (portPixmap.isNull())
        return;
    // Scaled to the port pixmap's width and not by m_scale, so both have the same width even if
    // the source pictures differ.
    const QPixmap hoverPixmap = hoverPicture->scaledToWidth(portPixmap.width());
    const QPixmap ledPixmap = scaledPicture(picturePath(ledFile), m_scale);

    auto *portItem = new GraphicsPixmapItem(portPixmap);
    m_scene->addItem(portItem);
    ports.insert(index, portItem);
    portItem->setData(kPortKey, index);
    auto *ledItem = new QGraphicsPixmapItem(ledPixmap);
    m_scene->addItem(ledItem);
    leds.insert(index, ledItem);
    ledItem->setData(kPortKey, index);
    portItem->setPixmapHover(hoverPixmap);
    portItem->setSelected(selected);

    const ChassisLayout::PortSpot spot = ChassisLayout::portSpot(port.type, n, input);
    // The null point stands for "not drawn". For card type 1, n = 2, a card at (100, 50) and scale
    // 0.2, the port lands at (100 + 234, 50 + 21.6) = (334, 71.6).
    const QPointF portPos = spot.present ? cardItem->pos() + QPointF(spot.port) * m_scale : QPointF();
    const QPointF ledPos = spot.present && spot.led ? cardItem->pos() + QPointF(spot.ledOffset) * m_scale : QPointF();
    portItem->setPos(portPos);
    ledItem->setPos(ledPos);
    // On card type 6, port 1 has no spot and is hidden with its LED, while port 0 is shown without
    // one.
    portItem->setVisible(portPos != QPointF());
    ledItem->setVisible(ledPos != QPointF());
}

void DeviceWindow::clear()
{
    // Deletes every item in the scene. The pointers and maps below must be reset in the same call,
    // or the next refreshCard would set a pixmap on a deleted item. The page open in the dock is
    // left alone.
    m_scene->clear();
    m_scale = 1.0;
    m_chassisItem = nullptr;
    m_controlItem = nullptr;
    m_inputCards.clear();
    m_inputPorts.clear();
    m_inputLeds.clear();
    m_outputCards.clear();
    m_outputPorts.clear();
    m_outputLeds.clear();
}

void DeviceWindow::setCurrentPage(QWidget *page)
{
    if (m_currentPage) {
        // Taking the page out first keeps the scroll area from deleting it when the next one is
        // set; deleteLater then lets any of the page's own code still running finish. A null page
        // just closes the current one.
        if (m_ui->scrollArea->widget() == m_currentPage)
            m_ui->scrollArea->takeWidget();
        m_currentPage->deleteLater();
        m_currentPage = nullptr;
    }
    if (!page)
        return;
    m_currentPage = page;
    m_ui->scrollArea->setWidget(page);
    // The dock grows to show the page's rows whole (the input page with its EDID editor is the
    // widest); only the height scrolls.
    const int wanted = page->sizeHint().width() + m_ui->scrollArea->verticalScrollBar()->sizeHint().width()
                       + 2 * m_ui->scrollArea->frameWidth() + 4;
    // The dock is only ever widened here. If the view's width changes with it, that resize returns
    // through eventFilter to viewResized and rescales the chassis.
    if (m_ui->dockWidgetRight->width() < wanted)
        resizeDocks({m_ui->dockWidgetRight}, {wanted}, Qt::Horizontal);
}

// Every branch hands the event on to the base class, so a press that opens a page still reaches
// the scene's own handling.
bool DeviceWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->graphicsView && event->type() == QEvent::Resize) {
        viewResized();
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched != m_scene || event->type() != QEvent::GraphicsSceneMousePress)
        return QMainWindow::eventFilter(watched, event);
    const auto *press = static_cast<QGraphicsSceneMouseEvent *>(event);
    if (press->button() != Qt::LeftButton)
        return QMainWindow::eventFilter(watched, event);
    QList<QGraphicsPixmapItem *> pixmaps;
    // Topmost first, so the first pixmap found is the picture the operator sees under the pointer.
    for (QGraphicsItem *item : m_scene->items(press->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(item))
            pixmaps.append(pixmap);
    }
    if (pixmaps.isEmpty())
        return QMainWindow::eventFilter(watched, event);

    QGraphicsPixmapItem *top = pixmaps.first();
    // The old page closes whichever picture was hit; a press on the bare chassis or a card leaves
    // the dock empty.
    setCurrentPage(nullptr);
    QWidget *page = nullptr;
    // Input and output ports share the same numbers, and the chassis and cards read as 0, so the
    // item itself is compared with the map's entry.
    const int port = top->data(kPortKey).toInt();
    if (top == m_controlItem) {
        page = new CtrlCardSettingsWidget(nullptr);
    } else if (m_inputPorts.value(port) == top) {
        auto *input = new InputCardSettingsWidget(nullptr);
        input->setIndex(port);
        page = input;
    } else if (m_outputPorts.value(port) == top) {
        auto *output = new OutputCardSettingsWidget(nullptr);
        output->setIndex(port);
        page = output;
    }
    // Do not use top after this call: a wider dock can trigger a rescale, and refreshPort then
    // deletes and recreates the port items.
    setCurrentPage(page);
    return QMainWindow::eventFilter(watched, event);
}

void DeviceWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The chassis follows the view's width (handled in eventFilter): the view is laid out only
    // once the page is shown, so the page's own first resize comes before the view has its size.
}

void DeviceWindow::viewResized()
{
    // The first resize after a quiet spell scales at once (so the first drawing of a show is
    // already right); the rest of a burst scales once, when it has settled.
    if (m_resizeTimer.isActive()) {
        // Of three quick resizes the first draws at once, the other two only set this flag and
        // restart the timer, and its timeout draws once at the final width.
        m_resizeSettled = true;
    } else {
        m_resizeSettled = false;
        reScale();
    }
    m_resizeTimer.start();
}

void DeviceWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The base class call does not change visibility: the window already counts as visible in its
    // show event, so reScale does not put itself off again.
    if (m_scaleWhenShown)
        reScale();
    // Runs even when the scale is unchanged, because refreshSide drops card notices while the page
    // is hidden.
    refresh();
}
