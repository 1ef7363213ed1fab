/*
 * Gives the combo box its own list view and size hint.
 */
#include "UICustomComboBox.h"

#include <QListView>

UICustomComboBox::UICustomComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setView(new QListView(this));
}

QSize UICustomComboBox::sizeHint() const
{
    return QSize(80, 30);
}
