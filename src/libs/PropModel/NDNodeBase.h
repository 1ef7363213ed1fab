/*
 * Offers the same operations by pointer and by name. Attributes are reached through groups, so one
 * that is merely a child of the node is not found by getAttribute.
 */
#pragma once

#include "propmodel_export.h"

#include "NDAttributeBase.h"

#include <QList>
#include <QObject>
#include <QString>

class NDAttributeGroup;

// The attribute holder of one canvas item: ordered, named groups of typed attributes.
// Destroying the node destroys its groups and their attributes.
class PROPMODEL_EXPORT NDNodeBase : public QObject
{
    Q_OBJECT

public:
    explicit NDNodeBase(QObject *parent = nullptr);

    void setNodeType(int type);
    // Virtual, so a subclass can report its own type in place of the stored number.
    virtual int getNodeType() const;
    void setNodeName(const QString &name);
    QString getNodeName() const;

    void addAttributeGroup(NDAttributeGroup *group);
    NDAttributeGroup *addAttributeGroup(const QString &name);
    NDAttributeGroup *addAttributeGroup(const QString &name, const QString &displayName);
    void getAllAttributeGroups(QList<NDAttributeGroup *> &out) const;

    // True means the group has taken ownership; false leaves the attribute with the caller.
    bool addAttribute(NDAttributeGroup *group, NDAttributeBase *attribute);
    bool addAttribute(const QString &groupName, NDAttributeBase *attribute);
    // Creates the attribute itself and leaves nothing behind on failure.
    bool addAttribute(const QString &groupName, const QString &name,
                      NDAttributeBase::AttributeType type);
    NDAttributeBase *getAttribute(const QString &name) const;
    bool deleteAttribute(NDAttributeBase *attribute);
    bool deleteAttribute(const QString &name);

    void deleteAttributeGroup(NDAttributeGroup *group);
    void deleteAttributeGroup(const QString &name);

private:
    // Returns the first exact, case-sensitive match, or null.
    NDAttributeGroup *findGroup(const QString &name) const;

    // Insertion order; it also decides which duplicate name wins.
    QList<NDAttributeGroup *> m_groups;
    int m_nodeType = 0;
    QString m_nodeName;
};
