#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Compares the texts lupdate finds in the sources with the translation catalogues of every
// language: each text needs a finished, non-empty translation in each language's catalogue, and
// a catalogue holds no text the sources lack (such an entry was usually meant for another
// context, where the text is then missing).
namespace CatalogueCheck {

struct Entry {
    QString context;
    QString source;
    QString comment;       // disambiguation
    QStringList forms;     // the translation, or its plural forms
    bool numerus = false;
    bool finished = false; // no "unfinished" mark
    bool obsolete = false; // marked vanished or obsolete
};

// Entries by key (context, source, disambiguation).
using Catalogue = QMap<QString, Entry>;

QString key(const QString &context, const QString &source, const QString &comment = QString());

// True when `text` holds a Chinese character or Chinese or full-width punctuation.
bool hasChinese(const QString &text);

// Reads a TS file; false with `error` set when it cannot be read or parsed.
bool read(const QString &path, Catalogue *catalogue, QString *error);

// Runs lupdate over `folders` into a fresh catalogue: the texts of the sources. `warnings` gets
// what lupdate printed besides its progress (texts it could not read).
bool extract(const QString &lupdate, const QStringList &folders, Catalogue *texts, QString *warnings);

// One line per fault of `catalogues` (language -> catalogue) against the texts of the sources;
// `name` names the catalogue set in the lines ("app" for app_<lang>.ts).
QStringList check(const QString &name, const Catalogue &texts, const QMap<QString, Catalogue> &catalogues);

// A catalogue set of the build: its name, the folders lupdate reads and its TS files.
struct Set {
    QString name;
    QStringList folders;
    QMap<QString, QString> files; // language -> TS file
};

// The sets listed in `path`, one "name=folder|...=file|..." a line.
QList<Set> sets(const QString &path, QString *error);

} // namespace CatalogueCheck
