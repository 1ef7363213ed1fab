/*
 * Declares a combined control whose text can be set and read as a whole, with direct access to its
 * inner UICustomTextEdit, null until assigned.
 */
#pragma once

#include "UICustomCombineControlBase.h"

class UICustomTextEdit;

// Multi-line text row.
class FIELDKIT_EXPORT UICustomTextEditTagControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomTextEditTagControl(QWidget *parent = nullptr);

    void setCurrentText(const QString &text);
    QString getCurrentText() const;

    UICustomTextEdit *textEdit() const { return m_textEdit; }

private:
    UICustomTextEdit *m_textEdit = nullptr;
};
