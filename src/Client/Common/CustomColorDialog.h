#pragma once

#include <FancyDialog.h>

class QColorDialog;

// Qt's colour dialog inside the kit's dialog frame; its own OK and Cancel end the frame.
class CustomColorDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit CustomColorDialog(QWidget *parent = nullptr);

    void setCurrentColor(const QColor &color);
    // The colour confirmed with the colour dialog's OK.
    QColor getCurrentColor() const;

    QColorDialog *colorDialog() const { return m_dialog; }

private:
    QColorDialog *m_dialog = nullptr;
};
