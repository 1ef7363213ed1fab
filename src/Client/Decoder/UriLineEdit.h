#pragma once

#include <QLineEdit>

// A line edit for a camera stream URI that holds a password: it shows the URI with the
// password hidden, and the whole URI only while the operator edits it (it has the focus). The
// URI is uri(); text() is what is shown.
class UriLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit UriLineEdit(QWidget *parent = nullptr);

    void setUri(const QString &uri);
    QString uri() const;
    // The password to hide, as the form's password field holds it.
    void setSecret(const QString &password);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showMasked();

    QString m_uri;
    QString m_secret;
    bool m_editing = false;
};
