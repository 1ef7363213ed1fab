// The EDID image model against real monitor EDIDs and edid-decode, the reference decoder:
// every sample is imported, its fields are compared with edid-decode's decoding and with the
// golden dump beside it, and each export form is read back by our importer and by edid-decode.
#include "support/EdidModelDump.h"

#include <QtTest>

#include <cmath>

namespace {

QString edidDecode()
{
    return QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
}

QByteArray run(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(edidDecode(), arguments);
    if (!process.waitForStarted(5000))
        return QByteArray();
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// What edid-decode prints of the fields the model keeps.
struct Decoded {
    QString version;
    QString manufacturer;
    int model = -1;
    qint64 serial = 0;
    QString name;
    QString serialText;
    QString range;
    QSet<int> establishedDmt;
    QStringList standard;
    QStringList dtds;
    QStringList dtdSignals; // per DTD of every block: the timing, sync type and stereo words, borders
    QStringList blockTitles;
    QVector<QStringList> dataBlocks; // per extension block, the data block names
    QVector<bool> filler; // per extension block, whether edid-decode saw DisplayID filler
};

QString trimRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

Decoded decode(const QByteArray &output)
{
    Decoded d;
    static const QRegularExpression heading(QStringLiteral("^\\s+DTD\\s+\\d+:\\s+(\\d+)x(\\d+)(i?)\\s+[\\d.]+ Hz\\s+\\S+\\s+[\\d.]+ kHz\\s+([\\d.]+) MHz(.*)$"));
    static const QRegularExpression imageSize(QStringLiteral("^\\d+ mm x \\d+ mm$"));
    static const QRegularExpression hLine(QStringLiteral("Hfront\\s+(-?\\d+) Hsync\\s+(-?\\d+) Hback\\s+(-?\\d+)(?: Hpol ([PN]))?(?: Hborder (\\d+))?"));
    static const QRegularExpression vLine(QStringLiteral("Vfront\\s+(-?\\d+) Vsync\\s+(-?\\d+) Vback\\s+(-?\\d+)(?: Vpol ([PN]))?(?: Vborder (\\d+))?"));
    static const QRegularExpression timing(QStringLiteral("^\\s+(?:DMT|CVT|GTF|IBM|Apple)\\s*(0x([0-9a-f]+))?\\s*:\\s+(\\d+)x(\\d+)\\s+([\\d.]+) Hz"));
    const QList<QByteArray> lines = output.split('\n');
    int block = -1;
    QString section;
    for (int index = 0; index < lines.size(); index++) {
        const QString line = QString::fromLatin1(lines[index]);
        if (line.startsWith(QLatin1String("Block "))) {
            block = line.mid(6, line.indexOf(QLatin1Char(',')) - 6).toInt();
            if (block > 0) {
                d.blockTitles << line.mid(line.indexOf(QLatin1Char(',')) + 2);
                d.dataBlocks << QStringList();
                d.filler << false;
            }
            continue;
        }
        if (line.startsWith(QLatin1String("Checksum")) || line.startsWith(QLatin1String("-------")))
            continue;
        // DTDs of the base block and of the extensions (CTA-861, VTB-EXT); those of the base
        // block are also compared with the model's timings.
        const QRegularExpressionMatch h = block >= 0 ? heading.match(line) : QRegularExpressionMatch();
        if (h.hasMatch() && index + 2 < lines.size()) {
            const QRegularExpressionMatch hm = hLine.match(QString::fromLatin1(lines[index + 1]));
            const QRegularExpressionMatch vm = vLine.match(QString::fromLatin1(lines[index + 2]));
            if (hm.hasMatch() && vm.hasMatch()) {
                const bool border = hm.captured(5).toInt() != 0 || vm.captured(5).toInt() != 0;
                const QString dtd = QStringLiteral("%1x%2%3 clock %4 h %5 %6 %7 %8 v %9 %10 %11 %12%13")
                                        .arg(h.captured(1), h.captured(2), h.captured(3))
                                        .arg(qRound64(h.captured(4).toDouble() * 100))
                                        .arg(hm.captured(1), hm.captured(2), hm.captured(3), hm.captured(4).isEmpty() ? QStringLiteral("?") : hm.captured(4))
                                        .arg(vm.captured(1), vm.captured(2), vm.captured(3), vm.captured(4).isEmpty() ? QStringLiteral("?") : vm.captured(4))
                                        .arg(border ? QStringLiteral(" border") : QString());
                if (block == 0)
                    d.dtds << dtd;
                // The words in brackets after the clock, without the image size.
                QString words = h.captured(5).trimmed();
                if (words.startsWith(QLatin1Char('(')) && words.endsWith(QLatin1Char(')')))
                    words = words.mid(1, words.size() - 2);
                QStringList kept;
                for (const QString &word : words.split(QStringLiteral(", "), Qt::SkipEmptyParts))
                    if (!imageSize.match(word).hasMatch())
                        kept << word;
                d.dtdSignals << QStringLiteral("%1 [%2] border %3/%4")
                                    .arg(dtd, kept.join(QLatin1String(", ")), hm.captured(5).isEmpty() ? QStringLiteral("0") : hm.captured(5),
                                         vm.captured(5).isEmpty() ? QStringLiteral("0") : vm.captured(5));
            }
        }
        if (block == 0) {
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                section = line.trimmed();
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("EDID Structure Version & Revision: ")))
                d.version = t.mid(35);
            else if (t.startsWith(QLatin1String("Manufacturer: ")))
                d.manufacturer = t.mid(14);
            else if (t.startsWith(QLatin1String("Model: ")))
                d.model = t.mid(7).toInt();
            else if (t.startsWith(QLatin1String("Serial Number: ")) && section.startsWith(QLatin1String("Vendor")))
                d.serial = t.mid(15).toLongLong();
            else if (t.startsWith(QLatin1String("Display Product Name: '")) && d.name.isNull())
                d.name = t.mid(23, t.size() - 24);
            else if (t.startsWith(QLatin1String("Display Product Serial Number: '")) && d.serialText.isNull())
                d.serialText = t.mid(32, t.size() - 33);
            else if (t.startsWith(QLatin1String("Monitor ranges")) && d.range.isNull())
                d.range = t.mid(t.indexOf(QLatin1String(": ")) + 2);
            const QRegularExpressionMatch m = timing.match(line);
            if (m.hasMatch() && section.startsWith(QLatin1String("Established")))
                d.establishedDmt << m.captured(2).toInt(nullptr, 16);
            else if (m.hasMatch() && (section.startsWith(QLatin1String("Standard")) || line.startsWith(QLatin1String("        "))))
                d.standard << QStringLiteral("%1x%2@%3").arg(m.captured(3), m.captured(4)).arg(qRound(m.captured(5).toDouble()));
        } else if (block > 0 && line == QLatin1String("  Filler:")) {
            d.filler.last() = true;
        } else if (block > 0 && line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   "))
                   && line.contains(QLatin1String("Data Block"))) {
            QString name = line.trimmed();
            name = name.left(name.indexOf(QLatin1String(", OUI")) >= 0 ? name.indexOf(QLatin1String(", OUI")) : name.size());
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            d.dataBlocks.last() << name;
        }
    }
    return d;
}

// The edid-decode name of a CTA-861 data block class of the model, empty where it is not compared.
QString ctaName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Audio Data Block");
    case 2: return QStringLiteral("Video Data Block");
    case 3: return QStringLiteral("Vendor-Specific Data Block (HDMI)");
    case 4:
    case 5: return QStringLiteral("Vendor-Specific Data Block (HDMI Forum)");
    case 6: return QStringLiteral("Vendor-Specific Data Block (AMD)");
    case 8: return QStringLiteral("Speaker Allocation Data Block");
    case 9: return QStringLiteral("Video Capability Data Block");
    case 11: return QStringLiteral("Vendor-Specific Video Data Block (HDR10+)");
    case 14: return QStringLiteral("Colorimetry Data Block");
    case 15: return QStringLiteral("HDR Static Metadata Data Block");
    case 18: return QStringLiteral("YCbCr 4:2:0 Video Data Block");
    case 19: return QStringLiteral("YCbCr 4:2:0 Capability Map Data Block");
    case 21: return QStringLiteral("Vendor-Specific Audio Data Block (Dolby)");
    default: return QString();
    }
}

QString blockTitle(int tag)
{
    switch (tag) {
    case 0x02: return QStringLiteral("CTA-861 Extension Block:");
    case 0x10: return QStringLiteral("Video Timing Extension Block:");
    case 0x70: return QStringLiteral("DisplayID Extension Block:");
    case 0xF0: return QStringLiteral("Block Map Extension Block:");
    default: return QString();
    }
}

QString modelTiming(DetailedResolutionClass &t, bool digitalSeparate)
{
    const int factor = t.GetInterlaced() ? 2 : 1;
    Q_UNUSED(factor);
    return QStringLiteral("%1x%2%3 clock %4 h %5 %6 %7 %8 v %9 %10 %11 %12")
        .arg(t.GetHActive())
        .arg(t.GetVActive() * (t.GetInterlaced() ? 2 : 1))
        .arg(t.GetInterlaced() ? QStringLiteral("i") : QString())
        .arg(t.GetActualPClock())
        .arg(t.GetHFront())
        .arg(t.GetHSync())
        .arg(t.GetHBack())
        .arg(digitalSeparate ? (t.GetHPolarity() ? QStringLiteral("P") : QStringLiteral("N")) : QStringLiteral("?"))
        .arg(t.GetVFront())
        .arg(t.GetVSync())
        .arg(t.GetVBack())
        .arg(digitalSeparate ? (t.GetVPolarity() ? QStringLiteral("P") : QStringLiteral("N")) : QStringLiteral("?"));
}

// The bytes of a text export, as the one-line filter edid-decode needs for the form.
QByteArray filterForm(const QByteArray &text, int type)
{
    QByteArray out;
    const QList<QByteArray> lines = text.split('\n');
    for (int index = 0; index < lines.size(); index++) {
        QByteArray line = lines[index].trimmed();
        if (type == 2) { // DAT: the table rows after the three heading lines
            if (index < 3 || !line.contains('|'))
                continue;
            line = line.mid(line.indexOf('|') + 1);
        } else if (type == 3) { // INF: the 0x.. values of the EDID_OVERRIDE lines
            if (!line.startsWith("HKR,EDID_OVERRIDE,\""))
                continue;
            QList<QByteArray> fields = line.split(',');
            line.clear();
            for (int f = 4; f < fields.size(); f++)
                line += fields[f].mid(2) + ' ';
        } else if (type == 5) { // CSV
            line.replace(',', ' ');
        }
        out += line + '\n';
    }
    return out;
}

QString dataDir()
{
    return QStringLiteral(EDID_TEST_DATA);
}

} // namespace

class tst_EdidImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpus_data();
    void corpus();
    void golden_data();
    void golden();
    void damaged();
    void craftedBlocks();
};

void tst_EdidImage::initTestCase()
{
    if (edidDecode().isEmpty())
        QSKIP("edid-decode is not installed");
}

void tst_EdidImage::corpus_data()
{
    QTest::addColumn<QString>("path");
    QStringList dirs{dataDir()};
    const QString shared = qEnvironmentVariable("TESSELLON_EDID_CORPUS", QStringLiteral(EDID_CORPUS_DIR));
    if (QDir(shared).exists())
        dirs << shared;
    QSet<QString> seen;
    for (const QString &dir : dirs) {
        for (const QFileInfo &info : QDir(dir).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
            if (seen.contains(info.fileName()))
                continue;
            seen << info.fileName();
            QTest::newRow(qPrintable(info.fileName())) << info.absoluteFilePath();
        }
    }
}

void tst_EdidImage::corpus()
{
    QFETCH(QString, path);
    const QByteArray original = readFile(path);
    DisplayClass display;
    const bool imported = display.Import(path.toUtf8().constData(), true);
    const bool structural = original.size() >= 128 && DisplayClass::IsValidData(reinterpret_cast<const unsigned char *>(original.constData()));
    QCOMPARE(imported, structural);
    if (!imported)
        return;

    // Fields the model keeps against edid-decode's decoding of the file.
    const Decoded ref = decode(run({path}));
    PropertiesClass &p = display.Properties();
    QCOMPARE(p.GetVersion() == 14, ref.version == QLatin1String("1.4"));
    char text[256];
    p.GetDeviceID(text, sizeof(text));
    QCOMPARE(QString::fromLatin1(text).left(3), ref.manufacturer);
    QCOMPARE(QString::fromLatin1(text).mid(3).toInt(nullptr, 16), ref.model);
    QCOMPARE(p.GetSerialID() == DecimalAbsent ? 0 : p.GetSerialID(), ref.serial);
    if (p.GetNameFound()) {
        p.GetName(text, sizeof(text));
        QCOMPARE(trimRight(QString::fromLatin1(text)), trimRight(ref.name));
    }
    if (p.GetSerialNumberFound()) {
        p.GetSerialNumber(text, sizeof(text));
        QCOMPARE(trimRight(QString::fromLatin1(text)), trimRight(ref.serialText));
    }
    if (p.GetRangeLimitsFound()) {
        const QString range = QStringLiteral("%1-%2 Hz V, %3-%4 kHz H, max dotclock %5 MHz")
                                  .arg(p.GetMinVRate()).arg(p.GetMaxVRate()).arg(p.GetMinHRate()).arg(p.GetMaxHRate()).arg(p.GetMaxPClock());
        QCOMPARE(ref.range, range);
    }
    QSet<int> established;
    for (const EdidModelDump::Established &e : EdidModelDump::EstablishedTimings) {
        if (display.EstablishedResolutions().Get(e.Index))
            established << e.Dmt;
    }
    QSet<int> refEstablished;
    for (const EdidModelDump::Established &e : EdidModelDump::EstablishedTimings) {
        if (ref.establishedDmt.contains(e.Dmt))
            refEstablished << e.Dmt;
    }
    QCOMPARE(established, refEstablished);
    QStringList standard;
    for (int index = 0; index < display.StandardResolutions().GetCount(); index++) {
        StandardResolutionClass s;
        display.StandardResolutions().Get(index, s);
        standard << QStringLiteral("%1x%2@%3").arg(s.GetWidth()).arg(s.GetHeight()).arg(s.GetRate());
    }
    QCOMPARE(standard, ref.standard);

    // Every timing the model keeps is one edid-decode decodes, in order; the ones it leaves
    // out are noted as findings.
    const unsigned char *image = display.GetData();
    int next = 0;
    for (int index = 0; index < display.DetailedResolutions().GetCount(); index++) {
        DetailedResolutionClass t(0);
        QVERIFY(display.DetailedResolutions().Get(index, t));
        const QString mine = modelTiming(t, true);
        bool found = false;
        for (; next < ref.dtds.size() && !found; next++) {
            QString theirs = ref.dtds[next];
            if (theirs.endsWith(QLatin1String(" border")))
                continue;
            // Polarities are compared where edid-decode prints them (digital separate sync).
            QString compared = mine;
            if (theirs.contains(QLatin1String(" ? v")) || theirs.endsWith(QLatin1String(" ?"))) {
                compared = modelTiming(t, false);
            }
            found = compared == theirs;
        }
        QVERIFY2(found, qPrintable(mine + QLatin1String(" not among ") + ref.dtds.join(QLatin1String("; "))));
    }

    // Extension blocks: kind and data-block classes.
    ExtensionBlockListClass &extensions = display.ExtensionBlocks();
    for (int index = 0; index < extensions.GetCount() && index < ref.blockTitles.size(); index++) {
        const int tag = extensions.GetBlock(index)[0];
        const QString title = blockTitle(tag);
        if (!title.isEmpty())
            QCOMPARE(ref.blockTitles[index], title);
        if (tag != 0x02 && tag != 0x70)
            continue;
        ExtensionBlockClass block;
        QVERIFY(extensions.Get(index, block));
        QStringList mine;
        QStringList theirs;
        const QStringList &names = ref.dataBlocks[index];
        if (tag == 0x02) {
            CEADataListClass &cta = block.CEAData();
            if (cta.GetCount() != names.size())
                QFAIL(qPrintable(QStringLiteral("block %1: %2 data blocks, edid-decode %3").arg(index + 1).arg(cta.GetCount()).arg(names.join(QLatin1String("; ")))));
            for (int b = 0; b < cta.GetCount(); b++) {
                const QString name = ctaName(cta.GetSlotType(b));
                if (!name.isEmpty()) {
                    mine << name;
                    theirs << names[b];
                }
            }
            QCOMPARE(mine, theirs);
        } else {
            // edid-decode prints the CTA-861 blocks inside a CTA DisplayID block at the same depth.
            QSet<QString> cta;
            for (int type = 1; type <= 32; type++)
                cta << ctaName(type);
            int count = 0;
            bool inner = false;
            for (const QString &name : names) {
                if (inner && (cta.contains(name) || name.startsWith(QLatin1String("Vendor-Specific")) || name.contains(QLatin1String("Speaker"))))
                    continue;
                inner = inner || name.startsWith(QLatin1String("CTA-861 DisplayID"));
                count++;
            }
            // edid-decode stops at the first zero byte; the model skips all-zero headers only and
            // so may find blocks in what follows the filler.
            if (ref.filler[index])
                QVERIFY(block.DIDData().GetCount() >= count);
            else
                QCOMPARE(block.DIDData().GetCount(), count);
        }
    }

    // A BIN export passes edid-decode's check without a checksum complaint; each text form is
    // read back to the same image by our importer and to the same decoding by edid-decode.
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(display.Export(bin.toUtf8().constData(), 1, "Model"));
    const QByteArray checked = run({QStringLiteral("-c"), bin});
    static const QRegularExpression badChecksum(QStringLiteral("(?i)checksum: 0x[0-9a-f]+ \\(should be|invalid checksum"));
    QVERIFY2(!QString::fromLatin1(checked).contains(badChecksum), checked.constData());
    QVERIFY(checked.count("Checksum: 0x") >= 1);
    const QByteArray binDecoded = run({bin});
    // An exported DTD has the sync type, serration, sync-line and stereo words and the
    // borders that edid-decode read from the file for the same timing (taken in order; a
    // timing edid-decode did not find in the file is not compared).
    const QStringList exported = decode(binDecoded).dtdSignals;
    auto timingOf = [](const QString &dtd) { return dtd.left(dtd.indexOf(QLatin1String(" ["))); };
    int from = 0;
    for (const QString &dtd : exported) {
        int at = from;
        while (at < ref.dtdSignals.size() && timingOf(ref.dtdSignals[at]) != timingOf(dtd))
            at++;
        if (at == ref.dtdSignals.size())
            continue;
        QCOMPARE(dtd, ref.dtdSignals[at]);
        from = at + 1;
    }
    DisplayClass fromBin;
    QVERIFY(fromBin.Import(bin.toUtf8().constData(), true));
    const QByteArray binBytes = readFile(bin);
    for (int type : {2, 3, 4, 5, 6}) {
        const QString name = dir.filePath(QStringLiteral("out%1").arg(type));
        QVERIFY(display.Export(name.toUtf8().constData(), type, "Model"));
        DisplayClass back;
        QVERIFY2(back.Import(name.toUtf8().constData(), true), qPrintable(QStringLiteral("type %1").arg(type)));
        QVERIFY2(memcmp(back.GetData(), fromBin.GetData(), DisplayClass::ImageSize) == 0, qPrintable(QStringLiteral("type %1").arg(type)));
        if (type == 6)
            continue;
        const QByteArray form = readFile(name);
        const QByteArray filtered = type == 4 ? form : filterForm(form, type);
        const QByteArray decoded = run({QStringLiteral("-")}, filtered);
        // INF adds a blank extension for a file that had one; its decoding then has one block more.
        if (type == 3 && decoded.count("Block ") != binDecoded.count("Block "))
            continue;
        QCOMPARE(decoded, binDecoded);
    }
}

void tst_EdidImage::golden_data()
{
    QTest::addColumn<QString>("path");
    for (const QFileInfo &info : QDir(dataDir()).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(info.fileName())) << info.absoluteFilePath();
}

// The dump of the model per sample EDID is checked in beside it (sample.bin.model); set
// TESSELLON_UPDATE_GOLDEN=1 to write them afresh.
void tst_EdidImage::golden()
{
    QFETCH(QString, path);
    DisplayClass display;
    QVERIFY(display.Import(path.toUtf8().constData(), true));
    const QByteArray dump = QByteArray::fromStdString(EdidModelDump::Dump(display));
    const QString golden = path + QStringLiteral(".model");
    if (qEnvironmentVariableIsSet("TESSELLON_UPDATE_GOLDEN")) {
        QFile file(golden);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dump);
        return;
    }
    QCOMPARE(dump, readFile(golden));
}

// Cut, shortened and headerless copies of every sample: refused or taken, never a crash.
void tst_EdidImage::damaged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.bin"));
    for (const QFileInfo &info : QDir(dataDir()).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        const QByteArray original = readFile(info.absoluteFilePath());
        const QList<QByteArray> variants{original.left(127), original.left(original.size() - 50), original.mid(1),
                                          QByteArray(original).replace(0, 1, "\x01"), original.toHex(' ').left(original.size() * 2)};
        for (int index = 0; index < variants.size(); index++) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(variants[index]);
            file.close();
            DisplayClass display;
            const bool taken = display.Import(path.toUtf8().constData(), true);
            const bool expected = index == 1 ? variants[1].size() >= 128 : index == 4 ? variants[4].size() >= 3 * 128 : false;
            QVERIFY2(taken == expected, qPrintable(info.fileName() + QStringLiteral(" variant %1").arg(index)));
        }
    }
}

// Blocks no sample here has in this form, written by the model and read by edid-decode: a
// VTB-EXT block with a detailed and two standard timings, and a DisplayID 2.0 block with a
// type VII timing.
void tst_EdidImage::craftedBlocks()
{
    QByteArray base(128, '\0');
    base.replace(0, 20, QByteArray::fromHex("00ffffffffffff0010ac72400000000001150104"));
    base[20] = char(0xA5);
    base[21] = 53;
    base[22] = 30;
    base.replace(35, 3, QByteArray::fromHex("000000"));
    base.replace(38, 16, QByteArray::fromHex("01010101010101010101010101010101"));
    base.replace(54, 18, QByteArray::fromHex("023a801871382d40582c4500122c2100001e"));
    base.replace(72, 18, QByteArray::fromHex("000000fc0043524146540a202020202020"));
    base.append('\x20');
    base.replace(90, 18, QByteArray::fromHex("000000100000000000000000000000000000"));
    base.replace(108, 18, QByteArray::fromHex("000000100000000000000000000000000000"));
    base.truncate(128);
    base[126] = 2;
    QByteArray vtb = QByteArray::fromHex("1001 0100 02") + QByteArray::fromHex("011d007251d01e206e285500122c2100001e") + QByteArray::fromHex("d1c0 8180");
    vtb += QByteArray(128 - vtb.size(), '\0');
    // DisplayID 2.0, type VII timing 3840x2160 at 60 Hz (533.25 MHz, CVT-RB).
    QByteArray timing = QByteArray::fromHex("4f2308 00" "ff0e 9f00 2f00 1f00 6f08 3d00 0200 0400");
    QByteArray did = QByteArray::fromHex("7020 7903 00") + QByteArray::fromHex("220014") + timing;
    did += QByteArray(128 - did.size(), '\0');
    const QByteArray image = base + vtb + did;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("crafted.bin"));
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    DisplayClass display;
    QVERIFY(display.Import(in.toUtf8().constData(), true));
    QCOMPARE(display.ExtensionBlocks().GetCount(), 2);
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    const QByteArray written = readFile(out);
    QCOMPARE(written.size(), 384);
    QCOMPARE(written.mid(256, 5), QByteArray::fromHex("7020 7903 00"));
    const QString decoded = QString::fromLatin1(run({QStringLiteral("-c"), out}));
    static const QRegularExpression badChecksum(QStringLiteral("(?i)checksum: 0x[0-9a-f]+ \\(should be|invalid checksum"));
    QVERIFY2(!decoded.contains(badChecksum), qPrintable(decoded));
    QVERIFY(decoded.contains(QLatin1String("Block 1, Video Timing Extension Block:")));
    QVERIFY2(decoded.contains(QRegularExpression(QStringLiteral("DTD[^:]*:\\s+1280x720\\s+60\\.0"))), qPrintable(decoded));
    QVERIFY(decoded.contains(QRegularExpression(QStringLiteral("DMT 0x52:\\s+1920x1080"))));
    QVERIFY(decoded.contains(QLatin1String("Block 2, DisplayID Extension Block:")));
    QVERIFY(decoded.contains(QLatin1String("Version: 2.0")));
    QVERIFY2(decoded.contains(QRegularExpression(QStringLiteral("3840x2160\\s+60\\.0"))), qPrintable(decoded));
    QVERIFY(decoded.contains(QLatin1String("Display Product Name: 'CRAFT'")));
}

QTEST_GUILESS_MAIN(tst_EdidImage)
#include "tst_EdidImage.moc"
