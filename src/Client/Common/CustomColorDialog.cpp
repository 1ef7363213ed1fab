/*
 * Embeds a QColorDialog as a child widget whose accept and reject also end the surrounding frame
 * with the same result.
 */
#include "CustomColorDialog.h"

#include <QColorDialog>

CustomColorDialog::CustomColorDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(580, 460);
    setWindowTitle(tr("Select Color"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_dialog = new QColorDialog;
    m_dialog->setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setCentralWidget(m_dialog);
    connect(m_dialog, &QDialog::accepted, this, &QDialog::accept);
    connect(m_dialog, &QDialog::rejected, this, &QDialog::reject);
}

void CustomColorDialog::setCurrentColor(const QColor &color)
{
    m_dialog->setCurrentColor(color);
}

QColor CustomColorDialog::getCurrentColor() const
{
    // Invalid until OK is clicked, and again after Cancel; setCurrentColor() alone does not change
    // it.
    return m_dialog->selectedColor();
}
