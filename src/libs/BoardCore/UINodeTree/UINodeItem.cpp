/*
 * Keeps an ordered tree of named nodes. A node's parent is held both as m_pParentNode and as the
 * QObject parent, which deletes its children, while m_children supplies positions and name
 * lookups.
 */
#include "UINodeItem.h"

#include <algorithm>

// Sets the parent links only; the node gets a position in the parent's list through
// appendChildNode().
UINodeItem::UINodeItem(UINodeItem *parent)
    : QObject(parent)
    , m_pParentNode(parent)
{
}

void UINodeItem::appendChildNode(UINodeItem *child)
{
    Q_ASSERT(child && child != this);
    if (!child || child == this)
        return;
    child->setParentNode(this);
    m_children.push_back(child);
}

void UINodeItem::setParentNode(UINodeItem *parent)
{
    m_pParentNode = parent;
    setParent(parent);
}

// Takes out the first child with this name. Clearing its parent also ends the QObject ownership,
// so the caller must delete the returned node or append it elsewhere.
UINodeItem *UINodeItem::removeChildNode(const QString &name)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [&name](const UINodeItem *child) { return child->getName() == name; });
    if (it == m_children.end())
        return nullptr;
    UINodeItem *child = *it;
    m_children.erase(it);
    child->setParentNode(nullptr);
    return child;
}

UINodeItem *UINodeItem::getChildNode(int position) const
{
    if (position < 0 || position >= int(m_children.size()))
        return nullptr;
    return m_children[size_t(position)];
}

UINodeItem *UINodeItem::getChildNode(const QString &name) const
{
    for (UINodeItem *child : m_children) {
        if (child->getName() == name)
            return child;
    }
    return nullptr;
}

void UINodeItem::setName(const QString &name)
{
    m_name = name;
}

void UINodeItem::setCanvasNodeVisible(bool visible)
{
    m_bCanvasNode = visible;
}

void UINodeItem::setNodeType(int type)
{
    m_nNodeType = type;
}

int UINodeItem::getCurrentIndex() const
{
    // A node without a parent reports 0, while one missing from its parent's list reports -1.
    if (!m_pParentNode)
        return 0;
    return m_pParentNode->getCurrentIndex(const_cast<UINodeItem *>(this));
}

int UINodeItem::getCurrentIndex(UINodeItem *child) const
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : int(it - m_children.begin());
}
