/*
 * Keeps attributes in insertion order and owns them through the QObject tree. Adding updates both
 * the list and the parent; there is no duplicate check, so add each attribute once.
 */
#include "NDAttributeGroup.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

NDAttributeGroup::NDAttributeGroup(QObject *parent)
    : QObject(parent)
{
}

void NDAttributeGroup::addAttribute(NDAttributeBase *attribute)
{
    if (!attribute)
        return;
    m_attributes.append(attribute);
    attribute->setParentGroup(this);
}

void NDAttributeGroup::deleteAttribute(NDAttributeBase *attribute)
{
    // An attribute that is not listed here is left alone. A listed one disappears from lookups at
    // once, but the object lives until the event loop runs.
    if (!m_attributes.removeOne(attribute))
        return;
    attribute->deleteLater();
}

void NDAttributeGroup::getAttributes(QList<NDAttributeBase *> &out) const
{
    out = m_attributes;
}

// Names need not be unique; the earliest added match wins.
NDAttributeBase *NDAttributeGroup::getAttribute(const QString &name) const
{
    for (NDAttributeBase *attribute : m_attributes) {
        if (attribute->getName() == name)
            return attribute;
    }
    return nullptr;
}

void NDAttributeGroup::setParentNode(NDNodeBase *node)
{
    m_parentNode = node;
    setParent(node);
}

NDNodeBase *NDAttributeGroup::getParentNode() const
{
    return m_parentNode;
}

void NDAttributeGroup::setName(const QString &name)
{
    m_name = name;
}

QString NDAttributeGroup::getName() const
{
    return m_name;
}

void NDAttributeGroup::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

QString NDAttributeGroup::getDisplayName() const
{
    return m_displayName;
}
