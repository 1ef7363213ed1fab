/*
 * Declares a progress bar widget that keeps its numbers in a QtValueRange and its looks in plain
 * members. Callers change both through setters, those for range and value being slots so that
 * signals can drive them. paintEvent() reads the members whenever Qt repaints. The widget only
 * displays: it has no signal of its own and handles no mouse or key input.
 */
#pragma once

#include "QtValueRange.h"

#include <QColor>
#include <QPair>
#include <QVector>
#include <QWidget>

// Horizontal bar with rounded corners, filled solid, with a gradient or with stripes,
// and the percentage written in, above or to the right of the bar.
class QtColorProgressBar : public QWidget
{
    Q_OBJECT

public:
    // Gradient takes its colours from the data colours, the other two styles from the bar's fore
    // colour; Striped lays the alternate colour over it.
    enum BarStyle { Solid = 0, Gradient = 1, Striped = 2 };
    Q_ENUM(BarStyle)

    enum TextPosition { TextInBar = 0, TextAboveBar = 1, TextRightOfBar = 2 };
    Q_ENUM(TextPosition)

    explicit QtColorProgressBar(BarStyle style, QWidget *parent = nullptr);

    double minimum() const { return m_range.minimum(); }
    double maximum() const { return m_range.maximum(); }
    double value() const { return m_range.value(); }
    QColor barForeColor() const { return m_barForeColor; }
    QColor barForeAlternateColor() const { return m_barForeAlternateColor; }
    QColor barBackColor() const { return m_barBackColor; }
    QVector<QPair<double, QColor>> barForeDataColors() const { return m_barForeDataColors; }
    QColor textForeColor() const { return m_textForeColor; }
    QColor textBackColor() const { return m_textBackColor; }
    int decimals() const { return m_decimals; }
    int radius() const { return m_radius; }
    TextPosition textPosition() const { return m_textPosition; }
    BarStyle barStyle() const { return m_barStyle; }
    int stripeLineWidth() const { return m_lineWidth; }
    int stripeSlant() const { return m_slant; }
    int stripeSpace() const { return m_space; }

    void setTextForeColor(const QColor &color);
    void setTextBackColor(const QColor &color);
    void setBarForeColor(const QColor &color);
    void setBarForeAlternateColor(const QColor &color);
    void setBarBackColor(const QColor &color);
    // Each pair is a position from 0 to 1 and its colour; QGradient ignores positions outside that
    // range.
    void setBarForeDataColors(const QVector<QPair<double, QColor>> &stops);
    // Stripe geometry of a striped bar; a line width of 3 or more squares the corners.
    void setBarStep(int space, int slant, int lineWidth);
    // Counts digits of the percentage, not of the value: a fraction of 0.256 shows as 26% with 0
    // and as 25.6% with 1.
    void setDecimals(int count);
    void setRadius(int radius);
    void setTextPosition(TextPosition position);
    void setBarStyle(BarStyle style);

public slots:
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double value);
    // Forwards to the double overload. With two overloads, a connect by method pointer has to name
    // the one it means.
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawStripes(QPainter &p, const QRectF &filled);

    QtValueRange m_range {0, 100, 0};
    QColor m_barForeColor {255, 107, 107};
    QColor m_barForeAlternateColor {255, 107, 10};
    QColor m_barBackColor {Qt::white};
    // Empty until set; a gradient without stops is painted by Qt from black to white.
    QVector<QPair<double, QColor>> m_barForeDataColors;
    QColor m_textForeColor {Qt::black};
    QColor m_textBackColor {Qt::white};
    int m_decimals = 0;
    int m_radius = 10;
    TextPosition m_textPosition = TextRightOfBar;
    BarStyle m_barStyle;
    // Width 2 plus space 5 starts a stripe every 7 pixels, and a slant of 0 makes them vertical.
    int m_lineWidth = 2;
    int m_slant = 0;
    int m_space = 5;
};
