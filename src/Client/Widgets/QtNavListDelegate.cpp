/*
 * Draws the rows of the navigation list from the TreeNode that the model hands out under
 * Qt::UserRole and from the colours and switches of the view. Paint derives one look from the
 * style state, fills the row and then adds the branch mark, label, separator and badge on top. The
 * view's settings are read afresh on each paint, so the delegate keeps no copy that could go
 * stale. The badge functions are static and take their colours as arguments, which lets the tree
 * delegate share them.
 */
#include "QtNavListDelegate.h"

#include "QtNavListModel.h"
#include "QtNavListView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class LookState { Normal, Hover, Selected };

// Selection is tested first, so a selected row under the pointer keeps its selected look.
LookState lookState(const QStyleOptionViewItem &option)
{
    if (option.state & QStyle::State_Selected)
        return LookState::Selected;
    if (option.state & QStyle::State_MouseOver)
        return LookState::Hover;
    return LookState::Normal;
}

} // namespace

QtNavListDelegate::QtNavListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_view(qobject_cast<QtNavListView *>(parent))
{
    // The cast yields null for a parent of another type. The assertion reports that in debug
    // builds; in release builds paint then leaves the rows undrawn.
    Q_ASSERT(m_view);
}

QSize QtNavListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *node = index.data(Qt::UserRole).value<QtNavListModel::TreeNode *>();
    // Group rows are 35 pixels high; item rows, and rows without a node, are 28.
    if (node && node->level == 1)
        return QSize(50, 35);
    return QSize(50, 28);
}

void QtNavListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *node = index.data(Qt::UserRole).value<QtNavListModel::TreeNode *>();
    if (!m_view || !node)
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QColor backColor;
    QColor textColor;
    switch (lookState(option)) {
    case LookState::Selected:
        backColor = m_view->selectedBackColor();
        textColor = m_view->selectedTextColor();
        break;
    case LookState::Hover:
        backColor = m_view->hoverBackColor();
        textColor = m_view->hoverTextColor();
        break;
    case LookState::Normal:
        backColor = m_view->normalBackColor();
        textColor = m_view->normalTextColor();
        break;
    }
    painter->fillRect(option.rect, backColor);

    if (!node->children.isEmpty())
        drawBranchImage(painter, option, node->collapse);

    painter->setPen(textColor);
    painter->setFont(QFont(QStringLiteral("Microsoft Yahei"), 9));
    // Items are indented 10 pixels further than groups, and the same amount is taken off the right
    // side.
    const int indent = node->level == 1 ? 25 : 35;
    painter->drawText(option.rect.adjusted(indent, 0, -indent, 0), Qt::AlignLeft | Qt::AlignVCenter, node->label);

    // Groups get a line below them, and so does the last shown row of an expanded group, so items
    // within a group are not separated from each other.
    if (m_view->lineVisible() && (node->level == 1 || node->last)) {
        painter->setPen(QPen(m_view->lineColor(), 1));
        const QRect r = option.rect;
        painter->drawLine(QPoint(r.left(), r.bottom() + 1), QPoint(r.right() + 1, r.bottom() + 1));
    }

    // Drawn after the label so that the badge lies over a long text instead of under it.
    drawTip(painter, option, node->info);
    painter->restore();
}

void QtNavListDelegate::drawBranchImage(QPainter *painter, const QStyleOptionViewItem &option, bool collapsed) const
{
    const LookState state = lookState(option);
    QColor markColor;
    // With this switch on, the mark takes a background colour that contrasts with the row: the
    // selected one on a normal row, the normal one on a hovered or selected row. With it off, the
    // mark follows the row's text colour.
    if (m_view->iconBgcVisible()) {
        markColor = state == LookState::Normal ? m_view->selectedBackColor() : m_view->normalBackColor();
    } else {
        markColor = state == LookState::Selected ? m_view->selectedTextColor()
                  : state == LookState::Hover    ? m_view->hoverTextColor()
                                                 : m_view->normalTextColor();
    }

    QPixmap pixmap(18, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (m_view->iconStyle()) {
    case QtNavListView::IconTriangle:
        p.setPen(Qt::NoPen);
        p.setBrush(markColor);
        // The triangle points right while the group is collapsed and down once it is expanded.
        if (collapsed)
            p.drawPolygon(QPolygon({QPoint(6, 4), QPoint(6, 12), QPoint(16, 8)}));
        else
            p.drawPolygon(QPolygon({QPoint(6, 4), QPoint(18, 4), QPoint(12, 10)}));
        break;
    case QtNavListView::IconPlusMinus:
        p.setPen(QPen(markColor, 2));
        p.drawLine(8, 8, 18, 8);
        // The vertical stroke turns the minus into a plus, so a plus means the group can be
        // opened.
        if (collapsed)
            p.drawLine(12, 4, 12, 12);
        break;
    }
    // Painting on the pixmap must be finished before it is used as a source below.
    p.end();

    const QRect r = option.rect;
    // Centres the mark on the row. A row with top 35 and height 35 has bottom 69, so the middle is
    // 52 and the mark starts at 45. The 18 pixel wide pixmap is squeezed to 16 here.
    painter->drawPixmap(QRect(1, (r.top() + r.bottom()) / 2 - 7, 16, 16), pixmap);
}

void QtNavListDelegate::drawTip(QPainter *painter, const QStyleOptionViewItem &option, const QString &info) const
{
    if (!m_view->infoVisible() || info.isEmpty())
        return;
    drawBadge(painter, option.rect, info, option.state & QStyle::State_Selected, m_view->selectedBackColor(),
              m_view->selectedTextColor());
}

QString QtNavListDelegate::badgeText(const QString &info)
{
    QString text = info;
    // toInt gives 0 for text that is not a number, so such text goes on to the length check:
    // "1000" becomes "999+", which at four characters is not cut again, while "hello" becomes
    // "hell..".
    if (text.toInt() >= 1000)
        text = QStringLiteral("999+");
    if (text.length() > 4)
        text = text.left(4) + QStringLiteral("..");
    return text;
}

void QtNavListDelegate::drawBadge(QPainter *painter, const QRect &rowRect, const QString &info, bool selected,
                                  const QColor &selectedBackColor, const QColor &selectedTextColor)
{
    painter->save();
    painter->setFont(QFont(QStringLiteral("Microsoft Yahei"), 8));
    // For a row ending at x 199 the badge covers x 154 to 194, which leaves a small margin at the
    // right.
    const QRect badge(rowRect.right() - 45, (rowRect.top() + rowRect.bottom()) / 2 - 7, 41, 15);
    QPainterPath path;
    path.addRoundedRect(badge, 7, 7);
    // The two colours swap on a selected row, because a badge filled with the selected background
    // would vanish into it.
    if (selected) {
        painter->setPen(selectedBackColor);
        painter->fillPath(path, selectedTextColor);
    } else {
        painter->setPen(selectedTextColor);
        painter->fillPath(path, selectedBackColor);
    }
    painter->drawText(badge, Qt::AlignCenter, badgeText(info));
    painter->restore();
}
