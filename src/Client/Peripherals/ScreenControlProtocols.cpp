#include "ScreenControlProtocols.h"

#include "Helper.h"

#include <QSettings>

#include <algorithm>

QString ScreenControlProtocols::builtInPath()
{
    return QStringLiteral(":/data/ScreenControlProtocol.dat");
}

ScreenControlProtocols::ScreenControlProtocols(const QString &path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

ScreenControlProtocols::~ScreenControlProtocols() = default;

QStringList ScreenControlProtocols::sections() const
{
    // The INI reader lists the sections in text order ("1", "10", "11", ..., "2").
    QStringList names = m_settings->childGroups();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return names;
}

bool ScreenControlProtocols::contains(const QString &section) const
{
    return m_settings->childGroups().contains(section);
}

QString ScreenControlProtocols::name(const QString &section) const
{
    return m_settings->value(section + QStringLiteral("/Name")).toString();
}

bool ScreenControlProtocols::code(const QString &section, bool powerOn, QByteArray *bytes) const
{
    const QString key = section + (powerOn ? QStringLiteral("/CostomeredOn") : QStringLiteral("/CostomeredOff"));
    const QString text = m_settings->value(key).toString();
    *bytes = Helper::HexStrToByteArray(text);
    return convertedWhole(text, *bytes);
}

bool ScreenControlProtocols::convertedWhole(const QString &text, const QByteArray &bytes)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
        ++digits;
    }
    return digits > 0 && digits == 2 * bytes.size();
}
