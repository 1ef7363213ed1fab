#pragma once

#include <QColor>
#include <QList>
#include <QObject>

// Reads and writes the custom colours of the colour picker. Internal to the library.
class UICustomCustomColorOperator : public QObject
{
    Q_OBJECT

public:
    // The custom colour file, relative to the working directory.
    static const QString m_cFileName;

    explicit UICustomCustomColorOperator(QObject *parent = nullptr);

    // Replaces the file as a whole; on failure the old file stays as it was. Returns whether
    // the new file was written.
    bool saveCustomColors(const QList<QColor> &colors);
    // Empty for a missing, unreadable or malformed file.
    void loadCustomColors(QList<QColor> &colors);
};
