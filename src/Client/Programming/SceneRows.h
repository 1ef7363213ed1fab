#pragma once

#include "define.h"

#include <QSize>
#include <QString>

class QFont;
class QListWidget;
class QListWidgetItem;

// The rows the scene list and the polling plan share: one scene each, role 256 its index,
// role 257 "scene" (so a row dropped on the canvas calls it), the full name as a plain-text
// tool tip and the name elided to the row width as its text. In list mode the rows show
// names only; in icon mode each shows the scene's snapshot, read at icon size.
class SceneRows
{
public:
    static constexpr int kIndexRole = 256;
    static constexpr int kKindRole = 257;
    // The full name, kept beside the elided text and the tool tip.
    static constexpr int kNameRole = 258;
    static constexpr int kRowWidth = 212;
    static constexpr int kListRowHeight = 48;
    static constexpr int kIconRowHeight = 122;
    static const QSize kIconSize;

    // A list-mode row of a scene index and its name (empty for a scene the cache lacks).
    static QListWidgetItem *makeRow(int index, const QString &name, const QFont &font);
    // Gives the row a new name: text, tool tip and full name.
    static void setName(QListWidgetItem *row, const QString &name, const QFont &font);
    static QString fullName(const QListWidgetItem *row);

    // Switch the view and every row to list or icon mode; drags as asked, never drops.
    static void applyListMode(QListWidget *list, bool drags);
    static void applyIconMode(QListWidget *list, bool drags);
    // Reads the snapshot of one row again (or the lost-snapshot picture).
    static void loadSnapshot(QListWidgetItem *row);
    // Rows of one scene index.
    static QList<QListWidgetItem *> rowsOf(QListWidget *list, int index);
    // The snapshot decoded to fit the icon size, null when there is no readable file.
    static QPixmap snapshot(int index);
};
