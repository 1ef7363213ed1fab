#include "SceneListWidget.h"

#include "EditWindowLeftWidget.h"
#include "Helper.h"
#include "ProcLinkManage.h"

#include <QListWidget>
#include <QTextDocument>
#include <QVBoxLayout>

SceneListWidget::SceneListWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SceneListWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidgetScene"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setIconSize(QSize(0, 0));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SceneListWidget::onItemDoubleClicked);
}

void SceneListWidget::refresh()
{
    if (!isVisible())
        return;
    m_list->clear();
    for (const NET_SDK::SCENE_INFO &scene : ProcLinkManage::getInstance()->getSceneInfoList()) {
        auto *row = new QListWidgetItem;
        row->setData(Qt::DisplayRole, Helper::getElidedText(scene.name, font(), kRowWidth));
        // Another client's name is shown as typed, never read as rich text.
        row->setData(Qt::ToolTipRole, Qt::convertFromPlainText(scene.name));
        row->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter));
        row->setData(Qt::SizeHintRole, QSize(kRowWidth, kRowHeight));
        row->setData(Qt::UserRole, scene.index);
        row->setData(Qt::UserRole + 1, QStringLiteral("scene"));
        m_list->addItem(row);
    }
}

void SceneListWidget::refreshCapture(int index)
{
    // The rows show names only: there is no snapshot to reload.
    Q_UNUSED(index)
}

void SceneListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void SceneListWidget::onItemDoubleClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    if (EditWindowLeftWidget *panel = EditWindowLeftWidget::getInstance())
        emit panel->callScene(item->data(Qt::UserRole).toInt());
}
