/*
 * Declares the panel that joins search line and tree. Both are destroyed through Qt's parent
 * ownership, so callers of the accessors must not delete them.
 */
#pragma once

#include "boardcore_export.h"

#include <QWidget>

class UICustomLineEdit;
class UINodeTreeView;

// The item outline with its search line.
class BOARDCORE_EXPORT UINodeTreeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UINodeTreeWidget(QWidget *parent = nullptr);

    UICustomLineEdit *searchLine() const { return m_pSearchLine; }
    UINodeTreeView *treeView() const { return m_pTreeView; }

public slots:
    void onTextChanged(QString text);

private:
    UICustomLineEdit *m_pSearchLine = nullptr;
    UINodeTreeView *m_pTreeView = nullptr;
};
