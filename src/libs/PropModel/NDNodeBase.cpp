/*
 * Manages a node's groups and routes attributes into them. Name-based calls first resolve the
 * group or attribute and then use the pointer versions, so the ownership steps live in one place.
 * Lookups walk the groups in the order they were added.
 */
#include "NDNodeBase.h"

#include "NDAttributeGroup.h"

NDNodeBase::NDNodeBase(QObject *parent)
    : QObject(parent)
{
}

void NDNodeBase::setNodeType(int type)
{
    m_nodeType = type;
}

int NDNodeBase::getNodeType() const
{
    return m_nodeType;
}

void NDNodeBase::setNodeName(const QString &name)
{
    m_nodeName = name;
}

QString NDNodeBase::getNodeName() const
{
    return m_nodeName;
}

// Parent first, then list: the node owns the group from here on. There is no check for a group
// that is already listed.
void NDNodeBase::addAttributeGroup(NDAttributeGroup *group)
{
    if (!group)
        return;
    group->setParentNode(this);
    m_groups.append(group);
}

NDAttributeGroup *NDNodeBase::addAttributeGroup(const QString &name)
{
    return addAttributeGroup(name, name);
}

NDAttributeGroup *NDNodeBase::addAttributeGroup(const QString &name, const QString &displayName)
{
    auto *group = new NDAttributeGroup(this);
    group->setName(name);
    group->setDisplayName(displayName);
    // Needed even though the group already has this node as QObject parent: this call stores the
    // group's node pointer and lists it.
    addAttributeGroup(group);
    return group;
}

void NDNodeBase::getAllAttributeGroups(QList<NDAttributeGroup *> &out) const
{
    out = m_groups;
}

// The group becomes the owner; the node pointer set afterwards is what getFullName uses. On false
// nothing has changed hands, and the caller still owns the attribute.
bool NDNodeBase::addAttribute(NDAttributeGroup *group, NDAttributeBase *attribute)
{
    if (!group || !attribute)
        return false;
    group->addAttribute(attribute);
    attribute->setParentNode(this);
    return true;
}

bool NDNodeBase::addAttribute(const QString &groupName, NDAttributeBase *attribute)
{
    if (!attribute)
        return false;
    NDAttributeGroup *group = findGroup(groupName);
    if (!group)
        return false;
    return addAttribute(group, attribute);
}

bool NDNodeBase::addAttribute(const QString &groupName, const QString &name,
                              NDAttributeBase::AttributeType type)
{
    NDAttributeBase *attribute = NDAttributeBase::createAttribute(name, type, QString());
    // Types without a class, such as t_stringList, end here.
    if (!attribute)
        return false;
    // With no group of that name, the new attribute has no owner yet and must be deleted here.
    if (!addAttribute(groupName, attribute)) {
        delete attribute;
        return false;
    }
    return true;
}

// If two groups both hold "x", the one in the earlier group is returned.
NDAttributeBase *NDNodeBase::getAttribute(const QString &name) const
{
    for (NDAttributeGroup *group : m_groups) {
        if (NDAttributeBase *attribute = group->getAttribute(name))
            return attribute;
    }
    return nullptr;
}

bool NDNodeBase::deleteAttribute(NDAttributeBase *attribute)
{
    // An attribute outside any group cannot be deleted this way.
    if (!attribute || !attribute->getParentGroup())
        return false;
    attribute->getParentGroup()->deleteAttribute(attribute);
    return true;
}

bool NDNodeBase::deleteAttribute(const QString &name)
{
    // An unknown name gives null, which the pointer version answers with false.
    return deleteAttribute(getAttribute(name));
}

// The group leaves the list at once; its attributes are destroyed with it when the deferred delete
// runs. Null or a foreign group is ignored.
void NDNodeBase::deleteAttributeGroup(NDAttributeGroup *group)
{
    if (!m_groups.removeOne(group))
        return;
    group->deleteLater();
}

void NDNodeBase::deleteAttributeGroup(const QString &name)
{
    deleteAttributeGroup(findGroup(name));
}

NDAttributeGroup *NDNodeBase::findGroup(const QString &name) const
{
    for (NDAttributeGroup *group : m_groups) {
        if (group->getName() == name)
            return group;
    }
    return nullptr;
}
