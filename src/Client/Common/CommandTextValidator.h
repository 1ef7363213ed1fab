#pragma once

#include <QValidator>

// Keeps an operator's text fit for a command line of the processor: CR, LF, "{" and "}" would
// end the command or start another, and NUL, ESC and the other control characters would reach
// the wire, so they are dropped as they are typed or pasted. A field
// may drop further characters, such as "," where the text is followed by another argument.
class CommandTextValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CommandTextValidator(QObject *parent = nullptr);
    // Also drops every character of `alsoDropped`.
    CommandTextValidator(const QString &alsoDropped, QObject *parent);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    static bool isForbidden(QChar c);
    // True when `text` holds none of the forbidden characters.
    static bool isCommandText(const QString &text);
    // `text` without the forbidden characters.
    static QString filtered(const QString &text);

private:
    static bool drops(QChar c, const QString &alsoDropped);
    static QString kept(const QString &text, const QString &alsoDropped);

    QString m_alsoDropped;
};
