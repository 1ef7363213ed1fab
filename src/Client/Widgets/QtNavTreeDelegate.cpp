/*
 * Draws the rows of the navigation tree in the same style as the list: background band, plus or
 * minus mark, label and badge. Colours, expansion state and badge text come from the view, while
 * the model tells whether a row has children.
 */
#include "QtNavTreeDelegate.h"

#include "QtNavListDelegate.h"
#include "QtNavTreeView.h"

#include <QPainter>
#include <QPixmap>

QtNavTreeDelegate::QtNavTreeDelegate(QtNavTreeView *view, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_model(view ? view->model() : nullptr)
{
    Q_ASSERT(m_view);
}

QSize QtNavTreeDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(50, 30);
}

void QtNavTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_view || !m_model)
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const bool selected = option.state & QStyle::State_Selected;
    QColor backColor = m_view->normalBackColor();
    QColor textColor = m_view->normalTextColor();
    if (selected) {
        backColor = m_view->selectedBackColor();
        textColor = m_view->selectedTextColor();
    } else if (option.state & QStyle::State_MouseOver) {
        backColor = m_view->hoverBackColor();
        textColor = m_view->hoverTextColor();
    }

    // The whole row band, indentation included, whatever the view's place in its parent.
    const QRect r = option.rect;
    painter->fillRect(QRect(0, r.top(), m_view->viewport()->width(), r.height()), backColor);

    // The mark takes the row's text colour, so it stays visible in the three looks. Its position
    // starts from r.left(), so it moves right with the depth of the row, unlike the background
    // band.
    if (m_model->hasChildren(index)) {
        QPixmap pixmap(18, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(textColor, 2));
        p.drawLine(8, 8, 18, 8);
        // A collapsed row gets the vertical stroke that makes the minus a plus.
        if (!m_view->isExpanded(index))
            p.drawLine(12, 4, 12, 12);
        p.end();
        painter->drawPixmap(QRect(r.left() + 1, (r.top() + r.bottom()) / 2 - 7, 16, 16), pixmap);
    }

    painter->setPen(textColor);
    painter->setFont(QFont(QStringLiteral("Microsoft Yahei"), 9));
    painter->drawText(r.adjusted(25, 0, -25, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());

    // An empty text means no badge. The shared function shortens the text and swaps the colours
    // for a selected row, which keeps both widgets alike.
    const QString info = m_view->infoStr(index);
    if (!info.isEmpty())
        QtNavListDelegate::drawBadge(painter, r, info, selected, m_view->selectedBackColor(),
                                     m_view->selectedTextColor());
    painter->restore();
}
