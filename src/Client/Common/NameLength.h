#pragma once

#include <QLineEdit>
#include <QString>

// Names and texts the operator types for the processor keep to 32 bytes of UTF-8.
constexpr int kMaxNameBytes = 32;

// For a line edit's textChanged: a text longer than `maxBytes` in UTF-8 loses its last
// character (both halves of a surrogate pair); setting it raises textChanged again, so the text
// shrinks until it fits.
inline void keepWithinBytes(QLineEdit *edit, const QString &text, int maxBytes = kMaxNameBytes)
{
    if (text.toUtf8().size() <= maxBytes || text.isEmpty())
        return;
    const int cut = text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1;
    edit->setText(text.left(text.size() - cut));
}
