/*
 * Reads TS translation catalogues into maps and reports where they differ from the texts in the
 * sources. read() parses a TS file; extract() gets the source side in the same form, by letting
 * lupdate write a temporary TS file and passing that to read(). check() then matches both sides by
 * key(), so the two must build their keys the same way. sets() parses the list that ties source
 * folders to their TS files. Results and error texts go back through return values and pointer
 * arguments.
 */
#include "CatalogueCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

namespace CatalogueCheck {

// U+001F cannot occur in XML 1.0 text, so the parts cannot run together: context "A" with source
// "BC" and context "AB" with source "C" get different keys.
QString key(const QString &context, const QString &source, const QString &comment)
{
    return context + QChar(0x1f) + source + QChar(0x1f) + comment;
}

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // CJK punctuation and ideographs, compatibility ideographs and forms, full-width forms;
        // surrogates stand for the extension planes.
        if ((u >= 0x2e80 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff) || (u >= 0xfe30 && u <= 0xfe4f)
            || (u >= 0xff00 && u <= 0xffef) || c.isSurrogate())
            return true;
    }
    return false;
}

namespace {

// Expects the reader on the start of a message and leaves it at that message's end, so the
// caller's loop goes on with the next sibling.
bool readMessage(QXmlStreamReader &xml, const QString &context, Catalogue *catalogue)
{
    Entry entry;
    entry.context = context;
    entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        const QStringRef name = xml.name();
        if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            entry.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            // No type attribute means finished. "unfinished" leaves both flags false, and
            // "vanished" sets obsolete. A message without a translation element keeps the defaults
            // and so counts as unfinished.
            entry.finished = type.isEmpty();
            entry.obsolete = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
            if (entry.numerus) {
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numerusform"))
                        entry.forms << xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
            } else {
                // An empty translation element still adds one empty form, so check() has to look
                // for empty strings as well as for an empty list.
                entry.forms << xml.readElementText();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // insert() overwrites, so of two messages with the same key the later one counts.
    catalogue->insert(key(entry.context, entry.source, entry.comment), entry);
    return !xml.hasError();
}

} // namespace

bool read(const QString &path, Catalogue *catalogue, QString *error)
{
    catalogue->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS")) {
        *error = QStringLiteral("%1: not a TS file").arg(path);
        return false;
    }
    // readNextStartElement() returns false at the parent's end and on a parse error alike. The
    // loops stop in both cases, and hasError() below tells them apart.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        // Each message copies the name read so far, so the name element has to come before the
        // messages of its context.
        QString context;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                readMessage(xml, context, catalogue);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

bool extract(const QString &lupdate, const QStringList &folders, Catalogue *texts, QString *warnings)
{
    // The folder is deleted when this goes out of scope, so the TS file must be read before the
    // function returns.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *warnings = QStringLiteral("no temporary folder");
        return false;
    }
    const QString ts = dir.filePath(QStringLiteral("sources.ts"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The folders stand before -ts because lupdate takes the names after that option as TS files.
    process.start(lupdate, QStringList{QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-recursive")}
                               + folders + QStringList{QStringLiteral("-ts"), ts});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *warnings = QStringLiteral("%1 did not run: %2 %3")
                        .arg(lupdate, process.errorString(), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    // Progress lines: "Scanning directory ...", "Updating ...", "    Found N source text(s) ...".
    static const QRegularExpression progress(QStringLiteral("^(Scanning directory|Updating|\\s+Found|\\s*$)"));
    QStringList noise;
    for (const QString &line : QString::fromLocal8Bit(process.readAll()).split(QLatin1Char('\n'))) {
        if (!progress.match(line).hasMatch())
            noise << line;
    }
    *warnings = noise.join(QLatin1Char('\n'));
    QString error;
    // Lines left in the warnings do not make the call fail; the caller has to look at them even
    // when the result is true.
    if (!read(ts, texts, &error)) {
        *warnings += error;
        return false;
    }
    return true;
}

// Goes over each language twice: first from the sources to the catalogue, then back. QMap iterates
// in key order, so the lines come sorted by language, with missing texts before surplus ones.
QStringList check(const QString &name, const Catalogue &texts, const QMap<QString, Catalogue> &catalogues)
{
    QStringList faults;
    const auto where = [&name](const QString &language, const Entry &entry) {
        return QStringLiteral("%1_%2 [%3] \"%4\"%5")
            .arg(name, language, entry.context, entry.source,
                 entry.comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(entry.comment));
    };
    for (auto language = catalogues.cbegin(); language != catalogues.cend(); ++language) {
        const Catalogue &catalogue = language.value();
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            const auto found = catalogue.constFind(text.key());
            if (found == catalogue.cend() || found->obsolete) {
                faults << where(language.key(), text.value()) + QStringLiteral(": no entry");
                continue;
            }
            if (!found->finished) {
                faults << where(language.key(), text.value()) + QStringLiteral(": unfinished");
                continue;
            }
            // One empty plural form is enough for a fault: the forms "%n file" and "" are
            // reported.
            bool empty = found->forms.isEmpty();
            for (const QString &form : found->forms)
                empty = empty || form.isEmpty();
            if (empty)
                faults << where(language.key(), text.value()) + QStringLiteral(": empty translation");
        }
        for (auto entry = catalogue.cbegin(); entry != catalogue.cend(); ++entry) {
            if (!entry->obsolete && !texts.contains(entry.key()))
                faults << where(language.key(), entry.value()) + QStringLiteral(": not in the sources");
        }
    }
    return faults;
}

// On success `error` is left untouched, so the caller must pass in an empty string to tell success
// from failure.
QList<Set> sets(const QString &path, QString *error)
{
    QList<Set> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() != 3) {
            *error = QStringLiteral("%1: bad line %2").arg(path, line);
            return {};
        }
        Set set;
        set.name = parts.at(0);
        set.folders = parts.at(1).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString &ts : parts.at(2).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            // Cuts the set name and the underscore off the file name: for set "app",
            // "app_zh_CN.ts" has the stem "app_zh_CN", and mid(4) leaves "zh_CN".
            const QString stem = QFileInfo(ts).completeBaseName();
            set.files.insert(stem.mid(set.name.size() + 1), ts);
        }
        result << set;
    }
    return result;
}

} // namespace CatalogueCheck
