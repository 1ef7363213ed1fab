#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTreeWidgetItem;

namespace com::kq::protobuf {
class VideoSource;
class VideoSourceGroupManage;
} // namespace com::kq::protobuf

// The camera source rows of the decoder pages' trees. Column 0 of a row carries its kind under
// Qt::UserRole + 1 ("group" or "ipc"); a source row also the int -1 under Qt::UserRole (the drag
// contract of the channel cells) and its whole VideoSource in protobuf encoding under
// Qt::UserRole + 2, the row's authoritative copy.
namespace VideoSourceItem {

constexpr int KindRole = 0x0100 + 1;   // Qt::UserRole + 1
constexpr int SourceRole = 0x0100 + 2; // Qt::UserRole + 2

QByteArray encode(const com::kq::protobuf::VideoSource &source);
// False (and `source` cleared) for bytes that are no VideoSource.
bool decode(const QByteArray &bytes, com::kq::protobuf::VideoSource *source);
// The value name of a camera make (VideoSource::E_IPC_Type), "HIKVISION"; empty for another value.
QString makeName(int make);

QTreeWidgetItem *createGroupItem(const QString &name);
QTreeWidgetItem *createSourceItem(const com::kq::protobuf::VideoSource &source);
bool isGroup(const QTreeWidgetItem *item);
bool isSource(const QTreeWidgetItem *item);
// The record of a source row; false for another row or broken data.
bool source(const QTreeWidgetItem *item, com::kq::protobuf::VideoSource *out);

// Camera sources, and groups of them, that a decoder card holds at most.
constexpr int kMaxSources = 1024;
constexpr int kMaxGroups = 1024;
// Whether a source list read from a decoder stays within what a card holds; a longer one comes
// from a faulty card and is refused whole (rows for millions of sources would hold the thread
// for minutes and take gigabytes).
bool withinCardLimits(const com::kq::protobuf::VideoSourceGroupManage &groups);

// The rows of a decoder's source list, in order: a group with a name becomes a group row
// holding its sources, the sources of a group without a name stand on their own. `last` is
// the row made last (null for an empty list).
QList<QTreeWidgetItem *> createItems(const com::kq::protobuf::VideoSourceGroupManage &groups,
                                     QTreeWidgetItem **last = nullptr);

} // namespace VideoSourceItem
