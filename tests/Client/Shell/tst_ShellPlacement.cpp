// Where the wait mask and the boxes land on the screen, read back from the X server itself: the
// mask over the login dialog and the error box centred on it during a refused login, the mask
// over the main window. Run on a bare X server and again under a window manager that maps the
// Client's first window where it asked without telling Qt (which then takes the window for being
// in the corner of the screen); the main window, which asks for no place, stays where the window
// manager put it.
#include "Common/CWaitMask.h"
#include "Shell/ClientStartup.h"
#include "Dialogs.h"
#include "Shell/LoginDialog.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "ui_LoginDialog.h"
#include "ui_MessageBoxDialog.h"

#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A connection of the test's own to the X server the Client's windows live on.
class XServer
{
public:
    XServer()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isOpen() const { return m_root != 0; }

    // Where the window really is on the screen, whatever Qt believes.
    QRect rectOf(const QWidget *widget) const
    {
        const auto window = xcb_window_t(widget->winId());
        xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        xcb_get_geometry_reply_t *size =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        QRect rect;
        if (place && size)
            rect = QRect(place->dst_x, place->dst_y, size->width, size->height);
        std::free(place);
        std::free(size);
        return rect;
    }

    // A window manager announces itself on the root window.
    bool hasWindowManager() const
    {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool found = atom->atom != XCB_ATOM_NONE && property && xcb_get_property_value_length(property) > 0;
        std::free(property);
        std::free(atom);
        return found;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};

} // namespace

class tst_ShellPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // First: the login dialog must be the first window of the process.
    void loginMaskAndBoxOnDialog();
    void mainWindowMask();

private:
    XServer m_x;
};

void tst_ShellPlacement::initTestCase()
{
    ClientStartup::initResources();
    QVERIFY(m_x.isOpen());
    if (qEnvironmentVariableIntValue("TESSELLON_WINDOW_MANAGER"))
        QTRY_VERIFY_WITH_TIMEOUT(m_x.hasWindowManager(), 10000);
    ProcLinkManage::Timings t;
    t.heartInterval = 60000;
    t.connectWait = 1000;
    ProcLinkManage::getInstance()->setTimings(t);
}

void tst_ShellPlacement::cleanupTestCase()
{
    QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).clear();
}

void tst_ShellPlacement::loginMaskAndBoxOnDialog()
{
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    {
        QSettings s(QStringLiteral("zq"), QStringLiteral("Tessellon"));
        s.setValue(QStringLiteral("Communicate/CommunicateType"), false);
        s.setValue(QStringLiteral("Communicate/IP"), QStringLiteral("127.0.0.1"));
        s.setValue(QStringLiteral("Communicate/Port"), port);
    }
    LoginDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(m_x.rectOf(&dialog).isValid());
    QTest::qWait(200); // the window manager has framed and placed it
    const QRect onScreen = m_x.rectOf(&dialog);
    QCOMPARE(onScreen.size(), QSize(480, 360));

    // The mask is up through the pause after the disconnect datagram.
    QRect mask;
    QTimer::singleShot(LoginWidget::kDisconnectPauseMs / 2, &dialog, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<MaskDialog *>(w); m && m->isVisible())
                mask = m_x.rectOf(m);
    });
    QRect box;
    QString text;
    TestSupport::answerModal<MessageBoxDialog>([&](MessageBoxDialog *shown) {
        QTest::qWaitForWindowExposed(shown);
        QTest::qWait(200); // the window manager has placed it
        box = m_x.rectOf(shown);
        text = shown->messageWidget()->ui()->labelMsg->text();
        shown->messageWidget()->ui()->pushButtonOk->click();
    }, 15000);
    dialog.loginWidget()->ui()->lineEditPassword->setText(QStringLiteral("917"));
    dialog.loginWidget()->ui()->pushButtonOk->click();

    QCOMPARE(text, QStringLiteral("连接处理器 127.0.0.1:%1 失败：连接被拒绝。").arg(port));
    QCOMPARE(mask, onScreen);
    QCOMPARE(box.size(), QSize(320, 180));
    QVERIFY2((box.center() - onScreen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box %1,%2 dialog centre %3,%4")
                            .arg(box.x()).arg(box.y()).arg(onScreen.center().x()).arg(onScreen.center().y())));
    TestSupport::saveScreenshot(&dialog, QStringLiteral("login_after_refused_connection"));
}

void tst_ShellPlacement::mainWindowMask()
{
    MainWindow *window = MainWindow::getInstance();
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(m_x.rectOf(window).isValid());
    QTest::qWait(200);
    const QRect onScreen = m_x.rectOf(window);
    // The main window asks for no place: where the window manager put it, it stays, and Qt knows it.
    QCOMPARE(window->geometry(), onScreen);
    if (qEnvironmentVariableIntValue("TESSELLON_WINDOW_MANAGER"))
        QVERIFY2(onScreen.topLeft() != QPoint(0, 0), "openbox places a new window away from the corner");
    {
        CWaitMask mask;
        QVERIFY(mask.mask());
        QVERIFY(QTest::qWaitForWindowExposed(mask.mask()));
        QTest::qWait(200);
        QCOMPARE(m_x.rectOf(mask.mask()), onScreen);
    }
    window->close();
}

QTEST_MAIN(tst_ShellPlacement)
#include "tst_ShellPlacement.moc"
