/*
 * Stores one variant value per attribute and reports changes through a single path. A write goes
 * through setValue, which updates the current and previous values before emitting valueChanged;
 * the connection made in the constructor then hands the change to the node manager. Ownership and
 * lookup are separate: the group becomes the QObject parent, while the node is a plain pointer
 * used for the full name.
 */
#include "NDAttributeBase.h"

#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"
#include "NDNodeManager.h"

NDAttributeBase::NDAttributeBase(NDNodeBase *node)
    : QObject(node)
    , m_parentNode(node)
{
    // Made before anyone else can connect, so the node manager always hears first.
    connect(this, &NDAttributeBase::valueChanged, this, &NDAttributeBase::onValueChaned);
}

// Both values are in place before the signal goes out, so a receiver can read the new one with
// getValue and the old one with getLastValue. Example for an int attribute holding 0: setValue(0)
// emits nothing and leaves last at 0; a following setValue(5) sets last to 0 and emits 5.
void NDAttributeBase::setValue(const QVariant &value, bool cmd)
{
    // Matters when the first write equals the default: the early return below would otherwise
    // leave getLastValue an invalid variant.
    if (m_firstAssignment) {
        m_lastValue = value;
        m_firstAssignment = false;
    }
    const bool equal = (m_value == value);
    QVariant old = m_value;
    // Stored even when equal, so the stored type follows the caller's variant.
    m_value = value;
    if (equal)
        return;
    m_lastValue = old;
    emit valueChanged(value, cmd);
}

QVariant NDAttributeBase::getValue() const
{
    return m_value;
}

QVariant NDAttributeBase::getLastValue() const
{
    return m_lastValue;
}

// The name fills the display name once, while that is still empty. A later rename therefore leaves
// the label unchanged.
void NDAttributeBase::setName(const QString &name)
{
    m_name = name;
    if (m_displayName.isEmpty())
        m_displayName = name;
}

QString NDAttributeBase::getName() const
{
    return m_name;
}

void NDAttributeBase::setDisplayName(const QString &displayName)
{
    m_displayName = displayName;
}

QString NDAttributeBase::getDisplayName() const
{
    return m_displayName;
}

QString NDAttributeBase::getFullName() const
{
    if (!m_parentNode)
        return QString();
    return m_parentNode->getNodeName() + QLatin1Char('.') + m_name;
}

// Moves ownership to the group but does not enter the attribute in the group's list;
// NDAttributeGroup::addAttribute does both. Null is ignored, so this cannot detach an attribute.
void NDAttributeBase::setParentGroup(NDAttributeGroup *group)
{
    if (!group)
        return;
    setParent(group);
    m_parentGroup = group;
}

NDAttributeGroup *NDAttributeBase::getParentGroup() const
{
    return m_parentGroup;
}

// Changes the pointer alone; the QObject parent, and so the owner, stays the same.
void NDAttributeBase::setParentNode(NDNodeBase *node)
{
    m_parentNode = node;
}

NDNodeBase *NDAttributeBase::getParentNode() const
{
    return m_parentNode;
}

void NDAttributeBase::setEnable(bool enabled)
{
    // Stops repeated signals when a receiver writes the same state back.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}

bool NDAttributeBase::isEnable() const
{
    return m_enabled;
}

QString NDAttributeBase::getTypeName() const
{
    return typeName(Type());
}

QString NDAttributeBase::typeName(int type)
{
    switch (type) {
    case t_bool:
        return QStringLiteral("Bool");
    case t_int:
        return QStringLiteral("Int");
    case t_qreal:
        return QStringLiteral("QReal");
    case t_string:
        return QStringLiteral("String");
    case t_stringList:
        return QStringLiteral("StringList");
    case t_color:
        return QStringLiteral("Color");
    case t_postion2D:
        return QStringLiteral("Postion2D");
    default:
        return QString();
    }
}

// The result has no parent, so the caller owns it until a group takes it. With an empty
// displayName, the name "w" also becomes the label.
NDAttributeBase *NDAttributeBase::createAttribute(const QString &name, AttributeType type,
                                                  const QString &displayName)
{
    NDAttributeBase *attribute = nullptr;
    switch (type) {
    case t_bool:
        attribute = new NDBoolAttribute(nullptr);
        break;
    case t_int:
        attribute = new NDIntAttribute(nullptr);
        break;
    case t_qreal:
        attribute = new NDRealAttribute(nullptr);
        break;
    case t_string:
        attribute = new NDStringAttribute(nullptr);
        break;
    case t_color:
        attribute = new NDColorAttribute(nullptr);
        break;
    default:
        return nullptr;
    }
    attribute->setDisplayName(displayName.isEmpty() ? name : displayName);
    attribute->setName(name);
    return attribute;
}

void NDAttributeBase::onValueChaned(const QVariant &value, bool cmd)
{
    NDNodeManager::getInstance()->informAttributeValueChanged(this, value, cmd);
}
