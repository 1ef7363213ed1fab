#pragma once

#include <QApplication>
#include <QPointer>

class SingleInstanceGuard;

// QApplication that runs once per application id and user desktop. A second start sees
// isRunning() and can pass a message to the first one, which then raises its activation window.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(const QString &id, int &argc, char **argv);
    ~QtSingleApplication() override;

    QString id() const;
    // True when another instance of this id runs.
    bool isRunning() const;
    // Passes `message` to the running instance; true when it confirmed receipt within `timeout` ms.
    bool sendMessage(const QString &message, int timeout = 5000);

    // The window that every received message un-minimises, raises and activates (when
    // `activateOnMessage` is true).
    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const;

    // Gives the single-instance guard up, e.g. right before starting a fresh copy of the program.
    void release();

public slots:
    void activateWindow();

signals:
    void messageReceived(const QString &message);

private:
    SingleInstanceGuard *m_guard = nullptr;
    QPointer<QWidget> m_activationWindow;
    QMetaObject::Connection m_activateConnection;
};
