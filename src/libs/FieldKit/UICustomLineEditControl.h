/*
 * Declares a row that wraps a line edit and a button, forwarding calls inward and signals outward.
 */
#pragma once

#include "UICustomCombineControlBase.h"

class QToolButton;
class UICustomLineEdit;

// Text row: a line edit and a side tool button.
class FIELDKIT_EXPORT UICustomLineEditControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomLineEditControl(QWidget *parent = nullptr);
    ~UICustomLineEditControl() override;

    void setText(const QString &text);
    // Returns what the editor holds now, even in the middle of an edit.
    QString getText() const;
    void setToolButtonVisible(bool visible);
    void setToolButtonText(const QString &text);
    void setToolButtonIcon(const QIcon &icon);

    UICustomLineEdit *lineEdit() const { return m_lineEdit; }
    QToolButton *toolButton() const { return m_toolButton; }

signals:
    void textChanged(QString text);
    void editingFinished();
    void clickedToolButton();

protected:
    // Both widgets are created in the constructor, so the accessors return valid pointers from
    // then on.
    UICustomLineEdit *m_lineEdit = nullptr;
    QToolButton *m_toolButton = nullptr;
};
