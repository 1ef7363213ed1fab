/*
 * Keeps a list widget in step with the preview page held by PreviewManage. refresh() clears the
 * list and builds an item for each input port on the page, with a live tile while the preview is
 * on and a still icon otherwise. Page clicks and card reports go through PreviewManage first, and
 * the list is rebuilt only afterwards, since the tiles borrow renderers tied to the channels of
 * the page. clearTiles() gives those renderers back and therefore has to run before the items or
 * the form go away.
 */
#include "InputPreviewWidget.h"

#include "Common/ReportGate.h"
#include "PortalItemDelegate.h"
#include "PreviewManage.h"
#include "PreviewWidget.h"
#include "ProcLinkManage.h"
#include "ui_InputPreviewWidget.h"

#include <QDebug>
#include <QPair>
#include <QScrollBar>

#include <algorithm>

namespace {

// The roles start at 256, which is Qt::UserRole, the first value Qt leaves to applications. The
// lookups in this class read the input number back through kIndexRole.
constexpr int kIndexRole = 256;
constexpr int kKindRole = 257;
constexpr int kClipRole = 258;

} // namespace

InputPreviewWidget::InputPreviewWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::InputPreviewWidget)
{
    // Has to come first, as the next two calls use the widgets it creates. It also connects the
    // on_..._... slots by object name, so renaming a button, the list or such a slot breaks the
    // connection without a compile error.
    m_ui->setupUi(this);
    initData();
    initConnect();
}

InputPreviewWidget::~InputPreviewWidget()
{
    // Runs while m_ui still exists, because it walks the list to return every borrowed renderer.
    clearTiles();
    delete m_ui;
}

void InputPreviewWidget::initData()
{
    QListWidget *list = m_ui->listWidgetPreview;
    // A view does not own its delegate; the list as parent deletes it.
    list->setItemDelegate(new PortalItemDelegate(list));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setIconSize(QSize(176, 100));
    list->setAcceptDrops(false);
    list->setDragEnabled(true);
    // 212 is the item width set in refresh(), so one scroll step moves the strip by one tile.
    list->horizontalScrollBar()->setSingleStep(212);
    list->horizontalScrollBar()->setPageStep(212);
}

void InputPreviewWidget::initUi() { }

void InputPreviewWidget::initConnect()
{
    ProcLinkManage *link = ProcLinkManage::getInstance();
    ReportGate::follow(link, &ProcLinkManage::pollingStatus, this, [this](int, bool) { updatePageButtons(); });
    ReportGate::follow(link, &ProcLinkManage::inputcardChanged, this, &InputPreviewWidget::inputCardsChanged);
    // At once, while the renderers still exist: the tiles give theirs back and show none.
    connect(PreviewManage::getInstance(), &PreviewManage::previewStopped, this, &InputPreviewWidget::refresh);
}

void InputPreviewWidget::initConfig() { }

void InputPreviewWidget::updatePageButtons()
{
    const bool polling = ProcLinkManage::getInstance()->isPollingScene();
    m_ui->toolButtonPageUp->setEnabled(!polling);
    m_ui->toolButtonPageDown->setEnabled(!polling);
}

void InputPreviewWidget::clearTiles()
{
    QListWidget *list = m_ui->listWidgetPreview;
    for (int row = 0; row < list->count(); ++row) {
        auto *tile = qobject_cast<PreviewWidget *>(list->itemWidget(list->item(row)));
        // Items built while the preview was off carry only an icon and have nothing to return.
        if (!tile)
            continue;
        PreviewManage::getInstance()->stop(tile->getVideoRenderer());
        // The item goes with the list below; the tile, deleted later, takes no snapshot into it.
        tile->setItem(nullptr);
        list->removeItemWidget(list->item(row));
    }
    list->clear();
}

// Tears down before it builds, so no renderer of the previous page stays lent. After a stop the
// page is empty, and the strip then ends up empty too.
void InputPreviewWidget::refresh()
{
    updatePageButtons();
    clearTiles();
    PreviewManage *preview = PreviewManage::getInstance();
    const QList<int> page = preview->getChannel();
    // Loaded and scaled once, at the first refresh, then shared by all items without a live
    // picture.
    static const QIcon noSignal(
        QPixmap::fromImage(QImage(QStringLiteral(":/images/nosignal"), "PNG")
                               .scaled(176, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    QListWidget *list = m_ui->listWidgetPreview;
    // Walks ports rather than channels, so an extra slot that a wide card holds on the page adds
    // no tile of its own.
    for (NET_SDK::_CARD_PORT_INFO port : ProcLinkManage::getInstance()->getInputCardPortList(false)) {
        if (!page.contains(port.index))
            continue;
        auto *item = new QListWidgetItem(list);
        // 122 high against a 100 high picture leaves 22 pixels for the name under it.
        item->setSizeHint(QSize(212, 122));
        item->setText(port.displayName());
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        item->setData(kIndexRole, port.index);
        item->setData(kKindRole, QStringLiteral("input"));
        item->setData(kClipRole, -1);
        if (preview->isPreviewEnable()) {
            auto *tile = new PreviewWidget;
            tile->setItem(item);
            tile->setVideoRenderer(preview->getWidgetRenderer(port.index));
            list->setItemWidget(item, tile);
        } else {
            item->setIcon(noSignal);
        }
    }
}

// The result is also null for an input that is listed with only an icon, since such an item has no
// widget.
PreviewWidget *InputPreviewWidget::tile(int input) const
{
    QListWidget *list = m_ui->listWidgetPreview;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(kIndexRole).toInt() == input)
            return qobject_cast<PreviewWidget *>(list->itemWidget(list->item(row)));
    }
    return nullptr;
}

// Rebuilds at each show, so changes made while the strip was hidden are picked up.
void InputPreviewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

QList<int> InputPreviewWidget::presentInputs()
{
    QList<int> inputs;
    for (const NET_SDK::_CARD_PORT_INFO &port : ProcLinkManage::getInstance()->getInputCardPortList(false)) {
        if (port.type >= 1 && port.type <= 253)
            inputs << port.index;
    }
    return inputs;
}

void InputPreviewWidget::page(bool down)
{
    PreviewManage *preview = PreviewManage::getInstance();
    // Nothing to turn when the page already holds each real input. With a wide card the two lists
    // differ, because the channels also carry its extra slots; pageDown() and pageUp() then
    // compare against the full slot list and return false if it all fits.
    if (preview->getChannel() == presentInputs())
        return;
    // A page the processor refused leaves the tiles and the windows as they are.
    if (!(down ? preview->pageDown() : preview->pageUp()))
        return;
    refresh();
    emit channelsChanged();
}

void InputPreviewWidget::on_toolButtonPageUp_clicked()
{
    page(false);
}

void InputPreviewWidget::on_toolButtonPageDown_clicked()
{
    page(true);
}

void InputPreviewWidget::inputCardsChanged()
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (!preview->isPreviewEnable())
        return;
    // The channels change for every client of the processor: only a slot on them that left the
    // slot list, or free channels while slots wait for one, asks for another page. Extra slots
    // of wide cards are counted as the channels carry them, so a card report that changes a
    // signal only pages nothing.
    const QList<int> current = preview->getChannel();
    const QList<int> list = PreviewManage::slotList(ProcLinkManage::getInstance()->getInputCardPortList(false));
    // Example: channels 0, 1, 2, 3 and a new list 0, 1, 3 give true, because slot 2 is gone.
    const bool slotLeft =
        std::any_of(current.cbegin(), current.cend(), [&list](int slot) { return !list.contains(slot); });
    // The size test matters: with all channels taken, other slots waiting is the normal state of a
    // multi-page list and must not turn the page.
    const bool slotWaits = current.size() < PreviewManage::ChannelCount
        && std::any_of(list.cbegin(), list.cend(), [&current](int slot) { return !current.contains(slot); });
    if (slotLeft || slotWaits) {
        qDebug() << "current:" << current << "new:" << list;
        // When the page is refused or unchanged, control falls through to the comparison below,
        // which can still rebuild the tiles.
        if (preview->pageDown()) {
            refresh();
            emit channelsChanged();
            return;
        }
    }
    // The same page: a card swapped in a slot brings other ports and names onto it.
    if (!showsPage()) {
        refresh();
        emit channelsChanged();
    }
}

// Collects pairs with the same filter and order as refresh(), so the two must change together. A
// port on the page whose name changed gives a different pair and thus false.
bool InputPreviewWidget::showsPage() const
{
    const QList<int> page = PreviewManage::getInstance()->getChannel();
    QList<QPair<int, QString>> expected;
    for (NET_SDK::_CARD_PORT_INFO port : ProcLinkManage::getInstance()->getInputCardPortList(false)) {
        if (page.contains(port.index))
            expected.append(qMakePair(port.index, port.displayName()));
    }
    QList<QPair<int, QString>> shown;
    const QListWidget *list = m_ui->listWidgetPreview;
    for (int row = 0; row < list->count(); ++row)
        shown.append(qMakePair(list->item(row)->data(kIndexRole).toInt(), list->item(row)->text()));
    return shown == expected;
}

void InputPreviewWidget::setCurrentIndex(int index)
{
    QListWidget *list = m_ui->listWidgetPreview;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        // Selecting does not change the current item, so currentIndexChanged() is not sent back to
        // whoever set the index. An index not on the page just clears the selection.
        item->setSelected(item->data(kIndexRole).toInt() == index);
    }
}

// current is null when the list loses its current item, for example on clearing, and nothing is
// reported then.
void InputPreviewWidget::on_listWidgetPreview_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    Q_UNUSED(previous)
    if (current)
        emit currentIndexChanged(current->data(kIndexRole).toInt());
}
