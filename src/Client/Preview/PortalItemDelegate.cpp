/*
 * Gives the tile its item's rectangle minus one font height: 122 pixels with a 15-pixel font leave
 * 107.
 */
#include "PortalItemDelegate.h"

void PortalItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    Q_UNUSED(index)
    QRect rect = option.rect;
    rect.setBottom(rect.bottom() - option.fontMetrics.height());
    editor->setGeometry(rect);
}
