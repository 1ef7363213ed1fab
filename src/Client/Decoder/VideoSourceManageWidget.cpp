/*
 * Edits the decoder's camera list in a tree of groups and sources. Refresh replaces the tree with
 * the list read from the decoder; adding, editing and deleting change only the tree; Save turns
 * the whole tree back into groups and sends them. The record stored in a source row is what gets
 * saved, the columns are only its display. Dialogs run their own event loop, in which a lost link
 * can empty the tree, so no item pointer is kept across the source dialog.
 */
#include "VideoSourceManageWidget.h"

#include "DecoderCommunication.h"
#include "DecoderLeftWidget.h"
#include "Common/InputDialog.h"
#include "Common/MessageBoxDialog.h"
#include "VideoSourceConfigDialog.h"
#include "VideoSourceItem.h"
#include "ui_VideoSourceManageWidget.h"

#include "VideoSourceProto.pb.h"

#include <QPersistentModelIndex>

using com::kq::protobuf::VideoSource;
using com::kq::protobuf::VideoSourceGroupManage;

namespace {

// An item's place in the tree's model, which follows the item and ends with it.
QPersistentModelIndex placeOf(const QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Without an item the place is invalid, which itemAt() turns back into null. The tree has two
    // levels at most, so the parent is looked up as a top-level row: the second source of the
    // first group becomes row 1 under row 0.
    if (!item)
        return QPersistentModelIndex();
    const QAbstractItemModel *model = tree->model();
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return QPersistentModelIndex(model->index(tree->indexOfTopLevelItem(item), 0));
    const QModelIndex group = model->index(tree->indexOfTopLevelItem(parent), 0);
    return QPersistentModelIndex(model->index(parent->indexOfChild(item), 0, group));
}

// The item at a place; null when the item is gone.
QTreeWidgetItem *itemAt(const QTreeWidget *tree, const QPersistentModelIndex &place)
{
    if (!place.isValid())
        return nullptr;
    if (!place.parent().isValid())
        return tree->topLevelItem(place.row());
    // The index of a child only gives its row within the group, so the group has to be found
    // first.
    QTreeWidgetItem *group = tree->topLevelItem(place.parent().row());
    return group ? group->child(place.row()) : nullptr;
}

} // namespace

VideoSourceManageWidget::VideoSourceManageWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::VideoSourceManageWidget)
{
    m_ui->setupUi(this);
    // Room for a seven-character name below a group and for an address.
    const int widths[] = {260, 140, 160, 160};
    for (int column = 0; column < 4; ++column)
        m_ui->treeWidgetVideoSource->setColumnWidth(column, widths[column]);
    initConnect();
}

VideoSourceManageWidget::~VideoSourceManageWidget()
{
    delete m_ui;
}

void VideoSourceManageWidget::initConnect()
{
    DecoderCommunication *decoder = DecoderCommunication::getInstance();
    // A hidden page skips the read, since showEvent() does it when the page appears. Passing
    // `this` as context ends the connection together with the widget.
    connect(decoder, &DecoderCommunication::connected, this, [this] {
        if (isVisible())
            on_pushButtonRefresh_clicked();
    });
    connect(decoder, &DecoderCommunication::disconnected, m_ui->treeWidgetVideoSource, &QTreeWidget::clear);
}

void VideoSourceManageWidget::showEvent(QShowEvent *event)
{
    // Each show with a live link reads the list again and so replaces changes that were not saved.
    QWidget::showEvent(event);
    if (DecoderCommunication::getInstance()->isConnected)
        on_pushButtonRefresh_clicked();
}

// Writes the stored record and all columns together, so that the row shows what Save will send.
// Changing a column alone would not reach the decoder.
void VideoSourceManageWidget::writeSource(QTreeWidgetItem *item, const VideoSource &source)
{
    item->setText(0, QString::fromStdString(source.name()));
    item->setData(0, VideoSourceItem::SourceRole, VideoSourceItem::encode(source));
    item->setText(1, VideoSourceItem::makeName(source.type()));
    item->setText(2, QString::fromStdString(source.addr()));
    item->setText(3, QString::fromStdString(source.username()));
    item->setText(4, QString::number(source.mediaport()));
}

void VideoSourceManageWidget::on_pushButtonRefresh_clicked()
{
    VideoSourceGroupManage groups;
    // The list is read and checked before the tree is cleared, so a failure leaves the present
    // rows in place.
    if (!DecoderCommunication::getInstance()->getVideoSource(&groups) || !VideoSourceItem::withinCardLimits(groups)) {
        MessageBoxDialog::error(nullptr, tr("获取视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QTreeWidget *tree = m_ui->treeWidgetVideoSource;
    tree->clear();
    QTreeWidgetItem *last = nullptr;
    const QList<QTreeWidgetItem *> rows = VideoSourceItem::createItems(groups, &last);
    // Group rows hold no record and are passed over. The lambda captures nothing, so it can call
    // writeSource() only because that is static.
    const auto showColumns = [](QTreeWidgetItem *row) {
        VideoSource camera;
        if (VideoSourceItem::source(row, &camera))
            writeSource(row, camera);
    };
    for (QTreeWidgetItem *row : rows) {
        showColumns(row);
        for (int i = 0; i < row->childCount(); ++i)
            showColumns(row->child(i));
    }
    // The tree takes over the rows here, after their columns are filled, so that filling them
    // sends no change signals. A row can become current only once it is in the tree.
    tree->addTopLevelItems(rows);
    if (last)
        tree->setCurrentItem(last);
}

void VideoSourceManageWidget::on_pushButtonAddGroup_clicked()
{
    InputDialog dialog(nullptr, tr("添加分组"), tr("请输入分组名："), QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new group is appended at the top level and depends on no existing row, so a tree emptied
    // during the dialog does not matter.
    QTreeWidgetItem *group = VideoSourceItem::createGroupItem(dialog.getText());
    m_ui->treeWidgetVideoSource->addTopLevelItem(group);
    m_ui->treeWidgetVideoSource->setCurrentItem(group);
}

void VideoSourceManageWidget::on_pushButtonAdd_clicked()
{
    QTreeWidget *tree = m_ui->treeWidgetVideoSource;
    // The dialog runs its own event loop, in which the tree may be emptied (the link closed):
    // the place is found again afterwards.
    const QPersistentModelIndex place = placeOf(tree, tree->currentItem());
    VideoSourceConfigDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTreeWidgetItem *item = VideoSourceItem::createSourceItem(dialog.getVideoSource());
    // createSourceItem() sets only the name and the stored data; this adds the other columns.
    writeSource(item, dialog.getVideoSource());
    // The new source goes into the selected group, or to the end of the group of the selected
    // source. With nothing selected, a source outside any group, or a row that vanished during the
    // dialog, it goes to the top level.
    QTreeWidgetItem *current = itemAt(tree, place);
    if (VideoSourceItem::isGroup(current))
        current->addChild(item);
    else if (current && current->parent())
        current->parent()->addChild(item);
    else
        tree->addTopLevelItem(item);
    tree->setCurrentItem(item);
}

void VideoSourceManageWidget::on_treeWidgetVideoSource_itemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    VideoSource source;
    // Double clicks on group rows, or on rows whose record cannot be read, open no dialog.
    if (!VideoSourceItem::source(item, &source))
        return;
    QTreeWidget *tree = m_ui->treeWidgetVideoSource;
    const QPersistentModelIndex place = placeOf(tree, item);
    VideoSourceConfigDialog dialog;
    dialog.setVideoSource(source);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // If the row went away while the dialog was open, the edit is dropped.
    if (QTreeWidgetItem *edited = itemAt(tree, place))
        writeSource(edited, dialog.getVideoSource());
}

void VideoSourceManageWidget::on_pushButtonDelete_clicked()
{
    // Deleting an item also takes it out of the tree, and a group takes its sources along. Without
    // a current item this deletes null, which does nothing.
    delete m_ui->treeWidgetVideoSource->currentItem();
}

void VideoSourceManageWidget::on_pushButtonClear_clicked()
{
    m_ui->treeWidgetVideoSource->clear();
}

// Builds the list in tree order and numbers the sources from 0 across all groups. A group "A" with
// two sources followed by a loose source becomes "A" with ids 0 and 1 and an unnamed group with id
// 2. The unnamed group is what createItems() turns into a loose row again at the next refresh.
VideoSourceGroupManage VideoSourceManageWidget::groupsFromTree() const
{
    VideoSourceGroupManage groups;
    int id = 0;
    const auto add = [&id](com::kq::protobuf::VideoSourceGroup *group, const QTreeWidgetItem *row) {
        VideoSource *camera = group->add_videosources();
        // This clears and refills the record, so the id has to be set afterwards; the old id in
        // the row is replaced.
        VideoSourceItem::source(row, camera);
        camera->set_id(id++);
    };
    const QTreeWidget *tree = m_ui->treeWidgetVideoSource;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        com::kq::protobuf::VideoSourceGroup *group = groups.add_groups();
        if (VideoSourceItem::isSource(row)) {
            add(group, row);
            continue;
        }
        // The name comes from the shown text, as group rows store no record. A group without
        // sources is still sent.
        group->set_groupname(row->text(0).toStdString());
        for (int k = 0; k < row->childCount(); ++k)
            add(group, row->child(k));
    }
    return groups;
}

void VideoSourceManageWidget::on_pushButtonSave_clicked()
{
    // Sends the complete list, not just the changes. After a failure the tree stays as it is, so
    // the operator can save again.
    if (!DecoderCommunication::getInstance()->setVideoSource(groupsFromTree())) {
        MessageBoxDialog::error(nullptr, tr("保存视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (DecoderLeftWidget *panel = DecoderLeftWidget::getInstance())
        panel->refreshVideoSource();
    MessageBoxDialog::success(nullptr, tr("保存成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
