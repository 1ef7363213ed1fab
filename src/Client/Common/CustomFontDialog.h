#pragma once

#include <FancyDialog.h>

#include <QFont>

class QFontDialog;

// Qt's font dialog inside the kit's dialog frame, without its effects and sample boxes.
class CustomFontDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit CustomFontDialog(QWidget *parent = nullptr);

    void setCurrentFont(const QFont &font);
    QFont getCurrentFont() const;

    QFontDialog *fontDialog() const { return m_dialog; }

signals:
    void currentFontChanged(QFont font);

private:
    QFontDialog *m_dialog = nullptr;
};
