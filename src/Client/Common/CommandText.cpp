/*
 * Trims operator text for a command line: one function drops characters, the other shortens the
 * text to a byte budget, and neither calls the other.
 */
#include "CommandText.h"

namespace CommandText {

QString withoutBreakers(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c.category() == QChar::Other_Control)
            continue;
        clean.append(c);
    }
    return clean;
}

QString fitted(const QString &text, int maxBytes)
{
    QString cut = text;
    // The limit counts bytes, not characters: "äöü" takes 6, so with maxBytes 5 it becomes "äö".
    while (!cut.isEmpty() && cut.toUtf8().size() > maxBytes) {
        const int n = cut.size();
        // A character outside the basic plane goes whole.
        cut.chop(n >= 2 && cut.at(n - 1).isLowSurrogate() && cut.at(n - 2).isHighSurrogate() ? 2 : 1);
    }
    return cut;
}

} // namespace CommandText
