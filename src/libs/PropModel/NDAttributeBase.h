#pragma once

#include "propmodel_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class NDAttributeGroup;
class NDNodeBase;

// One typed, named value of a node. Every change is announced first to the process-wide
// NDNodeManager (through the attribute's own first connection) and then to the other
// receivers of valueChanged. `cmd` true marks a finished, undoable edit.
class PROPMODEL_EXPORT NDAttributeBase : public QObject
{
    Q_OBJECT

public:
    enum AttributeType {
        t_bool = 0,
        t_int = 1,
        t_qreal = 2,
        t_string = 3,
        t_stringList = 4,
        t_color = 5,
        t_postion2D = 6,
    };
    Q_ENUM(AttributeType)

    explicit NDAttributeBase(NDNodeBase *node = nullptr);

    virtual AttributeType Type() const = 0;
    virtual void setValue(const QVariant &value, bool cmd = false);
    virtual QVariant getValue() const;

    QVariant getLastValue() const;

    void setName(const QString &name);
    QString getName() const;
    void setDisplayName(const QString &displayName);
    QString getDisplayName() const;
    // "<node name>.<attribute name>", or empty without a parent node.
    QString getFullName() const;

    void setParentGroup(NDAttributeGroup *group);
    NDAttributeGroup *getParentGroup() const;
    void setParentNode(NDNodeBase *node);
    NDNodeBase *getParentNode() const;

    void setEnable(bool enabled);
    bool isEnable() const;

    QString getTypeName() const;
    static QString typeName(int type);

    // A new attribute of the class for `type` without parent, or null for types without a class.
    static NDAttributeBase *createAttribute(const QString &name, AttributeType type,
                                            const QString &displayName = QString());

signals:
    void enabledChanged(bool enabled);
    void valueChanged(QVariant value, bool cmd = false);

public slots:
    void onValueChaned(const QVariant &value, bool cmd);

protected:
    // Typed constructors put their default straight into the value: no signal.
    QVariant m_value;

private:
    QString m_name;
    QString m_displayName;
    bool m_enabled = true;
    QVariant m_lastValue;
    bool m_firstAssignment = true;
    NDAttributeGroup *m_parentGroup = nullptr;
    NDNodeBase *m_parentNode = nullptr;
};
