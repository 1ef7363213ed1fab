#pragma once

// The firmware and versions pages in a logged-in Client against the simulated chassis: the fake
// processor with its chassis on loopback TCP or on a socat pty pair, the link's cache read as a
// login leaves it, the main window with its settings pages; message boxes are answered by the
// settings suites' recorder.
#include "Shell/ClientStartup.h"
#include "FakeChassis.h"
#include "FakeProcessor.h"
#include "FirmwareFile.h"
#include "Shell/MainWindow.h"
#include "ProcLinkManage.h"
#include "PtyPair.h"
#include "SettingsFixture.h"
#include "UserManager.h"

#include <TinyTabWidget.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace FirmwareTest {

using TestSupport::firmware;
using TestSupport::payloadOf;
// Answers every message box with Ok and keeps "<title>: <text>" of each.
using SettingsTest::BoxRecorder;

class Fixture
{
public:
    // Short link waits (a silent packet costs one), the fakes answer at once.
    static void initTestCase()
    {
        ClientStartup::initResources();
        ClientStartup::applyStyleSheet(qApp);
        ProcLinkManage::Timings t;
        t.heartInterval = 600000;
        t.heartReplyWait = 500;
        t.commandWait = 700;
        t.connectWait = 1000;
        t.receiveWait = 300;
        ProcLinkManage::getInstance()->setTimings(t);
    }

    // A chassis in `mode` (1 matrix, 2 splicing), with an advanced control card or not, every
    // slot holding an HDMI card; over a pty pair when `serial` is set.
    bool start(int mode, bool advanced, bool serial = false)
    {
        fake = std::make_unique<FakeProcessor>();
        if (!fake->listen())
            return false;
        chassis = std::make_unique<FakeChassis>(fake.get());
        chassis->setDevice(mode, 48 | (advanced ? 1 : 0));
        chassis->fillSplicing(mode == 1 ? 0 : 1, 0, 0, 0);
        if (serial) {
            pty = std::make_unique<TestSupport::PtyPair>();
            if (!pty->waitReady() || !fake->attachSerial(pty->peerEnd()))
                return false;
        }
        return true;
    }

    // What a login leaves behind, then the main window with the settings tab current.
    MainWindow *login()
    {
        ProcLinkManage *link = ProcLinkManage::getInstance();
        const bool open = pty ? link->openSerialPort(pty->linkEnd()) : link->connectTcpServer(fake->host(), fake->port());
        if (!open || !link->getNetCfg(true) || !link->getDevInfo(true))
            return nullptr;
        link->getInputCardPortList(true);
        link->getOutputCardPortList(true);
        window = MainWindow::getInstance();
        window->resize(1280, 800);
        window->show();
        window->mainTabWidget()->setCurrentWidget(window->settingTabWidget());
        fake->clearReceived();
        return window;
    }

    // The settings page of class T, made the current tab (which shows it).
    template<typename T>
    T *page()
    {
        T *found = window->settingTabWidget()->findChild<T *>();
        if (found)
            window->settingTabWidget()->setCurrentWidget(found);
        return found;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    void stop()
    {
        if (window) {
            window->close();
            QTRY_VERIFY(!window);
        }
        ProcLinkManage::getInstance()->closeConnection();
        QCoreApplication::processEvents();
        chassis.reset();
        fake.reset();
        pty.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<FakeProcessor> fake;
    std::unique_ptr<FakeChassis> chassis;
    std::unique_ptr<TestSupport::PtyPair> pty;
    QPointer<MainWindow> window;
};

} // namespace FirmwareTest
