#pragma once

#include <FancyDialog.h>

class QColorDialog;

// Modal colour dialog of the colour row: Qt's colour dialog embedded in the kit's frame.
// Internal to the library.
class UICustomColorDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit UICustomColorDialog(QWidget *parent = nullptr);

    void setCurrentColor(const QColor &color);
    // The colour confirmed with OK (invalid after Cancel).
    QColor getCurrentColor() const;

private:
    QColorDialog *m_colorDialog = nullptr;
};
