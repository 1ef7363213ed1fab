#pragma once

// A logged-in Client against the simulated chassis for the settings pages: the fake processor
// with its chassis and file store (accounts in "User.dat"), the link logged in as one of the
// accounts, the main window with its pages, and a recorder that answers every message box.
#include "Shell/ClientStartup.h"
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "ProcLinkManage.h"
#include "Screenshot.h"
#include "Common/Toast.h"
#include "UserManager.h"
#include "ui_MessageBoxDialog.h"

#include <TinyTabWidget.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <set>

namespace SettingsTest {

inline NET_SDK::USER_INFO account(int index, const QString &name, const QString &password,
                                  const QList<int> &unset = {})
{
    NET_SDK::USER_INFO user;
    user.index = index;
    user.name = name;
    user.password = password;
    for (int flag : unset)
        user.flags[flag] = false;
    return user;
}

// The flags of an account that are not set.
inline QList<int> unsetFlags(const NET_SDK::USER_INFO &user)
{
    QList<int> flags;
    for (int i = 0; i < 16; ++i) {
        if (!user.flags[i])
            flags << i;
    }
    return flags;
}

// Answers every MessageBoxDialog while it lives: Ok, or for a question Ok or Cancel as set.
// Keeps "<title>: <text>" of each box in order.
class BoxRecorder
{
public:
    BoxRecorder() { arm(); }
    ~BoxRecorder() { delete m_timer; }
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    void setQuestionAnswer(bool ok) { m_ok = ok; }
    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    void arm()
    {
        m_timer = TestSupport::answerModal<MessageBoxDialog>(
            [this](MessageBoxDialog *box) {
                auto *ui = box->messageWidget()->ui();
                const QString entry = box->windowTitle() + QStringLiteral(": ") + ui->labelMsg->text();
                if (m_texts.isEmpty() || m_current != box) {
                    m_texts << entry;
                    m_current = box;
                }
                if (box->windowTitle() == QLatin1String("Question") && !m_ok)
                    ui->pushButtonCancel->click();
                else
                    ui->pushButtonOk->click();
                if (!box->isVisible())
                    arm();
            },
            600000);
    }

    QPointer<QTimer> m_timer;
    QPointer<MessageBoxDialog> m_current;
    QStringList m_texts;
    bool m_ok = true;
};

class Fixture
{
public:
    // Short link waits, the fakes answer at once; the Client's style sheet, as it runs.
    static void initTestCase()
    {
        ClientStartup::initResources();
        ClientStartup::applyStyleSheet(qApp);
        ProcLinkManage::Timings t;
        t.heartInterval = 600000;
        t.heartReplyWait = 500;
        t.commandWait = 1000;
        t.connectWait = 1000;
        t.receiveWait = 300;
        ProcLinkManage::getInstance()->setTimings(t);
    }

    // A splicing (mode 2) or matrix (1) chassis with `groups` walls, serving these accounts.
    bool start(int mode, const std::set<NET_SDK::USER_INFO> &users, int groups = 2)
    {
        fake = std::make_unique<FakeProcessor>();
        if (!fake->listen())
            return false;
        chassis = std::make_unique<FakeChassis>(fake.get());
        chassis->setDevice(mode, 48);
        chassis->fillSplicing(groups, 0, 0, 1);
        files = std::make_unique<FakeFileStore>(fake.get());
        files->setContent(QStringLiteral("User.dat"), UserManager::serialize(users));
        return true;
    }

    // What a login leaves behind for the operator with this account index, then the main window.
    MainWindow *login(int index) { return login(index, nullptr); }
    // The same for an operator whose rights at login were those of `current`.
    MainWindow *login(const NET_SDK::USER_INFO &current) { return login(current.index, &current); }

    MainWindow *login(int index, const NET_SDK::USER_INFO *current)
    {
        ProcLinkManage *link = ProcLinkManage::getInstance();
        UserManager *users = UserManager::getInstance();
        const bool open = serialPort.isEmpty() ? link->connectTcpServer(fake->host(), fake->port())
                                               : link->openSerialPort(serialPort);
        if (!open || !link->getNetCfg(true) || !link->getDevInfo(true))
            return nullptr;
        link->getInputCardPortList(true);
        link->getScreenGroupInfoList(true);
        if (!users->loadData())
            return nullptr;
        users->setCurrent(current ? *current : users->getUserInfo(index));
        window = MainWindow::getInstance();
        window->resize(1280, 800);
        window->show();
        fake->clearReceived();
        return window;
    }

    // The settings page of class T, made the current tab (which shows it).
    template<typename T>
    T *page()
    {
        window->mainTabWidget()->setCurrentWidget(window->settingTabWidget());
        T *found = window->settingTabWidget()->findChild<T *>();
        if (found)
            window->settingTabWidget()->setCurrentWidget(found);
        return found;
    }

    // The accounts as the processor stores them.
    std::set<NET_SDK::USER_INFO> storedUsers() const
    {
        std::set<NET_SDK::USER_INFO> users;
        UserManager::parse(files->content(QStringLiteral("User.dat")), users);
        return users;
    }

    // A login's account check against the processor's file: the accounts read again, then the
    // credentials verified. The operator logged in stays who they were.
    bool freshLogin(const QString &name, const QString &password) const
    {
        UserManager *users = UserManager::getInstance();
        const NET_SDK::USER_INFO current = users->getCurrent();
        if (!users->loadData())
            return false;
        NET_SDK::USER_INFO candidate;
        candidate.name = name;
        candidate.password = password;
        const bool verified = users->verify(candidate);
        users->setCurrent(current);
        return verified;
    }

    // The lines the page sent since the login (or the last clear), file pieces left out.
    QList<QByteArray> sent() const { return fake->commands(); }

    QString toastText() const
    {
        return window && window->toast()->dialog() && window->toast()->dialog()->isVisible()
                   ? window->toast()->dialog()->messageLabel()->text()
                   : QString();
    }

    void stop()
    {
        if (window) {
            window->close();
            QTRY_VERIFY(!window);
        }
        ProcLinkManage::getInstance()->closeConnection();
        QCoreApplication::processEvents();
        UserManager::getInstance()->clear();
        UserManager::getInstance()->setCurrent(NET_SDK::USER_INFO());
        serialPort.clear();
        files.reset();
        chassis.reset();
        fake.reset();
    }

    // When set, login() opens this serial port (the other end attached to the fake) instead of TCP.
    QString serialPort;
    std::unique_ptr<FakeProcessor> fake;
    std::unique_ptr<FakeChassis> chassis;
    std::unique_ptr<FakeFileStore> files;
    QPointer<MainWindow> window;
};

} // namespace SettingsTest
