/*
 * Converts camera records to tree rows and back. A row carries its record as protobuf bytes, so
 * encode() and decode() are the only way in and out, and the kind stored beside it tells source
 * rows from group rows. createItems() builds the rows of a complete source list from these pieces;
 * withinCardLimits() is the check to run on such a list beforehand.
 */
#include "VideoSourceItem.h"

#include "VideoSourceProto.pb.h"

#include <QDebug>
#include <QIcon>
#include <QTreeWidgetItem>

using com::kq::protobuf::VideoSource;

namespace VideoSourceItem {

namespace {

const QString kGroup = QStringLiteral("group");
const QString kSource = QStringLiteral("ipc");

} // namespace

QByteArray encode(const VideoSource &source)
{
    std::string bytes;
    source.SerializeToString(&bytes);
    // The length is passed explicitly because the encoding may contain zero bytes.
    return QByteArray(bytes.data(), int(bytes.size()));
}

bool decode(const QByteArray &bytes, VideoSource *source)
{
    source->Clear();
    if (source->ParseFromArray(bytes.constData(), bytes.size()))
        return true;
    // A failed parse can leave some fields filled, so they are dropped again.
    source->Clear();
    return false;
}

QString makeName(int make)
{
    if (!VideoSource::E_IPC_Type_IsValid(make))
        return QString();
    return QString::fromStdString(VideoSource::E_IPC_Type_Name(static_cast<VideoSource::E_IPC_Type>(make)));
}

QTreeWidgetItem *createGroupItem(const QString &name)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setIcon(0, QIcon(QStringLiteral(":/icons/folder")));
    item->setData(0, KindRole, kGroup);
    return item;
}

QTreeWidgetItem *createSourceItem(const VideoSource &source)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(source.name()));
    item->setIcon(0, QIcon(QStringLiteral(":/icons/resource/icons/ipc.png")));
    item->setData(0, Qt::UserRole, int(-1));
    item->setData(0, KindRole, kSource);
    item->setData(0, SourceRole, encode(source));
    return item;
}

bool isGroup(const QTreeWidgetItem *item)
{
    return item && item->data(0, KindRole).toString() == kGroup;
}

bool isSource(const QTreeWidgetItem *item)
{
    return item && item->data(0, KindRole).toString() == kSource;
}

bool source(const QTreeWidgetItem *item, VideoSource *out)
{
    // Cleared before the row is checked, so a group row or a null item leaves an empty record and
    // not the caller's old values.
    out->Clear();
    return isSource(item) && decode(item->data(0, SourceRole).toByteArray(), out);
}

bool withinCardLimits(const com::kq::protobuf::VideoSourceGroupManage &groups)
{
    // Sources are summed over all groups: 1024 groups of one source each just pass, one more
    // source in any of them is refused.
    qint64 sources = 0;
    for (const auto &group : groups.groups())
        sources += group.videosources_size();
    if (groups.groups_size() <= kMaxGroups && sources <= kMaxSources)
        return true;
    qWarning().noquote() << QStringLiteral("source list refused: %1 groups and %2 sources, more than a card holds (%3 and %4)")
                                .arg(groups.groups_size())
                                .arg(sources)
                                .arg(kMaxGroups)
                                .arg(kMaxSources);
    return false;
}

// The rows belong to no tree yet; the caller has to add them to one or delete them. A group "A"
// with two cameras followed by an unnamed group with one gives two rows, "A" with two children and
// the single camera, and `last` is that camera. An unnamed group without sources leaves no trace,
// while a named empty one still gets its row.
QList<QTreeWidgetItem *> createItems(const com::kq::protobuf::VideoSourceGroupManage &groups, QTreeWidgetItem **last)
{
    QList<QTreeWidgetItem *> rows;
    QTreeWidgetItem *made = nullptr;
    for (const auto &group : groups.groups()) {
        QTreeWidgetItem *groupItem = nullptr;
        if (!group.groupname().empty()) {
            groupItem = createGroupItem(QString::fromStdString(group.groupname()));
            rows.append(groupItem);
            made = groupItem;
        }
        for (const VideoSource &camera : group.videosources()) {
            made = createSourceItem(camera);
            if (groupItem)
                groupItem->addChild(made);
            else
                rows.append(made);
        }
    }
    if (last)
        *last = made;
    return rows;
}

} // namespace VideoSourceItem
