/*
 * Runs Qt's colour dialog as a child widget of a framed dialog and passes its OK and Cancel on, so
 * both close with the same result.
 */
#include "UICustomColorDialog.h"

#include <QColorDialog>

UICustomColorDialog::UICustomColorDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent, Qt::WindowFlags())
{
    resize(580, 460);
    setWindowTitle(tr("Select Color"));
    setWidgetResizable(false);

    m_colorDialog = new QColorDialog();
    // A native dialog could not be embedded.
    m_colorDialog->setOption(QColorDialog::DontUseNativeDialog, true);
    // Qt::Widget turns the dialog, by default a window, into an embeddable child.
    m_colorDialog->setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setCentralWidget(m_colorDialog);

    connect(m_colorDialog, &QDialog::accepted, this, &QDialog::accept);
    connect(m_colorDialog, &QDialog::rejected, this, &QDialog::reject);
}

void UICustomColorDialog::setCurrentColor(const QColor &color)
{
    m_colorDialog->setCurrentColor(color);
}

QColor UICustomColorDialog::getCurrentColor() const
{
    // selectedColor is filled on OK, whereas currentColor follows the user's clicks.
    return m_colorDialog->selectedColor();
}
