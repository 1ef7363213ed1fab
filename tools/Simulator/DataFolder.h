#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

class FakeFileStore;

// What a simulated processor keeps across restarts, in one folder:
//   files/     the file store (accounts, resolutions, layouts, ...), one file per stored name
//   commands   every command that changed the chassis, in arrival order, one per line
// A restart puts the files back into the store and replays the commands on the chassis
// described by the chassis file, so the chassis ends where it was. Stored names come from
// the Client; they are escaped into file names that stay inside files/.
class DataFolder
{
public:
    // Creates the folder when needed and reads what it holds; false with errorString().
    bool open(const QString &path);
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    QList<QByteArray> commands() const { return m_commands; }
    // Loads the stored files into the store.
    void restore(FakeFileStore *store);

    // Appends one command (without CR LF) to the record; called on the fake's thread.
    void addCommand(const QByteArray &command);
    // Writes the store's files that changed since the last call (each replaced whole).
    void saveStore(const FakeFileStore &store);

    static QString fileNameFor(const QString &storedName);
    static QString storedNameOf(const QString &fileName);

private:
    QString m_path;
    QString m_error;
    QList<QByteArray> m_commands;
    QHash<QString, QByteArray> m_saved; // stored name -> bytes on disk
    QFile m_record;
    QMutex m_mutex;
};
