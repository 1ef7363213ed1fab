#pragma once

#include <QStyledItemDelegate>

class QtNavListView;

// Paints the rows of a QtNavListView with the colours and switches of the view.
class QtNavListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The parent must be the QtNavListView whose rows this delegate paints.
    explicit QtNavListDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Badge text as shown: "999+" for numbers of 1000 or more, long texts cut to four
    // characters and "..".
    static QString badgeText(const QString &info);
    // Rounded badge at the right end of a row.
    static void drawBadge(QPainter *painter, const QRect &rowRect, const QString &info, bool selected,
                          const QColor &selectedBackColor, const QColor &selectedTextColor);

private:
    void drawBranchImage(QPainter *painter, const QStyleOptionViewItem &option, bool collapsed) const;
    void drawTip(QPainter *painter, const QStyleOptionViewItem &option, const QString &info) const;

    QtNavListView *m_view;
};
