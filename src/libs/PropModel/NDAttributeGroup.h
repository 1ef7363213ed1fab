/*
 * Ties the group to its node and to its attributes. Attributes handed in become the group's
 * children, so they are destroyed with it.
 */
#pragma once

#include "propmodel_export.h"

#include <QList>
#include <QObject>
#include <QString>

class NDAttributeBase;
class NDNodeBase;

// An ordered, named section of a node's attributes; the property panel shows one per group.
class PROPMODEL_EXPORT NDAttributeGroup : public QObject
{
    Q_OBJECT

public:
    explicit NDAttributeGroup(QObject *parent = nullptr);

    void addAttribute(NDAttributeBase *attribute);
    void deleteAttribute(NDAttributeBase *attribute);
    // Replaces the contents of out; the pointers still belong to the group.
    void getAttributes(QList<NDAttributeBase *> &out) const;
    NDAttributeBase *getAttribute(const QString &name) const;

    void setParentNode(NDNodeBase *node);
    NDNodeBase *getParentNode() const;

    void setName(const QString &name);
    QString getName() const;
    void setDisplayName(const QString &displayName);
    QString getDisplayName() const;

private:
    // Set by setParentNode; passing a node to the constructor as parent does not fill it.
    NDNodeBase *m_parentNode = nullptr;
    QList<NDAttributeBase *> m_attributes;
    QString m_name;
    QString m_displayName;
};
