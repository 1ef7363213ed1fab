/*
 * Wraps a SingleInstanceGuard in a QApplication: the guard decides at construction whether this
 * process is the first, and its received messages are re-sent as this class's signal, which can
 * raise a chosen window.
 */
#include "QtSingleApplication.h"

#include "SingleInstanceGuard.h"

#include <QWidget>

QtSingleApplication::QtSingleApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv)
{
    m_guard = new SingleInstanceGuard(id, this);
    connect(m_guard, &SingleInstanceGuard::messageReceived, this, &QtSingleApplication::messageReceived);
}

QtSingleApplication::~QtSingleApplication() = default;

QString QtSingleApplication::id() const
{
    return m_guard->id();
}

bool QtSingleApplication::isRunning() const
{
    return m_guard->isRunning();
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    return m_guard->sendMessage(message, timeout);
}

void QtSingleApplication::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    m_activationWindow = window;
    // Dropping the earlier connection keeps repeated calls from activating the window twice per
    // message, and lets false switch activation off.
    disconnect(m_activateConnection);
    if (activateOnMessage)
        m_activateConnection = connect(this, &QtSingleApplication::messageReceived, this,
                                       &QtSingleApplication::activateWindow);
}

QWidget *QtSingleApplication::activationWindow() const
{
    return m_activationWindow;
}

void QtSingleApplication::release()
{
    m_guard->release();
}

void QtSingleApplication::activateWindow()
{
    // The QPointer turns null once the window is destroyed.
    QWidget *window = m_activationWindow;
    if (!window)
        return;
    // Clears just the minimised bit, so a maximised window stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}
