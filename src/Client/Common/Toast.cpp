/*
 * Shows a short message in a frameless window and hides it by timer. Toast runs the timer and
 * ToastDlg draws the strip; one dialog serves all messages of a Toast. Clicking the close label
 * hides the dialog early but leaves the timer running, whose later hide() then changes nothing.
 */
#include "Toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimerEvent>

Toast::Toast(QWidget *parent)
    : QObject(nullptr)
    , m_dlg(new ToastDlg(parent))
{
}

void Toast::show(Level level, const QString &text)
{
    m_dlg->show(level, text);
    // The delay restarts with each message: one at 0 ms and another at 2000 ms keep the strip up
    // until about 5000 ms.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(kCloseDelayMs, Qt::CoarseTimer);
}

void Toast::timerEvent(QTimerEvent *event)
{
    // QObject timers repeat, so this one is stopped at its first tick; an id of 0 means none is
    // running.
    killTimer(event->timerId());
    m_timerId = 0;
    m_dlg->hide();
}

ToastDlg::ToastDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *layout = new QHBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setStyleSheet(QStringLiteral("color: white; background:transparent"));
    m_closeLabel = new QLabel(this);
    m_closeLabel->setPixmap(QPixmap(QStringLiteral(":/main/close")));
    m_closeLabel->setStyleSheet(QStringLiteral("background:transparent"));
    // A QLabel has no clicked signal, so eventFilter() catches the mouse release instead.
    m_closeLabel->installEventFilter(this);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_closeLabel, 0);
}

QColor ToastDlg::levelColor(int level)
{
    switch (level) {
    case Toast::Info:
        return QColor(0, 128, 0, 200);
    case Toast::Warn:
        return QColor(255, 165, 0, 200);
    default:
        return QColor(139, 0, 0, 200);
    }
}

void ToastDlg::show(Toast::Level level, const QString &text)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(levelColor(level)));
    setPalette(pal);
    setAutoFillBackground(true);
    m_label->setText(text);
    // The strip takes the size of its text before it is placed, so it is centred at once.
    adjustSize();
    if (QWidget *owner = parentWidget()) {
        const QRect p = owner->geometry();
        // An owner at x = 100 that is 1000 wide and a strip 300 wide give 100 + 350 = 450.
        move(p.x() + (p.width() - width()) / 2, p.y() + 160);
    }
    QDialog::show();
}

bool ToastDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_closeLabel && event->type() == QEvent::MouseButtonRelease)
        accept();
    return QDialog::eventFilter(watched, event);
}
