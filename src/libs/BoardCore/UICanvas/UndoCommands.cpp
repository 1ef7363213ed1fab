/*
 * Carries out and reverses the canvas edits held on an undo stack. Item commands go through the
 * manager that is current at each run and do nothing without one, while attribute changes are
 * written straight to the attributes. The create, paste and attribute commands gather their undo
 * data in the first redo(), and later runs work from it, so undo() has to follow a redo().
 */
#include "UndoCommands.h"

#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QStringList>

namespace {

UICanvasItemManager *manager()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

} // namespace

ItemAttributeChangedCmd::ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply)
    : m_newValues{value}
    , m_bApply(apply)
{
    for (NDAttributeBase *attribute : attributes)
        m_attributes.append(attribute);
    makeText();
}

ItemAttributeChangedCmd::ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool apply)
    : m_newValues(values)
    , m_bApply(apply)
{
    for (NDAttributeBase *attribute : attributes)
        m_attributes.append(attribute);
    makeText();
}

ItemAttributeChangedCmd::~ItemAttributeChangedCmd() = default;

// With one new value the text reads "Changed Attribute [a] To 10", with two "Changed Attribute
// [a,b] To [10,20]". Both parts go into a single arg() call, so a "%2" inside a name is not taken
// for a placeholder.
void ItemAttributeChangedCmd::makeText()
{
    QStringList names;
    for (const QPointer<NDAttributeBase> &attribute : qAsConst(m_attributes))
        names.append(attribute ? attribute->getFullName() : QString());
    if (m_newValues.size() == 1) {
        setText(QStringLiteral("Changed Attribute [%1] To %2").arg(names.join(QLatin1Char(',')), m_newValues.first().toString()));
        return;
    }
    QStringList values;
    for (const QVariant &value : qAsConst(m_newValues))
        values.append(value.toString());
    setText(QStringLiteral("Changed Attribute [%1] To [%2]").arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
}

void ItemAttributeChangedCmd::redo()
{
    // Empty old values mark the first run. Later runs keep the values saved then, as undo() must
    // return to the state before the command was pushed.
    const bool first = m_oldValues.isEmpty();
    if (first)
        m_oldValues.resize(m_attributes.size());
    const int count = qMin(m_attributes.size(), m_newValues.size());
    for (int k = 0; k < count; ++k) {
        NDAttributeBase *attribute = m_attributes.at(k);
        // The attribute may have been destroyed since the push. Skipping it by index keeps the
        // other attributes paired with their own values.
        if (!attribute)
            continue;
        // This has to be read before setValue() below. Going from 10 to 25 with apply set,
        // getValue() still gives 10; without apply the attribute already holds 25, and the 10
        // comes from getLastValue().
        if (first)
            m_oldValues[k] = m_bApply ? attribute->getValue() : attribute->getLastValue();
        if (m_bApply)
            attribute->setValue(m_newValues.at(k), false);
    }
    // A change that was already in place at the push needs no write the first time, but after an
    // undo() the next redo() must write it.
    m_bApply = true;
}

void ItemAttributeChangedCmd::undo()
{
    const int count = qMin(m_attributes.size(), m_oldValues.size());
    for (int k = 0; k < count; ++k) {
        if (NDAttributeBase *attribute = m_attributes.at(k))
            attribute->setValue(m_oldValues.at(k), false);
    }
}

// The old name is read through m_item because the item parameter has been moved from by then. A
// null item gives an empty old name.
ItemChangeNameCmd::ItemChangeNameCmd(QSharedPointer<UICanvasItemBase> item, const QString &newName)
    : m_item(std::move(item))
    , m_newName(newName)
    , m_oldName(m_item ? m_item->getCurrentNode()->getNodeName() : QString())
{
    setText(QStringLiteral("Changed Node Name %1 To %2").arg(m_oldName, m_newName));
}

ItemChangeNameCmd::~ItemChangeNameCmd() = default;

void ItemChangeNameCmd::redo()
{
    if (UICanvasItemManager *m = manager())
        m->changedNodeName(m_oldName, m_newName);
}

void ItemChangeNameCmd::undo()
{
    // The same call as in redo() with the names swapped; the node is identified by the name it
    // bears after redo().
    if (UICanvasItemManager *m = manager())
        m->changedNodeName(m_newName, m_oldName);
}

ItemCreateCmd::ItemCreateCmd(int type)
    : m_nType(type)
{
    setText(QStringLiteral("Create Node %1").arg(UICanvasItemManager::getTypeName(UICanvasItemManager::CanvasItemType(type))));
}

ItemCreateCmd::~ItemCreateCmd() = default;

void ItemCreateCmd::redo()
{
    UICanvasItemManager *m = manager();
    if (!m)
        return;
    // The item is created once and the same object is added again after an undo, so later commands
    // on the stack that hold this item still refer to the one on the canvas. If creation returned
    // null, the next redo() tries again.
    if (!m_item)
        m_item = m->createCanvasItem(UICanvasItemManager::CanvasItemType(m_nType), QString(), true);
    else
        m->addCanvasItem(m_item);
}

void ItemCreateCmd::undo()
{
    UICanvasItemManager *m = manager();
    if (m && m_item)
        m->deleteCanvasItem(m_item->getCurrentNode());
}

// The list must hold no null pointers, since the items are dereferenced here and in redo() without
// a check.
ItemDeleteCmd::ItemDeleteCmd(QList<QSharedPointer<UICanvasItemBase>> items)
    : m_items(std::move(items))
{
    QStringList names;
    for (const auto &item : qAsConst(m_items))
        names.append(item->getCurrentNode()->getNodeName());
    setText(QStringLiteral("Delete Node [%1]").arg(names.join(QLatin1Char(','))));
}

ItemDeleteCmd::~ItemDeleteCmd() = default;

void ItemDeleteCmd::redo()
{
    UICanvasItemManager *m = manager();
    if (!m)
        return;
    // The names are read from the nodes at each run, not kept from the constructor.
    QStringList names;
    for (const auto &item : qAsConst(m_items))
        names.append(item->getCurrentNode()->getNodeName());
    m->deleteCanvasItems(names);
}

void ItemDeleteCmd::undo()
{
    UICanvasItemManager *m = manager();
    if (!m)
        return;
    for (const auto &item : qAsConst(m_items))
        m->addCanvasItem(item);
}

ItemPasteCmd::ItemPasteCmd()
{
    setText(QStringLiteral("Paste Cmd"));
}

ItemPasteCmd::~ItemPasteCmd() = default;

void ItemPasteCmd::redo()
{
    UICanvasItemManager *m = manager();
    if (!m)
        return;
    // An empty list means that no paste has produced items yet. Once it has, redo() puts those
    // same items back and no longer asks the manager to paste.
    if (m_items.isEmpty()) {
        m_items = m->paste();
        return;
    }
    for (const auto &item : qAsConst(m_items))
        m->addCanvasItem(item);
}

void ItemPasteCmd::undo()
{
    UICanvasItemManager *m = manager();
    if (!m)
        return;
    for (const auto &item : qAsConst(m_items))
        m->deleteCanvasItem(item->getCurrentNode());
}
