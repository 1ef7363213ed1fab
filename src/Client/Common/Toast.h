#pragma once

#include <QDialog>
#include <QObject>

class QLabel;
class ToastDlg;

// A transient coloured strip over a window that closes itself 3000 ms after the latest
// message. One window per Toast: a new message replaces the text and colour on screen.
class Toast : public QObject
{
    Q_OBJECT

public:
    enum Level { Info = 0, Warn = 1, Error = 2 };
    Q_ENUM(Level)

    explicit Toast(QWidget *parent);

    void show(Level level, const QString &text);
    void info(const QString &text) { show(Info, text); }
    void warn(const QString &text) { show(Warn, text); }
    void error(const QString &text) { show(Error, text); }

    ToastDlg *dialog() const { return m_dlg; }

    static constexpr int kCloseDelayMs = 3000;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    ToastDlg *m_dlg = nullptr;
    int m_timerId = 0;
};

class ToastDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ToastDlg(QWidget *parent = nullptr);

    void show(Toast::Level level, const QString &text);
    static QColor levelColor(int level);

    QLabel *messageLabel() const { return m_label; }
    QLabel *closeLabel() const { return m_closeLabel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QLabel *m_closeLabel = nullptr;
};
