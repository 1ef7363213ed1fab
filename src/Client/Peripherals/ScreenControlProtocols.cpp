/*
 * Reads display power codes from an INI table and hands them out as bytes. The constructor opens
 * the table through QSettings, and the other lookups address it by section name, which is the key
 * a caller gets from sections(). code() converts the stored hex text with a helper and then has
 * convertedWhole() compare text and result, so a partly converted code is reported as a failure.
 */
#include "ScreenControlProtocols.h"

#include "Helper.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace {

// The names of the built-in table that are not the same in every language, for lupdate.
[[maybe_unused]] const char *const kTranslatedNames[] = {
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "Skyworth大屏协议1"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "Skyworth大屏协议2"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "畅锐小屏监控协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "长虹拼接屏协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "深圳博邦诚屏幕协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "岚禾板卡控制协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "王牌拼接开关机协议1"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "王牌拼接开关机协议2"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "巨洋DLP屏幕协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "中兴力维电视拼接协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "VTRON LCD控制协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "宇视液晶屏协议1"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "宇视液晶屏协议2"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "中达/台达"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "三星460UX协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "AEBELL大屏协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "飞利浦大屏幕协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "三菱PH50系列大屏协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "三菱Seventy系列大屏协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "夏普PN-V601协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "CX DLP协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "SBL拼接版协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "DH-LCD系列产品232协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "Super-A协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "Super-B协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "Super-C协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "LUX20协议"),
    QT_TRANSLATE_NOOP("ScreenControlProtocols", "Ke Shi DLV 1400协议"),
};

} // namespace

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
    // toInt() gives 0 for a name that is no number, so such names come first, and the stable sort
    // keeps them in the order they were read.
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

QString ScreenControlProtocols::displayName(const QString &section) const
{
    // The UTF-8 bytes need a named variable because translate() takes a bare pointer into them. A
    // name without a translation comes back unchanged, so names from another table are shown as
    // they are stored.
    const QByteArray stored = name(section).toUtf8();
    return QCoreApplication::translate("ScreenControlProtocols", stored.constData());
}

// The output is overwritten even when the result is false, so callers must test the result before
// they use the bytes. A missing key reads as empty text, which has no digits and therefore fails.
bool ScreenControlProtocols::code(const QString &section, bool powerOn, QByteArray *bytes) const
{
    const QString key = section + (powerOn ? QStringLiteral("/CostomeredOn") : QStringLiteral("/CostomeredOff"));
    const QString text = m_settings->value(key).toString();
    *bytes = Helper::HexStrToByteArray(text);
    return convertedWhole(text, *bytes);
}

// Blanks are skipped wherever they stand; a tab or any other separator fails. "A1 0F" has four
// digits and needs two bytes, while "A1 0" has three digits and can never equal twice a byte
// count.
bool ScreenControlProtocols::convertedWhole(const QString &text, const QByteArray &bytes)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        const ushort u = c.unicode();
        // Explicit ranges accept ASCII only, whereas QChar::isDigit() would also let digits of
        // other scripts through.
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
        ++digits;
    }
    return digits > 0 && digits == 2 * bytes.size();
}
