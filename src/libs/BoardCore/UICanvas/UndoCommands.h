/*
 * Declares the commands an undo stack runs for canvas edits. A constructor takes the input and
 * builds the text shown for the step, redo() makes the change and undo() reverses it. Members
 * filled by the first redo() carry state over to later calls.
 */
#pragma once

#include "boardcore_export.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QUndoCommand>
#include <QVariant>
#include <QVector>

class NDAttributeBase;
class UICanvasItemBase;

// The five canvas commands. They act on the current canvas item manager when they run;
// their shared pointers keep items that are off the canvas alive.

class BOARDCORE_EXPORT ItemAttributeChangedCmd : public QUndoCommand
{
public:
    ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply);
    ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool apply);
    ~ItemAttributeChangedCmd() override;

    void undo() override;
    void redo() override;

private:
    void makeText();

    // Not owned; an entry turns null when its attribute is destroyed.
    QList<QPointer<NDAttributeBase>> m_attributes;
    // Empty until the first redo(), then matched by index with m_attributes.
    QVector<QVariant> m_oldValues;
    QVector<QVariant> m_newValues;
    // False only while the new values are already in the attributes and still need no write; the
    // first redo() sets it to true.
    bool m_bApply = false;
};

class BOARDCORE_EXPORT ItemChangeNameCmd : public QUndoCommand
{
public:
    ItemChangeNameCmd(QSharedPointer<UICanvasItemBase> item, const QString &newName);
    ~ItemChangeNameCmd() override;

    void undo() override;
    void redo() override;

private:
    // Must stay declared before m_oldName, whose initializer reads the node name through it.
    QSharedPointer<UICanvasItemBase> m_item;
    QString m_newName;
    QString m_oldName;
};

class BOARDCORE_EXPORT ItemCreateCmd : public QUndoCommand
{
public:
    explicit ItemCreateCmd(int type);
    ~ItemCreateCmd() override;

    void undo() override;
    void redo() override;

private:
    int m_nType = 0;
    // Null until redo() has created the item.
    QSharedPointer<UICanvasItemBase> m_item;
};

class BOARDCORE_EXPORT ItemDeleteCmd : public QUndoCommand
{
public:
    explicit ItemDeleteCmd(QList<QSharedPointer<UICanvasItemBase>> items);
    ~ItemDeleteCmd() override;

    void undo() override;
    void redo() override;

private:
    QList<QSharedPointer<UICanvasItemBase>> m_items;
};

class BOARDCORE_EXPORT ItemPasteCmd : public QUndoCommand
{
public:
    ItemPasteCmd();
    ~ItemPasteCmd() override;

    void undo() override;
    void redo() override;

private:
    // Stays empty until a paste yields items, which is how redo() knows its first run.
    QList<QSharedPointer<UICanvasItemBase>> m_items;
};
