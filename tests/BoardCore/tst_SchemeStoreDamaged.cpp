/*
 * Puts a folder, and then a file of plain text, where the scheme database should be, and checks
 * that each operation reports failure, that a message is logged, and that what was there stays as
 * it was. A message handler collects the log for the checks. The store's path is relative, so the
 * working directory decides which store is opened: the first test works in a subfolder and has to
 * return before the second uses the text file.
 */
#include "CanvasSchemeManager.h"
#include "SQLCore.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// A scheme store file that cannot be used is reported, left byte for byte as it was, and
// every operation fails cleanly.
class tst_SchemeStoreDamaged : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storePathIsAFolder();
    void foreignFileIsLeftAlone();

private:
    static QStringList s_messages;
    static QtMessageHandler s_previous;
    // Static because Qt takes a plain function pointer as message handler, which is why the list
    // it fills is static too. Passing the message on keeps Qt Test's own output working.
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_messages.append(message);
        s_previous(type, context, message);
    }
    static bool logged(const QString &part)
    {
        for (const QString &message : qAsConst(s_messages)) {
            if (message.contains(part))
                return true;
        }
        return false;
    }

    QByteArray m_garbage;
    QString m_home;
};

QStringList tst_SchemeStoreDamaged::s_messages;
QtMessageHandler tst_SchemeStoreDamaged::s_previous = nullptr;

void tst_SchemeStoreDamaged::initTestCase()
{
    s_previous = qInstallMessageHandler(&tst_SchemeStoreDamaged::capture);
    m_home = QDir::currentPath();
    // 33 characters repeated 200 times make 6600 bytes, kept in a member for the byte comparison
    // at the end.
    m_garbage = QByteArray("This file is no database at all. ").repeated(200);
    QFile file(SQLCore::databaseFileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(m_garbage), qint64(m_garbage.size()));
    file.close();

    qputenv("TESSELLON_CANVAS_RASTER", "1");
    auto *view = new UICanvasView;
    view->resize(320, 180);
    // One item on the canvas, so that a failed openScheme() can be shown to leave the canvas as it
    // was.
    UICanvasItemManager::getCurrentCanvasManager()->createCanvasItem(UICanvasItemManager::RectNode, QString(), true);
}

void tst_SchemeStoreDamaged::storePathIsAFolder()
{
    QDir home(m_home);
    // mkpath() creates a folder with the very name of the store file, so opening it as a database
    // has to fail.
    home.mkpath(QStringLiteral("folder/CanvasScheme.db"));
    QVERIFY(QDir::setCurrent(home.filePath(QStringLiteral("folder"))));
    s_messages.clear();
    {
        // Lives in its own block, so it is destroyed before the working directory changes back.
        SQLCore core;
        QVERIFY(!core.isUsable());
        QVERIFY(logged(QStringLiteral("Scheme store \"./CanvasScheme.db\" cannot be")));
        QVERIFY(!core.createSchemeManagerTable());
        SchemeDataInfo::SchemeInfo info;
        QVERIFY(!core.insertSchemeInfo(info));
        int index = 0;
        QVERIFY(!core.saveData(index));
        QVERIFY(!core.loadScheme(index));
        std::set<SchemeDataInfo::SchemeInfo> list;
        QVERIFY(!core.getSchemeInfoList(list));
        QVERIFY(list.empty());
    }
    QVERIFY(QFileInfo(QStringLiteral("CanvasScheme.db")).isDir());
    QVERIFY(QDir::setCurrent(m_home));
}

void tst_SchemeStoreDamaged::foreignFileIsLeftAlone()
{
    // Cleared before getInstance(), because the message is expected while the manager is created
    // and opens the store; clearing later would lose it.
    s_messages.clear();
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();
    QVERIFY(logged(QStringLiteral("Scheme store \"./CanvasScheme.db\" cannot be read")));
    QVERIFY(!store->sqlCore()->isUsable());
    QVERIFY(store->getSchemeInfoList().empty());

    int index = 0;
    store->setCurrentSchemeIndex(index);
    QVERIFY(!store->saveScheme());
    QVERIFY(!store->openScheme());
    // init() is called on the unusable store as well, and the calls after it have to fail just as
    // before.
    store->init();
    QVERIFY(!store->deleteScheme(index));
    QVERIFY(!store->changedSchemeName(index, QStringLiteral("x")));
    QVERIFY(store->getSchemeInfoList().empty());
    // Neither the failed save nor the failed open has removed the item or added another.
    QCOMPARE(UICanvasItemManager::getCurrentCanvasManager()->getAllNodeNames().size(), 1);

    QFile file(SQLCore::databaseFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), m_garbage);
    // A journal beside the store would mean that a write to the foreign file had been started.
    QVERIFY(!QFile::exists(SQLCore::databaseFileName() + QStringLiteral("-journal")));
}

QTEST_MAIN(tst_SchemeStoreDamaged)
#include "tst_SchemeStoreDamaged.moc"
