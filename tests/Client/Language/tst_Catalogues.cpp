// The translation catalogues against the sources: every text that lupdate finds in the Client,
// the libraries and the platform kits has a finished translation in English, Simplified and
// Traditional Chinese; the catalogues the build embeds answer each of them; English reads
// without Chinese characters and each Chinese catalogue keeps to its own script.
#include "CatalogueCheck.h"
#include "Shell/ClientStartup.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace CatalogueCheck;

namespace {

// Must stay in ascending order, because initTestCase() compares it with QMap::keys(), which is
// sorted.
const QStringList kLanguages{QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("zh_HK")};

// The language selector names each language in that language, whatever the session's language.
bool isLanguageName(const Entry &entry)
{
    // The script checks skip these entries: "简体中文" keeps its Simplified characters in the zh_HK
    // catalogue and would be reported there, and both names would be reported as Chinese in the
    // en_US one.
    return entry.context == QLatin1String("OtherSettingsWidget")
           && (entry.source == QStringLiteral("简体中文") || entry.source == QStringLiteral("繁體中文"));
}


// A file that cannot be opened gives an empty string. In plantedFaultsAreCaught() editMessage()
// then finds no context in it and the test fails there.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeAll(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Replaces the <message> of `source` in `context` of a TS text by `replacement`; false when absent.
bool editMessage(QString *text, const QString &context, const QString &source, const QString &replacement)
{
    // The search starts at the context's name, since the same source text may also stand in other
    // contexts.
    const int name = text->indexOf(QStringLiteral("<name>%1</name>").arg(context));
    if (name < 0)
        return false;
    const int end = text->indexOf(QLatin1String("</context>"), name);
    // The source must directly follow the message tag, so a match cannot begin in an earlier
    // message and run on into this one. The lazy ".*?" stops at the first closing tag, and the dot
    // has to match line breaks because a message usually spans several lines.
    const QRegularExpression message(QStringLiteral("<message>\\s*<source>%1</source>.*?</message>")
                                         .arg(QRegularExpression::escape(source)),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = message.match(*text, name);
    // A match that ends behind the closing context tag belongs to a later context, so the text
    // counts as absent here.
    if (!match.hasMatch() || match.capturedEnd() > end)
        return false;
    text->replace(match.capturedStart(), match.capturedLength(), replacement);
    return true;
}

// The Chinese characters of `texts` that opencc's `config` changes, converted one by one (so that
// no phrase of several characters is converted as a whole).
QSet<QChar> changedCharacters(const QString &config, const QStringList &texts, QString *error)
{
    // The set drops repeats, so opencc gets each character once, however many translations use it.
    QSet<QChar> set;
    for (const QString &text : texts) {
        for (const QChar c : text) {
            // hasChinese() is also true for surrogates, so they are excluded separately: half a
            // pair is no character that could be converted by itself.
            if (!c.isSurrogate() && hasChinese(QString(c)))
                set.insert(c);
        }
    }
    // The list fixes an order for the characters. The answers below are matched to them by
    // position.
    QStringList characters;
    for (const QChar c : set)
        characters << QString(c);
    QProcess opencc;
    opencc.start(QStringLiteral("opencc"), QStringList{QStringLiteral("-c"), config});
    if (!opencc.waitForStarted(10000)) {
        *error = QStringLiteral("opencc does not run (Debian package opencc): %1").arg(opencc.errorString());
        return {};
    }
    opencc.write((characters.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // Ends opencc's input. Without this it would go on waiting for more text and waitForFinished()
    // would run into its timeout.
    opencc.closeWriteChannel();
    if (!opencc.waitForFinished(30000) || opencc.exitCode() != 0) {
        *error = QStringLiteral("opencc failed: %1").arg(QString::fromLocal8Bit(opencc.readAllStandardError()));
        return {};
    }
    const QStringList converted = QString::fromUtf8(opencc.readAllStandardOutput()).split(QLatin1Char('\n'));
    QSet<QChar> changed;
    // Line i of the output answers character i. With s2t.json "国" comes back as "國" and is
    // recorded, while "人" comes back the same and is not. If the output has too few lines,
    // value(i) gives an empty string and the character counts as changed.
    for (int i = 0; i < characters.size(); ++i) {
        if (converted.value(i) != characters.at(i))
            changed.insert(characters.at(i).at(0));
    }
    return changed;
}

} // namespace

// Qt Test runs initTestCase() before the other slots. It fills the three members, which the tests
// then only read. The TS files are parsed anew by each catalogues() call, so a test may alter the
// maps it gets without affecting the next one.
class tst_Catalogues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextTranslated();
    void compiledCataloguesAnswer();
    void englishReadsEnglish();
    void chineseScripts_data();
    void chineseScripts();
    void languageNamesInTheirOwnLanguage();
    void plantedFaultsAreCaught_data();
    void plantedFaultsAreCaught();

private:
    // The pointer leads into m_sets and holds as long as that list is not changed; nullptr when no
    // set has the name.
    const Set *set(const QString &name) const;
    QMap<QString, Catalogue> catalogues(const Set &set) const;

    QList<Set> m_sets;
    QMap<QString, Catalogue> m_texts; // set name -> texts of its sources
    // Set name -> what lupdate printed besides its progress. It is kept here so that
    // everyTextTranslated() reports it, rather than stopping the whole run during set-up.
    QMap<QString, QString> m_warnings;
};

void tst_Catalogues::initTestCase()
{
    ClientStartup::initResources();
    QString error;
    m_sets = sets(QStringLiteral(TESSELLON_CATALOGUE_LIST), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList names;
    for (const Set &s : m_sets) {
        names << s.name;
        // Each set needs exactly these languages; a missing or an additional TS file ends the run
        // here.
        QCOMPARE(s.files.keys(), kLanguages);
        Catalogue texts;
        QString warnings;
        QVERIFY2(extract(QStringLiteral(TESSELLON_LUPDATE), s.folders, &texts, &warnings), qPrintable(warnings));
        // With no texts at all, compiledCataloguesAnswer() would have nothing to ask for and would
        // pass without testing anything.
        QVERIFY2(!texts.isEmpty(), qPrintable(s.name));
        m_texts.insert(s.name, texts);
        m_warnings.insert(s.name, warnings);
    }
    // Sorted, so the order of lines in the list does not matter. A set added to the list has to be
    // added to the names below too.
    names.sort();
    QCOMPARE(names, (QStringList{"app", "libs", "qcanpool"}));
}

const Set *tst_Catalogues::set(const QString &name) const
{
    for (const Set &s : m_sets) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

QMap<QString, Catalogue> tst_Catalogues::catalogues(const Set &set) const
{
    QMap<QString, Catalogue> result;
    for (auto file = set.files.cbegin(); file != set.files.cend(); ++file) {
        Catalogue catalogue;
        QString error;
        // After a failed read the map still gets the language, with the entries parsed up to the
        // error. The texts it lacks then show up as "no entry" in check().
        if (!read(file.value(), &catalogue, &error))
            qWarning().noquote() << error;
        result.insert(file.key(), catalogue);
    }
    return result;
}

// What `cmake --build <build> --target update_translations` brings in and a translator then
// finishes; the lines name the catalogue, context and text.
void tst_Catalogues::everyTextTranslated()
{
    QStringList faults;
    for (const Set &s : m_sets) {
        // A tr() lupdate cannot read (outside a class with Q_OBJECT, say) never reaches a catalogue.
        if (!m_warnings.value(s.name).isEmpty())
            faults << QStringLiteral("lupdate over %1: %2").arg(s.folders.join(QLatin1Char(' ')), m_warnings.value(s.name));
        // Faults are gathered over all sets and verified once at the end, so one run shows the
        // whole list instead of stopping at the first.
        faults << check(s.name, m_texts.value(s.name), catalogues(s));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}

// The embedded catalogues, as start-up loads them, give every text its translation.
void tst_Catalogues::compiledCataloguesAnswer()
{
    QStringList faults;
    for (const Set &s : m_sets) {
        const QMap<QString, Catalogue> files = catalogues(s);
        for (const QString &language : kLanguages) {
            // A new translator for each set and language, so an answer cannot come from a
            // catalogue loaded before.
            QTranslator translator;
            const QString resource = QStringLiteral(":/qm/%1_%2").arg(s.name, language);
            if (!translator.load(resource)) {
                faults << resource + QStringLiteral(" does not load");
                continue;
            }
            for (const Entry &text : m_texts.value(s.name)) {
                // Both value() calls fall back to defaults, so a text without an entry gives an
                // Entry with no forms, and the comparison below then expects an empty answer,
                // which is itself a fault.
                const Entry entry = files.value(language).value(key(text.context, text.source, text.comment));
                // The byte arrays are named variables because translate() takes bare pointers,
                // which must stay valid during the call.
                const QByteArray context = text.context.toUtf8();
                const QByteArray source = text.source.toUtf8();
                const QByteArray comment = text.comment.toUtf8();
                const QString answer = translator.translate(context.constData(), source.constData(),
                                                            text.comment.isEmpty() ? nullptr : comment.constData(),
                                                            text.numerus ? 1 : -1);
                // A plain text must match the TS file's translation exactly, which also catches an
                // embedded catalogue that is older than its TS file. For a plural text a non-empty
                // answer is enough, as the form chosen for the number 1 depends on the language's
                // plural rules.
                if (answer.isEmpty() || (!text.numerus && answer != entry.forms.value(0)))
                    faults << QStringLiteral("%1 [%2] \"%3\": \"%4\"").arg(resource, text.context, text.source, answer);
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}

void tst_Catalogues::englishReadsEnglish()
{
    QStringList faults;
    for (const Set &s : m_sets) {
        // value() returns a copy that the loop keeps alive, so it does not matter that the
        // temporary map from catalogues() is gone by then.
        for (const Entry &entry : catalogues(s).value(QStringLiteral("en_US"))) {
            if (entry.obsolete || isLanguageName(entry))
                continue;
            for (const QString &form : entry.forms) {
                if (hasChinese(form))
                    faults << QStringLiteral("%1_en_US [%2] \"%3\": \"%4\"").arg(s.name, entry.context, entry.source, form);
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}

void tst_Catalogues::chineseScripts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("configs");
    // Traditional text has no character that both the Simplified-to-Traditional and the
    // Simplified-to-Hong-Kong tables change (Hong Kong keeps some characters, as 台, that the
    // first one changes); Simplified text none that the Traditional-to-Simplified table changes.
    QTest::newRow("Traditional Chinese") << "zh_HK" << QStringList{"s2t.json", "s2hk.json"};
    QTest::newRow("Simplified Chinese") << "zh_CN" << QStringList{"t2s.json"};
}

void tst_Catalogues::chineseScripts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, configs);
    // Each entry is stored with its set's name, which the fault lines need once the entries of all
    // sets are in one list.
    QList<QPair<QString, Entry>> entries;
    QStringList texts;
    for (const Set &s : m_sets) {
        for (const Entry &entry : catalogues(s).value(language)) {
            if (entry.obsolete || isLanguageName(entry))
                continue;
            entries.append({s.name, entry});
            // The forms of all sets are pooled, so opencc runs once for each table and not once
            // for each entry.
            texts += entry.forms;
        }
    }
    // A character is of the other script when every table changes it.
    QSet<QChar> other;
    for (int i = 0; i < configs.size(); ++i) {
        QString error;
        const QSet<QChar> changed = changedCharacters(configs.at(i), texts, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The first table's result starts the set; intersecting with the initially empty set would
        // leave it empty for good. For zh_HK, "台" is changed by s2t.json but not by s2hk.json, so
        // the intersection drops it and it is accepted.
        other = i == 0 ? changed : other.intersect(changed);
    }
    QStringList faults;
    for (const auto &pair : entries) {
        const Entry &entry = pair.second;
        QString found;
        for (const QString &form : entry.forms) {
            for (const QChar c : form) {
                // Each offending character is listed once for an entry, in the order of its first
                // appearance.
                if (other.contains(c) && !found.contains(c))
                    found += c;
            }
        }
        if (!found.isEmpty())
            faults << QStringLiteral("%1_%2 [%3] \"%4\": \"%5\" (%6)")
                          .arg(pair.first, language, entry.context, entry.source, entry.forms.join(QLatin1Char('|')), found);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
}

void tst_Catalogues::languageNamesInTheirOwnLanguage()
{
    const Set *app = set(QStringLiteral("app"));
    QVERIFY(app);
    const QMap<QString, Catalogue> files = catalogues(*app);
    for (const QString &language : kLanguages) {
        for (const QString &name : {QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文")}) {
            // A missing entry comes back as a default Entry, whose finished flag is false, so the
            // next line fails and names the language and the text.
            const Entry entry = files.value(language).value(key(QStringLiteral("OtherSettingsWidget"), name));
            QVERIFY2(entry.finished, qPrintable(language + QLatin1Char(' ') + name));
            QCOMPARE(entry.forms, QStringList{name});
        }
    }
}

// The expected lines must stand in the order check() gives them: languages ascending and, within
// one language, missing texts before surplus ones. Apart from the first row, the rows rely on the
// Client having a text "Ok" in the context MessageBoxDialog.
void tst_Catalogues::plantedFaultsAreCaught_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("a new text in the sources")
        << "source" << QStringList{"app_en_US [PlantedDialog] \"Planted text\": no entry",
                                   "app_zh_CN [PlantedDialog] \"Planted text\": no entry",
                                   "app_zh_HK [PlantedDialog] \"Planted text\": no entry"};
    QTest::newRow("one language lacks a text")
        << "remove" << QStringList{"app_zh_HK [MessageBoxDialog] \"Ok\": no entry"};
    QTest::newRow("an unfinished translation")
        << "unfinished" << QStringList{"app_zh_HK [MessageBoxDialog] \"Ok\": unfinished"};
    // One misplaced entry gives two faults: the real context lacks the text, and the made-up
    // context, with an "s" at the end, has a text that the sources do not.
    QTest::newRow("a text added to the wrong context")
        << "context" << QStringList{"app_zh_HK [MessageBoxDialog] \"Ok\": no entry",
                                    "app_zh_HK [MessageBoxDialogs] \"Ok\": not in the sources"};
}

// The check over the Client's real sources and catalogues, with one fault planted.
void tst_Catalogues::plantedFaultsAreCaught()
{
    QFETCH(QString, plant);
    QFETCH(QStringList, faults);
    const Set *app = set(QStringLiteral("app"));
    QVERIFY(app);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both are copies, so what one row plants does not reach the rows after it.
    Catalogue texts = m_texts.value(app->name);
    QMap<QString, Catalogue> files = catalogues(*app);
    // Without a plant there must be no fault. Otherwise existing faults would mix with the planted
    // one and the comparison at the end would say little.
    QCOMPARE(check(app->name, texts, files), QStringList());

    if (plant == QLatin1String("source")) {
        // lupdate takes the context from the class around tr(), so the text is found under
        // PlantedDialog, as the expected lines have it.
        QVERIFY(writeAll(dir.filePath(QStringLiteral("PlantedDialog.h")),
                         QStringLiteral("#include <QObject>\nclass PlantedDialog : public QObject\n{\n    Q_OBJECT\n"
                                        "public:\n    QString title() const { return tr(\"Planted text\"); }\n};\n")));
        QString warnings;
        // extract() replaces the content of `texts`, so the Client's own folders are passed again
        // beside the temporary one. With the temporary folder alone, the catalogue entries would
        // be reported as not in the sources.
        QVERIFY2(extract(QStringLiteral(TESSELLON_LUPDATE), app->folders + QStringList{dir.path()}, &texts, &warnings),
                 qPrintable(warnings));
    } else {
        QString text = readAll(app->files.value(QStringLiteral("zh_HK")));
        // Stays empty for "remove" and "context", so editMessage() deletes the message; for
        // "unfinished" it is replaced by a marked one.
        QString replacement;
        if (plant == QLatin1String("unfinished"))
            replacement = QStringLiteral("<message><source>Ok</source><translation type=\"unfinished\">確定</translation></message>");
        QVERIFY(editMessage(&text, QStringLiteral("MessageBoxDialog"), QStringLiteral("Ok"), replacement));
        if (plant == QLatin1String("context"))
            text.replace(QLatin1String("</TS>"),
                         QStringLiteral("<context><name>MessageBoxDialogs</name><message><source>Ok</source>"
                                        "<translation>確定</translation></message></context></TS>"));
        // The edited text goes to the temporary folder, so the real catalogue stays as it is.
        // Reading it back with read() puts the TS parser under test along with check().
        const QString path = dir.filePath(QStringLiteral("app_zh_HK.ts"));
        QVERIFY(writeAll(path, text));
        Catalogue planted;
        QString error;
        QVERIFY2(read(path, &planted, &error), qPrintable(error));
        // Replaces the Traditional Chinese catalogue alone; the other two languages stay as read
        // and must add no lines.
        files.insert(QStringLiteral("zh_HK"), planted);
    }
    QCOMPARE(check(app->name, texts, files), faults);
}

// The moc file has to be included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(tst_Catalogues)
#include "tst_Catalogues.moc"
