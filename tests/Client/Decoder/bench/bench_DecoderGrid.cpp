// Benchmark of the decoder channel grid (not a test): the grid build that runs on every resize of
// the page, for 1 x 1 to 8 x 8 cells, and Auto over a full 8 x 8 grid against the fake decoder
// card answering at once and after a latency; then answers of a faulty card within the 4 MiB
// frame limit: a channel list padded with channels beyond any grid (read, kept and laid out), a
// source list beyond what a card holds (read and refused), and the rows of source lists of
// several lengths (goal: linear, well under a second at 4 MiB).
//
//     cmake --build build/tests --target bench_DecoderGrid && build/tests/bench/bench_DecoderGrid [MiB]
// The optional argument bounds the largest answer (default 4).
#include "Shell/ClientStartup.h"
#include "DecoderCommunication.h"
#include "Decoder/DecoderControlWidget.h"
#include "FakeDecoder.h"
#include "Decoder/VideoSourceItem.h"
#include "ui_DecoderControlWidget.h"

#include "DecoderProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

com::kq::protobuf::DecoderManage decoderWith(int style, int bound)
{
    com::kq::protobuf::DecoderManage manage;
    auto *decoder = manage.add_decoders();
    decoder->set_id(0);
    decoder->set_windowstyle(style);
    for (int c = 0; c < bound; ++c) {
        auto *channel = decoder->add_channels();
        channel->set_index(c);
        auto *source = channel->add_videosources();
        source->set_name(QStringLiteral("Camera %1").arg(c + 1).toStdString());
        source->set_addr("10.0.0.1");
    }
    return manage;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.*.debug=false\ntessellon.*.info=false"));
    ClientStartup::initResources();
    QTextStream out(stdout);
    QSettings(QStringLiteral("zq"), QStringLiteral("Tessellon")).setValue(QLatin1String(DecoderCommunication::LoginCredentialKey), QStringLiteral("bench"));

    FakeDecoder card;
    card.setCredential(QStringLiteral("bench"), QStringLiteral("bench"));
    card.setRecording(false);
    DecoderCommunication *link = DecoderCommunication::getInstance();

    DecoderControlWidget grid;
    grid.resize(1151, 742);
    grid.show();
    QCoreApplication::processEvents();

    out << "grid build (arrayScreen), median of 200, every cell bound:\n";
    for (int n = 1; n <= 8; ++n) {
        card.setDecoders(decoderWith(n, n * n));
        link->connectTcpServer(QStringLiteral("127.0.0.1"), card.port()); // reads the decoder
        std::vector<double> ms;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer t;
            t.start();
            grid.arrayScreen();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        out << QStringLiteral("  %1 x %1 (%2 cells): %3 ms\n").arg(n).arg(grid.cells().size()).arg(median(ms), 0, 'f', 3);
        link->closeConnection();
    }

    card.setDecoders(decoderWith(8, 64));
    link->connectTcpServer(QStringLiteral("127.0.0.1"), card.port());
    std::vector<double> resize;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        grid.resize(1151 + (i % 2 ? 8 : -8), 742);
        QCoreApplication::processEvents();
        resize.push_back(t.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("window drag, 8 x 8: %1 ms per resize (median of 100, layout and paint included)\n")
               .arg(median(resize), 0, 'f', 3);

    com::kq::protobuf::VideoSourceGroupManage sources;
    auto *group = sources.add_groups();
    for (int i = 0; i < 5; ++i) {
        auto *source = group->add_videosources();
        source->set_name(QStringLiteral("S%1").arg(i).toStdString());
        source->set_addr("10.0.0.1");
    }
    card.setVideoSources(sources);
    for (int latency : {0, 50}) {
        FakeDecoder::Behaviour slow;
        slow.delayMs = latency;
        card.clearBehaviours();
        card.setStandingBehaviour(DECODER_MSG_SETTING, slow);
        QElapsedTimer t;
        t.start();
        grid.ui()->pushButtonAuto->click();
        const double total = t.nsecsElapsed() / 1e6;
        out << QStringLiteral("Auto, 64 cells, card latency %1 ms: %2 ms in all, %3 ms per cell\n")
                   .arg(latency).arg(total, 0, 'f', 1).arg(total / 64, 0, 'f', 2);
    }
    link->closeConnection();

    const double largest = argc > 1 ? QByteArray(argv[1]).toDouble() : 4.0;
    out << "a faulty card's answers within the frame limit:\n";
    for (const double mib : {0.25, 1.0, 4.0}) {
        if (mib > largest)
            break;
        // The 64 cells of an 8 x 8 grid, then channels beyond any grid up to the size.
        com::kq::protobuf::DecoderManage padded = decoderWith(8, 64);
        auto *decoder = padded.mutable_decoders(0);
        // Each such channel takes 5 bytes: its record's tag and length, the index's tag and two bytes.
        const int extra = int((mib * 1024 * 1024 - padded.ByteSizeLong() - 16) / 5);
        for (int i = 0; i < extra; ++i)
            decoder->add_channels()->set_index(100 + i % 1000);
        card.setDecoders(padded);
        QElapsedTimer t;
        t.start();
        link->connectTcpServer(QStringLiteral("127.0.0.1"), card.port()); // reads the decoder
        const double read = t.nsecsElapsed() / 1e6;
        t.restart();
        grid.arrayScreen();
        const double build = t.nsecsElapsed() / 1e6;
        out << QStringLiteral("  channel list of %1 KB (%2 channels): read and first build %3 ms, next build %4 ms, "
                              "%5 channels kept\n")
                   .arg(padded.ByteSizeLong() / 1024.0, 0, 'f', 0)
                   .arg(decoder->channels_size())
                   .arg(read, 0, 'f', 1)
                   .arg(build, 0, 'f', 1)
                   .arg(grid.decoderCache().channels_size());
        out.flush();
        link->closeConnection();
    }
    {
        // What the pages do with a source list beyond a card: read it and refuse it whole.
        com::kq::protobuf::VideoSourceGroupManage huge;
        auto *all = huge.add_groups();
        // An empty source takes 2 bytes: its record's tag and length.
        const int count = int((largest * 1024 * 1024 - 8192) / 2);
        for (int i = 0; i < count; ++i)
            all->add_videosources();
        card.setVideoSources(huge);
        link->connectTcpServer(QStringLiteral("127.0.0.1"), card.port());
        QElapsedTimer t;
        t.start();
        com::kq::protobuf::VideoSourceGroupManage read;
        const bool ok = link->getVideoSource(&read) && !VideoSourceItem::withinCardLimits(read);
        out << QStringLiteral("  source list of %1 KB (%2 sources): read and refused in %3 ms%4\n")
                   .arg(huge.ByteSizeLong() / 1024.0, 0, 'f', 0)
                   .arg(all->videosources_size())
                   .arg(t.nsecsElapsed() / 1e6, 0, 'f', 1)
                   .arg(ok ? QString() : QStringLiteral(" (FAILED)"));
        out.flush();
        link->closeConnection();
    }
    for (const int count : {1024, 16384, 65536, 262144}) {
        if (count > 1024 && double(count) * 20 / (1024 * 1024) > largest)
            break;
        com::kq::protobuf::VideoSourceGroupManage many;
        auto *all = many.add_groups();
        all->set_groupname("All");
        for (int i = 0; i < count; ++i)
            all->add_videosources()->set_name(QStringLiteral("C%1").arg(i).toStdString());
        QElapsedTimer t;
        t.start();
        QTreeWidget tree;
        tree.addTopLevelItems(VideoSourceItem::createItems(many));
        out << QStringLiteral("  rows of %1 sources (%2 KB): %3 ms\n")
                   .arg(count)
                   .arg(many.ByteSizeLong() / 1024.0, 0, 'f', 0)
                   .arg(t.nsecsElapsed() / 1e6, 0, 'f', 1);
        out.flush();
    }
    return 0;
}
