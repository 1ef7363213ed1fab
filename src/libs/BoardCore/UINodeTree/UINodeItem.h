#pragma once

#include "boardcore_export.h"

#include <QObject>
#include <QString>
#include <vector>

// One row of the item outline: the root, a type group or a canvas item. A node is owned by
// its parent node.
class BOARDCORE_EXPORT UINodeItem : public QObject
{
    Q_OBJECT

public:
    explicit UINodeItem(UINodeItem *parent = nullptr);

    void appendChildNode(UINodeItem *child);
    void setParentNode(UINodeItem *parent);
    // Takes the first child of this name out of the tree; the caller owns it afterwards.
    UINodeItem *removeChildNode(const QString &name);
    UINodeItem *getChildNode(int position) const;
    UINodeItem *getChildNode(const QString &name) const;

    QString getName() const { return m_name; }
    void setName(const QString &name);
    UINodeItem *getParentNode() const { return m_pParentNode; }
    void setCanvasNodeVisible(bool visible);
    bool isCanvasNode() const { return m_bCanvasNode; }
    void setNodeType(int type);
    int getNodeType() const { return m_nNodeType; }

    int getCurrentIndex() const;
    int getCurrentIndex(UINodeItem *child) const;
    int getSubNodeCount() const { return int(m_children.size()); }

private:
    QString m_name;
    bool m_bCanvasNode = false;
    int m_nNodeType = 0;
    std::vector<UINodeItem *> m_children;
    UINodeItem *m_pParentNode = nullptr;
};
