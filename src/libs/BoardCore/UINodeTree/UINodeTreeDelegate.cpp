/*
 * Edits a canvas row's name in a line edit that is filled from the node and written back through
 * the item model. Indexes arrive from the view in proxy coordinates, so the node lookup maps them
 * to the source first; setProxyModel() must have run before a node can be found.
 */
#include "UINodeTreeDelegate.h"

#include "UINodeItem.h"
#include "UINodeSortFilterProxyModel.h"

#include <QLineEdit>

UINodeTreeDelegate::UINodeTreeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void UINodeTreeDelegate::setProxyModel(UINodeSortFilterProxyModel *proxy)
{
    m_pProxyModel = proxy;
}

// Only a source index carries a UINodeItem in its internal pointer; a proxy index's pointer is the
// proxy's own data, and casting it would read foreign memory. Null for an invalid index or without
// a proxy.
UINodeItem *UINodeTreeDelegate::nodeOf(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !m_pProxyModel)
        return nullptr;
    const QModelIndex source = m_pProxyModel->mapToSource(proxyIndex);
    return source.isValid() ? static_cast<UINodeItem *>(source.internalPointer()) : nullptr;
}

QSize UINodeTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(option.decorationSize.width(), 30);
}

QWidget *UINodeTreeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    UINodeItem *node = nodeOf(index);
    if (!node || !node->isCanvasNode())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QLineEdit(parent);
    editor->setText(node->getName());
    return editor;
}

void UINodeTreeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    UINodeItem *node = nodeOf(index);
    if (lineEdit && node) {
        lineEdit->setText(node->getName());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void UINodeTreeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!model || !index.isValid() || !lineEdit)
        return;
    const QString text = lineEdit->text();
    // An emptied editor leaves the old name in place; the model may still refuse any other text.
    if (text.isEmpty())
        return;
    model->setData(index, text, Qt::EditRole);
}
