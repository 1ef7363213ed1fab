#pragma once

// Helpers for driving dialogs from a test. An answer meant to close a modal dialog goes through
// TestSupport::answerModal (ModalAnswer.h), which answers again until the dialog has closed.
#include "Shell/ClientStartup.h"
#include "ModalAnswer.h"
#include "Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QDialog>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <functional>

namespace ShellTest {

// Calls `act` once with the first visible top-level widget of type T as soon as one shows up
// (polling every 10 ms, giving up after `timeoutMs`). Deleting the returned timer cancels. For an
// action after which the dialog is meant to stay open (a refused input), where answerModal would
// repeat it.
template<typename T>
QPointer<QTimer> whenShown(std::function<void(T *)> act, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, timeoutMs, elapsed = 0]() mutable {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(t);
                return;
            }
        }
        elapsed += 10;
        if (elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return timer;
}

// Under a real X server: saves what the screen shows over `window` (with the toasts and masks
// that are windows of their own) as <screenshotDir>/<name>.png. Offscreen: the window alone.
inline QString saveScreenArea(QWidget *window, const QString &name)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !screen)
        return TestSupport::saveScreenshot(window, name);
    const QRect r = window->frameGeometry();
    const QString path = QDir(TestSupport::screenshotDir()).filePath(name + QStringLiteral(".png"));
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(path) ? path : QString();
}

// While it lives, the Client's texts in `language` ("en_US", "zh_CN", "zh_HK") and its dark style
// sheet, as the program shows them.
class ClientLook
{
public:
    explicit ClientLook(const QString &language)
        : m_loaded(m_translator.load(QStringLiteral(":/qm/app_%1").arg(language)))
    {
        QCoreApplication::installTranslator(&m_translator);
        ClientStartup::applyStyleSheet(qApp);
    }
    ~ClientLook()
    {
        qApp->setStyleSheet(QString());
        QCoreApplication::removeTranslator(&m_translator);
    }
    ClientLook(const ClientLook &) = delete;
    ClientLook &operator=(const ClientLook &) = delete;

    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded;
};

} // namespace ShellTest
