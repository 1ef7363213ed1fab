// Benchmark of the caption and background transfers (not a test):
//  1. The widest caption: a 28672 x 1080 picture rendered and cut into its 16 slices of 1792
//     pixels, each encoded as JPEG of quality 100 as the board link sends it; goal under 2 s of
//     CPU, with the heap peak reported. Medians of several rounds.
//  2. A background upload of 16 screens through the dialog to the fake media board and the
//     simulated chassis answering at once, with the processor's 500 ms pause per output: the
//     whole upload and the longest time the GUI thread did not get to a 10 ms timer.
//  3. Long caption texts: the part a caption command carries cut from texts of 15,000 to 60,000
//     characters, the padding of a wide wall cut to fit, and the caption dialog opened on a
//     caption of 60,000 characters that another client set (goal: linear, well under 1 s).
#include "AllocationPeak.h"
#include "Programming/CaptionPicture.h"
#include "Programming/EditWindow.h"
#include "FakeChassis.h"
#include "FakeMediaBoard.h"
#include "HisiCommunication.h"
#include "Shell/MainWindow.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "PageHarness.h"
#include "ProcLinkManage.h"
#include "Programming/ScreenBKGDialog.h"
#include "Programming/ScreenOSDDialog.h"
#include "ui_ScreenBKGDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// CPU time of the whole process, with its threads added together and sleeping left out. The value
// has meaning only as the difference of two calls.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The list is passed by value, so sorting leaves the caller's order alone. It must not be empty.
// Five values give index 2, the middle one; an even count gives the upper of the two middle
// values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void captionBench()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(255);
    QString text;
    const QString chunk = QStringLiteral("Caption 字幕 ");
    // Stops before the chunk that would reach 28672 pixels, so the text stays just inside the
    // picture width used below.
    while (QFontMetrics(font).boundingRect(text + chunk).width() < 28672)
        text += chunk;
    // The text is far wider than 3840, so measure() adds no spaces and layout.padded is the text
    // itself.
    const CaptionPicture::Layout layout = CaptionPicture::measure(text, font, 3840);
    std::printf("caption: text %d px, picture %d x %d, %d slices\n", layout.textWidth, layout.width, layout.height,
                int(CaptionPicture::slices(layout.width, layout.height).size()));
    QList<double> render, slice, total;
    qint64 peak = 0;
    for (int round = 0; round < 5; ++round) {
        AllocationPeak allocation;
        const double start = cpuMs();
        // The size is fixed here and not taken from the layout, so the load does not depend on the
        // font's metrics. At 4 bytes a pixel the picture alone takes 28672 x 1080 x 4 bytes, about
        // 118 MB of the reported peak.
        const QImage picture = CaptionPicture::render(layout.padded, font, 28672, 1080);
        const double rendered = cpuMs();
        qint64 bytes = 0;
        for (const QRect &r : CaptionPicture::slices(picture.width(), picture.height())) {
            // copy() duplicates the pixels, about 7.4 MB for a full slice. Each piece is freed
            // before the next, so the peak holds the picture and one slice, not all of them.
            const QImage piece = picture.copy(r);
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            piece.save(&buffer, "jpg", 100);
            bytes += jpeg.size();
        }
        const double done = cpuMs();
        render << rendered - start;
        slice << done - rendered;
        total << done - start;
        // Read while the picture is still alive. The largest round counts here, unlike the times,
        // which are medians.
        peak = std::max(peak, allocation.peakAbove());
        if (round == 0)
            std::printf("  JPEG slices: %lld bytes\n", static_cast<long long>(bytes));
    }
    // The three medians are taken separately, so the first two need not add up to the third.
    std::printf("  render %8.1f ms CPU, slices and JPEG %8.1f ms CPU, total %8.1f ms CPU (goal 2000)\n",
                median(render), median(slice), median(total));
    std::printf("  heap peak above start: %.1f MB\n", peak / 1048576.0);
}

// 16 screens on 16 outputs, 4 x 4.
void backgroundBench(const QString &updater)
{
    PageHarness::Options options;
    options.advanced = true;
    options.deviceType = 64;
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    chassis->setDevice(2, 64);
    for (int slot = 0; slot < 6; ++slot) {
        chassis->setInputCard(slot, {1, "H", "M", "F"});
        chassis->setOutputCard(slot, {1, "H", "M", "F"});
    }
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Wall");
    wall.row = 4;
    wall.col = 4;
    // Row by row: cell 6 lies at x = (6 % 4) * 1920 = 3840 and y = (6 / 4) * 1080 = 1080.
    for (int k = 0; k < 16; ++k)
        wall.cells.append(FakeChassis::Cell{k, k, (k % 4) * 1920, (k / 4) * 1080, 1920, 1080, 100});
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
    if (!harness.login()) {
        std::fprintf(stderr, "login failed\n");
        return;
    }
    QTemporaryDir dir;
    // As large as the wall, so each of the 16 tiles is 1920 x 1080. The new image is
    // uninitialised; the gradient must cover all of it.
    QImage picture(7680, 4320, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 7680, 4320);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("wall.png"));
    picture.save(path);

    ScreenBKGWidget::setCutterProgram(updater);
    ScreenBKGDialog dialog(harness.editWindow());
    dialog.show();
    // The file dialog and the boxes are answered as they come.
    QTimer answer;
    // Only message boxes are accepted; other modal widgets are left alone. The timer keeps running
    // through the upload, and a box may wait up to about 20 ms for it, which counts in the
    // measured times.
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<MessageBoxDialog *>(QApplication::activeModalWidget()))
            box->accept();
    });
    answer.start(20);
    QElapsedTimer cut;
    cut.start();
    // Prepared before the click, because click() returns only after the connected slots have run.
    TestSupport::answerFileDialog(path);
    dialog.bkgWidget()->ui()->pushButtonBrowse->click();
    std::printf("background: cut of 7680 x 4320 into 16 tiles %lld ms\n", static_cast<long long>(cut.elapsed()));

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    // Keeps the longest gap between two ticks: ticks at 10, 20 and 150 ms give 130. A GUI thread
    // that never stalls therefore shows about 10 ms, not 0.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    ticker.start(10);
    dialog.bkgWidget()->ui()->pushButtonUpload->click();
    const qint64 total = clock.elapsed();
    std::printf("  upload of 16 screens %lld ms (16 x 500 ms pauses = 8000 ms), longest GUI stall %lld ms, "
                "tiles on the board %d\n",
                static_cast<long long>(total), static_cast<long long>(longest), int(harness.board()->tiles().size()));
}

void longCaptionBench()
{
    std::printf("long captions:\n");
    // Each length doubles the last, so linear work doubles the time. The character takes three
    // bytes in UTF-8, so 170 of them (510 bytes) fit.
    for (const int length : {15000, 30000, 60000}) {
        const QString text = QString(length, QChar(0x5b57));
        QList<double> ms;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer clock;
            clock.start();
            const QString fitted = CaptionPicture::fitContent(CaptionPicture::lineText(text));
            ms << clock.nsecsElapsed() / 1e6;
            if (fitted.isEmpty())
                return;
        }
        std::printf("  cut of %d characters to the command's 511 bytes: %.2f ms\n", length, median(ms));
    }
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(8);
    // A tiny font and a short text need the most spaces: a text of 18 pixels and a space of 3
    // would take (7680 - 18) / 3 = 2554 on the first wall. Each wall is four times the one before.
    for (const int wall : {7680, 30720, 122880}) {
        QElapsedTimer clock;
        clock.start();
        const CaptionPicture::Layout layout = CaptionPicture::measure(QStringLiteral("Hall"), small, wall);
        std::printf("  padding of a %d pixel wall (%d characters) cut to fit: %lld ms\n", wall,
                    int(layout.padded.size()), static_cast<long long>(clock.elapsed()));
    }

    PageHarness::Options options;
    options.advanced = true;
    PageHarness harness(options);
    FakeChassis *chassis = harness.chassis();
    FakeChassis::Group wall;
    wall.index = 0;
    wall.name = QStringLiteral("Wall");
    wall.row = 1;
    wall.col = 2;
    for (int k = 0; k < 2; ++k)
        wall.cells.append(FakeChassis::Cell{k, k, k * 1920, 0, 1920, 1080, 100});
    chassis->setGroup(wall);
    chassis->setCurrentGroup(0);
    if (!harness.login()) {
        std::fprintf(stderr, "login failed\n");
        return;
    }
    const QString content = QString(60000, QChar(0x5b57));
    // The first value is the length in bytes, 180000 here, not in characters. The fields are
    // joined by commas, so the content must contain none.
    const QStringList values{QString::number(content.toUtf8().size()), content, QStringLiteral("DejaVu Sans"),
                             QStringLiteral("48"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                             QStringLiteral("1920"), QStringLiteral("120"), "1", "1", "1", "0", "0", "255", "255",
                             "255", "0", "0", "255", "1024", "120", "1", "0"};
    chassis->replay("{Otextpara:" + values.join(',').toUtf8() + "}");
    // Done before the clock starts, so only building the dialog, showing it and handling its
    // pending events are timed.
    ProcLinkManage::getInstance()->getScreenOSD(true);
    QElapsedTimer clock;
    clock.start();
    ScreenOSDDialog dialog(harness.editWindow());
    dialog.show();
    QCoreApplication::processEvents();
    std::printf("  caption dialog opened on a caption of 60000 characters: %lld ms\n",
                static_cast<long long>(clock.elapsed()));
}

} // namespace

// The application object must exist before fonts are measured or widgets made. Each harness is
// local to its function, so the first is gone before backgroundBench() builds its own. The exit
// code is 0 whatever the times are.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    longCaptionBench();
    captionBench();
    backgroundBench(QStringLiteral(UPDATER_PATH));
    return 0;
}
