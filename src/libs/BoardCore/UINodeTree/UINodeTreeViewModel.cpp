/*
 * Serves the outline as a tree of UINodeItem objects whose pointers travel inside the model
 * indexes. The item manager's signals for added, deleted and renamed nodes change that tree;
 * additions and deletions are then published by a full model reset, a rename by dataChanged alone.
 * A rename typed in the tree takes the other way: setData() asks the manager, runs its rename
 * command and then updates the node. The root must exist before any lookup, so the constructor
 * builds it before it connects the signals.
 */
#include "UINodeTreeViewModel.h"

#include "BoardCoreLog.h"
#include "UICanvasItemManager.h"
#include "UINodeItem.h"
#include "UINodeTreeView.h"

namespace {
// A type minus kFirstType is its group's row under the root, so the types between these two must
// stay contiguous and the groups must be created in this order.
constexpr int kFirstType = UICanvasItemManager::RectNode;
constexpr int kLastType = UICanvasItemManager::PathNode;
}

UINodeTreeViewModel::UINodeTreeViewModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_pManager(UICanvasItemManager::getCurrentCanvasManager())
{
    Q_ASSERT(m_pManager);
    // Comes before the early return: rowCount() and the lookups use the root even when there is no
    // manager.
    updateAllNodes();
    if (!m_pManager)
        return;
    connect(m_pManager.data(), &UICanvasItemManager::addedNode, this, &UINodeTreeViewModel::onAddedNodeItem);
    connect(m_pManager.data(), &UICanvasItemManager::deletedNode, this, &UINodeTreeViewModel::onDeleteNodeItem);
    connect(m_pManager.data(), &UICanvasItemManager::changeNodeName, this, &UINodeTreeViewModel::onChangeNodeItemName);
}

UINodeTreeViewModel::~UINodeTreeViewModel()
{
    delete m_pRootNode;
}

// Rebuilds the root and empty groups only; item rows are not fetched from the manager and come
// back only through addedNode. Deletion of the old root lies inside the reset, because indexes
// given out earlier point into it.
void UINodeTreeViewModel::updateAllNodes()
{
    beginResetModel();
    delete m_pRootNode;
    m_pRootNode = new UINodeItem(nullptr);
    m_pRootNode->setName(tr("CanvasNode"));
    for (int type = kFirstType; type <= kLastType; ++type) {
        auto *group = new UINodeItem(nullptr);
        group->setName(m_pManager ? m_pManager->getNodeTypeDisplayName(UICanvasItemManager::CanvasItemType(type))
                                  : UICanvasItemManager::getTypeName(UICanvasItemManager::CanvasItemType(type)));
        m_pRootNode->appendChildNode(group);
    }
    endResetModel();
}

void UINodeTreeViewModel::setCurrentTreeView(UINodeTreeView *view)
{
    m_pTreeView = view;
}

// The caller has already changed the node tree; the empty reset makes the proxy and the view drop
// their indexes and read it again.
void UINodeTreeViewModel::refresh()
{
    beginResetModel();
    endResetModel();
}

UINodeItem *UINodeTreeViewModel::groupNode(int nodeType) const
{
    if (nodeType < kFirstType || nodeType > kLastType)
        return nullptr;
    // With types 2 to 9, type 5 gives position 3, while 1 and 10 were turned away above.
    return m_pRootNode->getChildNode(nodeType - kFirstType);
}

UINodeItem *UINodeTreeViewModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<UINodeItem *>(index.internalPointer()) : nullptr;
}

// Searches the groups in order and returns the first canvas row of that name, or an invalid index.
// The row counts within its group, and the index belongs to this model, so a view on the proxy
// must map it first.
QModelIndex UINodeTreeViewModel::getIndexByName(const QString &name) const
{
    for (int g = 0; g < m_pRootNode->getSubNodeCount(); ++g) {
        UINodeItem *group = m_pRootNode->getChildNode(g);
        for (int row = 0; row < group->getSubNodeCount(); ++row) {
            UINodeItem *node = group->getChildNode(row);
            if (node->isCanvasNode() && node->getName() == name)
                return createIndex(row, 0, node);
        }
    }
    return QModelIndex();
}

QModelIndex UINodeTreeViewModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    // The top level holds the root alone; hasIndex() has already limited row and column to 0 here.
    if (!parent.isValid())
        return createIndex(row, column, m_pRootNode);
    UINodeItem *child = nodeOf(parent)->getChildNode(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex UINodeTreeViewModel::parent(const QModelIndex &index) const
{
    UINodeItem *node = nodeOf(index);
    if (!node)
        return QModelIndex();
    UINodeItem *parentNode = node->getParentNode();
    if (!parentNode)
        return QModelIndex();
    // This row must agree with the one index() gives the same node, as Qt treats indexes as equal
    // only when row, column, pointer and model all match.
    return createIndex(parentNode->getCurrentIndex(), 0, parentNode);
}

int UINodeTreeViewModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() > 0)
        return 0;
    return nodeOf(parent)->getSubNodeCount();
}

int UINodeTreeViewModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant UINodeTreeViewModel::data(const QModelIndex &index, int role) const
{
    UINodeItem *node = nodeOf(index);
    if (!node)
        return QVariant();
    if (role == Qt::DisplayRole)
        return node->getName();
    if (role == Qt::DecorationRole && node->isCanvasNode() && m_pManager)
        return m_pManager->getNodeTypeDisplayIcon(UICanvasItemManager::CanvasItemType(node->getNodeType()));
    return QVariant();
}

Qt::ItemFlags UINodeTreeViewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    UINodeItem *node = nodeOf(index);
    if (!node)
        return result;
    if (node->isCanvasNode())
        return result | Qt::ItemIsEditable;
    // Keeps the root and the groups out of the selection, whose names the view hands to the
    // manager as items to select or delete.
    return result & ~Qt::ItemIsSelectable;
}

bool UINodeTreeViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    UINodeItem *node = nodeOf(index);
    if (!node || role != Qt::EditRole || !node->isCanvasNode() || !m_pManager)
        return false;
    const QString oldName = node->getName();
    const QString newName = value.toString();
    // Asked before anything changes, so a refused name leaves both the canvas and the row as they
    // were.
    if (!m_pManager->isCanChangedName(oldName, newName)) {
        qCDebug(lcBoardCore).noquote() << QStringLiteral("Has Finded Node ") + oldName;
        return false;
    }
    m_pManager->changedNodeNameCmd(oldName, newName);
    // If the command's rename signal has already reached onChangeNodeItemName(), this writes the
    // name again; if not, the row is correct all the same.
    node->setName(newName);
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
}

// Both branches end in refresh(), as updateView() calls it too; going through the view also
// expands the tree again and restores the selection from the canvas.
void UINodeTreeViewModel::afterStructureChange()
{
    if (m_pTreeView)
        m_pTreeView->updateView();
    else
        refresh();
}

void UINodeTreeViewModel::onAddedNodeItem(int nodeType, QString name)
{
    UINodeItem *group = groupNode(nodeType);
    if (!group)
        return;
    auto *node = new UINodeItem(nullptr);
    node->setName(name);
    node->setCanvasNodeVisible(true);
    node->setNodeType(nodeType);
    group->appendChildNode(node);
    afterStructureChange();
}

void UINodeTreeViewModel::onDeleteNodeItem(int nodeType, QString name)
{
    UINodeItem *group = groupNode(nodeType);
    // An unknown name ends here, before the tree's selection is cleared for nothing.
    if (!group || !group->getChildNode(name))
        return;
    // The tree's own selection goes first, without touching the canvas selection; the node is
    // destroyed only after the reset, when no index points at it any more.
    if (m_pTreeView)
        m_pTreeView->clearSelectionQuietly();
    UINodeItem *node = group->removeChildNode(name);
    afterStructureChange();
    delete node;
}

void UINodeTreeViewModel::onChangeNodeItemName(int nodeType, QString srcName, QString destName)
{
    UINodeItem *group = groupNode(nodeType);
    // After a rename made through setData() the old name may already be gone, and the slot then
    // does nothing.
    UINodeItem *node = group ? group->getChildNode(srcName) : nullptr;
    if (!node)
        return;
    node->setName(destName);
    const QModelIndex changed = createIndex(node->getCurrentIndex(), 0, node);
    // The row keeps its place, so no reset is needed and selection and expansion survive.
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (m_pTreeView)
        m_pTreeView->doItemsLayout();
}
