/*
 * Fills the list that feeds the wall. Each row carries its port, name and state under its own
 * roles: the delegate colours by state, while the page finds the port through the index role and
 * reads the item flags to see which ports may be handed out.
 */
#include "OutputCardListWidget.h"

#include "Programming/InputCardTreeWidget.h"
#include "OutputCardListDelegate.h"
#include "Programming/ProgrammingResources.h"

#include <QFile>

OutputCardListWidget::OutputCardListWidget(QWidget *parent)
    : QListWidget(parent)
    , m_delegate(new OutputCardListDelegate(this))
{
    initProgrammingResources();
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows leave by drag and stay: the canvas takes the port, the list never takes anything.
    setAcceptDrops(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::LinkAction);
}

OutputCardListWidget::~OutputCardListWidget() = default;

QListWidgetItem *OutputCardListWidget::addPort(NET_SDK::CARD_PORT_INFO port, State state)
{
    auto *item = new QListWidgetItem;
    const QString name = port.displayName();
    // The port icons are the input list's card pictures.
    const QString picture = InputCardTreeWidget::cardPicturePath(port);
    item->setData(Qt::DisplayRole, name);
    // A card without a picture file gets an empty icon and keeps its name.
    item->setData(Qt::DecorationRole, QFile::exists(picture) ? QIcon(picture) : QIcon());
    item->setData(Qt::SizeHintRole, QSize(212, 48));
    item->setData(kIndexRole, port.index);
    item->setData(kKindRole, QStringLiteral("output"));
    item->setData(kNameRole, name);
    item->setData(kStateRole, int(state));
    // Without these flags the row can be neither picked nor dragged, and the page's automatic
    // assignment skips it as well.
    if (state == OnOtherWall)
        item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    addItem(item);
    return item;
}

// Compares the stored port, not the row number: absent cards are not listed, so the two can
// differ.
QListWidgetItem *OutputCardListWidget::portItem(int port) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(kIndexRole).toInt() == port)
            return item(row);
    }
    return nullptr;
}
