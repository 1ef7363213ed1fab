/*
 * Keeps the organization and application names that locate the settings, shared by the whole
 * process, and converts hexadecimal colour text into QColor.
 */
#include "QCanpool.h"

namespace QCanpool {

namespace {

struct SysSettings
{
    QString organization = QStringLiteral("canpool");
    QString application = QStringLiteral("qcanpool");
};

SysSettings &sysSettings()
{
    // Created with the default names on first use, so the getters work even if setSysSettings was
    // not called.
    static SysSettings settings;
    return settings;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

void setSysSettings(const QString &organization, const QString &application)
{
    sysSettings().organization = organization;
    sysSettings().application = application;
}

QString sysOrganization()
{
    return sysSettings().organization;
}

QString sysApplication()
{
    return sysSettings().application;
}

QColor argbToColor(const QString &argb)
{
    const QColor black(0, 0, 0, 255);
    // Eight digits fill exactly 32 bits, so text that passes this check cannot overflow toUInt.
    if (argb.isEmpty() || argb.size() > 8)
        return black;
    // QString::toUInt would also take a sign, blanks or a "0x" prefix; the format has none.
    for (const QChar c : argb) {
        if (!isHexDigit(c))
            return black;
    }
    bool ok = false;
    const uint value = argb.toUInt(&ok, 16);
    if (!ok)
        return black;
    // "80ff0000" gives alpha 128, red 255, green 0 and blue 0; QColor takes alpha last.
    return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, (value >> 24) & 0xff);
}

} // namespace QCanpool
