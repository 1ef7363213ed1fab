#pragma once

#include <QIcon>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QToolButton;

// The two looks of the matrix scene lists (the scene list and the polling list): text rows,
// or thumbnails of the scene snapshots. Rows carry the scene index under role 256 and the
// kind "scene" under role 257.
namespace MatrixSceneView {

constexpr int kIndexRole = Qt::UserRole;    // 256
constexpr int kKindRole = Qt::UserRole + 1; // 257
constexpr int kRowWidth = 212;

// A list row of a scene: the name elided to the row width in `list`'s font, the full name as
// tool tip.
QListWidgetItem *createItem(const QListWidget *list, int index, const QString &name);
// Sets a row's text and tool tip from a scene name.
void setItemName(const QListWidget *list, QListWidgetItem *item, const QString &name);
// Text rows: 212 x 48, no icon, centred.
void applyListMode(QListWidget *list);
// Thumbnails: 212 x 122, the snapshot as icon (the "lost" picture without one), the text at the
// bottom; the snapshots are read anew.
void applyIconMode(QListWidget *list);
// Switches to the icon view or the text rows with the two mode buttons set to match; rows can
// be dragged out of the list when `drag` is set.
void applyMode(QListWidget *list, QToolButton *listButton, QToolButton *iconButton, bool icon, bool drag);
// Selects every row of scene `index`; nothing when no row has it.
void selectScene(QListWidget *list, int index);
// Reads the icons of every row again (icon mode only).
void reloadIcons(QListWidget *list);
// The snapshot of scene `index` at the thumbnail size, or the "lost" picture.
QIcon snapshotIcon(int index);

} // namespace MatrixSceneView
