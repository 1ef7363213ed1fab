// Benchmark of the decoder channel grid (not a test): the grid build that runs on every resize of
// the page, for 1 x 1 to 8 x 8 cells, and Auto over a full 8 x 8 grid against the fake decoder
// card answering at once and after a latency.
//
//     cmake --build build/tests --target bench_DecoderGrid && build/tests/bench/bench_DecoderGrid
#include "Shell/ClientStartup.h"
#include "DecoderCommunication.h"
#include "Decoder/DecoderControlWidget.h"
#include "FakeDecoder.h"
#include "ui_DecoderControlWidget.h"

#include "DecoderProto.pb.h"
#include "VideoSourceProto.pb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QTextStream>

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
    return 0;
}
