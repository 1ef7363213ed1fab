/*
 * Embeds a QFontDialog as a child widget whose accept and reject end the frame, and passes its
 * font changes on while it is open.
 */
#include "CustomFontDialog.h"

#include <QFontDialog>
#include <QGroupBox>

CustomFontDialog::CustomFontDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(580, 460);
    setWindowTitle(tr("Select Font"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_dialog = new QFontDialog;
    m_dialog->setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    // The boxes are found by type, so each QGroupBox in Qt's dialog is hidden.
    for (QGroupBox *box : m_dialog->findChildren<QGroupBox *>())
        box->hide();
    setCentralWidget(m_dialog);
    connect(m_dialog, &QDialog::accepted, this, &QDialog::accept);
    connect(m_dialog, &QDialog::rejected, this, &QDialog::reject);
    connect(m_dialog, &QFontDialog::currentFontChanged, this, &CustomFontDialog::currentFontChanged);
}

void CustomFontDialog::setCurrentFont(const QFont &font)
{
    m_dialog->setCurrentFont(font);
}

QFont CustomFontDialog::getCurrentFont() const
{
    // Set by OK only; after Cancel this is a default QFont.
    return m_dialog->selectedFont();
}
