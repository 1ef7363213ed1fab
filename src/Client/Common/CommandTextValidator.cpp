/*
 * Removes unwanted characters from a field's text while it is edited, instead of refusing the
 * input. drops() decides for one character, from ProcLinkManage's rule plus the field's own extra
 * set, and kept() applies that to a whole text for validate(), fixup() and filtered().
 */
#include "CommandTextValidator.h"

#include "ProcLinkManage.h"

#include <algorithm>

CommandTextValidator::CommandTextValidator(QObject *parent)
    : QValidator(parent)
{
}

CommandTextValidator::CommandTextValidator(const QString &alsoDropped, QObject *parent)
    : QValidator(parent)
    , m_alsoDropped(alsoDropped)
{
}

bool CommandTextValidator::drops(QChar c, const QString &alsoDropped)
{
    return isForbidden(c) || alsoDropped.contains(c);
}

QString CommandTextValidator::kept(const QString &text, const QString &alsoDropped)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!drops(c, alsoDropped))
            result.append(c);
    }
    return result;
}

bool CommandTextValidator::isForbidden(QChar c)
{
    return !ProcLinkManage::isCommandChar(c);
}

bool CommandTextValidator::isCommandText(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), isForbidden);
}

QString CommandTextValidator::filtered(const QString &text)
{
    return kept(text, QString());
}

QValidator::State CommandTextValidator::validate(QString &input, int &pos) const
{
    // The cursor keeps its place among the characters that stay.
    int removedBefore = 0;
    // With "a{b" and pos 3, one character goes from before the cursor, so pos becomes 2.
    for (int i = 0; i < input.size() && i < pos; ++i) {
        if (drops(input.at(i), m_alsoDropped))
            ++removedBefore;
    }
    const QString left = kept(input, m_alsoDropped);
    // kept() can only remove characters, so an equal length means an unchanged text.
    if (left.size() != input.size()) {
        input = left;
        pos = qMax(0, pos - removedBefore);
    }
    return Acceptable;
}

void CommandTextValidator::fixup(QString &input) const
{
    input = kept(input, m_alsoDropped);
}
