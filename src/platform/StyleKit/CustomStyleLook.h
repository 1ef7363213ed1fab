#pragma once

#include "stylekit_export.h"

#include <QColor>
#include <QString>

// One named look: what a widget carrying it paints behind its content. Invalid colours mean
// "not given by the look" (no fill, no border, the widget's own text colour).
struct STYLEKIT_EXPORT CustomStyleLook
{
    enum Border { NoBorder, FullBorder, BottomBorder };

    QString name;
    QColor background;
    QColor hoverBackground;
    QColor text;
    QColor hoverText;
    QColor borderColor;
    Border border = NoBorder;
    int borderWidth = 0;
    int radius = 0;

    bool isValid() const { return !name.isEmpty(); }
    bool hasHover() const { return hoverBackground.isValid() || hoverText.isValid(); }

    // Background and text colour to use in the given hover state.
    QColor backgroundFor(bool hovered) const;
    QColor textFor(bool hovered) const;

    // The look as style-sheet rules that select widgets whose dynamic property
    // `LightStyleProperty` equals the look's name.
    QString styleSheet() const;

    // The look of that name, or an invalid look for an unknown name.
    static CustomStyleLook find(const QString &name);
    // Every known name, in table order.
    static QStringList names();
};
