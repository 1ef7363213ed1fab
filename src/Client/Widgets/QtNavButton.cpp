/*
 * Paints a checkable push button entirely by itself, without calling the base class's paint code.
 * The setters store one piece of the look and request a repaint, most of them through assign,
 * which does nothing when the value is unchanged. Enter and leave events keep m_hover, and
 * paintEvent combines it with isChecked() to pick one set of brush, colours and icon. Painting
 * then goes from back to front: background, text, icon, line, triangle. Geometry is worked out
 * from the current widget size on each paint, so nothing has to be recalculated after a resize.
 */
#include "QtNavButton.h"

#include <QPainter>
#include <QPolygon>

QtNavButton::QtNavButton(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
}

void QtNavButton::setPaddingLeft(int padding) { assign(m_paddingLeft, padding); }
void QtNavButton::setPaddingRight(int padding) { assign(m_paddingRight, padding); }
void QtNavButton::setPaddingTop(int padding) { assign(m_paddingTop, padding); }
void QtNavButton::setPaddingBottom(int padding) { assign(m_paddingBottom, padding); }

void QtNavButton::setPadding(int all)
{
    setPadding(all, all, all, all);
}

// Writes the four fields directly, so one repaint is requested for the whole change, even if the
// values are the same as before. The order is left, top, right, bottom: setPadding(20, 5, 5, 5)
// gives the default paddings.
void QtNavButton::setPadding(int left, int top, int right, int bottom)
{
    m_paddingLeft = left;
    m_paddingTop = top;
    m_paddingRight = right;
    m_paddingBottom = bottom;
    update();
}

void QtNavButton::setTextAlign(TextAlign align) { assign(m_textAlign, align); }
void QtNavButton::setShowTriangle(bool show) { assign(m_showTriangle, show); }

void QtNavButton::setTriangleLen(int length)
{
    // A negative length is ignored and the old one stays, since it would put the tip outside the
    // widget. Zero is accepted and shrinks the triangle to a single point.
    if (length < 0)
        return;
    assign(m_triangleLen, length);
}

void QtNavButton::setTrianglePosition(TrianglePosition position) { assign(m_trianglePosition, position); }
void QtNavButton::setTriangleColor(const QColor &color) { assign(m_triangleColor, color); }
void QtNavButton::setShowIcon(bool show) { assign(m_showIcon, show); }

void QtNavButton::setIconSpace(int space)
{
    if (space < 0)
        return;
    assign(m_iconSpace, space);
}

void QtNavButton::setIconSize(const QSize &size) { assign(m_iconSize, size); }

void QtNavButton::setIconNormal(const QPixmap &pixmap)
{
    // QPixmap has no equality operator, so the icon setters cannot go through assign and request a
    // repaint on every call.
    m_iconNormal = pixmap;
    update();
}

void QtNavButton::setIconHover(const QPixmap &pixmap)
{
    m_iconHover = pixmap;
    update();
}

void QtNavButton::setIconChecked(const QPixmap &pixmap)
{
    m_iconChecked = pixmap;
    update();
}

void QtNavButton::setShowLine(bool show) { assign(m_showLine, show); }
void QtNavButton::setLineSpace(int space) { assign(m_lineSpace, space); }
void QtNavButton::setLineWidth(int width) { assign(m_lineWidth, width); }
void QtNavButton::setLinePosition(LinePosition position) { assign(m_linePosition, position); }
void QtNavButton::setLineColor(const QColor &color) { assign(m_lineColor, color); }
void QtNavButton::setNormalBackColor(const QColor &color) { assign(m_normalBackColor, color); }
void QtNavButton::setHoverBackColor(const QColor &color) { assign(m_hoverBackColor, color); }
void QtNavButton::setCheckedBackColor(const QColor &color) { assign(m_checkedBackColor, color); }
void QtNavButton::setNormalTextColor(const QColor &color) { assign(m_normalTextColor, color); }
void QtNavButton::setHoverTextColor(const QColor &color) { assign(m_hoverTextColor, color); }
void QtNavButton::setCheckedTextColor(const QColor &color) { assign(m_checkedTextColor, color); }
void QtNavButton::setNormalBackBrush(const QBrush &brush) { assign(m_normalBackBrush, brush); }
void QtNavButton::setHoverBackBrush(const QBrush &brush) { assign(m_hoverBackBrush, brush); }
void QtNavButton::setCheckedBackBrush(const QBrush &brush) { assign(m_checkedBackBrush, brush); }

void QtNavButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // paintEvent reads this flag rather than a style option, so both handlers must set it and
    // request the repaint themselves.
    m_hover = true;
    update();
}

void QtNavButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    update();
}

void QtNavButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width();
    const int h = height();

    // Look state: checked wins over hover.
    QBrush backBrush;
    QColor backColor;
    QColor textColor;
    QPixmap icon;
    if (isChecked()) {
        backBrush = m_checkedBackBrush;
        backColor = m_checkedBackColor;
        textColor = m_checkedTextColor;
        icon = m_iconChecked;
    } else if (m_hover) {
        backBrush = m_hoverBackBrush;
        backColor = m_hoverBackColor;
        textColor = m_hoverTextColor;
        icon = m_iconHover;
    } else {
        backBrush = m_normalBackBrush;
        backColor = m_normalBackColor;
        textColor = m_normalTextColor;
        icon = m_iconNormal;
    }

    // Leaves a strip of m_lineSpace pixels without background on the side of the line. QRect built
    // from two points includes both corners, hence the -1: with width 100, space 3 and LineLeft,
    // the background covers x 3 to 99, which is 97 pixels.
    QRect backRect;
    switch (m_linePosition) {
    case LineLeft:
        backRect = QRect(QPoint(m_lineSpace, 0), QPoint(w - 1, h - 1));
        break;
    case LineRight:
        backRect = QRect(QPoint(0, 0), QPoint(w - m_lineSpace - 1, h - 1));
        break;
    case LineTop:
        backRect = QRect(QPoint(0, m_lineSpace), QPoint(w - 1, h - 1));
        break;
    case LineBottom:
        backRect = QRect(QPoint(0, 0), QPoint(w - 1, h - m_lineSpace - 1));
        break;
    }
    p.setPen(Qt::NoPen);
    // A brush with a real style, such as a gradient, takes precedence over the plain colour of the
    // same state. Setting a Qt::NoBrush brush brings the colour back.
    p.setBrush(backBrush.style() == Qt::NoBrush ? QBrush(backColor) : backBrush);
    p.drawRect(backRect);

    // The background brush is cleared and the pen set again, because the rectangle was drawn
    // without a pen and text needs one.
    p.setBrush(Qt::NoBrush);
    p.setPen(textColor);
    // Both corners are inclusive here too: width 100 with paddings 20 and 5 gives x 20 to 94, 75
    // pixels. The icon has no influence on this rectangle.
    const QRect textRect(QPoint(m_paddingLeft, m_paddingTop), QPoint(w - 1 - m_paddingRight, h - 1 - m_paddingBottom));
    p.drawText(textRect, int(m_textAlign) | Qt::AlignVCenter, text());

    // A state without its own pixmap shows no icon; there is no fallback to the normal one.
    if (m_showIcon && !icon.isNull()) {
        const QPixmap scaled = icon.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap(m_iconSpace, (h - m_iconSize.height()) / 2, scaled);
    }

    if (m_showLine) {
        p.setPen(QPen(m_lineColor, m_lineWidth));
        switch (m_linePosition) {
        case LineLeft:
            p.drawLine(0, 0, 0, h);
            break;
        case LineRight:
            p.drawLine(w, 0, w, h);
            break;
        case LineTop:
            p.drawLine(0, 0, w, 0);
            break;
        case LineBottom:
            p.drawLine(0, h, w, h);
            break;
        }
    }

    // The base of the triangle lies on the chosen edge and the tip points into the button. For
    // TriangleRight with length 5 in a 100 by 30 button, the tip is (95, 15) and the base runs
    // from (100, 10) to (100, 20), so the base is twice as long as the triangle is deep.
    if (m_showTriangle && (m_hover || isChecked())) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_triangleColor);
        const int m = m_triangleLen;
        const int cx = w / 2;
        const int cy = h / 2;
        QPolygon triangle;
        switch (m_trianglePosition) {
        case TriangleLeft:
            triangle << QPoint(m, cy) << QPoint(0, cy - m) << QPoint(0, cy + m);
            break;
        case TriangleRight:
            triangle << QPoint(w - m, cy) << QPoint(w, cy - m) << QPoint(w, cy + m);
            break;
        case TriangleTop:
            triangle << QPoint(cx, m) << QPoint(cx - m, 0) << QPoint(cx + m, 0);
            break;
        case TriangleBottom:
            triangle << QPoint(cx, h - m) << QPoint(cx - m, h) << QPoint(cx + m, h);
            break;
        }
        p.drawPolygon(triangle, Qt::OddEvenFill);
    }
}
