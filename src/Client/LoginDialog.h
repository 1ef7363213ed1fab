#pragma once

#include <FancyDialog.h>

#include <QWidget>

class QLineEdit;
class QPushButton;

class LoginWidget;

// First window of the Client. The form reaches the connection settings; the login itself is
// not wired yet, so the dialog is never accepted by the form.
class LoginDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget *parent = nullptr);

    LoginWidget *loginWidget() const { return m_widget; }

private:
    LoginWidget *m_widget = nullptr;
};

class LoginWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LoginWidget(QWidget *parent = nullptr);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *setButton() const { return m_set; }

private slots:
    void on_pushButtonSet_clicked();

private:
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_set = nullptr;
};
