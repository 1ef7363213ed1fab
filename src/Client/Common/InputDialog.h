#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class InputDialog;
}

class InputWidget;

// Asks for one line of text (at most 32 bytes of UTF-8) and refuses a blank answer.
class InputDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit InputDialog(QWidget *parent = nullptr);
    InputDialog(QWidget *parent, const QString &title, const QString &label, const QString &text);

    void setSize(const QSize &size);
    // The line as typed, not trimmed.
    QString getText() const;

    InputWidget *inputWidget() const { return m_widget; }

private:
    InputWidget *m_widget = nullptr;
};

class InputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputWidget(QWidget *parent = nullptr);
    ~InputWidget() override;

    static constexpr int kMaxBytes = 32;

    Ui::InputDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_lineEdit_textChanged(const QString &text);

private:
    Ui::InputDialog *m_ui;
};
