/*
 * Keeps the navigation rows in a QStandardItemModel owned by the view, while badge texts live
 * apart in a map keyed by item text. Adding by parent text first gathers the matches recursively,
 * then appends under each one. Badge lookups go from a model index through its display text to the
 * map.
 */
#include "QtNavTreeView.h"

#include "QtNavTreeDelegate.h"

#include <QStandardItemModel>

QtNavTreeView::QtNavTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(false);
    setStyleSheet(QStringLiteral("QTreeView::branch {image:none;}"));
    setItemDelegate(new QtNavTreeDelegate(this, this));
}

QStandardItem *QtNavTreeView::addItem(const QString &text, QStandardItem *parent)
{
    auto *item = new QStandardItem(text);
    if (parent)
        parent->appendRow(item);
    else
        m_model->appendRow(item);
    return item;
}

void QtNavTreeView::addItem(const QString &text, const QString &parentText)
{
    // Collect first: adding while walking the tree would visit the new children too.
    QList<QStandardItem *> parents;
    collectItems(m_model->invisibleRootItem(), parentText, parents);
    for (QStandardItem *parent : qAsConst(parents))
        addItem(text, parent);
}

void QtNavTreeView::collectItems(QStandardItem *parent, const QString &text, QList<QStandardItem *> &found) const
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem *child = parent->child(row, 0);
        if (!child)
            continue;
        if (child->text() == text)
            found.append(child);
        // Descends into matches too, so an item nested under another with the same text is also
        // found.
        collectItems(child, text, found);
    }
}

void QtNavTreeView::setItemInfo(const QString &text, const QString &info)
{
    // Items sharing a text share this badge. The map lies outside the model, so no model signal
    // repaints the rows.
    m_infos.insert(text, info);
    viewport()->update();
}

QString QtNavTreeView::infoStr(const QModelIndex &index) const
{
    return m_infos.value(index.data(Qt::DisplayRole).toString());
}
