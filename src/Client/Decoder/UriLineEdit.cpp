#include "UriLineEdit.h"

#include "CameraUri.h"

#include <QFocusEvent>

UriLineEdit::UriLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void UriLineEdit::setUri(const QString &uri)
{
    m_uri = uri;
    if (m_editing)
        setText(uri);
    else
        showMasked();
}

QString UriLineEdit::uri() const
{
    return m_editing ? text() : m_uri;
}

void UriLineEdit::setSecret(const QString &password)
{
    if (m_secret == password)
        return;
    m_secret = password;
    if (!m_editing)
        showMasked();
}

void UriLineEdit::showMasked()
{
    setText(CameraUri::masked(m_uri, m_secret));
    // The scheme and the address at the front are what tells URIs apart.
    setCursorPosition(0);
}

void UriLineEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_editing) {
        m_editing = true;
        setText(m_uri);
    }
    QLineEdit::focusInEvent(event);
}

void UriLineEdit::focusOutEvent(QFocusEvent *event)
{
    // A focus that moves to a popup (the context menu) stays an edit.
    if (event->reason() != Qt::PopupFocusReason && m_editing) {
        m_uri = text();
        m_editing = false;
        QLineEdit::focusOutEvent(event);
        showMasked();
        return;
    }
    QLineEdit::focusOutEvent(event);
}
