#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

// Two-level navigation (groups and their items) with collapsible groups; the rows are
// the groups and the items of the expanded groups.
class QtNavListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct TreeNode
    {
        QString label;
        int level = 1;         // 1 group, 2 item
        bool collapse = false; // meaningful for groups
        bool last = false;     // last shown row of an expanded group
        QString info;          // badge text
        QList<TreeNode *> children;
    };

    struct ListNode
    {
        QString label;
        TreeNode *treeNode = nullptr;
    };

    explicit QtNavListModel(QObject *parent = nullptr);
    ~QtNavListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QList<TreeNode *> &groups() const { return m_tree; }

public slots:
    // Loads the groups from the "layout" element of an XML file; a file that cannot be
    // read or parsed leaves the model as it was.
    void readData(QString xmlFileName);
    // Loads "label|parent label|collapse|info" strings; an empty parent makes a group.
    void setItems(QStringList listItem);
    // Expands or collapses the group of the row.
    void collapse(QModelIndex index);

private:
    void replaceTree(const QList<TreeNode *> &tree);
    void clearTree();
    void refreshList();

    QList<TreeNode *> m_tree;
    QList<ListNode> m_list;
};

Q_DECLARE_METATYPE(QtNavListModel::TreeNode *)
