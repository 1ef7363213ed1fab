/*
 * Keeps the tree selection and the canvas selection in step, with the node model shown through a
 * filtering proxy. Each direction cuts the opposite connection while it writes and restores it
 * afterwards, so a change does not echo back to its sender. Canvas items are matched to rows by
 * name, and indexes from the node model are mapped through the proxy before the view uses them.
 */
#include "UINodeTreeView.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"
#include "UINodeSortFilterProxyModel.h"
#include "UINodeTreeDelegate.h"
#include "UINodeTreeViewModel.h"

#include "NDNodeBase.h"

#include <QHeaderView>
#include <QKeyEvent>

UINodeTreeView::UINodeTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_pModel(new UINodeTreeViewModel(this))
    , m_pProxyModel(std::make_unique<UINodeSortFilterProxyModel>())
{
    m_pModel->setCurrentTreeView(this);
    m_pProxyModel->setSourceModel(m_pModel);
    // Gives the view a new selection model, so connectTreeSelection() must come later; a
    // connection made earlier would watch the old one.
    setModel(m_pProxyModel.get());
    m_pDelegate = new UINodeTreeDelegate(this);
    m_pDelegate->setProxyModel(m_pProxyModel.get());
    setItemDelegate(m_pDelegate);
    expandAll();
    header()->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_pManager = m_pModel->canvasManager();
    connectCanvasSelection();
    connectTreeSelection();
}

UINodeTreeView::~UINodeTreeView()
{
    // Both links are cut before the model is detached, so nothing the teardown does to the
    // selection can reach the canvas.
    QObject::disconnect(m_canvasSelectionConnection);
    QObject::disconnect(m_treeSelectionConnection);
    // The proxy goes before the base class: detach it from the view first.
    setModel(nullptr);
}

void UINodeTreeView::connectCanvasSelection()
{
    if (m_pManager)
        m_canvasSelectionConnection = connect(m_pManager.data(), &UICanvasItemManager::itemSelectedChanged, this,
                                              &UINodeTreeView::onItemSelectedChanged);
}

void UINodeTreeView::connectTreeSelection()
{
    m_treeSelectionConnection = connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                        &UINodeTreeView::onSelectionChanged);
}

void UINodeTreeView::setFilterString(const QString &filter)
{
    m_pProxyModel->invalidate();
    m_pProxyModel->setFilterString(filter);
    // Rows that the new filter lets in again would otherwise come back collapsed.
    expandAll();
}

void UINodeTreeView::updateView()
{
    m_pModel->refresh();
    // The reset in refresh() also forgets which rows were expanded.
    expandAll();
    doItemsLayout();
    // A reset drops the tree's selection; take the canvas's selection again.
    onItemSelectedChanged();
}

void UINodeTreeView::clearSelectionQuietly()
{
    QObject::disconnect(m_treeSelectionConnection);
    selectionModel()->clear();
    connectTreeSelection();
}

QStringList UINodeTreeView::selectedNames() const
{
    QStringList names;
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    for (const QModelIndex &row : rows)
        names.append(row.data(Qt::DisplayRole).toString());
    return names;
}

void UINodeTreeView::onItemSelectedChanged()
{
    QObject::disconnect(m_treeSelectionConnection);
    selectionModel()->clear();
    UICanvasView *view = m_pManager ? m_pManager->getCurrentCanvasView() : nullptr;
    if (view) {
        const QList<NDNodeBase *> nodes = view->getCurrentSelectedNodes();
        for (NDNodeBase *node : nodes) {
            const QModelIndex row = m_pProxyModel->mapFromSource(m_pModel->getIndexByName(node->getNodeName()));
            // A node hidden by the filter, or unknown to the model, maps to an invalid index and
            // is skipped: it stays selected on the canvas without a mark in the tree.
            if (row.isValid())
                selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    connectTreeSelection();
}

void UINodeTreeView::onSelectionChanged(QItemSelection, QItemSelection)
{
    if (!m_pManager)
        return;
    QObject::disconnect(m_canvasSelectionConnection);
    // Sends the whole current selection, not the difference the signal carries.
    m_pManager->setSelectedNodes(selectedNames());
    connectCanvasSelection();
}

void UINodeTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && m_pManager) {
        // Names are collected before the call, since deleting items can reset the model and with
        // it the selection.
        const QStringList names = selectedNames();
        if (!names.isEmpty())
            m_pManager->deleteCanvasItems(names);
    }
    QTreeView::keyPressEvent(event);
}
