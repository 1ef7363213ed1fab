// Encodes a 1920x1080 background tile the way the board link does and uploads it to the fake
// media board on loopback; encode and transfer are timed apart. Then downloads tiles of several
// kinds, up to progressive ones with many more scans than a picture needs (each scan one more
// pass of the decoder over the whole tile; goal: none holds the thread for long).
//   bench_BoardLinkUpload [rounds]

#include "BoardLinkTestSupport.h"
#include "FakeMediaBoard.h"
#include "HisiCommunication.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QImage testPicture()
{
    // A gradient with text and shapes: closer to a real wall picture than one flat colour.
    QImage image(2560, 1440, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(20, 40, 120));
    gradient.setColorAt(1, QColor(240, 180, 60));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 200, 220));
        painter.drawEllipse(QPoint((i * 173) % image.width(), (i * 97) % image.height()), 60 + i, 40 + i);
    }
    painter.end();
    return image;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zq"));
    QCoreApplication::setApplicationName(QStringLiteral("TessellonBench"));
    QLoggingCategory::setFilterRules(QStringLiteral("tessellon.proclink.board.debug=false\ntessellon.proclink.board.warning=false"));
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    FakeMediaBoard board;
    HisiCommunication *link = HisiCommunication::getInstance();
    link->setServerPort(board.port());
    if (!link->connectTcpServer(QStringLiteral("127.0.0.1"))) {
        std::fprintf(stderr, "login to the fake media board failed\n");
        return 1;
    }

    const QImage source = testPicture();
    std::vector<double> encodeMs, transferMs, totalMs;
    qint64 jpegSize = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QImage tile = source.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "JPG", 100);
        encodeMs.push_back(clock.nsecsElapsed() / 1e6);
        jpegSize = jpeg.size();

        // The picture-data request of an upload, with the bytes already encoded.
        HISI_MSG_HEAD_T head;
        head.MSG_TYPE = 4;
        head.MSG_SUBTYPE = 3;
        head.MSG_FLAG = 2;
        head.MSG_SIZE = static_cast<quint32>(jpeg.size());
        clock.restart();
        // The fake board answers a data frame without its index with code 2; the time is the
        // transfer's all the same.
        const int code = link->sendData(head, jpeg, 6000);
        if (code != 1 && code != 2) {
            std::fprintf(stderr, "transfer failed: %d\n", code);
            return 1;
        }
        transferMs.push_back(clock.nsecsElapsed() / 1e6);

        clock.restart();
        if (!link->uploadBKG(source, 0, 0, 0, 0)) {
            std::fprintf(stderr, "uploadBKG failed\n");
            return 1;
        }
        totalMs.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("tile 1920x1080 JPEG q100: %lld bytes, %d rounds (medians)\n",
                static_cast<long long>(jpegSize), rounds);
    std::printf("  encode (scale + JPEG):    %8.2f ms\n", median(encodeMs));
    std::printf("  transfer (one request):   %8.2f ms\n", median(transferMs));
    std::printf("  uploadBKG (both, encode): %8.2f ms\n", median(totalMs));

    const QImage tile = source.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QByteArray progressive = BoardLinkTest::progressiveJpeg(tile);
    int first = 0;
    const int own = BoardLinkTest::scansOf(progressive, &first).size();
    struct Download {
        const char *what;
        QByteArray body;
    };
    const Download downloads[] = {
        {"baseline", BoardLinkTest::jpeg(tile)},
        {"progressive", progressive},
        {"progressive, 32 scans", BoardLinkTest::withRepeatedScans(progressive, 32 - own)},
        {"progressive, 200 scans", BoardLinkTest::withRepeatedScans(progressive, 200 - own)},
        {"progressive, 2000 scans", BoardLinkTest::withRepeatedScans(progressive, 2000 - own)},
    };
    std::printf("downloadBKG of a 1920x1080 tile (medians of %d rounds)\n", rounds);
    for (const Download &download : downloads) {
        FakeMediaBoard::Reply reply;
        reply.body = download.body;
        board.setReply(BoardLinkTest::kDownload, 1, reply);
        std::vector<double> ms;
        bool decoded = false;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            decoded = !link->downloadBKG(0, 0, 0, 0).isNull();
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("  %-26s %9.1f KB %9.2f ms  %s\n", download.what, download.body.size() / 1024.0, median(ms),
                    decoded ? "decoded" : "refused");
    }
    link->closeConnection();
    return 0;
}
