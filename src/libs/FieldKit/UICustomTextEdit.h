#pragma once

#include "fieldkit_export.h"

#include <QTextEdit>

// Multi-line text field in which the keypad Enter key finishes the input (pressedEnterKey())
// while Return still breaks the line.
class FIELDKIT_EXPORT UICustomTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit UICustomTextEdit(QWidget *parent = nullptr);

    QSize sizeHint() const override;

signals:
    void pressedEnterKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
