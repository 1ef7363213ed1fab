#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// The table of display power codes, an INI file (UTF-8 with a byte order mark): one section per
// protocol named by its number, with its display name ("Name") and its power codes
// ("CostomeredOn", "CostomeredOff") as hex bytes separated by blanks. Each object reads the file
// once when it is made.
class ScreenControlProtocols
{
public:
    // The built-in table.
    static QString builtInPath();

    explicit ScreenControlProtocols(const QString &path = builtInPath());
    ~ScreenControlProtocols();
    ScreenControlProtocols(const ScreenControlProtocols &) = delete;
    ScreenControlProtocols &operator=(const ScreenControlProtocols &) = delete;

    // Section names in numeric order (1, 2, ..., 10, 11, ...; a name that is no number counts as 0).
    QStringList sections() const;
    bool contains(const QString &section) const;
    QString name(const QString &section) const;
    // The name of a section as the operator reads it: the built-in names are translated.
    QString displayName(const QString &section) const;
    // The power-on or power-off code of a section as bytes; false when the section has no such
    // code or when its text is not whole hex bytes (a code is never sent cut short).
    bool code(const QString &section, bool powerOn, QByteArray *bytes) const;

    // True when every character of `text` is a hex digit or a blank and its digits make exactly
    // the bytes `bytes` holds.
    static bool convertedWhole(const QString &text, const QByteArray &bytes);

private:
    std::unique_ptr<QSettings> m_settings;
};
