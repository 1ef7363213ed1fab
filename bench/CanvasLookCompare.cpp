// Pictures of the layout canvas for a look comparison between two builds, and the comparison.
//
//   bench_CanvasLook --save DIR
//       Builds an 8 x 8 wall (tiles with port names, one with a background picture, one over
//       its layer budget, 256 windows with fixed colours, a selected window and a selected tile,
//       a window showing a still picture, a caption) on a raster canvas view large enough for
//       the whole wall, and saves what the view shows at zoom 0.5 and 0.25 as
//       DIR/wall8x8-zoom050.png and DIR/wall8x8-zoom025.png.
//   bench_CanvasLook --compare DIR_A DIR_B [--diff DIR_OUT]
//       Compares the pictures of both folders pixel by pixel: prints the number of differing
//       pixels, the largest difference of one channel, and how many of the differing pixels
//       lie on an edge of a shape (a pixel whose neighbourhood holds other colours in picture
//       A), where antialiased coverage is blended; writes a difference picture per pair.
//       Exit code 0 when every pair has the same size and no channel differs by more than 2.
//
// bench/compare-canvas-look.sh builds this program for an older commit and for the work tree
// and runs both steps.

#include "UICanvasItemManager.h"
#include "UICanvasPortSource.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include "GraphicsItemRenderer.h"
#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class StillRenderer : public Media::GraphicsItemRenderer
{
public:
    using Media::GraphicsItemRenderer::receiveFrame;
};

NET_SDK::_CARD_PORT_INFO port(int index, bool input)
{
    NET_SDK::_CARD_PORT_INFO info;
    info.index = index;
    info.card = index / 4;
    info.direction = input;
    static const int types[] = {1, 17, 24};
    info.type = input ? types[(index / 4) % 3] : 1;
    info.signal = input ? index % 5 != 0 : true;
    return info;
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void setAttribute(UICanvasItemBase *item, const char *name, const QVariant &value)
{
    if (NDAttributeBase *attribute = item->getCurrentNode()->getAttribute(QString::fromLatin1(name)))
        attribute->setValue(value, false);
}

std::unique_ptr<StillRenderer> buildWall(UICanvasView *view)
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    manager->cleanAll();
    const int side = 8;
    view->setSceneSize(side * 1920, side * 1080);
    QPixmap background(480, 270);
    {
        background.fill(QColor(30, 90, 60));
        QPainter painter(&background);
        painter.setPen(QPen(Qt::yellow, 6));
        painter.drawEllipse(QRect(40, 30, 400, 210));
    }
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int cell = row * side + column;
            auto item = manager->createCanvasItem(UICanvasItemManager::ScreenNode, QString(), true);
            auto *tile = static_cast<UICanvasScreenItem *>(item.data());
            tile->setScreenMapInfo({cell, 0, cell, column * 1920, row * 1080, 1920, 1080, 1.0});
            tile->setPos(column * 1920, row * 1080);
            tile->setSize(1920, 1080);
            if (cell == 9)
                tile->setPixmap(background);
            if (cell == 18)
                tile->setResourceLimited(true);
            if (cell == 27) {
                tile->setRowCount(2);
                tile->setColumnCount(2);
            }
            if (cell == 36)
                tile->setSelected(true);
        }
    }
    QRandomGenerator random(4242);
    UICanvasWindowItem *pictured = nullptr;
    for (int i = 0; i < 256; ++i) {
        auto item = manager->createCanvasItem(UICanvasItemManager::WindowNode, QString(), true);
        auto *window = static_cast<UICanvasWindowItem *>(item.data());
        const int w = 480 + random.bounded(1920);
        const int h = 270 + random.bounded(1080);
        // Odd positions land on half pixels at zoom 0.5 and on quarter pixels at 0.25.
        const int x = random.bounded(side * 1920 - w);
        const int y = random.bounded(side * 1080 - h);
        NET_SDK::_WINDOW_INFO info;
        info.windowIndex = i;
        info.screenGroup = 0;
        info.source = i % 64;
        info.cropIndex = i % 7 == 0 ? 1 : -1;
        info.max = i % 11 == 0;
        info.x = x;
        info.y = y;
        info.w = w;
        info.h = h;
        window->setWindowInfo(info);
        window->setPos(x, y);
        window->setSize(w, h);
        window->setZValue(i + 1);
        setAttribute(window, "fillColor",
                     QColor::fromHsl(1 + random.bounded(359), 1 + random.bounded(249), 40 + random.bounded(160)));
        if (i == 200)
            window->setSelected(true);
        if (i == 120)
            pictured = window;
    }
    std::unique_ptr<StillRenderer> renderer;
    if (pictured) {
        renderer = std::make_unique<StillRenderer>();
        pictured->setVideoRenderer(renderer.get());
        QImage still(320, 180, QImage::Format_RGB32);
        still.fill(QColor(200, 60, 60));
        QPainter painter(&still);
        painter.fillRect(QRect(0, 0, 160, 90), QColor(60, 200, 60));
        painter.fillRect(QRect(160, 90, 160, 90), QColor(60, 60, 200));
        painter.end();
        renderer->receiveFrame(Media::VideoFrame(still, still.size(), 0));
    }
    auto caption = manager->createCanvasItem(UICanvasItemManager::TextNode, QString(), true);
    auto *text = static_cast<UICanvasTextItem *>(caption.data());
    NET_SDK::_SCREEN_OSD_INFO osd = text->getScreenOSDInfo();
    osd.x = 2000;
    osd.y = 3000;
    osd.w = 3000;
    osd.h = 400;
    osd.content = QStringLiteral("Tessellon wall caption");
    osd.font = QFont(QApplication::font().family(), 160);
    osd.foreground = QColor(255, 255, 255);
    osd.background = QColor(0, 0, 160);
    osd.transparent = false;
    text->setScreenOSDInfo(osd);
    text->setZValue(1000);
    return renderer;
}

int save(const QString &folder)
{
    UICanvasPortSource::setInputLookup([](int index) { return port(index, true); });
    UICanvasPortSource::setOutputLookup([](int index) { return port(index, false); });
    QDir().mkpath(folder);
    UICanvasView view;
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    std::unique_ptr<StillRenderer> renderer = buildWall(&view);
    for (const double zoom : {0.5, 0.25}) {
        view.setZoom(zoom, zoom);
        const QSize wall(qRound(8 * 1920 * zoom), qRound(8 * 1080 * zoom));
        view.resize(wall + QSize(64, 64));
        view.show();
        idle(100);
        view.centerOn(view.sceneRect().center());
        idle(50);
        const QImage shot = view.viewport()->grab().toImage();
        const QString path = QStringLiteral("%1/wall8x8-zoom%2.png").arg(folder).arg(qRound(zoom * 100), 3, 10, QLatin1Char('0'));
        if (!shot.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
        std::printf("%s %dx%d\n", qPrintable(path), shot.width(), shot.height());
    }
    UICanvasItemManager::getCurrentCanvasManager()->cleanAll();
    return 0;
}

// A pixel on the edge of a shape: its 3 x 3 neighbourhood holds more than one colour.
bool onEdge(const QImage &image, int x, int y)
{
    const QRgb centre = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height())
                continue;
            if (image.pixel(nx, ny) != centre)
                return true;
        }
    }
    return false;
}

int compare(const QString &a, const QString &b, const QString &diffFolder)
{
    int status = 0;
    const QStringList names = QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(a));
        return 2;
    }
    if (!diffFolder.isEmpty())
        QDir().mkpath(diffFolder);
    for (const QString &name : names) {
        const QImage left = QImage(a + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
        const QImage right = QImage(b + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
        if (left.isNull() || right.isNull() || left.size() != right.size()) {
            std::printf("%-24s size differs or missing\n", qPrintable(name));
            status = 1;
            continue;
        }
        qint64 differing = 0;
        qint64 onEdges = 0;
        int largest = 0;
        QHash<int, qint64> byLargest;
        QImage diff(left.size(), QImage::Format_RGB32);
        diff.fill(Qt::black);
        for (int y = 0; y < left.height(); ++y) {
            const QRgb *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
            const QRgb *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
            for (int x = 0; x < left.width(); ++x) {
                if (l[x] == r[x])
                    continue;
                const int d = qMax(qMax(qAbs(qRed(l[x]) - qRed(r[x])), qAbs(qGreen(l[x]) - qGreen(r[x]))),
                                   qAbs(qBlue(l[x]) - qBlue(r[x])));
                ++differing;
                ++byLargest[d];
                largest = qMax(largest, d);
                if (onEdge(left, x, y))
                    ++onEdges;
                diff.setPixel(x, y, qRgb(255, qMin(255, d * 60), 0));
            }
        }
        const qint64 total = qint64(left.width()) * left.height();
        std::printf("%-24s %dx%d: %lld of %lld pixels differ (%.4f%%), largest channel difference %d, on shape edges %lld",
                    qPrintable(name), left.width(), left.height(), differing, total, 100.0 * differing / total, largest,
                    onEdges);
        QList<int> keys = byLargest.keys();
        std::sort(keys.begin(), keys.end());
        if (!keys.isEmpty()) {
            std::printf("; by difference:");
            for (int key : keys)
                std::printf(" %d:%lld", key, byLargest.value(key));
        }
        std::printf("\n");
        if (largest > 2)
            status = 1;
        if (!diffFolder.isEmpty())
            diff.save(diffFolder + QStringLiteral("/diff-") + name);
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("TESSELLON_CANVAS_RASTER", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--save"))
        return save(args.at(2));
    if (args.size() >= 4 && args.at(1) == QLatin1String("--compare")) {
        const int diff = args.indexOf(QStringLiteral("--diff"));
        return compare(args.at(2), args.at(3), diff > 0 && diff + 1 < args.size() ? args.at(diff + 1) : QString());
    }
    std::fprintf(stderr, "usage: %s --save DIR | --compare DIR_A DIR_B [--diff DIR_OUT]\n", argv[0]);
    return 2;
}
