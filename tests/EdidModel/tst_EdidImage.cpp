// The EDID image model against real monitor EDIDs and edid-decode, the reference decoder:
// every sample is imported, its fields are compared with edid-decode's decoding and with the
// golden dump beside it, its BIN export without an edit keeps what edid-decode reports of it,
// and each export form is read back by our importer and by edid-decode.
#include "support/EdidModelDump.h"

#include <QtTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString edidDecode()
{
    return QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
}

QList<QByteArray> runAll(const QList<QPair<QStringList, QByteArray>> &jobs);

QByteArray run(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    return runAll({{arguments, input}}).value(0);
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

// Runs edid-decode once per job (arguments and standard input) side by side; the outputs in
// the order of the jobs. The processes are started with posix_spawn, which does not copy this
// process's memory map as fork does (slow under the address sanitizer, which maps much).
QList<QByteArray> runAll(const QList<QPair<QStringList, QByteArray>> &jobs)
{
    struct Child {
        pid_t pid = -1;
        int in = -1;
        int out = -1;
        int written = 0;
        QByteArray output;
    };
    const QByteArray program = QFile::encodeName(edidDecode());
    std::vector<Child> children(size_t(jobs.size()));
    for (int index = 0; index < jobs.size(); index++) {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0)
            continue;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            continue;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        QList<QByteArray> words{program};
        for (const QString &argument : jobs[index].first)
            words << QFile::encodeName(argument);
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        Child &child = children[size_t(index)];
        if (posix_spawn(&child.pid, program.constData(), &actions, nullptr, argv.data(), environ) != 0)
            child.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        child.in = in[1];
        child.out = out[0];
        fcntl(child.in, F_SETFL, O_NONBLOCK);
        if (child.pid < 0 || jobs[index].second.isEmpty()) {
            close(child.in);
            child.in = -1;
        }
    }
    // Feeds the inputs and gathers the outputs until every output has ended (20 s at most).
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<std::pair<size_t, bool>> owners; // child, is its input
        for (size_t index = 0; index < children.size(); index++) {
            if (children[index].in >= 0) {
                fds.push_back({children[index].in, POLLOUT, 0});
                owners.emplace_back(index, true);
            }
            if (children[index].out >= 0) {
                fds.push_back({children[index].out, POLLIN, 0});
                owners.emplace_back(index, false);
            }
        }
        if (fds.empty() || timer.elapsed() > 20000)
            break;
        if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR)
            break;
        for (size_t f = 0; f < fds.size(); f++) {
            if (fds[f].revents == 0)
                continue;
            Child &child = children[owners[f].first];
            if (owners[f].second) {
                const QByteArray &input = jobs[int(owners[f].first)].second;
                const ssize_t n = write(child.in, input.constData() + child.written, size_t(input.size() - child.written));
                if (n > 0)
                    child.written += int(n);
                if ((n < 0 && errno != EAGAIN) || child.written == input.size()) {
                    close(child.in);
                    child.in = -1;
                }
            } else {
                char buffer[65536];
                const ssize_t n = read(child.out, buffer, sizeof(buffer));
                if (n > 0) {
                    child.output.append(buffer, int(n));
                } else if (n == 0 || errno != EINTR) {
                    close(child.out);
                    child.out = -1;
                }
            }
        }
    }
    QList<QByteArray> outputs;
    for (Child &child : children) {
        for (int fd : {child.in, child.out}) {
            if (fd >= 0)
                close(fd);
        }
        if (child.pid > 0) {
            int status = 0;
            waitpid(child.pid, &status, 0);
        }
        outputs << child.output;
    }
    return outputs;
}

QByteArray withChecksums(QByteArray image)
{
    for (int k = 0; k < image.size() / 128; k++) {
        int sum = 0;
        for (int index = 0; index < 127; index++)
            sum += uchar(image[128 * k + index]);
        image[128 * k + 127] = char((256 - sum % 256) % 256);
    }
    return image;
}

// What a round trip without an edit is held to: the blocks that byte 126 counts (the model
// reads no more, at most seven), with the corrections of the import clean-up (FixData; the
// serial number it clears is written back from the properties), extension blocks with tag 00
// as zeros and trailing ones left out with their count, and correct checksums.
QByteArray referenceImage(const QByteArray &original)
{
    QByteArray full(DisplayClass::ImageSize, '\0');
    const int counted = qMin(int(uchar(original[126])), 7);
    memcpy(full.data(), original.constData(), size_t(qMin(original.size(), 128 * (counted + 1))));
    full[126] = char(counted);
    const QByteArray serial = full.mid(12, 4);
    DisplayClass::FixData(reinterpret_cast<unsigned char *>(full.data()), true);
    full.replace(12, 4, serial);
    int blocks = uchar(full[126]);
    for (int k = 1; k <= blocks; k++) {
        if (full.at(128 * k) == 0)
            full.replace(128 * k, 128, QByteArray(128, '\0'));
    }
    while (blocks > 0 && full.at(128 * blocks) == 0)
        blocks--;
    full[126] = char(blocks);
    return withChecksums(full.left(128 * (blocks + 1)));
}

// edid-decode's report of an image as a round trip compares it: every line from block 0 on
// but checksums, blank lines and DisplayID filler (written back as zeros); of the established
// timings the eleven the model keeps; the detailed timings of block 0 in order and its other
// display descriptors in any order (the model writes its own first), without dummies.
QStringList reported(const QByteArray &output)
{
    QSet<int> established;
    for (const EdidModelDump::Established &e : EdidModelDump::EstablishedTimings)
        established << e.Dmt;
    static const QRegularExpression dmt(QStringLiteral("^\\s+DMT 0x([0-9a-f]+):"));
    QStringList lines;
    QStringList timings;
    QStringList descriptors;
    QStringList *entry = nullptr;
    QString section;
    int block = -1;
    bool filler = false;
    for (const QByteArray &raw : output.split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (line.startsWith(QLatin1String("Block "))) {
            block = line.mid(6, line.indexOf(QLatin1Char(',')) - 6).toInt();
            section.clear();
        }
        if (block < 0 || line.trimmed().isEmpty() || line.contains(QLatin1String("Checksum")))
            continue;
        if (line.startsWith(QLatin1String("EDID conformity")) || line == QLatin1String("Warnings:") || line == QLatin1String("Failures:"))
            break;
        if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   "))) {
            section = line.trimmed();
            filler = block > 0 && section == QLatin1String("Filler:");
        }
        if (filler)
            continue;
        if (block == 0 && section.startsWith(QLatin1String("Established")) && line.startsWith(QLatin1String("    "))) {
            const QRegularExpressionMatch m = dmt.match(line);
            if (!m.hasMatch() || !established.contains(m.captured(1).toInt(nullptr, 16)))
                continue;
        }
        if (block == 0 && section == QLatin1String("Detailed Timing Descriptors:") && line.startsWith(QLatin1String("    "))) {
            if (!line.startsWith(QLatin1String("     "))) {
                const bool timing = line.trimmed().startsWith(QLatin1String("DTD"));
                QStringList &list = timing ? timings : descriptors;
                list << line;
                entry = line.contains(QLatin1String("Dummy Descriptor")) ? nullptr : &list;
                if (entry == nullptr)
                    list.removeLast();
            } else if (entry != nullptr) {
                entry->last() += QLatin1Char('\n') + line;
            }
            continue;
        }
        lines << line;
    }
    descriptors.sort();
    return lines + timings + descriptors;
}

// The failures edid-decode -c reports, each as its block heading and first line; the slot
// number of a display descriptor is left out, since the order of the descriptors may change.
QSet<QString> failures(const QByteArray &output)
{
    static const QRegularExpression slot(QStringLiteral("Display Descriptor #\\d"));
    QSet<QString> found;
    bool inside = false;
    QString heading;
    for (const QByteArray &raw : output.split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (line == QLatin1String("Failures:")) {
            inside = true;
            continue;
        }
        if (line.startsWith(QLatin1String("EDID conformity")))
            inside = false;
        if (!inside || line.trimmed().isEmpty() || line.startsWith(QLatin1String("    ")))
            continue;
        if (!line.startsWith(QLatin1Char(' ')))
            heading = line;
        else
            found << heading + QLatin1Char('|') + QString(line).replace(slot, QStringLiteral("Display Descriptor #"));
    }
    return found;
}

QString dataDir()
{
    return QStringLiteral(EDID_TEST_DATA);
}

// The checked-in corpus of real EDIDs (corpus/README.md), or the folder TESSELLON_EDID_CORPUS names.
QString corpusDir()
{
    return qEnvironmentVariable("TESSELLON_EDID_CORPUS", QStringLiteral(EDID_CORPUS_DIR));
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
    void roundTripCrafted_data();
    void roundTripCrafted();

private:
    void compareRoundTrip(const QByteArray &original, const QByteArray &decoded, const QByteArray &checked);
};

void tst_EdidImage::initTestCase()
{
    // A decoder that stops reading its input must not end the suite.
    signal(SIGPIPE, SIG_IGN);
    if (edidDecode().isEmpty())
        QSKIP("edid-decode is not installed");
    // A missing or cut-down corpus fails here instead of leaving fewer rows to test.
    const int files = QDir(corpusDir()).entryList({QStringLiteral("*.bin")}, QDir::Files).size();
    QVERIFY2(files >= EDID_CORPUS_SIZE, qPrintable(QStringLiteral("%1 EDIDs in %2, %3 expected")
                                                       .arg(files).arg(corpusDir()).arg(EDID_CORPUS_SIZE)));
}

void tst_EdidImage::corpus_data()
{
    QTest::addColumn<QString>("path");
    const QStringList dirs{dataDir(), corpusDir()};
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
    const QList<QByteArray> exportOutputs = runAll({{{QStringLiteral("-c"), bin}, QByteArray()}, {{bin}, QByteArray()}});
    const QByteArray checked = exportOutputs[0];
    static const QRegularExpression badChecksum(QStringLiteral("(?i)checksum: 0x[0-9a-f]+ \\(should be|invalid checksum"));
    QVERIFY2(!QString::fromLatin1(checked).contains(badChecksum), checked.constData());
    QVERIFY(checked.count("Checksum: 0x") >= 1);
    const QByteArray binDecoded = exportOutputs[1];
    // Without an edit the export keeps every field edid-decode reports of the file, but for
    // the named normalisations, and adds no edid-decode -c failure.
    compareRoundTrip(original, binDecoded, checked);
    if (QTest::currentTestFailed())
        return;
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

// Holds a BIN export without an edit (its edid-decode output and edid-decode -c output
// given) to edid-decode's report of the reference image (referenceImage, reported), and to
// edid-decode -c: no failure that the original did not have.
void tst_EdidImage::compareRoundTrip(const QByteArray &original, const QByteArray &decoded, const QByteArray &checked)
{
    const QList<QByteArray> outputs = runAll({{{QStringLiteral("-")}, referenceImage(original)}, {{QStringLiteral("-c"), QStringLiteral("-")}, original}});
    const QStringList before = reported(outputs[0]);
    const QStringList after = reported(decoded);
    QVERIFY(!before.isEmpty());
    for (int index = 0; index < before.size() || index < after.size(); index++) {
        const QString was = before.value(index);
        const QString is = after.value(index);
        QVERIFY2(was == is, qPrintable(QStringLiteral("line %1: %2 | after the round trip: %3").arg(index).arg(was, is)));
    }
    const QSet<QString> added = failures(checked) - failures(outputs[1]);
    QVERIFY2(added.isEmpty(), qPrintable(QStringList(added.values()).join(QLatin1String("; "))));
}

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A text descriptor (name FC, serial number FF, text FE): 13 characters, else ended by 0A and
// padded with spaces.
QByteArray textDescriptor(int tag, const char *text)
{
    QByteArray d = hex("000000") + char(tag) + '\0' + QByteArray(text);
    if (d.size() < 18)
        d += '\n';
    while (d.size() < 18)
        d += ' ';
    return d;
}

const char *const Dtd1080p = "023a801871382d40582c4500c48e2100001e"; // 708 x 398 mm
const char *const Dtd720p = "011d007251d01e206e28550058541000001e"; // 600 x 340 mm
const char *const RangeLimits = "000000fd00384c1e5311000a202020202020"; // default GTF

// A digital base block of EDID 1.3 or 1.4 with its four descriptor slots (dummies where
// none is given), screen size in cm, byte 24 and the extension blocks after it.
QByteArray craftedImage(int revision, const QList<QByteArray> &descriptors, int width, int height, int features,
                        const QByteArray &extensions = QByteArray())
{
    QByteArray b(128, '\0');
    b.replace(0, 20, hex("00ffffffffffff0010ac724000000000011e0103"));
    b[19] = char(revision);
    b[20] = char(revision == 4 ? 0xA5 : 0x80);
    b[21] = char(width);
    b[22] = char(height);
    b[23] = 0x78;
    b[24] = char(features);
    b.replace(25, 10, hex("ee95a3544c99260f5054"));
    b.replace(35, 3, hex("210800"));
    b.replace(38, 16, hex("d1c08180010101010101010101010101"));
    for (int slot = 0; slot < 4; slot++)
        b.replace(54 + 18 * slot, 18, slot < descriptors.size() ? descriptors[slot] : hex("000000100000000000000000000000000000"));
    b[126] = char(extensions.size() / 128);
    return withChecksums(b + extensions);
}

QByteArray ctaBlock(const char *head, const QByteArray &rest)
{
    QByteArray block = hex(head) + rest;
    return block + QByteArray(128 - block.size(), '\0');
}

} // namespace

void tst_EdidImage::roundTripCrafted_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("offset"); // of the bytes checked in the export
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("size"); // of the export

    const QByteArray dtd = hex(Dtd1080p);
    const QByteArray dummy = hex("000000100000000000000000000000000000");
    const QByteArray audioHdmiFree = hex("2309070783010000"); // audio and speaker blocks, no HDMI block

    // Byte 126 counts only the blocks written: a trailing block with tag 00 is left out.
    QByteArray trailing = craftedImage(4, {dtd}, 53, 30, 0x0A, ctaBlock("0203 0400", dtd) + QByteArray(128, '\0'));
    trailing[126] = 2;
    QTest::newRow("1 trailing tag 00 block") << withChecksums(trailing) << 126 << hex("01") << 256;

    // Image sizes of unedited timings as read: none stays none, per-timing sizes stay.
    QTest::newRow("2 no image size") << craftedImage(3, {hex("023a801871382d40582c450000000000001e"), textDescriptor(0xFC, "NOSIZE")}, 0, 0, 0x0A)
                                     << 54 + 12 << hex("000000") << 128;
    QTest::newRow("2 sizes per timing") << craftedImage(4, {dtd, hex(Dtd720p)}, 53, 30, 0x0A) << 54 << dtd + hex(Dtd720p) << 128;

    // CTA-861 byte 3 as read: underscan without a capability block, YCbCr and the native
    // count without an HDMI block, no basic audio flag beside an audio block; revision 2.
    QTest::newRow("3 underscan kept") << craftedImage(3, {dtd}, 53, 30, 0x0A, ctaBlock("0203 04f2", dtd)) << 128 << hex("0203 04f2") << 256;
    QTest::newRow("3 flags without HDMI") << craftedImage(3, {dtd}, 53, 30, 0x0A, ctaBlock("0203 0c31", audioHdmiFree + dtd)) << 128
                                          << hex("0203 0c31") << 256;
    QTest::newRow("3 revision 2") << craftedImage(3, {dtd}, 53, 30, 0x0A, ctaBlock("0202 0400", dtd)) << 128 << hex("0202 0400") << 256;

    // Byte 24 bit 0 as read beside range limits: clear in EDID 1.4, set (GTF) in EDID 1.3.
    QTest::newRow("4 1.4 not continuous") << craftedImage(4, {dtd, hex(RangeLimits)}, 53, 30, 0x0A) << 24 << hex("0a") << 128;
    QTest::newRow("4 1.3 GTF") << craftedImage(3, {dtd, hex(RangeLimits)}, 53, 30, 0x0B) << 24 << hex("0b") << 128;

    // Descriptors the model does not edit follow its own, in their order: a text descriptor
    // and the second half of a name; a second serial number and a vendor descriptor.
    const QByteArray text = textDescriptor(0xFE, "PANEL 1");
    const QByteArray name = textDescriptor(0xFC, "A LONGER NAME");
    const QByteArray more = textDescriptor(0xFC, "PART TWO");
    QTest::newRow("5 text and split name") << craftedImage(4, {dtd, text, name, more}, 53, 30, 0x0A) << 54 << dtd + name + text + more << 128;
    const QByteArray serial = textDescriptor(0xFF, "S1");
    const QByteArray serial2 = textDescriptor(0xFF, "S2");
    const QByteArray vendor = hex("000000050041424344454647484950515253");
    QTest::newRow("5 second serial and vendor") << craftedImage(3, {vendor, serial, serial2}, 53, 30, 0x0A) << 54 << serial + vendor + serial2 + dummy
                                                << 128;

    // The only, preferred timing has a negative back porch (front porch 200 and sync 100 in
    // a blanking of 280): kept as its 18 bytes.
    const QByteArray negative = hex("023a801871382d40c8644500c48e2100001e");
    QTest::newRow("6 timing outside the limits") << craftedImage(3, {negative, textDescriptor(0xFC, "NEGATIVE")}, 53, 30, 0x0A) << 54 << negative
                                                 << 128;

    // Padding after the last timing of a CTA-861 block and filler after the DisplayID data
    // blocks are neither timings nor blocks, and are written back as zeros.
    QByteArray padded = ctaBlock("0203 0400", dtd + QByteArray(18, '\0') + hex(Dtd720p));
    QTest::newRow("7 CTA padding") << craftedImage(3, {dtd}, 53, 30, 0x0A, padded) << 128 + 4 << dtd + QByteArray(36, '\0') << 256;
    // DisplayID 1.3: a type I timing block, then filler that holds bytes.
    const QByteArray timing = hex("030014") + hex("07e80084ff0e2f02af8057006f08590007000900");
    QByteArray did = hex("7013 7900 00") + timing + hex("000000") + hex("0000054142434445") + QByteArray(1, '\0');
    did += QByteArray(127 - did.size(), '\0');
    did[126] = 0;
    int sum = 0;
    for (int index = 1; index < 126; index++)
        sum += uchar(did[index]);
    did[126] = char((256 - sum % 256) % 256);
    did += '\0';
    QTest::newRow("7 DisplayID filler") << craftedImage(4, {dtd}, 53, 30, 0x0A, did) << 128 << hex("7013 7900 00") + timing + QByteArray(121 - 23, '\0')
                                        << 256;

    // Byte 2 one short, as some TVs write it: the last data block runs one byte past the offset
    // of the timings. It is kept whole, in front of the timings read from that offset (a speaker
    // block cut to two bytes is empty to edid-decode; a video block cut by an SVD leaves the
    // 4:2:0 capability map pointing past the SVD list).
    const QByteArray hdmi = hex("67030c001000b83c");
    QTest::newRow("8 speaker block across the timing offset")
        << craftedImage(3, {dtd}, 53, 30, 0x0A, ctaBlock("0203 1340", hex("23090707") + hdmi + hex("83011d00"))) << 128
        << hex("0203 1440 23090707") + hdmi + hex("83011d00") + QByteArray(18, '\0') << 256;
    QTest::newRow("8 video block across the timing offset")
        << craftedImage(3, {dtd}, 53, 30, 0x0A,
                        ctaBlock("0203 1d40", hex("23090707 83010000") + hdmi + hex("e20f30 4610041f5f6061")))
        << 128 << hex("0203 1e40 23090707 83010000") + hdmi + hex("e20f30 4610041f5f6061 61") + QByteArray(17, '\0')
        << 256;
}

// Images built from bytes for each loss the round trip mends, checked byte for byte and
// against edid-decode like the samples.
void tst_EdidImage::roundTripCrafted()
{
    QFETCH(QByteArray, image);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.bin"));
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    DisplayClass display;
    QVERIFY(display.Import(in.toUtf8().constData(), true));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QVERIFY(display.Export(out.toUtf8().constData(), 1, "m"));
    const QByteArray exported = readFile(out);
    const QList<QByteArray> outputs = runAll({{{out}, QByteArray()}, {{QStringLiteral("-c"), out}, QByteArray()}});
    compareRoundTrip(image, outputs[0], outputs[1]);
    if (QTest::currentTestFailed())
        return;
    QFETCH(int, size);
    QCOMPARE(exported.size(), size);
    QCOMPARE(exported.mid(offset, expected.size()).toHex(' '), expected.toHex(' '));
}

QTEST_GUILESS_MAIN(tst_EdidImage)
#include "tst_EdidImage.moc"
