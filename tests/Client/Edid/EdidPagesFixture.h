#pragma once

// Shared set-up of the EDID and resolution page suites: the link singleton connected to a fake
// processor with its simulated chassis and file store on loopback, short waits, and answers to
// the message boxes that record what they said.
#include "FakeChassis.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "ProcLinkManage.h"
#include "ui_MessageBoxDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

namespace EdidPagesFixture {

inline void setFastTimings()
{
    ProcLinkManage::Timings t;
    t.heartInterval = 60000;
    t.commandWait = 500;
    t.connectWait = 1000;
    t.receiveWait = 300;
    ProcLinkManage::getInstance()->setTimings(t);
}

// A processor in `mode` (1 matrix, 2 splicing): chassis first, the file store over it.
struct Device {
    explicit Device(int mode = 2)
    {
        fake = std::make_unique<FakeProcessor>();
        chassis = std::make_unique<FakeChassis>(fake.get());
        chassis->setDevice(mode, 48);
        store = std::make_unique<FakeFileStore>(fake.get());
    }
    ~Device()
    {
        ProcLinkManage::getInstance()->closeConnection();
        QCoreApplication::processEvents();
        store.reset();
        chassis.reset();
        fake.reset();
    }
    bool connect()
    {
        ProcLinkManage *link = ProcLinkManage::getInstance();
        return fake->listen() && link->connectTcpServer(fake->host(), fake->port()) && link->getDevInfo(true);
    }
    // Command lines received since the last clear, without the report subscriptions.
    QList<QByteArray> commands() const
    {
        QList<QByteArray> lines;
        for (const QByteArray &line : fake->commands()) {
            if (!line.startsWith("{Subscribe:"))
                lines << line;
        }
        return lines;
    }

    std::unique_ptr<FakeProcessor> fake;
    std::unique_ptr<FakeChassis> chassis;
    std::unique_ptr<FakeFileStore> store;
};

// A box answered with Ok (or Cancel); its title and text are appended to `log` as "title: text".
inline QPointer<QTimer> answerBox(QStringList *log, bool ok = true, const char *file = __builtin_FILE(),
                                  int line = __builtin_LINE())
{
    auto seen = std::make_shared<QPointer<MessageBoxDialog>>();
    return TestSupport::answerModal<MessageBoxDialog>(
        [log, ok, seen](MessageBoxDialog *box) {
            if (*seen != box) {
                *seen = box;
                log->append(box->windowTitle() + QStringLiteral(": ")
                            + box->messageWidget()->ui()->labelMsg->text());
            }
            (ok ? box->messageWidget()->ui()->pushButtonOk : box->messageWidget()->ui()->pushButtonCancel)->click();
        },
        TestSupport::kModalTimeoutMs, file, line);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray builtInEdid(const char *name = ":/edid/edid-hdmi")
{
    return readFile(QString::fromLatin1(name));
}

inline QString edidDecode()
{
    return QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
}

// edid-decode's output for a file, with the given options; empty, and `finished` false, when the
// run does not end in time (no half an output to compare).
inline QString runEdidDecode(const QStringList &options, const QString &path, bool *finished = nullptr)
{
    QProcess process;
    process.start(edidDecode(), options + QStringList{path});
    const bool done = process.waitForFinished(20000);
    if (finished)
        *finished = done;
    if (!done) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The lines edid-decode -c lists under "Failures:" (one line saying so when it does not finish).
inline QStringList conformityFailures(const QString &path)
{
    bool finished = false;
    const QString output = runEdidDecode({QStringLiteral("-c")}, path, &finished);
    if (!finished)
        return {QStringLiteral("edid-decode -c did not finish")};
    const QStringList lines = output.split(QLatin1Char('\n'));
    QStringList failures;
    bool inFailures = false;
    QString block;
    for (const QString &line : lines) {
        if (line == QLatin1String("Failures:")) {
            inFailures = true;
            continue;
        }
        if (!inFailures)
            continue;
        if (line.startsWith(QLatin1String("EDID conformity")))
            break;
        if (line.trimmed().isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char(' ')))
            block = line;
        else
            failures << block + line;
    }
    return failures;
}

// The first detailed timing as edid-decode prints it: "1920x1080 148.500 MHz H 88 44 148 V 4 5 36".
inline QString firstDtd(const QString &path)
{
    const QString out = runEdidDecode({QStringLiteral("-s")}, path);
    static const QRegularExpression dtd(QStringLiteral(
        "DTD 1:\\s+(\\d+)x(\\d+)\\s.*?([\\d.]+) MHz.*\\n\\s+Hfront\\s+(-?\\d+) Hsync\\s+(-?\\d+) Hback\\s+(-?\\d+).*\\n"
        "\\s+Vfront\\s+(-?\\d+) Vsync\\s+(-?\\d+) Vback\\s+(-?\\d+)"));
    const QRegularExpressionMatch m = dtd.match(out);
    if (!m.hasMatch())
        return QString();
    return QStringLiteral("%1x%2 %3 MHz H %4 %5 %6 V %7 %8 %9")
        .arg(m.captured(1), m.captured(2), QString::number(m.captured(3).toDouble(), 'f', 3), m.captured(4),
             m.captured(5), m.captured(6), m.captured(7), m.captured(8), m.captured(9));
}

} // namespace EdidPagesFixture
