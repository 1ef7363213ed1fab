/*
 * Tests saving, opening, renaming and deleting canvas schemes against a real SQLite file, then the
 * list widget and delegate that show them. Items are created through the canvas manager, the store
 * writes them to one table per scheme plus a row in ScreenManager, and the tests read both back
 * through the store and with direct SQL. The view, the store and the database are shared by the
 * whole run, so cleanup() has to empty canvas and store after each test. A scheme index is a key
 * that may have gaps, while getSchemeInfo() and getSchemeName() take a position in the
 * index-ordered list.
 */
#include "CanvasSchemeManager.h"
#include "SQLCore.h"
#include "SchemeManagerModel.h"
#include "UISchemeManagerWidget.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include "Screenshot.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cstring>
#include <limits>

using Type = UICanvasItemManager::CanvasItemType;

// Real SQLite store "./CanvasScheme.db" in the suite's own working directory.
class tst_CanvasSchemeManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function, or
    // around each row of a test that has a _data() function.
    void initTestCase();
    void init();
    void cleanup();

    // Has to stay the first test: it expects a current scheme index of -1, and save() and open()
    // change that index for the rest of the run. Qt Test runs the slots in declaration order.
    void freshStoreIsEmpty();
    void roundTripKeepsChineseNamesAndAttributes();
    void secondSaveKeepsNameAndCreationTime();
    void saveBeforeAnyIndexUsesIndexMinusOne();
    void largestIndexNamesItsOwnTable();
    void openOntoNonEmptyCanvasKeepsIdsUnique();
    void failedSaveOfNewSchemeChangesNothing();
    void failedSaveOfExistingSchemeKeepsOldRows();
    void duplicateItemIdsFailTheWholeSave();
    void openSkipsUnknownTypesAndKeepsDefaultsForBadJson();
    void openWithoutItemTableLoadsNothing();
    void deleteCountsPositionsInIndexOrder();
    void renameIsStoredAsPlainText();
    void thumbnailBlobs_data();
    void thumbnailBlobs();
    void smallImageFitsThumbnailSize_data();
    void smallImageFitsThumbnailSize();
    void listWidgetShowsAndRenamesSchemes();
    void delegatePaintsTileAndThumbnail_data();
    void delegatePaintsTileAndThumbnail();

private:
    // Looked up on each call instead of being cached, and usable only once initTestCase() has
    // built the view.
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    CanvasSchemeManager *store() const { return CanvasSchemeManager::getInstance(); }
    QSharedPointer<UICanvasItemBase> create(Type type, const QString &name = QString())
    {
        return manager()->createCanvasItem(type, name, true);
    }
    // The name must be an attribute that the item's node has, because the result of getAttribute()
    // is dereferenced unchecked. The same holds for attr().
    static void setAttr(const QSharedPointer<UICanvasItemBase> &item, const char *name, int value)
    {
        item->getCurrentNode()->getAttribute(QLatin1String(name))->setValue(value, false);
    }
    static int attr(const QSharedPointer<UICanvasItemBase> &item, const char *name)
    {
        return item->getCurrentNode()->getAttribute(QLatin1String(name))->getValue().toInt();
    }
    // Sets the store's current index first, since saveScheme() takes no argument and works on that
    // index. The index stays set after the call.
    static bool save(int index)
    {
        CanvasSchemeManager::getInstance()->setCurrentSchemeIndex(index);
        return CanvasSchemeManager::getInstance()->saveScheme();
    }
    static bool open(int index)
    {
        CanvasSchemeManager::getInstance()->setCurrentSchemeIndex(index);
        return CanvasSchemeManager::getInstance()->openScheme();
    }
    // A QSqlQuery built without arguments uses Qt's default database connection, so these helpers
    // reach the same file as the store. The SQL error is logged because a failing QVERIFY around
    // the call would show only false.
    static bool exec(const QString &statement)
    {
        QSqlQuery query;
        const bool ok = query.exec(statement);
        if (!ok)
            qWarning() << statement << query.lastError().text();
        return ok;
    }
    // Returns -1 when the statement fails or gives no row, so a missing table can't be mistaken
    // for an empty one.
    static int count(const QString &statement)
    {
        QSqlQuery query;
        if (!query.exec(statement) || !query.next())
            return -1;
        return query.value(0).toInt();
    }
    // The result of exec() is not checked: a missing table gives an empty list. Ids come back
    // ascending, which puts the canvas row, id 0, first.
    static QList<int> storedIds(int index)
    {
        QList<int> ids;
        QSqlQuery query;
        query.exec(QStringLiteral("SELECT id FROM '%1' ORDER BY id").arg(SQLCore::schemeTableName(index)));
        while (query.next())
            ids.append(query.value(0).toInt());
        return ids;
    }
    // Sorted, so that the result can be compared with storedIds() whatever order the node names
    // come in.
    QList<int> canvasIds() const
    {
        QList<int> ids;
        for (const QString &name : manager()->getAllNodeNames())
            ids.append(manager()->getCanvasItem(name)->getCurrentIndex());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    UICanvasView *m_view = nullptr;
};

void tst_CanvasSchemeManager::initTestCase()
{
    // The working directory outlives runs: start from no store at all.
    QFile::remove(SQLCore::databaseFileName());
    // Set before the view is constructed, so the variable is already in the environment during the
    // view's whole setup.
    qputenv("TESSELLON_CANVAS_RASTER", "1");
    m_view = new UICanvasView;
    m_view->resize(800, 450);
    m_view->show();
    // The tests dereference manager() without a check. A null here fails initTestCase(), and Qt
    // Test then runs none of them.
    QVERIFY(manager());
}

void tst_CanvasSchemeManager::init()
{
    // The first use of store() in the suite, after initTestCase() has removed the old file. A
    // database that did not open fails here and not in the middle of a test.
    QVERIFY(store()->sqlCore()->isUsable());
}

// Also runs after a failed test, so schemes it left behind don't reach the next one. Only schemes
// listed in the store are removed: a table made with plain SQL and missing from ScreenManager has
// to be dropped by its own test.
void tst_CanvasSchemeManager::cleanup()
{
    manager()->cleanAll();
    for (const SchemeDataInfo::SchemeInfo &info : store()->getSchemeInfoList()) {
        // Deletion goes by scheme index, not by list position: a lone scheme saved under index -1
        // or 3 sits at position 0 but is deleted with -1 or 3.
        int index = info.index;
        QVERIFY(store()->deleteScheme(index));
    }
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ScreenManager")), 0);
}

void tst_CanvasSchemeManager::freshStoreIsEmpty()
{
    QVERIFY(QFile::exists(SQLCore::databaseFileName()));
    QCOMPARE(store()->getCurrentSchemeIndex(), -1);
    QVERIFY(store()->getSchemeInfoList().empty());
    // A position past the end gives an empty name and a default record whose index is 0, so index
    // 0 alone doesn't prove that a scheme exists.
    QCOMPARE(store()->getSchemeName(0), QString());
    const SchemeDataInfo::SchemeInfo empty = store()->getSchemeInfo(0);
    QCOMPARE(empty.index, 0);
    QVERIFY(empty.name.isEmpty());
    QVERIFY(empty.creationTime.isNull());
    QVERIFY(empty.thumbnail.isNull());
}

void tst_CanvasSchemeManager::roundTripKeepsChineseNamesAndAttributes()
{
    auto screen = create(Type::ScreenNode, QStringLiteral("屏幕_左上"));
    setAttr(screen, "xPt", 0);
    setAttr(screen, "yPt", 0);
    setAttr(screen, "width", 960);
    setAttr(screen, "height", 540);
    create(Type::WindowNode, QStringLiteral("窗口_一"));
    auto ellipse = create(Type::EllipseNode, QStringLiteral("椭圆_甲"));
    setAttr(ellipse, "xPt", 120);
    setAttr(ellipse, "yPt", 80);
    setAttr(ellipse, "width", 400);
    setAttr(ellipse, "height", 300);
    auto caption = create(Type::TextNode, QStringLiteral("字幕_欢迎光临"));
    auto rect = create(Type::RectNode);
    // The expected state is captured before saving, because the canvas is emptied later and the
    // items then exist only in the database.
    const QJsonObject canvasJson = manager()->getNodeStoreJson(m_view->getCurrentSceneNode());
    const QString rectName = rect->getCurrentNode()->getNodeName();
    const QList<int> idsBefore = canvasIds();
    QMap<QString, QJsonObject> jsonBefore;
    for (const QString &name : manager()->getAllNodeNames())
        jsonBefore.insert(name, manager()->getNodeStoreJson(manager()->getNode(name)));

    // One millisecond of slack, so that a save within the same millisecond can't fail the creation
    // time check.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    QVERIFY(save(0));
    QCOMPARE(store()->getSchemeInfoList().size(), size_t(1));
    const SchemeDataInfo::SchemeInfo info = store()->getSchemeInfo(0);
    QCOMPARE(info.index, 0);
    // The default name and the table name carry index + 1, so index 0 is stored as Screen1.
    QCOMPARE(info.name, QStringLiteral("Screen1"));
    QVERIFY(info.creationTime >= before);
    // The first save writes the same time to both fields. Later saves move only the edit time.
    QCOMPARE(info.editTime, info.creationTime);
    QVERIFY(!info.thumbnail.isNull());
    QVERIFY(info.thumbnail.width() <= 352 && info.thumbnail.height() <= 288);

    // Store layout: the canvas row first with id 0, then one row per item.
    QCOMPARE(storedIds(0), QList<int>({0}) + idsBefore);
    QCOMPARE(count(QStringLiteral("SELECT nodeType FROM Screen1 WHERE id = 0")), 1);
    QSqlQuery counters;
    QVERIFY(counters.exec(QStringLiteral("SELECT indexCount, imageWidth, imageHeight, length(image) FROM ScreenManager WHERE id = 0")));
    QVERIFY(counters.next());
    QCOMPARE(counters.value(0).toString(), store()->sqlCore()->getCurrentIndexCountString());
    QCOMPARE(counters.value(0).toString().split(QLatin1Char(',')).size(), 8);
    // The thumbnail is stored as raw pixels of 4 bytes without row padding. A 352 x 198 picture,
    // for example, takes 352 * 198 * 4 = 278784 bytes.
    QCOMPARE(counters.value(3).toLongLong(), qint64(counters.value(1).toInt()) * counters.value(2).toInt() * 4);

    // Reloading from the file gives the same record.
    store()->syncSchemeInfoFromDB();
    // Up to here the record could come from memory alone. After the sync it has been rebuilt from
    // the ScreenManager row.
    const SchemeDataInfo::SchemeInfo reread = store()->getSchemeInfo(0);
    QCOMPARE(reread.name, info.name);
    QCOMPARE(reread.creationTime, info.creationTime);
    QCOMPARE(reread.thumbnail.size(), info.thumbnail.size());
    // QImage comparison also depends on the pixel format, so both sides are brought to RGB32 and
    // only the colours count.
    QCOMPARE(reread.thumbnail.convertToFormat(QImage::Format_RGB32), info.thumbnail.convertToFormat(QImage::Format_RGB32));

    manager()->cleanAll();
    QVERIFY(manager()->getAllNodeNames().isEmpty());
    QVERIFY(open(0));
    // Five items were created. The canvas row is loaded too, but as settings of the scene node and
    // not as a sixth item.
    QCOMPARE(manager()->getAllNodeNames().size(), 5);
    QCOMPARE(canvasIds(), idsBefore);
    QCOMPARE(manager()->getNodeStoreJson(m_view->getCurrentSceneNode()), canvasJson);
    const auto window2 = manager()->getCanvasItem(QStringLiteral("窗口_一"));
    QVERIFY(window2);
    QCOMPARE(window2->getCurrentNode()->getNodeType(), int(Type::WindowNode));
    const auto ellipse2 = manager()->getCanvasItem(QStringLiteral("椭圆_甲"));
    QVERIFY(ellipse2);
    QCOMPARE(attr(ellipse2, "xPt"), 120);
    QCOMPARE(attr(ellipse2, "yPt"), 80);
    QCOMPARE(attr(ellipse2, "width"), 400);
    QCOMPARE(attr(ellipse2, "height"), 300);
    for (auto it = jsonBefore.constBegin(); it != jsonBefore.constEnd(); ++it)
        QCOMPARE(manager()->getNodeStoreJson(manager()->getNode(it.key())), it.value());
    QVERIFY(manager()->getCanvasItem(QStringLiteral("字幕_欢迎光临")));
    QCOMPARE(manager()->getCanvasItem(rectName)->getCurrentNode()->getNodeType(), int(Type::RectNode));
    // The next item continues after the loaded ids.
    QCOMPARE(create(Type::RectNode)->getCurrentIndex(), idsBefore.last() + 1);
}

void tst_CanvasSchemeManager::secondSaveKeepsNameAndCreationTime()
{
    create(Type::RectNode);
    create(Type::RectNode);
    QVERIFY(save(0));
    const SchemeDataInfo::SchemeInfo first = store()->getSchemeInfo(0);
    // Times are compared in milliseconds. Without the pause both saves could fall into the same
    // one and the strict edit time comparison would fail.
    QTest::qWait(5);

    manager()->cleanAll();
    auto only = create(Type::EllipseNode);
    QVERIFY(save(0));
    const SchemeDataInfo::SchemeInfo second = store()->getSchemeInfo(0);
    QCOMPARE(store()->getSchemeInfoList().size(), size_t(1));
    QCOMPARE(second.name, first.name);
    QCOMPARE(second.creationTime, first.creationTime);
    QVERIFY(second.editTime > first.editTime);
    // The two rectangles of the first save are gone: saving replaces the rows of a scheme and
    // doesn't add to them.
    QCOMPARE(storedIds(0), QList<int>({0, only->getCurrentIndex()}));

    store()->syncSchemeInfoFromDB();
    QCOMPARE(store()->getSchemeInfo(0).creationTime, first.creationTime);
    QCOMPARE(store()->getSchemeInfo(0).editTime, second.editTime);
}

// -1 is the index the store starts with, before any scheme is chosen. With the + 1 rule it maps to
// Screen0, a valid table holding the canvas row and one item.
void tst_CanvasSchemeManager::saveBeforeAnyIndexUsesIndexMinusOne()
{
    create(Type::RectNode);
    QVERIFY(save(-1));
    QCOMPARE(store()->getSchemeInfo(0).index, -1);
    QCOMPARE(store()->getSchemeInfo(0).name, QStringLiteral("Screen0"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Screen0")), 2);
}

void tst_CanvasSchemeManager::largestIndexNamesItsOwnTable()
{
    // 2147483647 + 1 doesn't fit a 32-bit int, so the table number has to be computed in a wider
    // type. A wrapped value would give a negative number in the name.
    const int largest = std::numeric_limits<int>::max();
    QCOMPARE(SQLCore::schemeTableName(largest), QStringLiteral("Screen2147483648"));
    create(Type::RectNode);
    QVERIFY(save(largest));
    QCOMPARE(store()->getSchemeInfo(0).name, QStringLiteral("Screen2147483648"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Screen2147483648")), 2);
    manager()->cleanAll();
    QVERIFY(open(largest));
    QCOMPARE(manager()->getAllNodeNames().size(), 1);
}

void tst_CanvasSchemeManager::openOntoNonEmptyCanvasKeepsIdsUnique()
{
    create(Type::RectNode);
    create(Type::WindowNode);
    create(Type::WindowNode);
    QVERIFY(save(3));

    // The same items are still on the canvas: every loaded item's id is taken.
    QVERIFY(open(3));
    // Opening adds to the canvas and doesn't clear it first: three present items plus three loaded
    // ones. Since each stored id is in use, the loaded items must get new ones.
    QCOMPARE(manager()->getAllNodeNames().size(), 6);
    const QList<int> ids = canvasIds();
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 6);
    const int fresh = create(Type::RectNode)->getCurrentIndex();
    QVERIFY(!ids.contains(fresh));

    // So the next save keeps every row.
    QVERIFY(save(3));
    // One canvas row plus seven items: three original, three loaded and the fresh one. An id used
    // twice would have made this save fail.
    QCOMPARE(storedIds(3).size(), 1 + 7);

    // Onto a canvas whose items use other ids the stored ids are kept.
    manager()->cleanAll();
    QVERIFY(open(3));
    // mid(1) drops the canvas row's id 0, which belongs to no item.
    QCOMPARE(canvasIds(), storedIds(3).mid(1));
}

void tst_CanvasSchemeManager::failedSaveOfNewSchemeChangesNothing()
{
    create(Type::RectNode);
    // A foreign table in the place of the item table: its insert fails.
    QVERIFY(exec(QStringLiteral("CREATE TABLE 'Screen8' (other INT)")));
    // The expectation must be set before the save. It hides the warning and also fails the test if
    // the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not saved")));
    QVERIFY(!save(7));
    QVERIFY(store()->getSchemeInfoList().empty());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ScreenManager")), 0);
    // This table never got a ScreenManager row, so cleanup() would not find it.
    QVERIFY(exec(QStringLiteral("DROP TABLE 'Screen8'")));
}

void tst_CanvasSchemeManager::failedSaveOfExistingSchemeKeepsOldRows()
{
    create(Type::RectNode);
    create(Type::TextNode, QStringLiteral("字幕"));
    QVERIFY(save(1));
    const SchemeDataInfo::SchemeInfo before = store()->getSchemeInfo(0);
    const QList<int> rowsBefore = storedIds(1);
    QTest::qWait(5);

    manager()->cleanAll();
    create(Type::EllipseNode);
    // Index 1 is stored in Screen2. The trigger makes each insert into that table fail, so the old
    // rows survive only if removing them and writing the new ones are undone together.
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Screen2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not saved")));
    QVERIFY(!save(1));
    QVERIFY(exec(QStringLiteral("DROP TRIGGER refuse")));

    // Neither the rows nor the list row nor the in-memory record changed.
    QCOMPARE(storedIds(1), rowsBefore);
    QCOMPARE(store()->getSchemeInfo(0).editTime, before.editTime);
    store()->syncSchemeInfoFromDB();
    // Checked twice, once in memory and once after rereading the file, since the two could differ
    // after a half-finished save.
    QCOMPARE(store()->getSchemeInfo(0).editTime, before.editTime);

    manager()->cleanAll();
    QVERIFY(open(1));
    QVERIFY(manager()->getCanvasItem(QStringLiteral("字幕")));
}

void tst_CanvasSchemeManager::duplicateItemIdsFailTheWholeSave()
{
    auto a = create(Type::RectNode);
    auto b = create(Type::RectNode);
    // Gives both items the same id, which can't be stored twice in one table.
    b->setCurrentIndex(a->getCurrentIndex());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not saved")));
    QVERIFY(!save(2));
    QVERIFY(store()->getSchemeInfoList().empty());
    // Creating the item table is part of what is undone: not even an empty Screen3 remains.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Screen3'")), 0);
}

void tst_CanvasSchemeManager::openSkipsUnknownTypesAndKeepsDefaultsForBadJson()
{
    // Built by hand to hold rows that a normal save wouldn't write. Index 20 maps to Screen21, and
    // opening needs only this table, not a ScreenManager row.
    QVERIFY(exec(QStringLiteral("CREATE TABLE 'Screen21' (id INT PRIMARY KEY NOT NULL, nodeName VARCHAR(255) NOT NULL, nodeType INT NOT NULL, nodeInfo TEXT NOT NULL)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Screen21 VALUES (0, 'canvas', 1, '{\"attribute\":{\"width\":2000}}')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Screen21 VALUES (4, 'broken', 2, '{not json')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Screen21 VALUES (5, 'alien', 42, '{}')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO Screen21 VALUES (9, 'kept', 7, '{\"attribute\":{\"xPt\":77}}')")));

    // Opening still succeeds: the row of type 42 is skipped, and the row with unreadable JSON
    // becomes an item with default attributes.
    QVERIFY(open(20));
    QCOMPARE(manager()->getAllNodeNames(), QStringList({QStringLiteral("broken"), QStringLiteral("kept")}));
    QVERIFY(!manager()->getCanvasItem(QStringLiteral("canvas")));
    const auto broken = manager()->getCanvasItem(QStringLiteral("broken"));
    QCOMPARE(broken->getCurrentIndex(), 4);
    QCOMPARE(attr(manager()->getCanvasItem(QStringLiteral("kept")), "xPt"), 77);
    const auto fresh = create(Type::RectNode);
    // The largest loaded id is 9, so the next item gets 10. The gaps at 5 to 8 are not filled.
    QCOMPARE(fresh->getCurrentIndex(), 10);
    // A freshly created rectangle supplies the default values, so the test doesn't repeat them as
    // numbers.
    QCOMPARE(attr(broken, "width"), attr(fresh, "width"));
    QCOMPARE(attr(broken, "xPt"), attr(fresh, "xPt"));
    QVERIFY(exec(QStringLiteral("DROP TABLE Screen21")));
}

void tst_CanvasSchemeManager::openWithoutItemTableLoadsNothing()
{
    create(Type::RectNode);
    const int next = create(Type::RectNode)->getCurrentIndex() + 1;
    // Index 55 would need Screen56, which doesn't exist. The failed open must leave the two items
    // and the id counter as they were, which the next two checks confirm.
    QVERIFY(!open(55));
    QCOMPARE(manager()->getAllNodeNames().size(), 2);
    QCOMPARE(create(Type::RectNode)->getCurrentIndex(), next);
}

void tst_CanvasSchemeManager::deleteCountsPositionsInIndexOrder()
{
    // Saved out of order on purpose: the list must come back sorted by index and not by time of
    // saving. The canvas is empty here, and a scheme without items can still be saved.
    for (int index : {2, 0, 1})
        QVERIFY(save(index));
    QCOMPARE(store()->getSchemeName(0), QStringLiteral("Screen1"));
    QCOMPARE(store()->getSchemeName(1), QStringLiteral("Screen2"));
    QCOMPARE(store()->getSchemeName(2), QStringLiteral("Screen3"));

    int index = 1;
    QVERIFY(store()->deleteScheme(index));
    // After index 1 is removed the list holds indices 0 and 2, so index 2 moves up to position 1
    // and position 2 is past the end.
    QCOMPARE(store()->getSchemeName(1), QStringLiteral("Screen3"));
    QCOMPARE(store()->getSchemeInfo(1).index, 2);
    QCOMPARE(store()->getSchemeName(2), QString());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Screen2'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ScreenManager")), 2);

    int missing = 9;
    QVERIFY(!store()->deleteScheme(missing));
    QCOMPARE(store()->getSchemeInfoList().size(), size_t(2));
}

void tst_CanvasSchemeManager::renameIsStoredAsPlainText()
{
    QVERIFY(save(0));
    const SchemeDataInfo::SchemeInfo before = store()->getSchemeInfo(0);
    // Contains a quote and a second statement. It comes back unchanged only if the name is passed
    // as data and not pasted into the SQL text.
    const QString hostile = QStringLiteral("方案'; DROP TABLE ScreenManager; --");
    int index = 0;
    QVERIFY(store()->changedSchemeName(index, hostile));
    QCOMPARE(store()->getSchemeName(0), hostile);

    store()->syncSchemeInfoFromDB();
    const SchemeDataInfo::SchemeInfo after = store()->getSchemeInfo(0);
    QCOMPARE(after.name, hostile);
    QCOMPARE(after.creationTime, before.creationTime);
    QCOMPARE(after.editTime, before.editTime);
    QCOMPARE(after.thumbnail.size(), before.thumbnail.size());

    int missing = 4;
    QVERIFY(!store()->changedSchemeName(missing, QStringLiteral("x")));
    QCOMPARE(store()->getSchemeInfoList().size(), size_t(1));
}

// A thumbnail is kept only if both sides are positive, it fits in 352 x 288 and the blob has
// exactly width * height * 4 bytes. Most rejected rows break one of these rules: 353 x 1 has the
// right 1412 bytes but is too wide.
void tst_CanvasSchemeManager::thumbnailBlobs_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("exact") << 4 << 3 << 4 * 3 * 4 << true;
    QTest::newRow("largest") << 352 << 288 << 352 * 288 * 4 << true;
    QTest::newRow("short blob") << 4 << 3 << 4 * 3 * 4 - 1 << false;
    QTest::newRow("long blob") << 4 << 3 << 4 * 3 * 4 + 4 << false;
    QTest::newRow("no blob") << 4 << 3 << 0 << false;
    QTest::newRow("zero width") << 0 << 3 << 0 << false;
    QTest::newRow("negative height") << 4 << -3 << 48 << false;
    QTest::newRow("wider than thumbnails") << 353 << 1 << 353 * 4 << false;
    // 65536 * 65536 is 2 to the power of 32, which wraps to 0 in 32 bits, so the size check needs
    // 64-bit arithmetic.
    QTest::newRow("size overflowing 32 bits") << 65536 << 65536 << 64 << false;
}

void tst_CanvasSchemeManager::thumbnailBlobs()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    QFETCH(bool, kept);

    QByteArray blob(bytes, '\0');
    // The pattern is written only when the blob has exactly the needed size. This keeps memcpy
    // inside the buffer, and the int product in the loop is never evaluated for 65536 x 65536.
    // Other blobs stay zeroed.
    if (width > 0 && height > 0 && qint64(bytes) == qint64(width) * height * 4) {
        for (int i = 0; i < width * height; ++i) {
            // The multiplication binds tighter than the mask: the low 24 bits give a varying
            // colour per pixel, and the alpha byte is fixed at 0xff so that pixel() returns the
            // value unchanged.
            const quint32 pixel = 0xff000000u | quint32(i * 2654435761u & 0xffffffu);
            std::memcpy(blob.data() + i * 4, &pixel, 4);
        }
    }
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO ScreenManager (id, schemeName, createTime, editTime, indexCount, imageWidth, imageHeight, image) "
                                          "VALUES (6, 'x', :t, :t, '0', :w, :h, :image)")));
    // The statement names :t twice, so this one value fills both createTime and editTime.
    insert.bindValue(QStringLiteral(":t"), QDateTime::currentDateTime());
    insert.bindValue(QStringLiteral(":w"), width);
    insert.bindValue(QStringLiteral(":h"), height);
    insert.bindValue(QStringLiteral(":image"), blob);
    QVERIFY(insert.exec());

    // The warning is expected only for positive sizes. An expected message that doesn't arrive
    // fails the test, so the zero and negative rows must not ask for it.
    if (!kept && width > 0 && height > 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("thumbnail dropped")));
    store()->syncSchemeInfoFromDB();
    // A bad thumbnail costs only the picture: the scheme itself stays in the list.
    QCOMPARE(store()->getSchemeInfoList().size(), size_t(1));
    const QImage thumbnail = store()->getSchemeInfo(0).thumbnail;
    QCOMPARE(!thumbnail.isNull(), kept);
    if (kept) {
        QCOMPARE(thumbnail.size(), QSize(width, height));
        // The last pixel sits in the final 4 bytes of the blob. Comparing it as well as the first
        // one catches a wrong row length, which the first pixel alone would not show.
        QCOMPARE(thumbnail.pixel(width - 1, height - 1), *reinterpret_cast<const quint32 *>(blob.constData() + bytes - 4));
        QCOMPARE(thumbnail.pixel(0, 0), *reinterpret_cast<const quint32 *>(blob.constData()));
    }
}

void tst_CanvasSchemeManager::smallImageFitsThumbnailSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("expected");
    // The smaller of the two scale factors wins and the aspect ratio is kept: 352 / 1920 gives
    // 1080 * 352 / 1920 = 198. In the tall row the height decides, and 100 * 288 / 1000 = 28.8 is
    // cut to 28.
    QTest::newRow("full hd") << QSize(1920, 1080) << QSize(352, 198);
    QTest::newRow("tall") << QSize(100, 1000) << QSize(28, 288);
    QTest::newRow("small grows") << QSize(176, 144) << QSize(352, 288);
}

void tst_CanvasSchemeManager::smallImageFitsThumbnailSize()
{
    QFETCH(QSize, source);
    QFETCH(QSize, expected);
    QImage image(source, QImage::Format_RGB32);
    image.fill(Qt::red);
    QCOMPARE(store()->converToSamllImage(image).size(), expected);
    // A null image passes through as null.
    QVERIFY(store()->converToSamllImage(QImage()).isNull());
}

void tst_CanvasSchemeManager::listWidgetShowsAndRenamesSchemes()
{
    auto screen = create(Type::ScreenNode);
    setAttr(screen, "width", 1920);
    setAttr(screen, "height", 1080);
    create(Type::WindowNode);
    for (int index : {0, 1, 2})
        QVERIFY(save(index));
    int renamed = 1;
    QVERIFY(store()->changedSchemeName(renamed, QStringLiteral("会议室方案")));

    UISchemeManagerWidget list;
    list.resize(700, 420);
    list.show();
    list.syncFromData();
    // Geometry and pixels are read further down, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    SchemeManagerModel *model = list.schemeModel();
    // Stays attached until the end of the test and checks the model's consistency on each change,
    // including the later syncs. Violations are reported as test failures.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->data(model->index(1), Qt::DisplayRole).toString(), QStringLiteral("会议室方案"));
    // The model gives no text for the edit role although the row is editable, so the delegate has
    // to fill the editor itself, as checked below.
    QVERIFY(!model->data(model->index(1), Qt::EditRole).isValid());
    QVERIFY(model->flags(model->index(0)) & Qt::ItemIsEditable);
    QCOMPARE(list.getCurrentSelectedSchemeName(), QString());

    list.setCurrentIndex(model->index(2));
    QCOMPARE(list.getCurrentSelectedSchemeName(), QStringLiteral("Screen3"));

    // Tile fill: selected in the accent colour, the others grey.
    const QImage shot = list.viewport()->grab().toImage();
    const QRect selected = list.visualRect(model->index(2));
    const QRect other = list.visualRect(model->index(0));
    // Six pixels from the left edge lies beside the centred picture, so the probe hits the tile
    // fill.
    QCOMPARE(QColor(shot.pixel(selected.left() + 6, selected.bottom() - 25)), QColor(253, 135, 50));
    QCOMPARE(QColor(shot.pixel(other.left() + 6, other.bottom() - 25)), QColor(100, 100, 100));
    QVERIFY(!TestSupport::saveScreenshot(&list, QStringLiteral("scheme_list")).isEmpty());

    // Editing a name renames the scheme of that row in the store.
    QVERIFY(model->setData(model->index(0), QStringLiteral("大厅"), Qt::EditRole));
    QVERIFY(!model->setData(model->index(0), QStringLiteral("x"), Qt::DisplayRole));
    // With three rows, row 7 doesn't exist, and an edit there must be refused.
    QVERIFY(!model->setData(model->index(7), QStringLiteral("x"), Qt::EditRole));
    store()->syncSchemeInfoFromDB();
    QCOMPARE(store()->getSchemeName(0), QStringLiteral("大厅"));

    // The name editor: holds the name, an empty text renames nothing.
    QAbstractItemDelegate *delegate = list.itemDelegate();
    QCOMPARE(delegate->sizeHint(QStyleOptionViewItem(), model->index(0)), QSize(320, 180));
    QWidget *editor = delegate->createEditor(list.viewport(), QStyleOptionViewItem(), model->index(1));
    auto *line = qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("会议室方案"));
    line->clear();
    delegate->setModelData(line, model, model->index(1));
    QCOMPARE(store()->getSchemeName(1), QStringLiteral("会议室方案"));
    line->setText(QStringLiteral("展厅"));
    delegate->setModelData(line, model, model->index(1));
    QCOMPARE(store()->getSchemeName(1), QStringLiteral("展厅"));
    // The editor was created directly and not by the view's own editing, so the test has to delete
    // it.
    delete editor;

    int removed = 2;
    QVERIFY(store()->deleteScheme(removed));
    list.syncFromData();
    QCOMPARE(model->rowCount(), 2);
    // The selected row was the one removed, so after the sync no selection may remain and the name
    // is empty again.
    QCOMPARE(list.getCurrentSelectedSchemeName(), QString());
}

void tst_CanvasSchemeManager::delegatePaintsTileAndThumbnail_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("normal") << int(QStyle::State_Enabled) << QColor(100, 100, 100);
    QTest::newRow("selected") << int(QStyle::State_Enabled | QStyle::State_Selected) << QColor(253, 135, 50);
    // 100/255 of the accent over the white background.
    QTest::newRow("hovered") << int(QStyle::State_Enabled | QStyle::State_MouseOver) << QColor(254, 208, 175);
}

void tst_CanvasSchemeManager::delegatePaintsTileAndThumbnail()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);

    // A 4 x 3 pure red thumbnail straight in the store.
    QByteArray blob;
    for (int i = 0; i < 12; ++i) {
        const quint32 red = 0xffff0000u;
        blob.append(reinterpret_cast<const char *>(&red), 4);
    }
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO ScreenManager (id, schemeName, createTime, editTime, indexCount, imageWidth, imageHeight, image) "
                                          "VALUES (6, '方案', :t, :t, '0', 4, 3, :image)")));
    insert.bindValue(QStringLiteral(":t"), QDateTime::currentDateTime());
    insert.bindValue(QStringLiteral(":image"), blob);
    QVERIFY(insert.exec());
    store()->syncSchemeInfoFromDB();

    // Built after the sync, so the inserted scheme is already in the store. It has index 6 but is
    // the only one, so it is painted from row 0.
    UISchemeManagerWidget list;
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 320, 180);
    option.state = QStyle::State(state);
    int fontHeight = 0;
    {
        // The inner scope ends the painter before any pixel is read. The font height is taken from
        // this painter because the name's line takes its space from the picture.
        QPainter painter(&image);
        fontHeight = painter.fontMetrics().height();
        list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
    }
    // Usable area a x b; the 4:3 picture is bounded by the height.
    const int a = 319 - 0 - 3;
    // 319 and 179 are the right and bottom pixels of the tile. With a font height of 17, a is 316
    // and b is 155, so h is 155, w is 206 and the picture starts at x = 2 + 110 / 2 = 57, y = 3.
    const int b = 179 - 0 - fontHeight - 7;
    const int h = std::min(int(a / (4.0 / 3.0)), b);
    const int w = int(4.0 / 3.0 * h);
    const QRect picture(2 + (a - w) / 2, 3 + (b - h) / 2, w, h);

    // Two steps of tolerance per channel absorb rounding from scaling and blending.
    auto near = [](QColor actual, QColor expected) {
        return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
            && qAbs(actual.blue() - expected.blue()) <= 2;
    };
    QVERIFY2(near(image.pixelColor(picture.center()), Qt::red), qPrintable(image.pixelColor(picture.center()).name()));
    // The corners are probed one pixel inside and the fill three pixels outside, so a rounding
    // shift of the edge by one pixel does no harm while a misplaced picture still fails.
    QVERIFY(near(image.pixelColor(picture.left() + 1, picture.top() + 1), Qt::red));
    QVERIFY(near(image.pixelColor(picture.right() - 1, picture.bottom() - 1), Qt::red));
    QVERIFY2(near(image.pixelColor(picture.left() - 3, picture.center().y()), fill), qPrintable(image.pixelColor(picture.left() - 3, picture.center().y()).name()));
    QVERIFY(near(image.pixelColor(picture.right() + 3, picture.center().y()), fill));
    QVERIFY(near(image.pixelColor(8, 176), fill));
    // The name is drawn in white below the picture.
    bool white = false;
    // Searches the strip under the picture and stops at the first white pixel, so the test doesn't
    // depend on glyph shapes. None of the three fills counts as white: even the hovered one has
    // green 208.
    for (int y = picture.bottom() + 2; y < 179 && !white; ++y) {
        for (int x = 100; x < 220 && !white; ++x)
            white = near(image.pixelColor(x, y), Qt::white);
    }
    QVERIFY(white);
}

// Creates the application object that the widgets need and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_CanvasSchemeManager)
#include "tst_CanvasSchemeManager.moc"
