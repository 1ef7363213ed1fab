/*
 * Stores schemes in a SQLite file: one list table with a row per scheme, and one table per scheme
 * with a row per canvas node, its attributes kept as JSON text. Saving goes from the current
 * canvas through the item manager into the rows; loading creates items from the rows and settles
 * their ids against those already present. The constructor decides once whether the file is
 * usable, and the methods that run statements check that before doing anything. Methods report
 * failure by returning false and writing to the log. Those that need several statements to succeed
 * together rely on the caller to open and close the transaction.
 */
#include "SQLCore.h"

#include "BoardCoreLog.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include "NDNodeBase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char kOpenError[] = "SQL Open Error!";

// Pixel bytes of a thumbnail as stored: 32-bit RGB words, rows of 4 x width bytes.
QByteArray thumbnailBytes(const QImage &thumbnail)
{
    if (thumbnail.isNull())
        return QByteArray();
    // The copy below assumes 4 bytes per pixel, so other formats are converted first.
    const QImage image = thumbnail.format() == QImage::Format_RGB32
        ? thumbnail : thumbnail.convertToFormat(QImage::Format_RGB32);
    // Rows are packed without regard to the image's own line stride. A 352x198 thumbnail gives
    // 1408 bytes per row and 278784 in all.
    const qint64 rowBytes = qint64(image.width()) * 4;
    QByteArray bytes;
    bytes.resize(int(rowBytes * image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bytes.data() + rowBytes * y, image.constScanLine(y), size_t(rowBytes));
    return bytes;
}

// The thumbnail of a list row, or a null image when the row has none or its blob does not
// match its size.
QImage thumbnailFromRow(int index, int width, int height, const QByteArray &bytes)
{
    // bindSchemeInfo() stores 0 x 0 for a scheme without a thumbnail, so this case is normal and
    // not logged.
    if (width <= 0 || height <= 0)
        return QImage();
    // The size comes from the file, so it is bounded before it is used to compute byte counts or
    // allocate an image.
    if (width > SQLCore::kMaxThumbnailWidth || height > SQLCore::kMaxThumbnailHeight) {
        qCWarning(lcBoardCore).noquote() << QStringLiteral("Scheme %1: thumbnail size %2x%3 exceeds %4x%5, thumbnail dropped")
            .arg(index).arg(width).arg(height).arg(SQLCore::kMaxThumbnailWidth).arg(SQLCore::kMaxThumbnailHeight);
        return QImage();
    }
    const qint64 rowBytes = qint64(width) * 4;
    const qint64 expected = rowBytes * height;
    // The copy loop reads exactly this many bytes, so a shorter blob would be read past its end.
    if (qint64(bytes.size()) != expected) {
        qCWarning(lcBoardCore).noquote() << QStringLiteral("Scheme %1: thumbnail holds %2 bytes instead of %3, thumbnail dropped")
            .arg(index).arg(bytes.size()).arg(expected);
        return QImage();
    }
    QImage image(width, height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be allocated, and then has no scan lines to write to.
    if (image.isNull())
        return QImage();
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + rowBytes * y, size_t(rowBytes));
    return image;
}

// One row of a scheme table, copied out of the query so that the canvas is changed only after
// reading has finished.
struct StoredNode {
    int id = 0;
    QString name;
    int type = 0;
    QString json;
};

} // namespace

SQLCore::SQLCore(QObject *parent)
    : QObject(parent)
    , m_tableName(QStringLiteral("ScreenManager"))
{
    // No connection name is given, so this becomes the application's default connection; another
    // unnamed addDatabase() call would replace it.
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_database.setDatabaseName(databaseFileName());
    if (!m_database.open()) {
        qCDebug(lcBoardCore) << kOpenError;
        qCWarning(lcBoardCore).noquote() << QStringLiteral("Scheme store \"%1\" cannot be opened, schemes stay unavailable and the file is left as it is: %2")
            .arg(databaseFileName(), m_database.lastError().text());
        return;
    }
    // Opening is lazy; reading the schema tells a damaged or foreign file apart.
    QSqlQuery probe(m_database);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        qCWarning(lcBoardCore).noquote() << QStringLiteral("Scheme store \"%1\" cannot be read, schemes stay unavailable and the file is left as it is: %2")
            .arg(databaseFileName(), probe.lastError().text());
        return;
    }
    // Reached only when both the open and the probe succeeded; after either failure the object
    // exists but refuses its statements.
    m_bUsable = true;
}

SQLCore::~SQLCore()
{
    // The name must be read before the handle is reset, and the handle reset before
    // removeDatabase(), because Qt expects no QSqlDatabase object to use a connection that is
    // being removed.
    const QString connection = m_database.connectionName();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
}

QString SQLCore::databaseFileName()
{
    // A relative path, so the file is looked up in the working directory of the process.
    return QStringLiteral("./CanvasScheme.db");
}

// Index 0 gives "Screen1". The name depends on the index alone, so renaming a scheme leaves its
// table where it is.
QString SQLCore::schemeTableName(int index)
{
    // 64-bit so that the largest index still names its own table.
    return QStringLiteral("Screen%1").arg(qint64(index) + 1);
}

// Returns true when the caller must stop, which lets each method leave with a single test.
bool SQLCore::refuseUnusable() const
{
    if (m_bUsable)
        return false;
    qCDebug(lcBoardCore) << "Scheme store not usable, statement not run";
    return true;
}

// Compiles the statement without running it; values are bound between this call and exec(). The
// prefix names the operation in the log and may be null.
bool SQLCore::prepare(QSqlQuery &query, const QString &statement, const char *prefix) const
{
    if (query.prepare(statement))
        return true;
    if (prefix)
        qCDebug(lcBoardCore) << prefix << query.lastError().text();
    else
        qCDebug(lcBoardCore) << query.lastError().text();
    return false;
}

bool SQLCore::exec(QSqlQuery &query, const char *prefix) const
{
    if (query.exec())
        return true;
    if (prefix)
        qCDebug(lcBoardCore) << prefix << query.lastError().text();
    else
        qCDebug(lcBoardCore) << query.lastError().text();
    return false;
}

bool SQLCore::transaction()
{
    if (refuseUnusable())
        return false;
    if (m_database.transaction())
        return true;
    qCDebug(lcBoardCore) << m_database.lastError().text();
    return false;
}

// There is no usability check here: saveScheme() and deleteScheme() get this far only after
// transaction() has succeeded, which includes that check.
bool SQLCore::commit()
{
    if (m_database.commit())
        return true;
    qCDebug(lcBoardCore) << m_database.lastError().text();
    return false;
}

void SQLCore::rollback()
{
    if (!m_database.rollback())
        qCDebug(lcBoardCore) << m_database.lastError().text();
}

bool SQLCore::createSchemeManagerTable()
{
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    // SQL parameters cannot stand for table names, so the name is put into the text while values
    // are bound. IF NOT EXISTS lets the constructor and init() of the manager both run this.
    const QString statement = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS '%1' (id INT AUTO_INCREMENT PRIMARY KEY NOT NULL,schemeName VARCHAR(200) NOT NULL,"
        "createTime DATATIME NOT NULL,editTime DATATIME NOT NULL,indexCount VARCHAR(60) NOT NULL,imageWidth INT, "
        "imageHeight INT,image MEDIUMBLOL)").arg(m_tableName);
    return prepare(query, statement) && exec(query);
}

bool SQLCore::createSchemeTables(int &index)
{
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    // The id is the primary key, so two nodes of one scheme cannot be stored under the same
    // number.
    const QString statement = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS '%1' (id INT AUTO_INCREMENT PRIMARY KEY NOT NULL,nodeName VARCHAR(255) NOT NULL,"
        "nodeType INT NOT NULL,nodeInfo TEXT NOT NULL)").arg(schemeTableName(index));
    return prepare(query, statement) && exec(query);
}

// Empties the table but keeps it, and fails if it was never created.
bool SQLCore::cleanData(int &index)
{
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    return prepare(query, QStringLiteral("DELETE FROM '%1';").arg(schemeTableName(index))) && exec(query);
}

// Rewrites the scheme's table completely from the current canvas. It must run inside a
// transaction, since the old rows are deleted before the new ones are known to be accepted.
bool SQLCore::saveData(int &index)
{
    if (refuseUnusable())
        return false;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view) {
        qCDebug(lcBoardCore) << "saveData: no current canvas";
        return false;
    }
    if (!cleanData(index))
        return false;

    // Prepared once and run for each node, with the bound values replaced every time.
    QSqlQuery query(m_database);
    if (!prepare(query, QStringLiteral("INSERT INTO '%1' (id, nodeName, nodeType, nodeInfo)VALUES(:id, :nodeName, :nodeType, :nodeInfo)")
                            .arg(schemeTableName(index))))
        return false;

    NDNodeBase *sceneNode = view->getCurrentSceneNode();
    QList<NDNodeBase *> nodes{sceneNode};
    const QStringList names = manager->getAllNodeNames();
    for (const QString &name : names)
        nodes.append(manager->getNode(name));

    for (NDNodeBase *node : qAsConst(nodes)) {
        if (!node)
            continue;
        // Id 0 belongs to the scene node, which is no canvas item. An item that cannot be found
        // also gets 0, and the primary key then refuses the second such row.
        int id = 0;
        if (node != sceneNode) {
            const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(node->getNodeName());
            id = item ? item->getCurrentIndex() : 0;
        }
        const QByteArray json = QJsonDocument(manager->getNodeStoreJson(node)).toJson(QJsonDocument::Compact);
        query.bindValue(QStringLiteral(":id"), id);
        query.bindValue(QStringLiteral(":nodeName"), node->getNodeName());
        query.bindValue(QStringLiteral(":nodeType"), node->getNodeType());
        query.bindValue(QStringLiteral(":nodeInfo"), QString::fromUtf8(json));
        // One failed row fails the whole save: the caller rolls the transaction back.
        if (!exec(query)) {
            qCDebug(lcBoardCore) << "saveData: row" << id << node->getNodeName() << "not stored";
            return false;
        }
    }
    return true;
}

// Shared by insert and update; each binds :id itself. A null thumbnail is written as 0 x 0 with an
// empty blob, which reads back as a null image.
void SQLCore::bindSchemeInfo(QSqlQuery &query, const SchemeDataInfo::SchemeInfo &info) const
{
    query.bindValue(QStringLiteral(":schemeName"), info.name);
    query.bindValue(QStringLiteral(":createTime"), info.creationTime);
    query.bindValue(QStringLiteral(":editTime"), info.editTime);
    // The counts come from the current canvas and not from info, so the canvas being saved has to
    // be the current one.
    query.bindValue(QStringLiteral(":indexCount"), getCurrentIndexCountString());
    query.bindValue(QStringLiteral(":imageWidth"), info.thumbnail.isNull() ? 0 : info.thumbnail.width());
    query.bindValue(QStringLiteral(":imageHeight"), info.thumbnail.isNull() ? 0 : info.thumbnail.height());
    query.bindValue(QStringLiteral(":image"), thumbnailBytes(info.thumbnail));
}

bool SQLCore::insertSchemeInfo(const SchemeDataInfo::SchemeInfo &info)
{
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    const QString statement = QStringLiteral(
        "INSERT INTO '%1' (id, schemeName, createTime, editTime, indexCount, imageWidth, imageHeight, image)"
        "VALUES(:id, :schemeName, :createTime, :editTime, :indexCount, :imageWidth, :imageHeight, :image)").arg(m_tableName);
    if (!prepare(query, statement, "insertSchemeInfo"))
        return false;
    // The scheme index serves as the row id, so inserting an index that is already listed fails on
    // the primary key.
    query.bindValue(QStringLiteral(":id"), info.index);
    bindSchemeInfo(query, info);
    return exec(query, "insertSchemeInfo");
}

bool SQLCore::editSchemeInfo(int &index, const SchemeDataInfo::SchemeInfo &info)
{
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    const QString statement = QStringLiteral(
        "UPDATE '%1' SET schemeName=:schemeName, createTime=:createTime, editTime=:editTime, indexCount=:indexCount, "
        "imageWidth=:imageWidth, imageHeight=:imageHeight, image=:image WHERE id= :id;").arg(m_tableName);
    if (!prepare(query, statement, "editSchemeInfo"))
        return false;
    bindSchemeInfo(query, info);
    query.bindValue(QStringLiteral(":id"), index);
    if (!exec(query, "editSchemeInfo"))
        return false;
    // An UPDATE that matches no row still counts as successful in SQL, so only the row count
    // reveals a missing scheme.
    if (query.numRowsAffected() != 1) {
        qCDebug(lcBoardCore) << "editSchemeInfo" << "no list row for scheme" << index;
        return false;
    }
    return true;
}

// Runs two statements and needs the caller's transaction: if the DROP fails, the rollback brings
// the list row back.
bool SQLCore::deleteSchemeInfo(int &index)
{
    if (refuseUnusable())
        return false;
    QSqlQuery row(m_database);
    if (!prepare(row, QStringLiteral("DELETE FROM '%1' WHERE id= :id").arg(m_tableName)))
        return false;
    row.bindValue(QStringLiteral(":id"), index);
    if (!exec(row))
        return false;
    // A list row whose scheme was never saved has no item table; that is no failure.
    QSqlQuery drop(m_database);
    return prepare(drop, QStringLiteral("DROP TABLE IF EXISTS '%1';").arg(schemeTableName(index)), "deleteSchemeInfo")
        && exec(drop, "deleteSchemeInfo");
}

// Changes the name only; the stored edit time stays as it was.
bool SQLCore::changedSchemeName(int &index, const QString &name)
{
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    if (!prepare(query, QStringLiteral("UPDATE '%1' SET schemeName=:schemeName WHERE id = :id").arg(m_tableName)))
        return false;
    query.bindValue(QStringLiteral(":schemeName"), name);
    query.bindValue(QStringLiteral(":id"), index);
    if (!exec(query))
        return false;
    if (query.numRowsAffected() != 1) {
        qCDebug(lcBoardCore) << "no list row for scheme" << index;
        return false;
    }
    return true;
}

bool SQLCore::getSchemeInfoList(std::set<SchemeDataInfo::SchemeInfo> &list)
{
    // Cleared before any check, so the caller never keeps old entries after a failure.
    list.clear();
    if (refuseUnusable())
        return false;
    QSqlQuery query(m_database);
    // Rows are read once from first to last, so the driver need not cache them and their image
    // blobs.
    query.setForwardOnly(true);
    if (!prepare(query, QStringLiteral("SELECT id, schemeName, createTime, editTime, imageWidth, imageHeight, image FROM %1").arg(m_tableName))
        || !exec(query))
        return false;
    while (query.next()) {
        SchemeDataInfo::SchemeInfo info;
        info.index = query.value(0).toInt();
        info.name = query.value(1).toString();
        info.creationTime = query.value(2).toDateTime();
        info.editTime = query.value(3).toDateTime();
        // The numbers follow the column order of the SELECT; a thumbnail that does not fit is
        // dropped while the scheme itself stays listed.
        info.thumbnail = thumbnailFromRow(info.index, query.value(4).toInt(), query.value(5).toInt(), query.value(6).toByteArray());
        list.insert(info);
    }
    return true;
}

// Adds the stored items to whatever the canvas already holds. A missing table or unreadable query
// returns false before the canvas is touched; later problems with single rows are logged and the
// load goes on.
bool SQLCore::loadScheme(int &index)
{
    if (refuseUnusable())
        return false;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view) {
        qCDebug(lcBoardCore) << "loadScheme: no current canvas";
        return false;
    }

    std::vector<StoredNode> rows;
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!prepare(query, QStringLiteral("SELECT id, nodeName, nodeType, nodeInfo FROM '%1' ORDER BY id;").arg(schemeTableName(index)))
            || !exec(query))
            return false;
        while (query.next()) {
            StoredNode row;
            row.id = query.value(0).toInt();
            row.name = query.value(1).toString();
            row.type = query.value(2).toInt();
            row.json = query.value(3).toString();
            rows.push_back(row);
        }
    }

    // Ids already used on the canvas: a loaded item keeps its stored id only when it is free,
    // so loading onto a non-empty canvas never gives two items the same id.
    QSet<int> taken;
    const QStringList present = manager->getAllNodeNames();
    for (const QString &name : present) {
        if (const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name))
            taken.insert(item->getCurrentIndex());
    }

    // Stays -1 until a first item has been created.
    int nextId = -1;
    int maxStored = 0;
    QList<QSharedPointer<UICanvasItemBase>> needFreshId;
    for (const StoredNode &row : rows) {
        NDNodeBase *node = nullptr;
        // The scene node already exists on the canvas, so its row creates nothing and only
        // supplies attributes.
        if (row.type == UICanvasItemManager::CanvasNode) {
            node = view->getCurrentSceneNode();
        } else {
            const QSharedPointer<UICanvasItemBase> item =
                manager->createCanvasItem(UICanvasItemManager::CanvasItemType(row.type), row.name, true);
            if (!item) {
                qCDebug(lcBoardCore) << "loadScheme: row" << row.id << "of unknown type" << row.type << "skipped";
                continue;
            }
            // The first item created shows the manager's next id before this load.
            if (nextId < 0)
                nextId = item->getCurrentIndex();
            if (row.id > 0 && !taken.contains(row.id)) {
                item->setCurrentIndex(row.id);
                taken.insert(row.id);
                maxStored = std::max(maxStored, row.id);
            } else {
                // New ids wait until the loop has ended, because a number handed out now might be
                // the stored id of a later row.
                needFreshId.append(item);
            }
            node = item->getCurrentNode();
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(row.json.toUtf8(), &error);
        // Unreadable JSON costs the item its stored attributes, not its place on the canvas.
        if (error.error == QJsonParseError::NoError && document.isObject())
            manager->fillNodeJsonInfo(node, document.object());
        else
            qCDebug(lcBoardCore) << "loadScheme: row" << row.id << "holds no readable attributes:" << error.errorString();
    }

    // Without a created item there is no id to hand out, and the manager's counter is left alone.
    if (nextId >= 0) {
        // Starts above both the manager's own next id and the highest id restored. With ids 1 and
        // 2 on the canvas, a next id of 3 and stored items 2 and 7, item 7 keeps its id, maxStored
        // + 1 is 8, item 2 becomes 8 and the manager continues at 9.
        nextId = std::max(nextId, maxStored + 1);
        for (const QSharedPointer<UICanvasItemBase> &item : qAsConst(needFreshId))
            item->setCurrentIndex(nextId++);
        manager->setCurrentMaxId(nextId);
    }
    return true;
}

// Joins one count per item type, in enum order from RectNode to PathNode, so a position in the
// text identifies the type. Counts of 2, 0 and 1 for the first three types begin the text with
// "2,0,1"; without a canvas manager every count is 0.
QString SQLCore::getCurrentIndexCountString() const
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    QStringList counts;
    for (int type = UICanvasItemManager::RectNode; type <= UICanvasItemManager::PathNode; ++type)
        counts.append(QString::number(manager ? manager->getNodeCounts(UICanvasItemManager::CanvasItemType(type)) : 0));
    return counts.join(QLatin1Char(','));
}
