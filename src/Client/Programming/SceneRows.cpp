/*
 * Builds scene rows and switches a whole list between names and snapshots. Each row carries its
 * scene index and full name in item roles, so later calls need only the row: loadSnapshot finds
 * the picture by the stored index, and fullName reads the name back. Rows start in list-mode form,
 * so a list in icon mode needs applyIconMode after rows are added.
 */
#include "SceneRows.h"

#include "EditWindow.h"
#include "Helper.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QTextDocument>

// Inside a row of 212 by 122 this leaves 22 pixels of height for the name.
const QSize SceneRows::kIconSize(176, 100);

// The row belongs to no list yet: the caller owns it until it adds it to one.
QListWidgetItem *SceneRows::makeRow(int index, const QString &name, const QFont &font)
{
    auto *row = new QListWidgetItem;
    setName(row, name, font);
    row->setData(Qt::DecorationRole, QIcon());
    row->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter));
    row->setData(Qt::SizeHintRole, QSize(kRowWidth, kListRowHeight));
    row->setData(kIndexRole, index);
    row->setData(kKindRole, QStringLiteral("scene"));
    return row;
}

void SceneRows::setName(QListWidgetItem *row, const QString &name, const QFont &font)
{
    row->setData(Qt::DisplayRole, Helper::getElidedText(name, font, kRowWidth));
    // Names come from any client of the processor: shown as typed, never read as rich text.
    row->setData(Qt::ToolTipRole, name.isEmpty() ? QString() : Qt::convertFromPlainText(name));
    // The text may be elided and the tool tip is markup, so neither can give the name back;
    // fullName() reads this role.
    row->setData(kNameRole, name);
}

QString SceneRows::fullName(const QListWidgetItem *row)
{
    return row ? row->data(kNameRole).toString() : QString();
}

void SceneRows::applyListMode(QListWidget *list, bool drags)
{
    // Comes first because setViewMode resets flow and drag settings to the defaults of the mode;
    // the calls below then override them.
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    list->setIconSize(QSize(0, 0));
    list->setAcceptDrops(false);
    list->setDragEnabled(drags);
    list->verticalScrollBar()->setSingleStep(25);
    list->verticalScrollBar()->setPageStep(50);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *row = list->item(i);
        row->setData(Qt::SizeHintRole, QSize(kRowWidth, kListRowHeight));
        // Drops the loaded snapshots; applyIconMode reads them from their files again.
        row->setData(Qt::DecorationRole, QIcon());
        row->setData(Qt::TextAlignmentRole, int(Qt::AlignCenter));
    }
}

void SceneRows::applyIconMode(QListWidget *list, bool drags)
{
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setIconSize(kIconSize);
    list->setAcceptDrops(false);
    list->setDragEnabled(drags);
    list->verticalScrollBar()->setSingleStep(124);
    list->verticalScrollBar()->setPageStep(124);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *row = list->item(i);
        row->setData(Qt::SizeHintRole, QSize(kRowWidth, kIconRowHeight));
        row->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter | Qt::AlignBottom));
        loadSnapshot(row);
    }
}

QPixmap SceneRows::snapshot(int index)
{
    const QString path = EditWindow::snapshotPath(index);
    if (!QFile::exists(path))
        return QPixmap();
    // Decoded straight at the size the row shows: a wall-sized JPEG costs a fraction.
    QImageReader reader(path);
    const QSize size = reader.size();
    // A wall of 3840 x 1080 is read at 176 x 49. A very flat picture would round to a height of 0,
    // so each side is at least 1. When the size can't be told from the header, the picture is
    // decoded unscaled.
    if (size.isValid())
        reader.setScaledSize(size.scaled(kIconSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void SceneRows::loadSnapshot(QListWidgetItem *row)
{
    const QPixmap picture = snapshot(row->data(kIndexRole).toInt());
    row->setData(Qt::DecorationRole,
                 picture.isNull() ? QIcon(QStringLiteral(":/images/scene_lose")) : QIcon(picture));
}

// Gives an empty list when no row matches. A row without the index role reads as 0 and would match
// scene 0, so rows should come from makeRow.
QList<QListWidgetItem *> SceneRows::rowsOf(QListWidget *list, int index)
{
    QList<QListWidgetItem *> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(kIndexRole).toInt() == index)
            rows << list->item(i);
    }
    return rows;
}
