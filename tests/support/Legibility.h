#pragma once

// How well a text reads where the window shows it: the widget's part of its window as the
// window paints it (backgrounds of every widget below included), the colour that covers most
// of it taken as the background and the colour that differs most from it as the text, compared
// by the WCAG contrast ratio (1 for equal colours, 21 for black on white; 4.5 reads well).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace TestSupport {

double contrastRatio(const QColor &a, const QColor &b);

struct TextLook
{
    QColor background;
    QColor text;
    double contrast = 1.0;
    QString describe() const;
};

// The look of `area` (in the image's pixels).
TextLook textLook(const QImage &image, const QRect &area);
// The look of `widget` inside its window; `margin` pixels of the widget's edge are left out
// (a button's frame).
TextLook textLook(QWidget *widget, int margin = 0);

} // namespace TestSupport
