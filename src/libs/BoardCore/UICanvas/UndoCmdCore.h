#pragma once

#include "boardcore_export.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

class NDAttributeBase;
class QAction;
class QUndoStack;
class QUndoView;

// The undo stack of one canvas and one entry point per kind of command. Pushing runs the
// command at once; commands never merge and the stack has no limit.
class BOARDCORE_EXPORT UndoCmdCore : public QObject
{
    Q_OBJECT

public:
    explicit UndoCmdCore(QObject *parent = nullptr);

    void runCreateCmd(int type);
    void runDeleteCmd(const QStringList &names);
    void runChangeNameCmd(const QString &name, const QString &newName);
    void runChangedAttrCmd(const QString &fullName, const QVariant &value, bool apply);
    void runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply);
    void runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool apply);
    void runPasteCmd();

    void redo();
    void undo();
    void cleanUndoStack();
    bool isUndoStackEmpty() const;

    QAction *createUndoAction();
    QAction *createRedoAction();
    QUndoView *createUndoView();

    QUndoStack *undoStack() const { return m_pUndoStack; }

private:
    QUndoStack *m_pUndoStack = nullptr;
};
