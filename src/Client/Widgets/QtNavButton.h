/*
 * Declares the button together with its look settings and their defaults, which give a usable grey
 * button before any setter is called. Getters return the stored values and setters change them,
 * while the painting code reads the fields directly. Background colour, background brush, text
 * colour and icon exist once per state (normal, hover, checked), so a new per-state property needs
 * three fields and a choice in paintEvent. Setters do not check one setting against another, so
 * keeping text, icon and line apart is up to the caller.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QPushButton>

// Checkable navigation button painted by itself: a coloured line on one side, an icon,
// the text and, while hovered or checked, a small triangle pointing out of one side.
class QtNavButton : public QPushButton
{
    Q_OBJECT

public:
    // The values are Qt's own horizontal alignment flags, so paintEvent can cast them to int and
    // combine them with Qt::AlignVCenter. Renumbering them from zero would break the text
    // placement.
    enum TextAlign {
        TextAlignLeft = Qt::AlignLeft,
        TextAlignRight = Qt::AlignRight,
        TextAlignCenter = Qt::AlignHCenter,
    };
    Q_ENUM(TextAlign)

    enum TrianglePosition { TriangleLeft = 0, TriangleRight = 1, TriangleTop = 2, TriangleBottom = 3 };
    Q_ENUM(TrianglePosition)

    enum LinePosition { LineLeft = 0, LineRight = 1, LineTop = 2, LineBottom = 3 };
    Q_ENUM(LinePosition)

    explicit QtNavButton(QWidget *parent = nullptr);

    int paddingLeft() const { return m_paddingLeft; }
    int paddingRight() const { return m_paddingRight; }
    int paddingTop() const { return m_paddingTop; }
    int paddingBottom() const { return m_paddingBottom; }
    TextAlign textAlign() const { return m_textAlign; }
    bool showTriangle() const { return m_showTriangle; }
    int triangleLen() const { return m_triangleLen; }
    TrianglePosition trianglePosition() const { return m_trianglePosition; }
    QColor triangleColor() const { return m_triangleColor; }
    bool showIcon() const { return m_showIcon; }
    int iconSpace() const { return m_iconSpace; }
    QSize iconSize() const { return m_iconSize; }
    QPixmap iconNormal() const { return m_iconNormal; }
    QPixmap iconHover() const { return m_iconHover; }
    QPixmap iconChecked() const { return m_iconChecked; }
    bool showLine() const { return m_showLine; }
    int lineSpace() const { return m_lineSpace; }
    int lineWidth() const { return m_lineWidth; }
    LinePosition linePosition() const { return m_linePosition; }
    QColor lineColor() const { return m_lineColor; }
    QColor normalBackColor() const { return m_normalBackColor; }
    QColor hoverBackColor() const { return m_hoverBackColor; }
    QColor checkedBackColor() const { return m_checkedBackColor; }
    QColor normalTextColor() const { return m_normalTextColor; }
    QColor hoverTextColor() const { return m_hoverTextColor; }
    QColor checkedTextColor() const { return m_checkedTextColor; }
    QBrush normalBackBrush() const { return m_normalBackBrush; }
    QBrush hoverBackBrush() const { return m_hoverBackBrush; }
    QBrush checkedBackBrush() const { return m_checkedBackBrush; }
    // Reports whether the pointer is over the button, also while it is checked and therefore drawn
    // in the checked look.
    bool isHover() const { return m_hover; }

    void setPaddingLeft(int padding);
    void setPaddingRight(int padding);
    void setPaddingTop(int padding);
    void setPaddingBottom(int padding);
    void setPadding(int all);
    void setPadding(int left, int top, int right, int bottom);
    void setTextAlign(TextAlign align);
    void setShowTriangle(bool show);
    void setTriangleLen(int length);
    void setTrianglePosition(TrianglePosition position);
    void setTriangleColor(const QColor &color);
    void setShowIcon(bool show);
    void setIconSpace(int space);
    void setIconSize(const QSize &size);
    void setIconNormal(const QPixmap &pixmap);
    void setIconHover(const QPixmap &pixmap);
    void setIconChecked(const QPixmap &pixmap);
    void setShowLine(bool show);
    void setLineSpace(int space);
    void setLineWidth(int width);
    void setLinePosition(LinePosition position);
    void setLineColor(const QColor &color);
    void setNormalBackColor(const QColor &color);
    void setHoverBackColor(const QColor &color);
    void setCheckedBackColor(const QColor &color);
    void setNormalTextColor(const QColor &color);
    void setHoverTextColor(const QColor &color);
    void setCheckedTextColor(const QColor &color);
    void setNormalBackBrush(const QBrush &brush);
    void setHoverBackBrush(const QBrush &brush);
    void setCheckedBackBrush(const QBrush &brush);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Stores a value and requests a repaint if it differs from the current one. T is deduced from
    // both arguments, so field and value must have exactly the same type, and that type needs
    // operator==.
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }

    // Distances in pixels from the widget's edges to the text rectangle.
    int m_paddingLeft = 20;
    int m_paddingRight = 5;
    int m_paddingTop = 5;
    int m_paddingBottom = 5;
    TextAlign m_textAlign = TextAlignLeft;
    bool m_showTriangle = false;
    // Depth of the triangle from edge to tip; its base is twice this long.
    int m_triangleLen = 5;
    TrianglePosition m_trianglePosition = TriangleRight;
    QColor m_triangleColor {Qt::white};
    bool m_showIcon = true;
    // Distance from the left edge to the icon. With the default 10 and an icon 16 wide, the icon
    // covers x 10 to 25, so left-aligned text clears it from a left padding of 26 upwards.
    int m_iconSpace = 10;
    // Box the pixmap is scaled into with its aspect ratio kept, so a pixmap that is not square
    // fills one dimension only.
    QSize m_iconSize {16, 16};
    QPixmap m_iconNormal;
    QPixmap m_iconHover;
    QPixmap m_iconChecked;
    bool m_showLine = true;
    // Width of the strip left free of background beside the line. At 0 the background fills the
    // whole button and the line is drawn over it.
    int m_lineSpace = 0;
    int m_lineWidth = 5;
    LinePosition m_linePosition = LineLeft;
    QColor m_lineColor {0, 187, 158};
    QColor m_normalBackColor {230, 230, 230};
    QColor m_hoverBackColor {130, 130, 130};
    QColor m_checkedBackColor {80, 80, 80};
    QColor m_normalTextColor {100, 100, 100};
    QColor m_hoverTextColor {Qt::white};
    QColor m_checkedTextColor {Qt::white};
    // Qt::NoBrush means "not set": the back colour of the same state is used instead.
    QBrush m_normalBackBrush {Qt::NoBrush};
    QBrush m_hoverBackBrush {Qt::NoBrush};
    QBrush m_checkedBackBrush {Qt::NoBrush};
    bool m_hover = false;
};
