/*
 * Pairs a set of schemes in memory with the rows that SQLCore stores, in one shared instance
 * created on first use and deleted at application shutdown. The set decides whether a save inserts
 * a new row or updates one, and whether a delete or rename goes to the store at all. Saving and
 * opening act on the index given earlier to setCurrentSchemeIndex(), while deleting and renaming
 * take their own. The two getters for a single scheme count positions in the set's order instead,
 * which differ from indexes once there are gaps.
 */
#include "CanvasSchemeManager.h"

#include "BoardCoreLog.h"
#include "SQLCore.h"
#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include <QCoreApplication>
#include <QDateTime>

#include <iterator>

CanvasSchemeManager *CanvasSchemeManager::m_pInstance = nullptr;

CanvasSchemeManager *CanvasSchemeManager::getInstance()
{
    if (!m_pInstance) {
        m_pInstance = new CanvasSchemeManager(nullptr);
        // Closed while the application object and the SQL driver still exist.
        qAddPostRoutine(&CanvasSchemeManager::destroyInstance);
    }
    return m_pInstance;
}

void CanvasSchemeManager::destroyInstance()
{
    // SQLCore is a child object, so this also closes the database connection.
    delete m_pInstance;
    m_pInstance = nullptr;
}

CanvasSchemeManager::CanvasSchemeManager(QObject *parent)
    : QObject(parent)
    , m_pSQLCore(new SQLCore(this))
{
    // The table has to exist before the list is read, or the SELECT fails on a new file.
    m_pSQLCore->createSchemeManagerTable();
    m_pSQLCore->getSchemeInfoList(m_schemes);
}

CanvasSchemeManager::~CanvasSchemeManager() = default;

void CanvasSchemeManager::init()
{
    m_pSQLCore->createSchemeManagerTable();
    syncSchemeInfoFromDB();
}

void CanvasSchemeManager::syncSchemeInfoFromDB()
{
    // The store clears the set before reading, so a failed read leaves it empty.
    m_pSQLCore->getSchemeInfoList(m_schemes);
}

void CanvasSchemeManager::setCurrentSchemeIndex(int &index)
{
    m_nCurrentIndex = index;
}

int CanvasSchemeManager::getCurrentSchemeIndex() const
{
    return m_nCurrentIndex;
}

std::set<SchemeDataInfo::SchemeInfo>::const_iterator CanvasSchemeManager::findScheme(int index) const
{
    SchemeDataInfo::SchemeInfo key;
    // Only the index is filled in, so the lookup relies on the set's ordering needing no other
    // field.
    key.index = index;
    return m_schemes.find(key);
}

bool CanvasSchemeManager::saveScheme()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasView *view = manager ? manager->getCurrentCanvasView() : nullptr;
    if (!view) {
        qCWarning(lcBoardCore) << "Scheme not saved: there is no current canvas";
        return false;
    }
    int index = m_nCurrentIndex;
    const QDateTime now = QDateTime::currentDateTime();
    const auto existing = findScheme(index);
    const bool isNew = existing == m_schemes.end();

    SchemeDataInfo::SchemeInfo info;
    if (isNew) {
        info.index = index;
        info.name = QStringLiteral("Screen%1").arg(qint64(index) + 1);
        info.creationTime = now;
    } else {
        // Starting from the stored entry keeps its name and creation time; a repeated save
        // replaces only the edit time and the thumbnail.
        info = *existing;
    }
    info.editTime = now;
    QImage shot;
    view->saveToImage(shot);
    info.thumbnail = converToSamllImage(shot);

    if (!m_pSQLCore->transaction()) {
        qCWarning(lcBoardCore) << "Scheme" << index << "not saved: the store refused the transaction";
        return false;
    }
    // The order matters: saveData() first empties the scheme's table, so createSchemeTables() must
    // have run. After the first failure the remaining steps, commit included, are skipped.
    bool ok = isNew ? m_pSQLCore->insertSchemeInfo(info) : m_pSQLCore->editSchemeInfo(index, info);
    ok = ok && m_pSQLCore->createSchemeTables(index);
    ok = ok && m_pSQLCore->saveData(index);
    ok = ok && m_pSQLCore->commit();
    if (!ok) {
        m_pSQLCore->rollback();
        qCWarning(lcBoardCore) << "Scheme" << index << "not saved, the store keeps its previous content";
        return false;
    }
    // Inserting an equal key into a std::set changes nothing, so the old entry has to go first.
    if (!isNew)
        m_schemes.erase(existing);
    m_schemes.insert(info);
    return true;
}

bool CanvasSchemeManager::openScheme()
{
    int index = m_nCurrentIndex;
    return m_pSQLCore->loadScheme(index);
}

bool CanvasSchemeManager::deleteScheme(int &index)
{
    const auto it = findScheme(index);
    if (it == m_schemes.end())
        return false;
    if (!m_pSQLCore->transaction())
        return false;
    // The list row and the item table go in one transaction, so neither can outlive the other.
    if (!m_pSQLCore->deleteSchemeInfo(index) || !m_pSQLCore->commit()) {
        m_pSQLCore->rollback();
        qCWarning(lcBoardCore) << "Scheme" << index << "not deleted";
        return false;
    }
    m_schemes.erase(it);
    return true;
}

bool CanvasSchemeManager::changedSchemeName(int &index, const QString &name)
{
    const auto it = findScheme(index);
    if (it == m_schemes.end())
        return false;
    if (!m_pSQLCore->changedSchemeName(index, name)) {
        qCWarning(lcBoardCore) << "Scheme" << index << "not renamed";
        return false;
    }
    // Set elements are const, so the entry is copied, changed and put back.
    SchemeDataInfo::SchemeInfo info = *it;
    info.name = name;
    m_schemes.erase(it);
    m_schemes.insert(info);
    return true;
}

std::set<SchemeDataInfo::SchemeInfo> CanvasSchemeManager::getSchemeInfoList() const
{
    return m_schemes;
}

QString CanvasSchemeManager::getSchemeName(int position) const
{
    // With indexes 0, 2 and 5 in the set, position 1 is the scheme with index 2.
    if (position < 0 || position >= int(m_schemes.size()))
        return QString();
    return std::next(m_schemes.begin(), position)->name;
}

SchemeDataInfo::SchemeInfo CanvasSchemeManager::getSchemeInfo(int position) const
{
    if (position < 0 || position >= int(m_schemes.size()))
        return SchemeDataInfo::SchemeInfo();
    return *std::next(m_schemes.begin(), position);
}

QImage CanvasSchemeManager::converToSamllImage(const QImage &image) const
{
    if (image.isNull())
        return QImage();
    // A 1920x1080 shot becomes 352x198: the width reaches its limit first and the height follows
    // the ratio.
    return image.scaled(m_thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
