#pragma once

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class LoginDialog;
}

class LoginWidget;
class QLineEdit;

// First window of the Client: user name and password, the connection settings, and the login
// that opens the link and reads the processor. Accepted by the form on a successful login.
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
    ~LoginWidget() override;

    Ui::LoginDialog *ui() const { return m_ui; }

    // A line above the fields that says why the dialog is shown (empty: none).
    void setNotice(const QString &text);
    // Puts `name` into the user field and the focus into the password field.
    void setUserName(const QString &name);

    // The account written to a processor that has no account file.
    static QString defaultUserName();
    static QString defaultPassword();

    // The wait before the TCP connection after the disconnect datagram.
    static constexpr int kDisconnectPauseMs = 2000;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonSet_clicked();

private:
    void cleanFolders();
    // Closes the link when asked, shows the reason above the fields and in the error box (with
    // the caller's line and function); `retry` (null: the password) takes the focus afterwards.
    void fail(const QString &text, bool closeLink, int line, const char *function, QLineEdit *retry = nullptr);
    void sendDisconnect(const QString &address, quint16 port);
    // Why the TCP connection was not made, in the operator's words.
    static QString connectFailure();
    void remember();

    Ui::LoginDialog *m_ui;
    QLineEdit *m_retryField = nullptr;
};
