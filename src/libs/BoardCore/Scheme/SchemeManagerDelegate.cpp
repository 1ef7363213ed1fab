/*
 * Draws a scheme row as a tile and edits its name in place. Painting and filling the editor pass
 * the row number to the CanvasSchemeManager singleton instead of asking the model for data, so
 * rows must match that store's order. A finished edit goes the other way, through the model's
 * setData, which renames the scheme and notifies the views.
 */
#include "SchemeManagerDelegate.h"

#include "CanvasSchemeManager.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {
const QColor kAccent(253, 135, 50);
const QColor kNormalFill(100, 100, 100);
}

SchemeManagerDelegate::SchemeManagerDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void SchemeManagerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SchemeDataInfo::SchemeInfo info = CanvasSchemeManager::getInstance()->getSchemeInfo(index.row());
    const QRect &r = option.rect;
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(kAccent);
    QColor fill = kNormalFill;
    // Selection is tested first, so a selected tile under the mouse keeps the solid accent colour;
    // hover alone gives the translucent one.
    if (option.state & QStyle::State_Selected) {
        fill = kAccent;
    } else if (option.state & QStyle::State_MouseOver) {
        fill = kAccent;
        fill.setAlpha(100);
    }
    painter->setBrush(fill);
    painter->drawRoundedRect(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), 4, 4);

    // The thumbnail is fitted into the tile above the name line and centred there. For a 320 x 180
    // tile and a font height of 16, a is 316 and b is 156; a 352 x 288 picture has ratio 1.22, so
    // h is min(258, 156) = 156 and w is 190.
    const int fontHeight = painter->fontMetrics().height();
    if (!info.thumbnail.isNull() && info.thumbnail.height() > 0) {
        const int a = x2 - x1 - 3;
        const int b = y2 - y1 - fontHeight - 7;
        const double ratio = double(info.thumbnail.width()) / info.thumbnail.height();
        const int h = std::min(int(a / ratio), b);
        const int w = int(ratio * h);
        if (w > 0 && h > 0)
            painter->drawImage(QRect(x1 + 2 + (a - w) / 2, y1 + 3 + (b - h) / 2, w, h), info.thumbnail);
    }

    painter->setPen(Qt::white);
    painter->drawText(QRect(x1, y1, x2 - x1 + 1, y2 - y1 - 1), Qt::AlignHCenter | Qt::AlignBottom, info.name);
    painter->restore();
}

QSize SchemeManagerDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(320, 180);
}

QWidget *SchemeManagerDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setText(CanvasSchemeManager::getInstance()->getSchemeName(index.row()));
    return editor;
}

void SchemeManagerDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setText(CanvasSchemeManager::getInstance()->getSchemeName(index.row()));
}

void SchemeManagerDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // An empty text is dropped here, so the scheme keeps its previous name.
    if (!model || !index.isValid() || !lineEdit || lineEdit->text().isEmpty())
        return;
    model->setData(index, lineEdit->text(), Qt::EditRole);
}

void SchemeManagerDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int fontHeight = option.fontMetrics.height();
    const QRect &r = option.rect;
    // The editor covers the strip where paint() puts the name, and is two pixels taller than the
    // font.
    editor->setGeometry(QRect(QPoint(r.left(), r.bottom() - fontHeight + 1), QPoint(r.right(), r.bottom() + 2)));
}
