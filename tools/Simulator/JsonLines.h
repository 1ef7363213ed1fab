#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Line numbers of the values in a JSON text, so that an error about a value can name its line.
// Paths are JSON pointers ("/walls/1/outputs/0"); a member's line is the line of its key, an
// array element's the line where it starts. The text must be valid JSON (QJsonDocument
// parsed it): the scanner does not check it again.
class JsonLines
{
public:
    explicit JsonLines(const QByteArray &text);

    // The line (1-based) of the value at path; the nearest enclosing value's when the path
    // is not in the text (a missing member: the line of its object).
    int line(const QString &path) const;

    // Line and column (1-based) of a byte offset, for the parser's syntax errors.
    static QPair<int, int> position(const QByteArray &text, int offset);

private:
    void skipBlanks();
    QString readString();
    void value(const QString &path, int line);

    const QByteArray &m_text;
    int m_at = 0;
    int m_line = 1;
    QHash<QString, int> m_lines;
};
