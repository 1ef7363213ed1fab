#include "CommandTextValidator.h"

#include <algorithm>

CommandTextValidator::CommandTextValidator(QObject *parent)
    : QValidator(parent)
{
}

bool CommandTextValidator::isForbidden(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('{') || c == QLatin1Char('}');
}

bool CommandTextValidator::isCommandText(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), isForbidden);
}

QString CommandTextValidator::filtered(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isForbidden(c))
            result.append(c);
    }
    return result;
}

QValidator::State CommandTextValidator::validate(QString &input, int &pos) const
{
    // The cursor keeps its place among the characters that stay.
    int removedBefore = 0;
    for (int i = 0; i < input.size() && i < pos; ++i) {
        if (isForbidden(input.at(i)))
            ++removedBefore;
    }
    const QString kept = filtered(input);
    if (kept.size() != input.size()) {
        input = kept;
        pos = qMax(0, pos - removedBefore);
    }
    return Acceptable;
}

void CommandTextValidator::fixup(QString &input) const
{
    input = filtered(input);
}
