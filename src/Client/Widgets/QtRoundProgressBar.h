/*
 * Declares a progress widget whose painting is split into virtual hooks, so that a subclass can
 * replace one stage and keep the rest. Numbers are held by a QtValueRange, which does the
 * clamping, while the widget adds angle, pens, colours and label format. Properties that shape the
 * gradient only mark it dirty, and the next paint rebuilds it.
 */
#pragma once

#include "QtValueRange.h"

#include <QColor>
#include <QPair>
#include <QVector>
#include <QWidget>

// Circular progress indicator drawn as a ring, a pie or a thin arc. It paints with its
// own palette: Window background, Shadow outlines, Base shape, Highlight value,
// AlternateBase inner disc and Text for the label.
class QtRoundProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum BarStyle { Ring = 0, Pie = 1, Line = 2 };
    Q_ENUM(BarStyle)

    enum FormatFlag { ValueFlag = 1, PercentFlag = 2, CountFlag = 4 };

    explicit QtRoundProgressBar(QWidget *parent = nullptr);

    double minimum() const { return m_range.minimum(); }
    double maximum() const { return m_range.maximum(); }
    double value() const { return m_range.value(); }
    double nullPosition() const { return m_nullPosition; }
    BarStyle barStyle() const { return m_barStyle; }
    double outlinePenWidth() const { return m_outlinePenWidth; }
    double dataPenWidth() const { return m_dataPenWidth; }
    QVector<QPair<double, QColor>> dataColors() const { return m_dataColors; }
    QString format() const { return m_format; }
    int decimals() const { return m_decimals; }
    int formatFlags() const { return m_formatFlags; }

    void setNullPosition(double position);
    void setBarStyle(BarStyle style);
    void setOutlinePenWidth(double width);
    void setDataPenWidth(double width);
    void setDataColors(const QVector<QPair<double, QColor>> &stops);
    void setFormat(const QString &format);
    void resetFormat();
    void setDecimals(int count);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

public slots:
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double value);
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

    // The hooks down to drawText are called by paintEvent in the order declared here, each
    // painting over the earlier ones.
    virtual void drawBackground(QPainter &p, const QRectF &baseRect);
    virtual void drawBase(QPainter &p, const QRectF &baseRect);
    virtual void drawValue(QPainter &p, const QRectF &baseRect, double value, double arcLength);
    // An override has to set both output arguments, since the inner disc and the label are placed
    // with them.
    virtual void calculateInnerRect(const QRectF &baseRect, double outerRadius, QRectF &innerRect,
                                    double &innerRadius);
    virtual void drawInnerBackground(QPainter &p, const QRectF &innerRect);
    virtual void drawText(QPainter &p, const QRectF &innerRect, double innerRadius, double value);
    virtual QString valueToText(double value) const;
    // Recomputes the format flags and repaints. An override that skips this leaves valueToText
    // working with old flags.
    virtual void valueFormatChanged();

private:
    void rebuildDataBrushIfNeeded();
    void markBrushDirty();

    QtValueRange m_range {0, 100, 25};
    // Start angle in degrees, counted counter-clockwise from three o'clock, so 90 is the top.
    double m_nullPosition = 90;
    BarStyle m_barStyle = Ring;
    double m_outlinePenWidth = 1;
    double m_dataPenWidth = 1;
    // Pairs of position and colour, with positions from 0 at the start of the bar to 1 after a
    // full turn.
    QVector<QPair<double, QColor>> m_dataColors;
    bool m_rebuildBrush = false;
    QString m_format = QStringLiteral("%p%");
    int m_decimals = 1;
    // Has to match the initial m_format, because the constructor doesn't scan it.
    int m_formatFlags = PercentFlag;
};
