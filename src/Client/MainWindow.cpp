/*
 * Keeps the single main window and sends messages both to the log and to a toast. The first
 * getInstance() builds the window on the heap; closing it deletes it and clears the pointer, so a
 * later getInstance() builds a new one. The initialized flag is raised only after all the init
 * steps have run.
 */
#include "MainWindow.h"

#include "Toast.h"

#include <QMessageLogger>
#include <QMutex>
#include <QMutexLocker>

MainWindow *MainWindow::m_instance = nullptr;
bool MainWindow::m_initialized = false;

namespace {
QMutex g_instanceMutex;
}

MainWindow *MainWindow::getInstance()
{
    if (!m_instance) {
        QMutexLocker locker(&g_instanceMutex);
        // Checked again under the lock: another caller may have built the window while this one
        // waited.
        if (!m_instance)
            m_instance = new MainWindow;
    }
    return m_instance;
}

bool MainWindow::isInitialized()
{
    return m_initialized;
}

MainWindow::MainWindow(QWidget *parent)
    : QCanpool::FancyWindow(parent)
{
    initData();
    initUi();
    initConnect();
    initConfig();
    m_initialized = true;
}

MainWindow::~MainWindow()
{
    // Pages and masks must not reach a window that is gone.
    m_initialized = false;
    if (m_instance == this)
        m_instance = nullptr;
    delete m_toast;
}

void MainWindow::initData()
{
    // Closing the window deletes it, so it must come from new, as in getInstance().
    setAttribute(Qt::WA_DeleteOnClose);
}

void MainWindow::initUi()
{
    m_toast = new Toast(this);
}

void MainWindow::initConnect()
{
}

void MainWindow::initConfig()
{
}

void MainWindow::showMsgInfo(const QString &text, const char *file, int line, const char *function)
{
    // The text goes through "%s", so a percent sign in it is printed and not read as a format.
    QMessageLogger(file, line, function).info("%s", text.toUtf8().constData());
    m_toast->info(text);
}

void MainWindow::showMsgWarn(const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).warning("%s", text.toUtf8().constData());
    m_toast->warn(text);
}

void MainWindow::showMsgError(const QString &text, const char *file, int line, const char *function)
{
    QMessageLogger(file, line, function).critical("%s", text.toUtf8().constData());
    m_toast->error(text);
}
