/*
 * Draws a row in two layers, the optional plate first and the style's normal item on top, with
 * colours chosen from the state stored in the row.
 */
#include "OutputCardListDelegate.h"

#include "OutputCardListWidget.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

OutputCardListDelegate::OutputCardListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void OutputCardListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The option arrives const, so the row's changes go into a copy.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.decorationSize = QSize(42, 40);
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const int state = index.data(OutputCardListWidget::kStateRole).toInt();
    if (state == OutputCardListWidget::OnShownWall || state == OutputCardListWidget::OnOtherWall) {
        // The style picks the colour group by the row's state; setting all three keeps the grey in
        // inactive windows and disabled rows.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            opt.palette.setColor(group, QPalette::Text, Qt::lightGray);
    }
    // Painted before the item, or it would cover the icon and text.
    if (state == OutputCardListWidget::OnShownWall) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(opt.rect), 4, 4);
        painter->fillPath(plate, QColor(43, 43, 48, 204));
        painter->restore();
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
