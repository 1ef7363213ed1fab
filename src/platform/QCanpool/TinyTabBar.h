/*
 * Keeps a list of tabs with their rectangles, does its own painting and mouse handling, and
 * reports through signals; it holds no pages. A tab is known by its index in m_tabs, so an owner
 * that pairs tabs with pages must insert and remove at the same index on both sides. TinyTabWidget
 * does so and switches its page on currentChanged. The current, hovered and pressed tabs are
 * indices too, and start at -1, which isValid() rejects.
 */
#pragma once

#include "qcanpool_export.h"

#include <QColor>
#include <QIcon>
#include <QVector>
#include <QWidget>

namespace QCanpool {

// The painted tab strip of TinyTabWidget: icon and text tabs laid out in a row (top, bottom)
// or a column (left, right), with a slide marker on the current tab.
class QCANPOOL_EXPORT TinyTabBar : public QWidget
{
    Q_OBJECT

public:
    // Same values as QTabWidget::TabPosition for 0 to 3.
    enum Position { North = 0, South = 1, West = 2, East = 3, NorthWide = 4 };

    explicit TinyTabBar(QWidget *parent = nullptr);
    ~TinyTabBar() override;

    int insertTab(int index, const QIcon &icon, const QString &text);
    void removeTab(int index);
    // Hidden tabs count too, since visible is just a flag inside the entry.
    int count() const { return m_tabs.size(); }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    // Takes a plain int, so enumerators of this class, TinyTabWidget and QTabWidget all convert
    // without a cast.
    void setPosition(int position);
    int position() const { return m_position; }
    // NorthWide (4) is a row like North, so it gives false here.
    bool isVertical() const { return m_position == West || m_position == East; }

    void setTabText(int index, const QString &text);
    QString tabText(int index) const;
    void setTabIcon(int index, const QIcon &icon);
    QIcon tabIcon(int index) const;
    void setTabToolTip(int index, const QString &tip);
    QString tabToolTip(int index) const;
    void setTabEnabled(int index, bool enabled);
    bool isTabEnabled(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;

    // Geometry of tab `index` in bar coordinates (empty for hidden or unknown tabs).
    QRect tabRect(int index) const;
    int tabAt(const QPoint &pos) const;

    void setHoverColor(const QColor &color);
    void setPressColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setSelectedTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setNormalColor(const QColor &color);
    void setSlideColor(const QColor &color);
    QColor hoverColor() const { return m_hoverColor; }
    QColor pressColor() const { return m_pressColor; }
    QColor textColor() const { return m_textColor; }
    QColor selectedTextColor() const { return m_selectedTextColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor normalColor() const { return m_normalColor; }
    QColor slideColor() const { return m_slideColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // TinyTabWidget passes an index of 0 or more on to its page stack; a negative one leaves the
    // shown page alone.
    void currentChanged(int index);
    void tabBarClicked(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Tab
    {
        QString text;
        QIcon icon;
        QString toolTip;
        bool enabled = true;
        bool visible = true;
    };

    // With three tabs, 0 to 2 pass while -1 and 3 fail; with no tabs nothing passes.
    bool isValid(int index) const { return index >= 0 && index < m_tabs.size(); }
    bool hasIcons() const;
    QSize tabSize(int index) const;
    QSize iconSize() const;
    void relayout();
    void setColor(QColor &member, const QColor &color);

    QVector<Tab> m_tabs;
    QVector<QRect> m_rects;
    int m_current = -1;
    int m_hover = -1;
    int m_pressed = -1;
    int m_position = North;
    // A default QColor is invalid, so a colour member added here has no usable value until
    // something assigns one.
    QColor m_hoverColor;
    QColor m_pressColor;
    QColor m_textColor;
    QColor m_selectedTextColor;
    QColor m_backgroundColor;
    QColor m_normalColor;
    QColor m_slideColor;
};

} // namespace QCanpool
