/*
 * Persists a simulated processor in a folder and feeds it back after a restart. open() comes
 * first: it reads the stored files into m_saved and the record into m_commands, then leaves
 * m_record open for appending. restore() copies m_saved into the store, and saveStore() compares
 * the store with the same map to find what has to be written. The mutex covers m_saved and
 * m_record in the later calls; open() works without it, so it belongs before other threads use the
 * object.
 */
#include "DataFolder.h"

#include "FakeFileStore.h"

#include <QDir>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

const char kFiles[] = "files";
const char kCommands[] = "commands";

} // namespace

QString DataFolder::fileNameFor(const QString &storedName)
{
    // Letters, digits, '-', '.', '_' stay; '/' and everything else is %XX; a leading '.'
    // too, so that no name becomes ".", ".." or a hidden file.
    QString name = QString::fromLatin1(storedName.toUtf8().toPercentEncoding(QByteArray(), "~"));
    // "../x" is "..%2Fx" at this point and becomes "%2E.%2Fx"; decoding gives "../x" again.
    if (name.startsWith(QLatin1Char('.')))
        name.replace(0, 1, QStringLiteral("%2E"));
    // An empty name would name the folder itself, so it gets a marker that storedNameOf() tests
    // before it decodes.
    return name.isEmpty() ? QStringLiteral("%00") : name;
}

QString DataFolder::storedNameOf(const QString &fileName)
{
    if (fileName == QLatin1String("%00"))
        return QString();
    return QString::fromUtf8(QByteArray::fromPercentEncoding(fileName.toLatin1()));
}

bool DataFolder::open(const QString &path)
{
    m_path = QDir(path).absolutePath();
    QDir dir(m_path);
    if (!dir.mkpath(QLatin1String(kFiles))) {
        m_error = QStringLiteral("%1: cannot create the data folder").arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    const QDir files(dir.filePath(QLatin1String(kFiles)));
    for (const QString &name : files.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(files.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("%1: cannot be read: %2")
                          .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
            return false;
        }
        // Keyed by the decoded name, so that saveStore() can look up the store's names directly.
        m_saved.insert(storedNameOf(name), file.readAll());
    }
    m_record.setFileName(dir.filePath(QLatin1String(kCommands)));
    if (m_record.exists()) {
        if (!m_record.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("%1: cannot be read: %2")
                          .arg(QDir::toNativeSeparators(m_record.fileName()), m_record.errorString());
            return false;
        }
        const QByteArray all = m_record.readAll();
        m_record.close();
        // The record's final line break leaves an empty last piece, which is skipped like a blank
        // line.
        for (const QByteArray &line : all.split('\n')) {
            if (!line.trimmed().isEmpty())
                m_commands << line;
        }
        // A record cut short by a crash ends in half a line: the next command starts a new one.
        if (!all.isEmpty() && !all.endsWith('\n') && m_record.open(QIODevice::Append)) {
            m_record.write("\n");
            m_record.close();
        }
    }
    // Stays open from here on; addCommand() drops commands while the record is closed.
    if (!m_record.open(QIODevice::Append)) {
        m_error = QStringLiteral("%1: cannot be written: %2")
                      .arg(QDir::toNativeSeparators(m_record.fileName()), m_record.errorString());
        return false;
    }
    return true;
}

void DataFolder::restore(FakeFileStore *store)
{
    QMutexLocker locker(&m_mutex);
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
        store->setStored(it.key(), it.value());
}

void DataFolder::addCommand(const QByteArray &command)
{
    QMutexLocker locker(&m_mutex);
    if (!m_record.isOpen())
        return;
    // Commands are single lines; a stray line break would split one into two.
    QByteArray line = command;
    line.replace('\r', ' ').replace('\n', ' ');
    // The flush hands the line to the system at once, so it survives if the process dies. A
    // failure is reported and the simulation goes on.
    if (m_record.write(line + '\n') < 0 || !m_record.flush())
        std::fprintf(stderr, "Simulator: cannot record a command in %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(m_record.fileName())), qPrintable(m_record.errorString()));
}

void DataFolder::saveStore(const FakeFileStore &store)
{
    QMutexLocker locker(&m_mutex);
    if (m_path.isEmpty())
        return;
    const QDir files(QDir(m_path).filePath(QLatin1String(kFiles)));
    for (const QString &name : store.names()) {
        const QByteArray bytes = store.stored(name);
        const auto saved = m_saved.constFind(name);
        // The constEnd() test tells a name never saved from one saved with no bytes, so a new
        // empty file is still written.
        if (saved != m_saved.constEnd() && saved.value() == bytes)
            continue;
        // Written beside and renamed over the old file: a crash leaves the old or the new one.
        QSaveFile file(files.filePath(fileNameFor(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "Simulator: cannot save the stored file %s: %s\n", qPrintable(name),
                         qPrintable(file.errorString()));
            continue;
        }
        // Noted after a successful commit, so a failed save is tried again on the next call.
        m_saved.insert(name, bytes);
    }
}
