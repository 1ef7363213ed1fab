/*
 * Builds a two-level tree of groups and items from XML or from delimited strings and presents it
 * as a flat list. Both loaders assemble a complete new tree first and pass it to replaceTree,
 * which frees the old one inside a model reset. m_tree owns the nodes; m_list holds the visible
 * rows with borrowed pointers and is rebuilt by refreshList whenever the tree or a collapse flag
 * changes. Node pointers obtained through Qt::UserRole or groups() become invalid with the next
 * successful load.
 */
#include "QtNavListModel.h"

#include <QDomDocument>
#include <QFile>

QtNavListModel::QtNavListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    qRegisterMetaType<QtNavListModel::TreeNode *>("QtNavListModel::TreeNode *");
}

QtNavListModel::~QtNavListModel()
{
    clearTree();
}

int QtNavListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no rows below its rows; the hierarchy exists only in the nodes.
    return parent.isValid() ? 0 : m_list.size();
}

QVariant QtNavListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_list.size())
        return QVariant();
    const ListNode &node = m_list.at(index.row());
    if (role == Qt::DisplayRole)
        return node.label;
    if (role == Qt::UserRole)
        return QVariant::fromValue(node.treeNode);
    return QVariant();
}

void QtNavListModel::readData(QString xmlFileName)
{
    QFile file(xmlFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument doc;
    // Both failure returns come before anything is replaced. A document that parses but has no
    // "layout" element yields an empty tree and so empties the model.
    if (!doc.setContent(&file))
        return;

    QList<TreeNode *> tree;
    const QDomElement layout = doc.documentElement().firstChildElement(QStringLiteral("layout"));
    const QDomNodeList groupNodes = layout.childNodes();
    for (int g = 0; g < groupNodes.size(); ++g) {
        // Any child node is a group; a non-element (a comment) reads as all-empty attributes.
        const QDomElement groupElement = groupNodes.at(g).toElement();
        auto *group = new TreeNode;
        group->label = groupElement.attribute(QStringLiteral("label"));
        group->level = 1;
        // A missing or non-numeric value converts to 0, which leaves the group expanded.
        group->collapse = groupElement.attribute(QStringLiteral("collapse")).toInt() != 0;
        group->info = groupElement.attribute(QStringLiteral("info"));

        const QDomNodeList itemNodes = groupNodes.at(g).childNodes();
        for (int i = 0; i < itemNodes.size(); ++i) {
            const QDomElement itemElement = itemNodes.at(i).toElement();
            auto *item = new TreeNode;
            item->label = itemElement.attribute(QStringLiteral("label"));
            item->level = 2;
            item->info = itemElement.attribute(QStringLiteral("info"));
            item->last = i == itemNodes.size() - 1 && g != groupNodes.size() - 1;
            group->children.append(item);
        }
        tree.append(group);
    }
    replaceTree(tree);
}

void QtNavListModel::setItems(QStringList listItem)
{
    // An empty list keeps the current contents, whereas a list in which no entry forms a group
    // clears them.
    if (listItem.isEmpty())
        return;

    QVector<QStringList> entries;
    for (const QString &text : qAsConst(listItem)) {
        const QStringList fields = text.split(QLatin1Char('|'));
        // Fields beyond the fourth are dropped. An entry with fewer than four becomes an empty
        // list, which both loops below skip.
        if (fields.size() >= 4)
            entries.append(fields.mid(0, 4));
        else
            entries.append(QStringList());
    }

    QList<TreeNode *> tree;
    for (const QStringList &fields : qAsConst(entries)) {
        if (fields.isEmpty() || !fields.at(1).isEmpty())
            continue;
        auto *group = new TreeNode;
        group->label = fields.at(0);
        group->level = 1;
        group->collapse = fields.at(2).toInt() != 0;
        group->info = fields.at(3);
        // Searches the whole list for each group, so items may stand before their group.
        // "Inbox|Mail|0|3" lands under the group made by "Mail||0|"; an item whose parent label
        // matches no group is left out.
        for (int i = 0; i < entries.size(); ++i) {
            const QStringList &child = entries.at(i);
            if (child.isEmpty() || child.at(1) != group->label)
                continue;
            auto *item = new TreeNode;
            item->label = child.at(0);
            item->level = 2;
            item->info = child.at(3);
            item->last = i == entries.size() - 1;
            group->children.append(item);
        }
        tree.append(group);
    }
    replaceTree(tree);
}

void QtNavListModel::collapse(QModelIndex index)
{
    if (!index.isValid() || index.row() >= m_list.size())
        return;
    TreeNode *node = m_list.at(index.row()).treeNode;
    // Items have no children, so activating one changes nothing.
    if (!node || node->children.isEmpty())
        return;

    const int row = index.row();
    const int count = node->children.size();
    // The flag must flip before refreshList, which reads it to decide whether the items are
    // listed. Qt also requires the row count to change between the begin and end calls: expanding
    // a group at row 2 with three items inserts rows 3 to 5.
    node->collapse = !node->collapse;
    if (!node->collapse) {
        beginInsertRows(QModelIndex(), row + 1, row + count);
        refreshList();
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), row + 1, row + count);
        refreshList();
        endRemoveRows();
    }
}

// Takes ownership of the nodes in tree. The reset starts before the old nodes are deleted, so
// attached views know that their indexes are about to become invalid.
void QtNavListModel::replaceTree(const QList<TreeNode *> &tree)
{
    beginResetModel();
    clearTree();
    m_tree = tree;
    refreshList();
    endResetModel();
}

void QtNavListModel::clearTree()
{
    for (TreeNode *group : qAsConst(m_tree)) {
        qDeleteAll(group->children);
        delete group;
    }
    // Both lists are emptied together, because m_list points at the nodes just deleted.
    m_tree.clear();
    m_list.clear();
}

void QtNavListModel::refreshList()
{
    m_list.clear();
    for (TreeNode *group : qAsConst(m_tree)) {
        m_list.append({group->label, group});
        if (group->collapse)
            continue;
        for (TreeNode *child : qAsConst(group->children)) {
            child->last = false;
            m_list.append({child->label, child});
        }
        // The group was appended above, so the list is not empty here. For an expanded group
        // without items, the group's own row gets the mark.
        m_list.last().treeNode->last = true;
    }
}
