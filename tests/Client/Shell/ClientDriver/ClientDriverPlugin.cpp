// Plays the operator inside the real Client program for the suites that run it: loaded as a
// generic plugin (QT_PLUGIN_PATH at the folder above "generic", QT_QPA_GENERIC_PLUGINS=
// clientdriver), it logs in with the password of $TESSELLON_DRIVER_PASSWORD, answers every
// message box with Ok and, with $TESSELLON_DRIVER_CLOSE set, closes the main window once its wall
// is drawn. What it saw goes to $TESSELLON_DRIVER_LOG, one line per event, each starting with the
// process id: "start", "login", "box <text>", "main <page> screens <n>", "close"; the main window
// as first seen goes to $TESSELLON_SCREENSHOT_DIR as "client_driver_<page>.png".
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kScreenItemType = QGraphicsItem::UserType + 3;

class ClientDriver : public QObject
{
public:
    ClientDriver()
    {
        note(QByteArrayLiteral("start"));
        connect(&m_timer, &QTimer::timeout, this, &ClientDriver::tick);
        m_timer.start(50);
    }

private:
    static void note(const QByteArray &event)
    {
        QFile log(qEnvironmentVariable("TESSELLON_DRIVER_LOG"));
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        log.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' + event + '\n');
    }

    static int screenItems(QWidget *window)
    {
        int screens = 0;
        for (QGraphicsView *view : window->findChildren<QGraphicsView *>()) {
            if (!view->scene() || !view->isVisible())
                continue;
            for (QGraphicsItem *item : view->scene()->items())
                screens += item->type() == kScreenItemType ? 1 : 0;
        }
        return screens;
    }

    static QByteArray pageOf(QWidget *window)
    {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            const QByteArray name = child->metaObject()->className();
            if (name == "EditWindow" || name == "MatrixWindow")
                return name;
        }
        return QByteArrayLiteral("none");
    }

    void tick()
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            const QByteArray kind = widget->metaObject()->className();
            if (kind == "LoginDialog")
                login(widget);
            else if (kind == "MessageBoxDialog")
                answer(widget);
            else if (kind == "MainWindow")
                mainWindow(widget);
        }
    }

    void login(QWidget *dialog)
    {
        if (m_loggedIn.contains(dialog))
            return;
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"));
        auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("pushButtonOk"));
        if (!password || !ok)
            return;
        m_loggedIn.append(dialog);
        password->setText(qEnvironmentVariable("TESSELLON_DRIVER_PASSWORD"));
        note(QByteArrayLiteral("login"));
        // Later: the login runs its requests inside the click.
        QTimer::singleShot(0, ok, &QAbstractButton::click);
    }

    void answer(QWidget *box)
    {
        if (m_answered.contains(box))
            return;
        auto *text = box->findChild<QLabel *>(QStringLiteral("labelMsg"));
        auto *ok = box->findChild<QAbstractButton *>(QStringLiteral("pushButtonOk"));
        if (!text || !ok)
            return;
        m_answered.append(box);
        note("box " + text->text().toUtf8());
        QTimer::singleShot(0, ok, &QAbstractButton::click);
    }

    void mainWindow(QWidget *window)
    {
        if (m_main == window)
            return;
        const int screens = screenItems(window);
        const QByteArray page = pageOf(window);
        // A splicing wall is noted once its screens are drawn.
        if (page == "EditWindow" && screens == 0)
            return;
        m_main = window;
        // Noted once the window has painted its pages (the canvas repaints on a timer).
        QPointer<QWidget> target(window);
        QTimer::singleShot(1000, window, [target, page] {
            if (!target)
                return;
            const QString shots = qEnvironmentVariable("TESSELLON_SCREENSHOT_DIR");
            if (!shots.isEmpty() && QDir().mkpath(shots))
                target->grab().save(
                    QDir(shots).filePath(QStringLiteral("client_driver_%1.png").arg(QString::fromLatin1(page))));
            note("main " + page + " screens " + QByteArray::number(screenItems(target)));
            if (!qEnvironmentVariableIsSet("TESSELLON_DRIVER_CLOSE"))
                return;
            QTimer::singleShot(300, target, [target] {
                note(QByteArrayLiteral("close"));
                target->close();
            });
        });
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_loggedIn;
    QList<QPointer<QWidget>> m_answered;
    QPointer<QWidget> m_main;
};

} // namespace

class ClientDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ClientDriver.json")

public:
    QObject *create(const QString &key, const QString &specification) override
    {
        Q_UNUSED(specification)
        return key.compare(QLatin1String("clientdriver"), Qt::CaseInsensitive) == 0 ? new ClientDriver : nullptr;
    }
};

#include "ClientDriverPlugin.moc"
