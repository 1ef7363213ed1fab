/*
 * Turns requests to change the canvas into commands on one QUndoStack, which takes ownership of a
 * pushed command and calls its redo() during the push. Requests that name an item or attribute are
 * first resolved through the current canvas manager, and without a manager nothing is pushed.
 * Create and paste go straight to the stack and leave that lookup to the command.
 */
#include "UndoCmdCore.h"

#include "UICanvasItemManager.h"
#include "UndoCommands.h"

#include "NDNodeBase.h"

#include <QUndoStack>
#include <QUndoView>

UndoCmdCore::UndoCmdCore(QObject *parent)
    : QObject(parent)
    , m_pUndoStack(new QUndoStack(this))
{
}

void UndoCmdCore::runCreateCmd(int type)
{
    m_pUndoStack->push(new ItemCreateCmd(type));
}

void UndoCmdCore::runDeleteCmd(const QStringList &names)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    // Unknown names are skipped: of three names with one missing, two items reach the command.
    QList<QSharedPointer<UICanvasItemBase>> items;
    for (const QString &name : names) {
        if (QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name))
            items.append(item);
    }
    m_pUndoStack->push(new ItemDeleteCmd(items));
}

void UndoCmdCore::runChangeNameCmd(const QString &name, const QString &newName)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
    if (!item)
        return;
    m_pUndoStack->push(new ItemChangeNameCmd(item, newName));
}

// With apply true the push writes the value; with false it only records the attribute's last value
// for undo.
void UndoCmdCore::runChangedAttrCmd(const QString &fullName, const QVariant &value, bool apply)
{
    // The first dot splits the name: "A.b.c" means node "A" and attribute "b.c".
    const int dot = fullName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    NDNodeBase *node = manager->getNode(fullName.left(dot));
    if (!node)
        return;
    NDAttributeBase *attribute = node->getAttribute(fullName.mid(dot + 1));
    if (!attribute)
        return;
    m_pUndoStack->push(new ItemAttributeChangedCmd({attribute}, value, apply));
}

void UndoCmdCore::runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply)
{
    m_pUndoStack->push(new ItemAttributeChangedCmd(attributes, value, apply));
}

void UndoCmdCore::runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool apply)
{
    m_pUndoStack->push(new ItemAttributeChangedCmd(attributes, values, apply));
}

void UndoCmdCore::runPasteCmd()
{
    m_pUndoStack->push(new ItemPasteCmd());
}

void UndoCmdCore::redo()
{
    m_pUndoStack->redo();
}

void UndoCmdCore::undo()
{
    m_pUndoStack->undo();
}

void UndoCmdCore::cleanUndoStack()
{
    m_pUndoStack->clear();
}

bool UndoCmdCore::isUndoStackEmpty() const
{
    // The index counts the commands in effect, so after two pushes and two undos this returns true
    // although both can still be redone.
    return m_pUndoStack->index() <= 0;
}

QAction *UndoCmdCore::createUndoAction()
{
    return m_pUndoStack->createUndoAction(this, tr("Undo"));
}

QAction *UndoCmdCore::createRedoAction()
{
    return m_pUndoStack->createRedoAction(this, tr("Redo"));
}

QUndoView *UndoCmdCore::createUndoView()
{
    // The view has no parent widget, so it belongs to the caller.
    return new QUndoView(m_pUndoStack);
}
