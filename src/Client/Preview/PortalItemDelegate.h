#pragma once

#include <QStyledItemDelegate>

// Places a tile of the preview strip over its item, leaving one line of text below it free
// for the input's name.
class PortalItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
