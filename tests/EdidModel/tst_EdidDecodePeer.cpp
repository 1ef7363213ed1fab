// The timing model against edid-decode, the reference decoder: descriptors we write are
// decoded by it, real EDIDs are decoded by both, and the CVT, GTF and table timings are
// compared with its generators.
#include "DetailedResolutionClass.h"

#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// One timing as edid-decode prints it (vertical values of an interlaced timing per field).
struct Printed {
    int hActive = 0;
    int vActive = 0; // frame lines
    bool interlaced = false;
    double clock = 0; // MHz
    int hFront = 0, hSync = 0, hBack = 0;
    int vFront = 0, vSync = 0, vBack = 0;
    char hPolarity = '?', vPolarity = '?';
    int hBorder = 0, vBorder = 0;
    QString aspect;
};

QString edidDecode()
{
    return QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
}

QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return QByteArray();
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    // A run that does not end in time says nothing: no half an output to compare.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// Parses the heading line and the two (or, interlaced, three) porch lines edid-decode prints
// for a timing; the heading holds the tag given (e.g. "DTD", "CVT", "VIC", "DMT").
QVector<Printed> parse(const QByteArray &output, const QString &tag)
{
    static const QRegularExpression heading(QStringLiteral("^\\s*(\\S+)(?:\\s+\\S+)?:\\s+(\\d+)x(\\d+)(i?)\\s+[\\d.]+ Hz\\s+(\\S+)\\s+[\\d.]+ kHz\\s+([\\d.]+) MHz(.*)$"));
    static const QRegularExpression hLine(QStringLiteral("Hfront\\s+(-?\\d+) Hsync\\s+(-?\\d+) Hback\\s+(-?\\d+)(?: Hpol ([PN]))?(?: Hborder (\\d+))?"));
    static const QRegularExpression vLine(QStringLiteral("Vfront\\s+(-?\\d+) Vsync\\s+(-?\\d+) Vback\\s+(-?\\d+)(?: Vpol ([PN]))?(?: Vborder (\\d+))?"));
    QVector<Printed> result;
    const QList<QByteArray> lines = output.split('\n');
    for (int index = 0; index < lines.size(); index++) {
        const QRegularExpressionMatch match = heading.match(QString::fromLatin1(lines[index]));
        if (!match.hasMatch() || match.captured(1) != tag)
            continue;
        Printed printed;
        printed.hActive = match.captured(2).toInt();
        printed.vActive = match.captured(3).toInt();
        printed.interlaced = !match.captured(4).isEmpty();
        printed.aspect = match.captured(5);
        printed.clock = match.captured(6).toDouble();
        if (index + 2 >= lines.size())
            break;
        const QRegularExpressionMatch h = hLine.match(QString::fromLatin1(lines[index + 1]));
        const QRegularExpressionMatch v = vLine.match(QString::fromLatin1(lines[index + 2]));
        if (!h.hasMatch() || !v.hasMatch())
            continue;
        printed.hFront = h.captured(1).toInt();
        printed.hSync = h.captured(2).toInt();
        printed.hBack = h.captured(3).toInt();
        printed.hPolarity = h.captured(4).isEmpty() ? '?' : h.captured(4).at(0).toLatin1();
        printed.vFront = v.captured(1).toInt();
        printed.vSync = v.captured(2).toInt();
        printed.vBack = v.captured(3).toInt();
        printed.vPolarity = v.captured(4).isEmpty() ? '?' : v.captured(4).at(0).toLatin1();
        printed.hBorder = h.captured(5).toInt();
        printed.vBorder = v.captured(5).toInt();
        result << printed;
    }
    return result;
}

// Splits edid-decode's output of a whole EDID by block ("Block N, ...").
QMap<int, QByteArray> blocks(const QByteArray &output)
{
    QMap<int, QByteArray> result;
    int block = -1;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("Block ")) {
            block = line.mid(6, line.indexOf(',') - 6).toInt();
            continue;
        }
        if (block >= 0)
            result[block] += line + '\n';
    }
    return result;
}

void setChecksum(QByteArray &block)
{
    int sum = 0;
    for (int index = 0; index < 127; index++)
        sum += static_cast<unsigned char>(block[index]);
    block[127] = static_cast<char>((256 - sum % 256) % 256);
}

// A minimal E-EDID 1.4 base block holding up to four descriptors (unused slots are dummy
// descriptors), with a DisplayID extension when DisplayID timings are given.
QByteArray baseBlock(const QVector<QByteArray> &descriptors, int extensions = 0)
{
    QByteArray block(128, '\0');
    const char header[8] = {0, '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', 0};
    memcpy(block.data(), header, 8);
    block[8] = 0x51; // "TES"
    block[9] = static_cast<char>(0x73);
    block[18] = 1;
    block[19] = 4;
    block[20] = static_cast<char>(0xA5); // digital, 8 bits, DisplayPort
    block[21] = 60;
    block[22] = 34;
    for (int slot = 0; slot < 8; slot++)
        block[38 + 2 * slot] = block[39 + 2 * slot] = 1; // no standard timing
    for (int slot = 0; slot < 4; slot++) {
        char *at = block.data() + 54 + 18 * slot;
        if (slot < descriptors.size())
            memcpy(at, descriptors[slot].constData(), 18);
        else
            at[3] = 0x10;
    }
    block[126] = static_cast<char>(extensions);
    setChecksum(block);
    return block;
}

// A CTA-861 extension block holding up to six descriptors and no data blocks.
QByteArray ctaBlock(const QVector<QByteArray> &descriptors)
{
    QByteArray block(128, '\0');
    block[0] = 0x02;
    block[1] = 0x03;
    block[2] = 0x04;
    for (int slot = 0; slot < descriptors.size() && slot < 6; slot++)
        memcpy(block.data() + 4 + 18 * slot, descriptors[slot].constData(), 18);
    setChecksum(block);
    return block;
}

// A DisplayID extension block with one detailed timing data block: version 1.3 with type I
// timings (tag 03h) or version 2.0 with type VII timings (tag 22h).
QByteArray displayIdBlock(const QVector<QByteArray> &timings, bool typeVII)
{
    QByteArray payload;
    for (const QByteArray &timing : timings)
        payload += timing;
    QByteArray section;
    section += static_cast<char>(typeVII ? 0x20 : 0x12);
    section += static_cast<char>(3 + payload.size());
    section += static_cast<char>(typeVII ? 0x03 : 0x00); // product primary use / type
    section += static_cast<char>(0);
    section += static_cast<char>(typeVII ? 0x22 : 0x03);
    section += static_cast<char>(0);
    section += static_cast<char>(payload.size());
    section += payload;
    int sum = 0;
    for (char byte : section)
        sum += static_cast<unsigned char>(byte);
    section += static_cast<char>((256 - sum % 256) % 256);
    QByteArray block(128, '\0');
    block[0] = 0x70;
    memcpy(block.data() + 1, section.constData(), static_cast<size_t>(section.size()));
    setChecksum(block);
    return block;
}

QString describe(const DetailedResolutionClass &t)
{
    return QStringLiteral("%1x%2%3 clock %4 H %5/%6/%7 V %8/%9/%10 pol %11%12")
        .arg(t.GetHActive())
        .arg(t.GetVActive())
        .arg(t.GetInterlaced() ? "i" : "")
        .arg(t.GetActualPClock())
        .arg(t.GetHFront())
        .arg(t.GetHSync())
        .arg(t.GetHBack())
        .arg(t.GetVFront())
        .arg(t.GetVSync())
        .arg(t.GetVBack())
        .arg(t.GetHPolarity() ? "P" : "N")
        .arg(t.GetVPolarity() ? "P" : "N");
}

QString describe(const Printed &p)
{
    return QStringLiteral("%1x%2%3 %4 MHz H %5/%6/%7 V %8/%9/%10 pol %11%12")
        .arg(p.hActive)
        .arg(p.vActive)
        .arg(p.interlaced ? "i" : "")
        .arg(p.clock, 0, 'f', 6)
        .arg(p.hFront)
        .arg(p.hSync)
        .arg(p.hBack)
        .arg(p.vFront)
        .arg(p.vSync)
        .arg(p.vBack)
        .arg(QChar(p.hPolarity))
        .arg(QChar(p.vPolarity));
}

// Compares a decoded descriptor with edid-decode's reading of the same bytes. A back porch
// edid-decode prints negative (front porch and sync longer than the blanking) is one the model
// holds as not available.
bool sameTiming(const DetailedResolutionClass &t, const Printed &p, bool polarities)
{
    const double precision = DetailedResolutionClass::PClockPrecision[t.GetType()];
    const int frameLines = t.GetType() == 0 && t.GetInterlaced() ? 2 * t.GetVActive() : t.GetVActive();
    const bool hBackOk = p.hBack < 0 ? t.GetHBack() == INT_MIN : t.GetHBack() == p.hBack;
    const bool vBackOk = p.vBack < 0 ? t.GetVBack() == INT_MIN : t.GetVBack() == p.vBack;
    return t.GetHActive() == p.hActive && frameLines == p.vActive && t.GetInterlaced() == p.interlaced
        && qAbs(t.GetActualPClock() / precision - p.clock) < 0.0005 && t.GetHFront() == p.hFront && t.GetHSync() == p.hSync && hBackOk
        && t.GetVFront() == p.vFront && t.GetVSync() == p.vSync && vBackOk
        && (!polarities || ((t.GetHPolarity() ? 'P' : 'N') == p.hPolarity && (t.GetVPolarity() ? 'P' : 'N') == p.vPolarity));
}

// True when the ideal GTF blanking of the model's line period lies within 5 % of a step of
// the point where rounding to whole 16-pixel steps turns over.
bool gtfBlankAtStep(const DetailedResolutionClass &t)
{
    const double period = t.GetHPeriodForGTF() / 1000000.0; // microseconds
    const double ideal = t.GetHActive() * (30.0 - 0.3 * period) / (70.0 + 0.3 * period);
    const double steps = ideal / 16.0;
    return qAbs(steps - std::floor(steps) - 0.5) < 0.05;
}

} // namespace

class tst_EdidDecodePeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenDescriptors();
    void writtenDisplayIdTimings_data();
    void writtenDisplayIdTimings();
    void realEdids();
    void standardsAgainstEdidDecode();
    void tableRowsAgainstVicAndDmt();
    void cvtSecondOpinion();
};

void tst_EdidDecodePeer::initTestCase()
{
    if (edidDecode().isEmpty())
        QSKIP("edid-decode is not installed");
}

void tst_EdidDecodePeer::writtenDescriptors()
{
    // Timings of every mode over a spread of sizes and rates, progressive and interlaced,
    // written as EDID descriptors four to a base block and decoded by edid-decode.
    struct Size {
        int width, lines;
        bool interlaced;
    };
    const Size sizes[] = {{640, 480, false}, {800, 600, false}, {1024, 768, false}, {1280, 720, false}, {1366, 768, false}, {1440, 900, false},
                          {1920, 1080, false}, {2560, 1440, false}, {1920, 540, true}, {1440, 288, true}, {1440, 240, true}, {1000, 300, true}};
    const long long rates[] = {24000, 50000, 59940, 60000, 75000, 85000};
    QVector<DetailedResolutionClass> timings;
    for (const Size &size : sizes) {
        for (long long rate : rates) {
            for (int mode = 1; mode <= 12; mode++) {
                DetailedResolutionClass timing(0);
                timing.SetTiming(mode);
                timing.SetInterlaced(size.interlaced);
                timing.SetHActive(size.width);
                timing.SetVActive(size.lines);
                timing.SetVRate(rate);
                // edid-decode takes a clock below 10 MHz for invalid data.
                if (timing.IsValid() && timing.GetActualPClock() >= 1000)
                    timings << timing;
            }
        }
    }
    // Stereo, polarity and sync variants.
    DetailedResolutionClass variant(0);
    variant.SetHPolarity(true);
    timings << variant;
    variant.SetVPolarity(true);
    variant.SetHPolarity(false);
    timings << variant;
    QVERIFY(timings.size() > 400);

    // Ten descriptors per EDID: four in the base block, six in a CTA-861 extension.
    int compared = 0;
    for (int first = 0; first < timings.size(); first += 10) {
        QVector<QByteArray> descriptors;
        for (int index = first; index < qMin(first + 10, timings.size()); index++) {
            QByteArray bytes(18, '\0');
            QVERIFY(timings[index].Write(reinterpret_cast<unsigned char *>(bytes.data()), 18));
            descriptors << bytes;
        }
        QByteArray edid = baseBlock(descriptors.mid(0, 4), descriptors.size() > 4 ? 1 : 0);
        if (descriptors.size() > 4)
            edid += ctaBlock(descriptors.mid(4));
        const QVector<Printed> printed = parse(run(edidDecode(), {"-s", "-"}, edid), "DTD");
        QCOMPARE(printed.size(), descriptors.size());
        for (int index = 0; index < printed.size(); index++) {
            const DetailedResolutionClass &timing = timings[first + index];
            QVERIFY2(sameTiming(timing, printed[index], true), qPrintable(describe(timing) + " <> " + describe(printed[index])));
            compared++;
        }
    }
    qInfo("%d written descriptors decoded alike by edid-decode", compared);
}

void tst_EdidDecodePeer::writtenDisplayIdTimings_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("type I") << 1;
    QTest::newRow("type VII") << 7;
}

void tst_EdidDecodePeer::writtenDisplayIdTimings()
{
    QFETCH(int, type);
    QVector<DetailedResolutionClass> timings;
    const int sizes[][2] = {{1920, 1080}, {3840, 2160}, {7680, 4320}, {5120, 1440}};
    for (const auto &size : sizes) {
        for (int mode : {2, 9, 10, 11}) {
            DetailedResolutionClass timing(type);
            timing.SetTiming(mode);
            timing.SetHActive(size[0]);
            timing.SetVActive(size[1]);
            timing.SetVRate(60000);
            timing.SetPreferred(mode == 2);
            QVERIFY(timing.IsValid());
            timings << timing;
        }
    }
    QVector<QByteArray> bytes;
    for (DetailedResolutionClass &timing : timings) {
        QByteArray written(20, '\0');
        QVERIFY(timing.Write(reinterpret_cast<unsigned char *>(written.data()), 20));
        bytes << written;
    }
    // Four timings fit one extension block.
    for (int first = 0; first < bytes.size(); first += 4) {
        const QVector<QByteArray> chunk = bytes.mid(first, 4);
        const QByteArray output = run(edidDecode(), {"-s", "-"}, baseBlock({}, 1) + displayIdBlock(chunk, type == 7));
        const QVector<Printed> printed = parse(blocks(output).value(1), "DTD");
        QVERIFY2(printed.size() == chunk.size(), output.constData());
        for (int index = 0; index < chunk.size(); index++) {
            const DetailedResolutionClass &timing = timings[first + index];
            QVERIFY2(sameTiming(timing, printed[index], true), qPrintable(describe(timing) + " <> " + describe(printed[index])));
        }
        // The aspect is not claimed: the timings are written with the undefined code.
        QVERIFY2(!output.contains("aspect 1:1"), output.constData());
    }
    // Read back, every timing gives the same bytes again.
    for (int index = 0; index < bytes.size(); index++) {
        DetailedResolutionClass again(type);
        QVERIFY(again.Read(reinterpret_cast<const unsigned char *>(bytes[index].constData()), 20));
        QByteArray rewritten(20, '\0');
        QVERIFY(again.Write(reinterpret_cast<unsigned char *>(rewritten.data()), 20));
        QCOMPARE(rewritten.toHex(), bytes[index].toHex());
    }
}

void tst_EdidDecodePeer::realEdids()
{
    // The samples and the checked-in corpus (corpus/README.md), or the folder TESSELLON_EDID_CORPUS
    // names; a missing or cut-down corpus fails instead of testing less.
    QStringList files;
    for (const QFileInfo &info : QDir(QStringLiteral(EDID_TEST_DATA)).entryInfoList({"*.bin"}, QDir::Files, QDir::Name))
        files << info.absoluteFilePath();
    const QString corpus = qEnvironmentVariable("TESSELLON_EDID_CORPUS", QStringLiteral(EDID_CORPUS_DIR));
    const QFileInfoList corpusFiles = QDir(corpus).entryInfoList({"*.bin"}, QDir::Files, QDir::Name);
    QVERIFY2(corpusFiles.size() >= EDID_CORPUS_SIZE, qPrintable(corpus));
    for (const QFileInfo &info : corpusFiles)
        files << info.absoluteFilePath();

    int descriptors = 0, displayIdTimings = 0, edids = 0, rewritten = 0, keptSync = 0;
    for (const QString &path : files) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray edid = file.readAll();
        if (edid.size() < 128 || edid.size() % 128 != 0)
            continue;
        const QMap<int, QByteArray> printedBlocks = blocks(run(edidDecode(), {"-s", path}));
        edids++;
        for (int block = 0; block < edid.size() / 128; block++) {
            const unsigned char *data = reinterpret_cast<const unsigned char *>(edid.constData()) + 128 * block;
            QVector<DetailedResolutionClass> ours;
            QVector<bool> digitalSync;
            int type = 0;
            auto take = [&](const unsigned char *at, int size) {
                DetailedResolutionClass timing(type);
                if (!timing.Read(at, size))
                    return;
                ours << timing;
                digitalSync << (type != 0 || (at[17] & 0x18) == 0x18);
                // Written back, the timing gives the bytes it was read from: the sync type
                // and its bits, stereo bits and borders included. Only the image size of an
                // EDID descriptor (bytes 12 to 14) is written from the active size.
                if (!timing.IsValid())
                    return;
                QByteArray original(reinterpret_cast<const char *>(at), size);
                QByteArray back(size, '\0');
                if (!timing.Write(reinterpret_cast<unsigned char *>(back.data()), size)) {
                    QTest::qFail(qPrintable(path + ": a valid timing was not written"), __FILE__, __LINE__);
                    return;
                }
                if (type == 0) {
                    original.remove(12, 3);
                    back.remove(12, 3);
                    if ((at[17] & 0x18) != 0x18 || at[15] != 0 || at[16] != 0 || (at[17] & 0x61) == 0x01)
                        keptSync++;
                }
                if (back != original)
                    QTest::qFail(qPrintable(QStringLiteral("%1: %2 written back as %3").arg(path, QString::fromLatin1(original.toHex(' ')), QString::fromLatin1(back.toHex(' ')))),
                                 __FILE__, __LINE__);
                rewritten++;
            };
            if (block == 0) {
                for (int slot = 0; slot < 4; slot++)
                    take(data + 54 + 18 * slot, 18);
            } else if (data[0] == 0x02 && data[2] >= 4) {
                // The descriptors stand together from the offset; the first empty one starts the padding.
                for (int offset = data[2]; offset + 18 <= 127 && (data[offset] != 0 || data[offset + 1] != 0); offset += 18)
                    take(data + offset, 18);
            } else if (data[0] == 0x70) {
                // DisplayID 1.x type I timings (tag 03h) and DisplayID 2.x type VII timings
                // (tag 22h); other data blocks are skipped.
                const bool version2 = data[1] >= 0x20;
                type = version2 ? 7 : 1;
                const int end = qMin(5 + data[2], 127);
                for (int offset = 5; offset + 3 <= end;) {
                    const int length = data[offset + 2];
                    if (data[offset] == (version2 ? 0x22 : 0x03))
                        for (int at = offset + 3; at + 20 <= offset + 3 + length && at + 20 <= 127; at += 20)
                            take(data + at, 20);
                    offset += 3 + length;
                }
            } else {
                continue;
            }
            const QVector<Printed> printed = parse(printedBlocks.value(block), "DTD");
            QVERIFY2(printed.size() == ours.size(), qPrintable(QStringLiteral("%1 block %2: %3 timings, edid-decode %4").arg(path).arg(block).arg(ours.size()).arg(printed.size())));
            for (int index = 0; index < ours.size(); index++) {
                QVERIFY2(sameTiming(ours[index], printed[index], digitalSync[index]),
                         qPrintable(path + ": " + describe(ours[index]) + " <> " + describe(printed[index])));
                (type == 0 ? descriptors : displayIdTimings)++;
            }
        }
    }
    qInfo("%d EDIDs: %d descriptors and %d DisplayID timings decoded alike by edid-decode", edids, descriptors, displayIdTimings);
    qInfo("%d timings written back and compared with the bytes read, %d of them descriptors with analogue or composite sync, borders or a lone stereo bit 0", rewritten,
          keptSync);
    // The checked-in samples hold descriptors with analogue sync.
    QVERIFY(keptSync > 0);
    QVERIFY(!QTest::currentTestFailed());
}

void tst_EdidDecodePeer::standardsAgainstEdidDecode()
{
    // One-pass CVT, CVT-RB, CVT-RB2 and GTF against edid-decode's generators on a grid of
    // sizes and rates. Differences must belong to a known class; the classes are counted.
    const int sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 768},  {1280, 800},  {1280, 960},
                            {1280, 1024}, {1360, 768},  {1366, 768},  {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050},
                            {1920, 1080}, {1920, 1200}, {2048, 1152}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3440, 1440}, {3840, 2160},
                            {4096, 2160}, {1000, 750},  {1234, 567},  {1023, 767},  {801, 600},   {720, 576}};
    const int rates[] = {24, 50, 60, 75, 85, 120, 144};
    const char *names[4] = {"CVT", "CVT-RB", "CVT-RB2", "GTF"};
    struct Case {
        int width, lines, rate, standard;
        bool interlaced;
    };
    QVector<Case> cases;
    for (const auto &size : sizes)
        for (int rate : rates)
            for (int standard = 0; standard < 4; standard++)
                cases << Case{size[0], size[1], rate, standard, false};
    // Interlaced CVT and GTF (frame lines given, field values compared).
    for (const auto &size : sizes)
        for (int rate : {50, 60})
            for (int standard : {0, 3})
                cases << Case{size[0], size[1], rate, standard, true};
    // edid-decode takes any number of --cvt requests in one run, but one --gtf.
    QStringList cvtArguments;
    QVector<Printed> printed(cases.size());
    for (const Case &c : cases) {
        const QString geometry = QStringLiteral("w=%1,h=%2,fps=%3%4").arg(c.width).arg(c.lines).arg(c.rate).arg(c.interlaced ? ",interlaced" : "");
        if (c.standard < 3)
            cvtArguments << "--cvt" << geometry + (c.standard == 0 ? "" : c.standard == 1 ? ",rb=1" : ",rb=2");
    }
    const QVector<Printed> cvtPrinted = parse(run(edidDecode(), cvtArguments), "CVT");
    QCOMPARE(cvtPrinted.size(), cvtArguments.size() / 2);
    for (int index = 0, cvt = 0; index < cases.size(); index++) {
        const Case &c = cases[index];
        if (c.standard < 3) {
            printed[index] = cvtPrinted[cvt++];
            continue;
        }
        const QString geometry = QStringLiteral("w=%1,h=%2,fps=%3%4").arg(c.width).arg(c.lines).arg(c.rate).arg(c.interlaced ? ",interlaced" : "");
        const QVector<Printed> gtf = parse(run(edidDecode(), {"--gtf", geometry}), "GTF");
        QCOMPARE(gtf.size(), 1);
        printed[index] = gtf[0];
    }

    QMap<QString, int> classes;
    int total = 0;
    QStringList unexplained;
    for (int index = 0; index < cases.size(); index++) {
        const Case &c = cases[index];
        const Printed &p = printed[index];
        DetailedResolutionClass t(0);
        t.SetTiming(14); // manual: the one-pass calculation below decides everything
        t.SetInterlaced(c.interlaced);
        t.SetHActive(c.width);
        t.SetVActive(c.interlaced ? c.lines / 2 : c.lines);
        t.SetVRate(c.rate * 1000LL);
        bool ok = false;
        switch (c.standard) {
        case 0: ok = t.CalculateCVT(); break;
        case 1: ok = t.CalculateCVTRB(); break;
        case 2: ok = t.CalculateCVTRB2(); break;
        default: ok = t.CalculateGTF(); break;
        }
        QVERIFY(p.hActive == c.width || c.width % 8 != 0);
        total++;
        const double clock = t.GetActualPClock() / 100.0;
        // CVT and CVT-RB step their clocks by 0.25 MHz like the model; RB2 and GTF give the
        // exact clock where the model keeps whole 10 kHz units.
        const double tolerance = c.standard == 0 || c.standard == 1 ? 0.0005 : 0.01;
        const bool horizontal = t.GetHFront() == p.hFront && t.GetHSync() == p.hSync && t.GetHBack() == p.hBack;
        const bool vertical = t.GetVFront() == p.vFront && t.GetVSync() == p.vSync && t.GetVBack() == p.vBack;
        const bool polarity = (t.GetHPolarity() ? 'P' : 'N') == p.hPolarity && (t.GetVPolarity() ? 'P' : 'N') == p.vPolarity;
        const bool sameClock = qAbs(clock - p.clock) < tolerance;
        if (ok && horizontal && vertical && polarity && sameClock) {
            classes[QStringLiteral("equal")]++;
            continue;
        }
        // The classes of difference: edid-decode works on the width rounded down to whole
        // 8-pixel cells; it takes a sync of 10 lines for any aspect that is not exact where the
        // model accepts a window around each aspect; its minimum vertical back porch is 7
        // lines, the model's 6 (one line more in the total moves the clock too); the model refuses
        // a timing whose front porch comes out below one pixel (GTF at low rates) where
        // edid-decode prints it; and GTF blanks from the estimated line period, where
        // edid-decode corrects the period to the resulting field rate first, which moves a
        // blanking that lies on a rounding step by one 16-pixel step.
        QString why;
        if (c.width % 8 != 0)
            why = QStringLiteral("width not a multiple of 8");
        else if (!ok && t.GetHFront() < 1 && t.GetHFront() == p.hFront)
            why = QStringLiteral("front porch below 1 pixel, not supported");
        else if (ok && horizontal && sameClock && t.GetVSync() != p.vSync && p.vSync == 10)
            why = QStringLiteral("aspect rule for a non-exact aspect");
        else if (ok && horizontal && t.GetVSync() == p.vSync && t.GetVBack() == 6 && p.vBack == 7)
            why = QStringLiteral("minimum vertical back porch");
        else if (ok && c.standard == 3 && qAbs(p.hFront + p.hSync + p.hBack - t.GetHBlank()) == 16 && vertical && gtfBlankAtStep(t))
            why = QStringLiteral("blanking at a rounding step (estimated line period)");
        if (qEnvironmentVariableIsSet("EDID_PEER_VERBOSE"))
            qInfo("%s %dx%d%s@%d [%s]: ours %s | edid-decode %s", names[c.standard], c.width, c.lines, c.interlaced ? "i" : "", c.rate, qPrintable(why), qPrintable(describe(t)), qPrintable(describe(p)));
        if (why.isEmpty()) {
            unexplained << QStringLiteral("%1 %2x%3%4@%5: ours %6 | edid-decode %7")
                               .arg(names[c.standard])
                               .arg(c.width)
                               .arg(c.lines)
                               .arg(c.interlaced ? "i" : "")
                               .arg(c.rate)
                               .arg(describe(t))
                               .arg(describe(p));
            why = QStringLiteral("unexplained");
        }
        classes[QStringLiteral("%1%2: %3").arg(names[c.standard], c.interlaced ? " interlaced" : "", why)]++;
    }
    qInfo("%d standard timings compared with edid-decode:", total);
    for (auto it = classes.constBegin(); it != classes.constEnd(); ++it)
        qInfo("  %-40s %d", qPrintable(it.key()), it.value());
    for (const QString &line : unexplained)
        qWarning("%s", qPrintable(line));
    QVERIFY(unexplained.isEmpty());
    QVERIFY(classes.value(QStringLiteral("equal")) > total / 2);
}

void tst_EdidDecodePeer::tableRowsAgainstVicAndDmt()
{
    // Every row of the three tables against the CTA-861 VICs and VESA DMTs of the same size,
    // scan and rate; interlaced rows compared in the frame model (twice the field porch and
    // sync, twice the field back porch plus one).
    QVector<Printed> references;
    QStringList referenceNames;
    // All VICs in one run and all DMTs in another; the heading carries the number.
    QStringList vicArguments, dmtArguments;
    for (int vic = 1; vic <= 219; vic++)
        vicArguments << "--vic" << QString::number(vic);
    for (int dmt = 1; dmt <= 0x58; dmt++)
        dmtArguments << "--dmt" << QStringLiteral("0x%1").arg(dmt, 2, 16, QLatin1Char('0'));
    static const QRegularExpression number(QStringLiteral("^(VIC|DMT)\\s+(\\S+):"));
    for (const QStringList &arguments : {vicArguments, dmtArguments}) {
        const QByteArray output = run(edidDecode(), arguments);
        const QString tag = arguments.first().mid(2).toUpper();
        // A border (the DMTs of 640 x 480) counts as porch on both sides, as the tables hold it.
        for (Printed p : parse(output, tag)) {
            p.hFront += p.hBorder;
            p.hBack += p.hBorder;
            p.vFront += p.vBorder;
            p.vBack += p.vBorder;
            references << p;
        }
        for (const QByteArray &line : output.split('\n')) {
            const QRegularExpressionMatch match = number.match(QString::fromLatin1(line));
            if (match.hasMatch())
                referenceNames << match.captured(1) + " " + match.captured(2);
        }
    }
    QCOMPARE(referenceNames.size(), references.size());
    QVERIFY(references.size() > 200);

    struct Table {
        const char *name;
        const DetailedResolutionClass::TimingRow *rows;
    };
    const Table tables[] = {{"AutomaticPC", DetailedResolutionClass::AutomaticPC},
                            {"AutomaticHDTV", DetailedResolutionClass::AutomaticHDTV},
                            {"AutomaticCRT", DetailedResolutionClass::AutomaticCRT}};
    int rows = 0, matched = 0;
    QStringList different, missing;
    for (const Table &table : tables) {
        for (const DetailedResolutionClass::TimingRow *row = table.rows; row->HActive != 0; row++) {
            rows++;
            const double nominal = (row->MinVRate + row->MaxVRate) / 2000.0;
            bool sameSize = false, same = false;
            QString candidates;
            for (int index = 0; index < references.size(); index++) {
                const Printed &p = references[index];
                // Rates within 1 Hz of the row's nominal rate (DMT rates such as 72.809 Hz, and the 1000/1001 rates).
                const double rate = p.clock * 1000000.0 / (p.hActive + p.hFront + p.hSync + p.hBack)
                                  / (p.interlaced ? (2 * (p.vActive / 2 + p.vFront + p.vSync + p.vBack) + 1) / 2.0 : p.vActive + p.vFront + p.vSync + p.vBack);
                if (p.hActive != row->HActive || p.vActive != row->VActive || p.interlaced != row->Interlaced || qAbs(rate - nominal) > 1.0)
                    continue;
                sameSize = true;
                const int f = row->Interlaced ? 2 : 1;
                const bool porches = p.hFront == row->HFront && p.hSync == row->HSync && p.hBack == row->HBack && f * p.vFront == row->VFront
                                  && f * p.vSync == row->VSync && f * p.vBack + (row->Interlaced ? 1 : 0) == row->VBack;
                const bool polarity = (p.hPolarity == 'P') == row->HPolarity && (p.vPolarity == 'P') == row->VPolarity;
                if (porches && polarity)
                    same = true;
                candidates += QStringLiteral(" %1 (%2)").arg(referenceNames[index], describe(p));
            }
            const QString label = QStringLiteral("%1 %2x%3%4@%5").arg(table.name).arg(row->HActive).arg(row->VActive).arg(row->Interlaced ? "i" : "").arg(nominal);
            if (same)
                matched++;
            else if (sameSize)
                different << label + ": H " + QString::number(row->HFront) + "/" + QString::number(row->HSync) + "/" + QString::number(row->HBack)
                                 + " V " + QString::number(row->VFront) + "/" + QString::number(row->VSync) + "/" + QString::number(row->VBack) + " vs" + candidates;
            else
                missing << label;
        }
    }
    qInfo("%d table rows: %d equal to a VIC or DMT, %d differ from the VICs/DMTs of their size, %d have no VIC or DMT", rows, matched, int(different.size()),
          int(missing.size()));
    for (const QString &line : different)
        qInfo("  differs: %s", qPrintable(line));
    for (const QString &line : missing)
        qInfo("  no reference: %s", qPrintable(line));
    QCOMPARE(matched, rows);
}

void tst_EdidDecodePeer::cvtSecondOpinion()
{
    // libxcvt's cvt, for information only: it is known to deviate from the standard.
    const QString cvt = QStandardPaths::findExecutable(QStringLiteral("cvt"));
    if (cvt.isEmpty())
        QSKIP("cvt (xcvt) is not installed");
    static const QRegularExpression modeline(QStringLiteral("Modeline \"[^\"]*\"\\s+([\\d.]+)\\s+(\\d+) (\\d+) (\\d+) (\\d+)\\s+(\\d+) (\\d+) (\\d+) (\\d+)"));
    const int sizes[][2] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160}, {1366, 768}};
    int same = 0, total = 0;
    for (const auto &size : sizes) {
        for (bool reduced : {false, true}) {
            QStringList arguments;
            if (reduced)
                arguments << "-r";
            arguments << QString::number(size[0]) << QString::number(size[1]) << "60";
            const QRegularExpressionMatch match = modeline.match(QString::fromLatin1(run(cvt, arguments)));
            if (!match.hasMatch())
                continue;
            DetailedResolutionClass t(0);
            t.SetTiming(14);
            t.SetHActive(size[0]);
            t.SetVActive(size[1]);
            t.SetVRate(60000);
            reduced ? t.CalculateCVTRB() : t.CalculateCVT();
            total++;
            const bool equal = match.captured(5).toInt() == t.GetHTotal() && match.captured(9).toInt() == t.GetVTotal()
                            && qAbs(match.captured(1).toDouble() - t.GetActualPClock() / 100.0) < 0.0005;
            same += equal ? 1 : 0;
            if (!equal)
                qInfo("cvt %s: %s | model %s", qPrintable(arguments.join(' ')), qPrintable(match.captured(0)), qPrintable(describe(t)));
        }
    }
    qInfo("cvt agrees with the model on %d of %d timings", same, total);
}

QTEST_GUILESS_MAIN(tst_EdidDecodePeer)
#include "tst_EdidDecodePeer.moc"
