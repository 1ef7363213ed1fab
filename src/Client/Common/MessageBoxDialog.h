#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class MessageBoxDialog;
}

class MessageBoxWidget;

// Small modal box (success, information, warning, error, question) in the kit's dialog frame.
// The static functions log the text with the caller's source location, run the box and return
// 1 for Ok, 0 when it was rejected.
class MessageBoxDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    enum Icon { Success = 1, Information = 2, Warning = 3, Critical = 4, Question = 5 };
    Q_ENUM(Icon)

    explicit MessageBoxDialog(QWidget *parent = nullptr);

    void setMessage(Icon icon, const QString &title, const QString &text);
    MessageBoxWidget *messageWidget() const { return m_widget; }

    static int success(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    static int information(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    static int warning(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    static int error(QWidget *parent, const QString &text, const char *file, int line, const char *function);
    // Ok and Cancel; logs nothing.
    static int question(QWidget *parent, const QString &text, const char *file, int line, const char *function);

private:
    static int run(QWidget *parent, Icon icon, const char *title, const QString &text);

    MessageBoxWidget *m_widget = nullptr;
};

class MessageBoxWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageBoxWidget(QWidget *parent = nullptr);
    ~MessageBoxWidget() override;

    // Shows `text`; the picture of `icon` (none outside 1..5); Cancel only for a question.
    void setMessage(MessageBoxDialog::Icon icon, const QString &text);

    Ui::MessageBoxDialog *ui() const { return m_ui; }

signals:
    void accepted();
    void rejected();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::MessageBoxDialog *m_ui;
};
