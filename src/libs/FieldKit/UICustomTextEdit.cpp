/*
 * Intercepts the keypad Enter key and leaves other keys to QTextEdit.
 */
#include "UICustomTextEdit.h"

#include <QKeyEvent>

UICustomTextEdit::UICustomTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

QSize UICustomTextEdit::sizeHint() const
{
    return QSize(80, 180);
}

void UICustomTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter) {
        event->accept();
        emit pressedEnterKey();
        // Returning before the base call keeps a line break out of the text.
        return;
    }
    QTextEdit::keyPressEvent(event);
}
