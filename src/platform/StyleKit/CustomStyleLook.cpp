/*
 * Holds the fixed table of named looks and turns a look into colours or style-sheet text. The
 * table is built on first use and only read afterwards; find copies an entry out of it by name. A
 * CustomWidget then asks the copy for its colours by hover state, while other widgets get the text
 * from styleSheet. An invalid colour means the look leaves that part alone, which differs from a
 * transparent one.
 */
#include "CustomStyleLook.h"

#include <QStringList>
#include <QVector>

namespace {

// Colours left out stay invalid, and both the painting and the sheet skip them.
CustomStyleLook makeLook(const QString &name, const QColor &background, const QColor &hoverBackground = QColor(),
                         const QColor &text = QColor(), const QColor &hoverText = QColor())
{
    CustomStyleLook look;
    look.name = name;
    look.background = background;
    look.hoverBackground = hoverBackground;
    look.text = text;
    look.hoverText = hoverText;
    return look;
}

// Works on its own copy of the look, so calls can be nested around makeLook.
CustomStyleLook withBorder(CustomStyleLook look, CustomStyleLook::Border border, int radius = 0)
{
    look.border = border;
    look.borderColor = QColor(200, 200, 200);
    look.borderWidth = 1;
    look.radius = radius;
    return look;
}

const QVector<CustomStyleLook> &table()
{
    // The order of the entries is the order names() returns. Names should stay unique, as find
    // stops at the first match.
    static const QVector<CustomStyleLook> looks = [] {
        const QColor blue(7, 77, 139);
        const QColor light(230, 230, 230);
        QVector<CustomStyleLook> l;
        l << makeLook(QStringLiteral("DefaultWidget"), blue);
        l << withBorder(makeLook(QStringLiteral("GroupWidget"), blue), CustomStyleLook::FullBorder, 4);
        l << makeLook(QStringLiteral("GroupTitle"), QColor(90, 90, 90), QColor(120, 120, 120), light);
        l << makeLook(QStringLiteral("GroupContent"), QColor(60, 60, 60));
        l << withBorder(makeLook(QStringLiteral("LeftBar"), QColor(40, 40, 40)), CustomStyleLook::FullBorder, 4);
        l << withBorder(makeLook(QStringLiteral("LeftBarItem"), blue, QColor(100, 100, 100), light, Qt::white),
                        CustomStyleLook::FullBorder);
        l << withBorder(makeLook(QStringLiteral("LeftBarItemSelected"), QColor(60, 60, 60), QColor(), light),
                        CustomStyleLook::FullBorder);
        // Qt::transparent is a valid colour with alpha 0, so the sheet states a transparent
        // background. BottomLineWidget below passes an invalid colour instead, and its sheet has
        // no background rule.
        l << makeLook(QStringLiteral("Transparent"), Qt::transparent);
        l << makeLook(QStringLiteral("TransparentBgWidget"), Qt::transparent);
        l << withBorder(makeLook(QStringLiteral("BottomLineWidget"), QColor()), CustomStyleLook::BottomBorder);
        return l;
    }();
    return looks;
}

QString rgb(const QColor &c)
{
    if (c.alpha() == 0)
        return QStringLiteral("transparent");
    if (c.alpha() == 255)
        return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
    // The alpha is written on the 0 to 255 scale: QColor(10, 20, 30, 128) becomes rgba(10, 20, 30,
    // 128).
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

QColor CustomStyleLook::backgroundFor(bool hovered) const
{
    // Under the mouse GroupTitle changes from 90, 90, 90 to 120, 120, 120, while GroupContent has
    // no hover colour and stays at 60, 60, 60.
    return hovered && hoverBackground.isValid() ? hoverBackground : background;
}

QColor CustomStyleLook::textFor(bool hovered) const
{
    return hovered && hoverText.isValid() ? hoverText : text;
}

QString CustomStyleLook::styleSheet() const
{
    if (!isValid())
        return QString();
    // A sheet also reaches the widget's children, so the selector limits the rules to widgets that
    // carry this look's name.
    const QString selector = QStringLiteral("[LightStyleProperty=\"%1\"]").arg(name);
    QStringList body;
    if (background.isValid())
        body << QStringLiteral("background-color: %1;").arg(rgb(background));
    if (text.isValid())
        body << QStringLiteral("color: %1;").arg(rgb(text));
    // For a bottom border the general rule has to come first, because a later border: none would
    // wipe out the bottom line again.
    if (border == FullBorder)
        body << QStringLiteral("border: %1px solid %2;").arg(borderWidth).arg(rgb(borderColor));
    else if (border == BottomBorder)
        body << QStringLiteral("border: none;")
             << QStringLiteral("border-bottom: %1px solid %2;").arg(borderWidth).arg(rgb(borderColor));
    if (radius > 0)
        body << QStringLiteral("border-radius: %1px;").arg(radius);

    // Passing both texts in one arg call keeps a percent sign in the first from being taken as a
    // placeholder for the second.
    QString sheet = QStringLiteral("%1 { %2 }").arg(selector, body.join(QLatin1Char(' ')));
    if (hasHover()) {
        QStringList hover;
        if (hoverBackground.isValid())
            hover << QStringLiteral("background-color: %1;").arg(rgb(hoverBackground));
        if (hoverText.isValid())
            hover << QStringLiteral("color: %1;").arg(rgb(hoverText));
        sheet += QStringLiteral("\n%1:hover { %2 }").arg(selector, hover.join(QLatin1Char(' ')));
    }
    return sheet;
}

// The match is exact and case-sensitive. An empty name finds nothing, as no entry has one, so a
// widget without a look gets an invalid result.
CustomStyleLook CustomStyleLook::find(const QString &name)
{
    for (const CustomStyleLook &look : table()) {
        if (look.name == name)
            return look;
    }
    return CustomStyleLook();
}

QStringList CustomStyleLook::names()
{
    QStringList result;
    for (const CustomStyleLook &look : table())
        result << look.name;
    return result;
}
