/*
 * Scans a JSON text once, in the constructor, and notes the line of each value under its path;
 * line() then answers from that map without the text. The scan is recursive: value() handles one
 * value and calls itself for members and elements. m_at and m_line form the shared cursor, and
 * skipBlanks() alone counts lines, so it has to run between tokens.
 */
#include "JsonLines.h"

#include <QJsonArray>
#include <QJsonDocument>

JsonLines::JsonLines(const QByteArray &text)
    : m_text(text)
{
    skipBlanks();
    if (m_at < m_text.size())
        value(QString(), m_line);
}

int JsonLines::line(const QString &path) const
{
    QString at = path;
    while (true) {
        const auto it = m_lines.constFind(at);
        if (it != m_lines.constEnd())
            return it.value();
        const int cut = at.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return 1;
        at.truncate(cut);
    }
}

QPair<int, int> JsonLines::position(const QByteArray &text, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text.at(i) == '\n') {
            ++line;
            column = 1;
        } else if ((uchar(text.at(i)) & 0xC0) != 0x80) { // count characters, not UTF-8 bytes
            ++column;
        }
    }
    return {line, column};
}

void JsonLines::skipBlanks()
{
    while (m_at < m_text.size()) {
        const char c = m_text.at(m_at);
        if (c == '\n')
            ++m_line;
        else if (c != ' ' && c != '\t' && c != '\r')
            return;
        ++m_at;
    }
}

QString JsonLines::readString()
{
    // The opening quote is at m_at. Strings hold no raw line breaks in valid JSON.
    const int start = m_at;
    ++m_at;
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    while (m_at < m_text.size() && m_text.at(m_at) != '"')
        m_at += m_text.at(m_at) == '\\' ? 2 : 1;
    ++m_at;
    // Let the real parser decode the escapes.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + m_text.mid(start, m_at - start) + ']');
    return wrapped.array().at(0).toString();
}

// Expects m_at on the value's first character and leaves it just past the last.
void JsonLines::value(const QString &path, int line)
{
    m_lines.insert(path, line);
    const char c = m_text.at(m_at);
    if (c == '{') {
        ++m_at;
        skipBlanks();
        while (m_at < m_text.size() && m_text.at(m_at) != '}') {
            const int keyLine = m_line;
            const QString key = readString();
            skipBlanks();
            ++m_at; // ':'
            skipBlanks();
            value(path + QLatin1Char('/') + key, keyLine);
            skipBlanks();
            if (m_at < m_text.size() && m_text.at(m_at) == ',') {
                ++m_at;
                skipBlanks();
            }
        }
        ++m_at;
    } else if (c == '[') {
        ++m_at;
        skipBlanks();
        int index = 0;
        while (m_at < m_text.size() && m_text.at(m_at) != ']') {
            value(path + QLatin1Char('/') + QString::number(index++), m_line);
            skipBlanks();
            if (m_at < m_text.size() && m_text.at(m_at) == ',') {
                ++m_at;
                skipBlanks();
            }
        }
        ++m_at;
    } else if (c == '"') {
        readString();
    } else {
        // Numbers, true, false and null end at a delimiter, which stays for the caller to consume.
        while (m_at < m_text.size() && !QByteArray(",]} \t\r\n").contains(m_text.at(m_at)))
            ++m_at;
    }
}
