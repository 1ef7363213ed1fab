/*
 * Builds scene rows and switches a list between text rows and snapshot thumbnails. Each row
 * carries its scene index as data, which selection and icon loading use to find the scene again.
 * applyMode() is the entry for a full switch: it sets the buttons, then the look, then dragging.
 * It has to be applied again after a list is refilled, because new rows start as text rows.
 */
#include "MatrixSceneView.h"

#include "Helper.h"
#include "MatrixWindow.h"

#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>

namespace MatrixSceneView {

namespace {

const QSize kIconSize(176, 100);

} // namespace

QListWidgetItem *createItem(const QListWidget *list, int index, const QString &name)
{
    // Not yet in a list: the caller adds it and so passes on ownership. The list argument only
    // supplies the font for shortening the name.
    auto *item = new QListWidgetItem;
    item->setData(kIndexRole, index);
    item->setData(kKindRole, QStringLiteral("scene"));
    item->setSizeHint(QSize(kRowWidth, 48));
    item->setIcon(QIcon());
    item->setTextAlignment(Qt::AlignCenter);
    setItemName(list, item, name);
    return item;
}

void setItemName(const QListWidget *list, QListWidgetItem *item, const QString &name)
{
    // The tool tip is also the store of the full name: renaming and the plan editor read it back,
    // as the text may be cut.
    item->setToolTip(name);
    item->setText(Helper::getElidedText(name, list->font(), kRowWidth));
}

QIcon snapshotIcon(int index)
{
    const QString path = MatrixWindow::snapshotPath(index);
    if (QFileInfo::exists(path)) {
        // Decoded at the thumbnail size: a full-size picture per row would cost a full decode
        // on every reload.
        QImageReader reader(path);
        const QSize size = reader.size();
        // Keeps the proportions inside 176 x 100: a 1920 x 1080 snapshot is read as 176 x 99. If
        // the size cannot be told beforehand, the picture is read at full size.
        if (size.isValid())
            reader.setScaledSize(size.scaled(kIconSize, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        // An unreadable file ends in the same substitute picture as a missing one.
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image));
    }
    return QIcon(QStringLiteral(":/images/scene_lose"));
}

void applyListMode(QListWidget *list)
{
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    list->setIconSize(QSize(0, 0));
    list->setAcceptDrops(false);
    list->verticalScrollBar()->setSingleStep(25);
    list->verticalScrollBar()->setPageStep(50);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setSizeHint(QSize(kRowWidth, 48));
        item->setIcon(QIcon());
        item->setTextAlignment(Qt::AlignCenter);
    }
}

void applyIconMode(QListWidget *list)
{
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setIconSize(kIconSize);
    list->setAcceptDrops(false);
    // The view mode turns movement on; rows are only dragged out.
    list->setMovement(QListView::Static);
    list->verticalScrollBar()->setSingleStep(124);
    list->verticalScrollBar()->setPageStep(124);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setSizeHint(QSize(kRowWidth, 122));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    // Must come after setViewMode(), since reloadIcons() does nothing in list mode.
    reloadIcons(list);
}

void applyMode(QListWidget *list, QToolButton *listButton, QToolButton *iconButton, bool icon, bool drag)
{
    listButton->setChecked(!icon);
    iconButton->setChecked(icon);
    if (icon)
        applyIconMode(list);
    else
        applyListMode(list);
    // Has to be last: setMovement(Static) in applyIconMode() also turns dragging off, which would
    // undo an earlier setting.
    list->setDragEnabled(drag);
}

void selectScene(QListWidget *list, int index)
{
    for (int i = 0; i < list->count(); ++i) {
        // The loop goes on after a match, since a plan can hold the same scene in several rows.
        if (list->item(i)->data(kIndexRole).toInt() == index)
            list->item(i)->setSelected(true);
    }
}

void reloadIcons(QListWidget *list)
{
    if (list->viewMode() != QListView::IconMode)
        return;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setIcon(snapshotIcon(item->data(kIndexRole).toInt()));
    }
}

} // namespace MatrixSceneView
