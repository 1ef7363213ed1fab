#pragma once

#include "DeviceFileStore.h"

#include <QByteArray>
#include <QString>

#include <set>

// What one device list file logs: each list keeps the texts its users know.
struct DeviceListTexts
{
    const char *fileName;   // "Sg.dat"
    const char *cutShort;   // detail logged when the records end early
    const char *empty;      // no record in the file
    const char *readFailed; // the file could not be read
    const char *saveFailed; // the file could not be written
    const char *pieceFailed; // a piece of the file was refused (debug: the link logged it)
    const char *count;      // label of the record count
};

// A set of index-keyed records kept on the processor as one device file that holds a
// magic number and the records. Remembers why its last load ended as it did, refuses a
// whole-file rewrite it could lose records with, and puts the set back when a write fails.
template<typename Record>
class DeviceRecordList
{
public:
    using Set = std::set<Record>;

    DeviceRecordList(qint32 magic, const DeviceListTexts &texts)
        : m_magic(magic)
        , m_texts(texts)
    {
    }

    Set records;
    DeviceListStatus status = DeviceListStatus::NotLoaded;

    // Defined in DeviceRecordListImpl.h, which the library's list managers include: these log
    // to the library's category and read and write the records' stream form.
    QByteArray serialize(const Set &set) const;
    DeviceListStatus parse(const QByteArray &content, Set &set) const;
    bool load();
    bool save();

    // Saves the set; when the write fails the set goes back to `before`.
    bool saveOrRestore(const Set &before)
    {
        if (save())
            return true;
        records = before;
        return false;
    }

    void clear()
    {
        records.clear();
        status = DeviceListStatus::Replaced;
    }

    // The operator agreed to replace a file that was read and found damaged: the next save
    // writes the list as it stands. Refused after any other load (a failed read stays refused).
    bool replaceDamaged()
    {
        if (status != DeviceListStatus::Corrupt)
            return false;
        status = DeviceListStatus::Replaced;
        return true;
    }

    // The smallest index no record holds.
    int freeIndex() const
    {
        int candidate = 0;
        for (const Record &record : records) {
            if (record.index != candidate)
                break;
            ++candidate;
        }
        return candidate;
    }

    Record byIndex(int index) const
    {
        const auto it = records.find(key(index));
        return it == records.end() ? Record() : *it;
    }

    Record byName(const QString &name) const
    {
        for (const Record &record : records) {
            if (record.name == name)
                return record;
        }
        return Record();
    }

    bool remove(int index)
    {
        const auto it = records.find(key(index));
        if (it == records.end())
            return false;
        const Set before = records;
        records.erase(it);
        return saveOrRestore(before);
    }

    // Replaces the record at `index`; refused when there is none, or when the record
    // moves to an index another record holds (one of the two would be lost).
    bool modify(int index, const Record &record)
    {
        const auto it = records.find(key(index));
        if (it == records.end())
            return false;
        if (record.index != index && records.count(record) > 0)
            return false;
        const Set before = records;
        records.erase(it);
        records.insert(record);
        return saveOrRestore(before);
    }

private:
    static Record key(int index)
    {
        Record record;
        record.index = index;
        return record;
    }

    QString fileName() const { return QString::fromUtf8(m_texts.fileName); }

    qint32 m_magic;
    DeviceListTexts m_texts;
};
