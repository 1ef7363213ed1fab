// The chassis view against the simulated chassis: the four chassis models with their scale, card
// columns and control card; the click targets of every card type on inputs and outputs, hit at
// the sockets the card pictures draw; clicks on the control card, LEDs, cards, chassis and empty
// space; hover and selection; card changes while shown and while hidden; a chassis without a
// model; emptying; a burst of resizes scaled once; the pictures at every width they are shown,
// the chassis decoded at the width shown and again only for a wider view.
#include "Device/ChassisLayout.h"
#include "Device/CtrlCardSettingsWidget.h"
#include "DeviceFixture.h"
#include "Device/DevicePicture.h"
#include "Device/GraphicsPixmapItem.h"
#include "Device/InputCardSettingsWidget.h"
#include "LogCapture.h"
#include "Device/OutputCardSettingsWidget.h"
#include "ui_DeviceWindow.h"

#include <QGraphicsScene>
#include <QImageReader>
#include <QGraphicsSceneHoverEvent>
#include <QStyleOptionGraphicsItem>

using namespace DeviceTest;

namespace {

const QString kFolder = QStringLiteral(":/device/resource/device/");

QImage picture(const QString &file)
{
    return QImage(kFolder + file);
}

// The socket drawn for a port is darker than the card plate around it.
bool darkAt(const QImage &image, const QPoint &at)
{
    return qGray(image.pixel(at)) < 40;
}

QString cardFile(int type, bool input)
{
    const QString name = NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(type)).toLower();
    const QString file = name + (input ? QStringLiteral("_card_input.png") : QStringLiteral("_card_output.png"));
    return QFile::exists(kFolder + file) ? file : QStringLiteral("card_none.png");
}

QSize portPictureSize(int type)
{
    const int shown = type == 17 || type == 24 ? 1 : type;
    const QString name = NET_SDK::getDefaultCardName(static_cast<NET_SDK::_CARD_TYPE>(shown)).toLower();
    return QImageReader(kFolder + name + QStringLiteral("_port.png")).size();
}

// How far a shown picture lies from the whole picture scaled straight to its width: the largest
// difference of a channel, the mean difference and the share of channels more than 8 apart. A
// picture of another height is as far off as can be.
struct Likeness
{
    int largest = 0;
    double mean = 0;
    double farShare = 0;
    QString text;
};

Likeness likeness(const QPixmap &shown, const QImage &whole)
{
    const QImage a = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = whole.scaledToWidth(shown.width(), Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Likeness l;
    if (a.size() != b.size()) {
        l = {255, 255, 1, QStringLiteral("%1 x %2 shown, %3 x %4 wanted")};
        l.text = l.text.arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
        return l;
    }
    qint64 sum = 0;
    qint64 far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y);
        const uchar *q = b.constScanLine(y);
        for (int x = 0; x < a.width() * 4; ++x) {
            const int d = qAbs(int(p[x]) - int(q[x]));
            l.largest = qMax(l.largest, d);
            sum += d;
            far += d > 8;
        }
    }
    const double channels = 4.0 * a.width() * a.height();
    l.mean = sum / channels;
    l.farShare = far / channels;
    l.text = QStringLiteral("width %1: largest %2, mean %3, far off %4 %")
                 .arg(a.width())
                 .arg(l.largest)
                 .arg(l.mean)
                 .arg(l.farShare * 100);
    return l;
}

// Shown as the whole picture scaled straight to that width: sharp, to a channel's rounding.
bool sharp(const Likeness &l)
{
    return l.largest <= 2;
}

// Scaled down once more from a wider decode: a few edge pixels off, the picture the same.
bool close(const Likeness &l)
{
    return l.mean < 0.5 && l.farShare < 0.005;
}

} // namespace

class tst_DeviceWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void models_data();
    void models();
    void clickTargets_data();
    void clickTargets();
    void otherClicks();
    void hoverAndSelection();
    void cardChanges();
    void noModel();
    void clearEmpties();
    void resizeBurst();
    void pictureAtEveryWidth_data();
    void pictureAtEveryWidth();
    void chassisDecodedAtShownWidth();
    void screenshots();

private:
    Fixture m_f;
};

void tst_DeviceWindow::initTestCase()
{
    Fixture::initTestCase();
}

void tst_DeviceWindow::cleanup()
{
    m_f.stop();
}

void tst_DeviceWindow::models_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QPoint>("control");
    QTest::newRow("VaroS 12 x 12") << 48 << "VaroS" << QPoint(291, 140 + 260 * 3);
    QTest::newRow("VaroM 24 x 24") << 64 << "VaroM" << QPoint(291, 1703);
    QTest::newRow("VaroL 36 x 36") << 80 << "VaroL" << QPoint(291, 2575);
    QTest::newRow("VaroX 80 x 80") << 96 << "VaroX" << QPoint(291, 5495);
}

void tst_DeviceWindow::models()
{
    QFETCH(int, deviceType);
    QFETCH(QString, model);
    QFETCH(QPoint, control);
    QVERIFY(m_f.open(deviceType, {}));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    const ChassisLayout::Model *layout = ChassisLayout::model(FakeChassis::portCount(deviceType),
                                                              FakeChassis::portCount(deviceType));
    QVERIFY(layout);
    QCOMPARE(QString::fromLatin1(layout->name), model);
    const QSize chassis = QImageReader(kFolder + model + QStringLiteral(".png")).size();
    QCOMPARE(chassis, layout->picture);

    // 90 % of the view's width, truncated; never enlarged.
    const int right = page->ui()->graphicsView->rect().right();
    const int avail = int(right + right * -0.1);
    const double scale = double(avail) / qMax(avail, chassis.width());
    QCOMPARE(page->scale(), scale);
    QCOMPARE(page->scene()->sceneRect(), QRectF(0, 0, chassis.width() * scale, chassis.height() * scale));
    QVERIFY(page->chassisItem());
    QCOMPARE(page->chassisItem()->pixmap().width(), int(chassis.width() * scale));
    QCOMPARE(page->controlItem()->pos(), QPointF(control) * scale);
    QCOMPARE(page->controlItem()->pixmap().width(), int(2286 * scale));

    const int cards = FakeChassis::portCount(deviceType) / 4;
    for (int k = 0; k < cards; ++k) {
        QVERIFY(page->cardItem(true, k));
        QCOMPARE(page->cardItem(true, k)->pos(), QPointF(291 * scale, (layout->inputOrigin.y() + 260 * k) * scale));
        QCOMPARE(page->cardItem(false, k)->pos(),
                 QPointF(layout->outputOrigin.x() * scale, (layout->outputOrigin.y() + 260 * k) * scale));
    }
    QVERIFY(!page->cardItem(true, cards));
    // Every slot lies on the chassis picture, the control card below the input column.
    QVERIFY(page->cardItem(false, cards - 1)->sceneBoundingRect().bottom() <= page->scene()->sceneRect().bottom());
    QVERIFY(page->controlItem()->sceneBoundingRect().top() >= page->cardItem(true, cards - 1)->sceneBoundingRect().bottom());
    // The view shows the chassis from the cache: the page asked nothing of the processor.
    QCOMPARE(m_f.lines(), QList<QByteArray>());
}

void tst_DeviceWindow::clickTargets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("input");
    QTest::addColumn<QList<int>>("clickable"); // port positions on the card with a page
    QTest::addColumn<bool>("leds");

    const QList<int> all = {0, 1, 2, 3};
    QTest::newRow("HDMI in") << 1 << true << all << true;
    QTest::newRow("HDMI out") << 1 << false << all << true;
    QTest::newRow("DVI in") << 2 << true << all << true;
    QTest::newRow("DVI out") << 2 << false << all << true;
    QTest::newRow("SDI in") << 4 << true << all << true;
    QTest::newRow("SDI out, no place") << 4 << false << QList<int>() << false;
    QTest::newRow("IP decoder in") << 6 << true << QList<int>{0, 2} << false;
    QTest::newRow("HDMI-4K in") << 17 << true << QList<int>{0, 2} << true;
    QTest::newRow("HDMI-4K out") << 17 << false << QList<int>{0, 2} << true;
    QTest::newRow("HDMI-4K@60 in, hidden") << 24 << true << QList<int>() << false;
    QTest::newRow("VGA in, no picture") << 3 << true << QList<int>() << false;
    QTest::newRow("HDBT out, no picture") << 5 << false << QList<int>() << false;
}

void tst_DeviceWindow::clickTargets()
{
    QFETCH(int, type);
    QFETCH(bool, input);
    QFETCH(QList<int>, clickable);
    QFETCH(bool, leds);
    // The card under test in slot 1 of its side.
    Cards cards;
    (input ? cards.inputs : cards.outputs) = {1, type, 1};
    QVERIFY(m_f.open(48, cards));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    BoxRecorder boxes;
    const double scale = page->scale();

    QGraphicsPixmapItem *card = page->cardItem(input, 1);
    QVERIFY(card);
    const QString file = cardFile(type, input);
    const DevicePicture *shown = DevicePicture::get(kFolder + file);
    QVERIFY(shown);
    QCOMPARE(card->pixmap().cacheKey(), DevicePicture::get(kFolder + file)->scaledToWidth(int(shown->size().width() * scale)).cacheKey());
    const QImage plate = picture(file);

    for (int n = 0; n < 4; ++n) {
        const int port = 4 + n;
        const ChassisLayout::PortSpot spot = ChassisLayout::portSpot(type, n, input);
        GraphicsPixmapItem *item = page->portItem(input, port);
        if (!clickable.contains(n)) {
            QVERIFY(!item || !item->isVisible());
            continue;
        }
        QVERIFY2(item && item->isVisible(), qPrintable(QStringLiteral("port %1").arg(port)));
        QCOMPARE(item->data(256).toInt(), port);
        QCOMPARE(item->pos(), card->pos() + QPointF(spot.port) * scale);
        // The card picture draws the socket where the port item lies, as large as the port picture.
        const QSize size = portPictureSize(type);
        const QRect socket(spot.port, size);
        QVERIFY(darkAt(plate, socket.center()));
        QVERIFY(darkAt(plate, socket.topLeft() + QPoint(4, 4)));
        QVERIFY(darkAt(plate, socket.bottomRight() - QPoint(4, 4)));
        QVERIFY(!darkAt(plate, socket.topLeft() - QPoint(6, 6)));
        QCOMPARE(item->pixmap().width(), int(size.width() * scale));

        QGraphicsPixmapItem *led = page->ledItem(input, port);
        QVERIFY(led);
        QCOMPARE(led->isVisible(), leds);
        if (leds) {
            QCOMPARE(led->pos(), card->pos() + QPointF(spot.ledOffset) * scale);
            QVERIFY(darkAt(plate, spot.ledOffset + QPoint(20, 20)));
        }

        // A click in the middle of the drawn socket opens that port's page.
        Fixture::click(page, card->pos() + QPointF(socket.center()) * scale);
        if (input) {
            auto *opened = qobject_cast<InputCardSettingsWidget *>(page->currentPage());
            QVERIFY(opened);
            QCOMPARE(opened->port().index, port);
        } else {
            auto *opened = qobject_cast<OutputCardSettingsWidget *>(page->currentPage());
            QVERIFY(opened);
            QCOMPARE(opened->port().index, port);
        }
        QCOMPARE(page->ui()->scrollArea->widget(), page->currentPage());
        QVERIFY(item->isSelected());
    }
    if (clickable.isEmpty()) {
        // Where the plate would have a socket, a click opens no page.
        Fixture::click(page, card->pos() + QPointF(290, 147) * scale);
        QVERIFY(!page->currentPage());
        QVERIFY(page->ui()->scrollArea->widget() == nullptr);
    }
}

void tst_DeviceWindow::otherClicks()
{
    QVERIFY(m_f.open(48, {}));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    BoxRecorder boxes;
    const double scale = page->scale();
    QPointer<QWidget> first = page->currentPage();
    QVERIFY(qobject_cast<CtrlCardSettingsWidget *>(first));

    // The control card: a new control card page each time, the old one deleted later.
    Fixture::click(page, page->controlItem()->pos() + QPointF(1000, 120) * scale);
    QVERIFY(qobject_cast<CtrlCardSettingsWidget *>(page->currentPage()));
    QVERIFY(page->currentPage() != first);
    QTRY_VERIFY(!first);
    QPointer<QWidget> second = page->currentPage();
    Fixture::click(page, page->controlItem()->pos() + QPointF(1000, 120) * scale);
    QVERIFY(page->currentPage() != second);

    // An input port, then its LED: the LED opens nothing, the dock stays empty.
    Fixture::click(page, page->portItem(true, 0)->sceneBoundingRect().center());
    QVERIFY(qobject_cast<InputCardSettingsWidget *>(page->currentPage()));
    Fixture::click(page, page->ledItem(true, 0)->sceneBoundingRect().center());
    QVERIFY(!page->currentPage());
    QVERIFY(!page->portItem(true, 0)->isSelected());
    // A card plate away from its sockets and the chassis frame: nothing either.
    Fixture::click(page, page->portItem(true, 1)->sceneBoundingRect().center());
    QVERIFY(page->currentPage());
    Fixture::click(page, page->cardItem(false, 2)->pos() + QPointF(2100, 40) * scale);
    QVERIFY(!page->currentPage());
    Fixture::click(page, page->portItem(false, 5)->sceneBoundingRect().center());
    QVERIFY(qobject_cast<OutputCardSettingsWidget *>(page->currentPage()));
    Fixture::click(page, QPointF(100, 600) * scale);
    QVERIFY(!page->currentPage());
    // Empty space beside the chassis changes nothing.
    Fixture::click(page, page->portItem(false, 5)->sceneBoundingRect().center());
    QPointer<QWidget> output = page->currentPage();
    const QPoint outside(page->ui()->graphicsView->viewport()->width() - 3, page->ui()->graphicsView->viewport()->height() - 3);
    QVERIFY(page->scene()->items(page->ui()->graphicsView->mapToScene(outside)).isEmpty());
    QTest::mouseClick(page->ui()->graphicsView->viewport(), Qt::LeftButton, Qt::NoModifier, outside);
    QCOMPARE(page->currentPage(), output.data());
    QCOMPARE(boxes.texts(), QStringList());
}

void tst_DeviceWindow::hoverAndSelection()
{
    QVERIFY(m_f.open(48, {}, 2, [](FakeChassis *chassis) { chassis->setPortSignal(2, false); }));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    const double scale = page->scale();
    GraphicsPixmapItem *withSignal = page->portItem(true, 1);
    GraphicsPixmapItem *without = page->portItem(true, 2);
    const auto shownAs = [scale](const QString &file) {
        DevicePicture *p = DevicePicture::get(kFolder + file);
        return p->scaledToWidth(int(p->size().width() * scale)).cacheKey();
    };
    QCOMPARE(withSignal->pixmap().cacheKey(), shownAs(QStringLiteral("hdmi_port_signal.png")));
    QCOMPARE(without->pixmap().cacheKey(), shownAs(QStringLiteral("hdmi_port.png")));
    QCOMPARE(page->ledItem(true, 1)->pixmap().cacheKey(), shownAs(QStringLiteral("led_on.png")));
    QCOMPARE(page->ledItem(true, 2)->pixmap().cacheKey(), shownAs(QStringLiteral("led_off.png")));

    // The mouse over a port shows its hover picture, and the port's own picture when it leaves.
    QTest::mouseMove(page->ui()->graphicsView->viewport(), Fixture::viewPoint(page, without->sceneBoundingRect().center()));
    QTRY_COMPARE(without->pixmap().cacheKey(), shownAs(QStringLiteral("hdmi_port_hover.png")));
    QTest::mouseMove(page->ui()->graphicsView->viewport(), Fixture::viewPoint(page, QPointF(50, 50)));
    QTRY_COMPARE(without->pixmap().cacheKey(), shownAs(QStringLiteral("hdmi_port.png")));

    // Selected: a blue frame of its own, not Qt's dotted outline.
    const auto render = [](GraphicsPixmapItem *item, bool selected) {
        QImage image(item->pixmap().size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        item->paint(&painter, &option, nullptr);
        return image;
    };
    const QImage plain = render(withSignal, false);
    const QImage framed = render(withSignal, true);
    const QRgb blue = qRgb(30, 144, 255);
    QCOMPARE(framed.pixel(0, framed.height() / 2) & 0xffffff, blue & 0xffffff);
    QCOMPARE(framed.pixel(framed.width() / 2, 0) & 0xffffff, blue & 0xffffff);
    QVERIFY((plain.pixel(0, plain.height() / 2) & 0xffffff) != (blue & 0xffffff));
    QCOMPARE(framed.pixel(framed.width() / 2, framed.height() / 2), plain.pixel(plain.width() / 2, plain.height() / 2));
    // Only ports take the selection.
    QVERIFY(withSignal->flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(!(page->cardItem(true, 0)->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(page->ledItem(true, 0)->flags() & QGraphicsItem::ItemIsSelectable));
}

void tst_DeviceWindow::cardChanges()
{
    QVERIFY(m_f.open(48, {}));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    const double scale = page->scale();
    const auto shown = [scale](const QString &file) {
        DevicePicture *p = DevicePicture::get(kFolder + file);
        return p->scaledToWidth(int(p->size().width() * scale)).cacheKey();
    };
    QVERIFY(m_f.window);
    // Another side of the processor: a DVI card goes into input slot 2 while the page is shown.
    m_f.chassis->plugCard(true, 2, 2);
    QTRY_COMPARE_WITH_TIMEOUT(page->cardItem(true, 2)->pixmap().cacheKey(), shown(QStringLiteral("dvi_card_input.png")), 5000);
    QTRY_VERIFY(page->portItem(true, 8));
    QCOMPARE(page->portItem(true, 8)->pixmap().cacheKey(), shown(QStringLiteral("dvi_port_signal.png")));
    QCOMPARE(page->portItem(true, 9)->pos(), page->cardItem(true, 2)->pos() + QPointF(740, 69) * scale);

    // While another tab is current nothing changes; showing the page again catches up.
    m_f.window->mainTabWidget()->setCurrentWidget(m_f.window->settingTabWidget());
    QTRY_VERIFY(!page->isVisible());
    m_f.chassis->setPortSignal(9, false);
    m_f.chassis->plugCard(true, 2, 2);
    m_f.chassis->plugCard(false, 0, 0);
    QSignalSpy changed(ProcLinkManage::getInstance(), &ProcLinkManage::outputcardChanged);
    QVERIFY(changed.wait(5000));
    QTest::qWait(50);
    QCOMPARE(page->portItem(true, 9)->pixmap().cacheKey(), shown(QStringLiteral("dvi_port_signal.png")));
    QVERIFY(page->portItem(false, 0));
    m_f.window->mainTabWidget()->setCurrentWidget(page);
    QTRY_VERIFY(page->isVisible());
    QCOMPARE(page->portItem(true, 9)->pixmap().cacheKey(), shown(QStringLiteral("dvi_port.png")));
    QCOMPARE(page->ledItem(true, 9)->pixmap().cacheKey(), shown(QStringLiteral("led_off.png")));
    // The pulled output card: its plate stays as an empty one, its ports are gone.
    QCOMPARE(page->cardItem(false, 0)->pixmap().cacheKey(), shown(QStringLiteral("card_none.png")));
    QVERIFY(!page->portItem(false, 0));
    QVERIFY(!page->portItem(false, 3));
}

void tst_DeviceWindow::noModel()
{
    LogCapture log;
    QVERIFY(m_f.open(16, {}));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    page->reScale();
    QVERIFY(log.contains(QStringLiteral("File not exists")));
    QVERIFY(!page->chassisItem());
    QVERIFY(!page->controlItem());
    QCOMPARE(page->scale(), 1.0);
    // The cards are drawn from (0, 0), unscaled.
    QVERIFY(page->cardItem(true, 0));
    QCOMPARE(page->cardItem(true, 0)->pos(), QPointF(0, 0));
    QVERIFY(page->portItem(true, 0)->isVisible());
}

void tst_DeviceWindow::clearEmpties()
{
    QVERIFY(m_f.open(48, {}));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    QPointer<QWidget> shown = page->currentPage();
    QVERIFY(!page->scene()->items().isEmpty());
    page->clear();
    QVERIFY(page->scene()->items().isEmpty());
    QVERIFY(!page->chassisItem());
    QVERIFY(!page->cardItem(true, 0));
    QCOMPARE(page->scale(), 1.0);
    QCOMPARE(page->currentPage(), shown.data());
    // A later scale draws everything again.
    page->reScale();
    QVERIFY(page->chassisItem());
    QVERIFY(page->portItem(false, 11));
}

void tst_DeviceWindow::resizeBurst()
{
    QVERIFY(m_f.open(96, {}));
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    page->setResizeDelay(200);
    QTest::qWait(250);
    const double before = page->scale();
    // A burst of resizes: the first scales at once, the others wait until it has settled, then
    // the last width is scaled once.
    // Widths the main window can take whatever its other pages need.
    const int start = std::max(1290, m_f.window->minimumSizeHint().width() + 10);
    m_f.window->resize(start, 800);
    QCoreApplication::processEvents();
    const double first = page->scale();
    QVERIFY(first != before);
    for (int width = start + 10; width <= start + 210; width += 20) {
        m_f.window->resize(width, 800);
        QCoreApplication::processEvents();
        QVERIFY(page->isResizePending());
        QCOMPARE(page->scale(), first);
    }
    QTRY_VERIFY(!page->isResizePending());
    const int right = page->ui()->graphicsView->rect().right();
    const int avail = int(right + right * -0.1);
    QCOMPARE(page->scale(), double(avail) / 5159);
    QCOMPARE(page->chassisItem()->pixmap().width(), int(5159 * page->scale()));
}

void tst_DeviceWindow::pictureAtEveryWidth_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("decodedAtWidth"); // at the widest width asked so far, not whole
    QTest::newRow("12 x 12 chassis") << "VaroS.png" << QList<int>{600, 1300, 900, 1300, 1700, 5161, 1000} << true;
    QTest::newRow("36 x 36 chassis") << "VaroL.png" << QList<int>{944, 1354, 944, 400} << true;
    QTest::newRow("card, decoded whole") << "hdmi_card_input.png" << QList<int>{418, 600, 300, 2286} << false;
    QTest::newRow("LED with alpha, decoded whole") << "led_on.png" << QList<int>{7, 10, 5} << false;
}

// Each width shows the picture as the whole picture scaled straight to it would look; the
// reader decodes a chassis at the widest width asked so far, again only for a wider one.
void tst_DeviceWindow::pictureAtEveryWidth()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, widths);
    QFETCH(bool, decodedAtWidth);
    DevicePicture::releaseAll();
    DevicePicture *shown = DevicePicture::get(kFolder + file);
    QVERIFY(shown);
    const QImage whole = picture(file);
    QCOMPARE(shown->size(), whole.size());
    QCOMPARE(shown->decodeCount(), 0);
    int widest = 0;
    int decodes = 0;
    for (const int width : widths) {
        const QPixmap pixmap = shown->scaledToWidth(width);
        const int decodedAt = decodedAtWidth ? qMin(qMax(widest, width), whole.width()) : whole.width();
        if (decodedAtWidth ? width > widest : decodes == 0)
            ++decodes;
        widest = qMax(widest, width);
        QCOMPARE(shown->decodedWidth(), decodedAt);
        QCOMPARE(shown->decodeCount(), decodes);
        QCOMPARE(pixmap.width(), width);
        const Likeness l = likeness(pixmap, whole);
        if (decodedAt == width || decodedAt == whole.width())
            QVERIFY2(sharp(l), qPrintable(l.text));
        else
            QVERIFY2(close(l), qPrintable(l.text));
    }
}

// The 80 x 80 chassis is decoded once for the login and the first show (not while the page is
// hidden), at the width shown; a wider view decodes it again, sharp at the new width rather
// than enlarged from the narrower copy; a narrower one scales the copy it has.
void tst_DeviceWindow::chassisDecodedAtShownWidth()
{
    DevicePicture::releaseAll();
    QVERIFY(m_f.open(96, {}));
    const int start = std::max(1290, m_f.window->minimumSizeHint().width() + 10);
    m_f.window->resize(start, 800);
    // The finished login reaches the page while its tab is hidden.
    QVERIFY(m_f.device() && !m_f.device()->isVisible());
    m_f.device()->reScale();
    QVERIFY(!m_f.device()->chassisItem());
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    DevicePicture *chassis = DevicePicture::get(kFolder + QStringLiteral("VaroX.png"));
    QVERIFY(chassis);
    const QImage whole = picture(QStringLiteral("VaroX.png"));
    const auto drawnWidth = [page] {
        const int right = page->ui()->graphicsView->rect().right();
        const int avail = int(right + right * -0.1);
        return int(5159 * (double(avail) / qMax(avail, 5159)));
    };
    const auto settled = [page, &drawnWidth] {
        return !page->isResizePending() && page->chassisItem() && page->chassisItem()->pixmap().width() == drawnWidth();
    };
    QTRY_VERIFY(settled());
    const int first = page->chassisItem()->pixmap().width();
    QCOMPARE(chassis->decodeCount(), 1);
    QCOMPARE(chassis->decodedWidth(), first);

    m_f.window->resize(start + 500, 800);
    QTRY_VERIFY(settled());
    const QPixmap wider = page->chassisItem()->pixmap();
    QVERIFY(wider.width() > first);
    QCOMPARE(chassis->decodeCount(), 2);
    QCOMPARE(chassis->decodedWidth(), wider.width());
    const Likeness grown = likeness(wider, whole);
    QVERIFY2(sharp(grown), qPrintable(grown.text));
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_chassis_80_wider")).isEmpty());

    m_f.window->resize(start + 200, 800);
    QTRY_VERIFY(settled());
    const QPixmap narrower = page->chassisItem()->pixmap();
    QVERIFY(narrower.width() < wider.width());
    QCOMPARE(chassis->decodeCount(), 2);
    QCOMPARE(chassis->decodedWidth(), wider.width());
    const Likeness shrunk = likeness(narrower, whole);
    QVERIFY2(close(shrunk), qPrintable(shrunk.text));
}

void tst_DeviceWindow::screenshots()
{
    // A 12 x 12 chassis with every kind of card.
    QVERIFY(m_f.open(48, {{1, 2, 6}, {1, 17, 2}}, 2, [](FakeChassis *chassis) {
        chassis->setPortSignal(1, false);
        chassis->setDecoderCard(2, QStringLiteral("10.0.0.20"), QStringLiteral("2.1"));
        chassis->setDisplay(2, false);
    }));
    m_f.window->resize(1500, 900);
    DeviceWindow *page = m_f.showDevice();
    QVERIFY(page);
    QTRY_VERIFY(!page->isResizePending());
    BoxRecorder boxes;
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_chassis_control")).isEmpty());
    Fixture::click(page, page->portItem(true, 4)->sceneBoundingRect().center());
    QVERIFY(qobject_cast<InputCardSettingsWidget *>(page->currentPage()));
    // The dock takes the width of the widest page: its rows are shown whole.
    QTRY_VERIFY(page->ui()->scrollArea->viewport()->width() >= page->currentPage()->sizeHint().width());
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_input_port")).isEmpty());
    Fixture::click(page, page->portItem(true, 8)->sceneBoundingRect().center());
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_input_decoder")).isEmpty());
    Fixture::click(page, page->portItem(false, 8)->sceneBoundingRect().center());
    auto *output = qobject_cast<OutputCardSettingsWidget *>(page->currentPage());
    QVERIFY(output);
    // The versions come one event-loop turn after the page is shown.
    QTRY_COMPARE(output->findChild<QLabel *>(QStringLiteral("labelHardVer"))->text(), QStringLiteral("VOH2v"));
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("device_output_port")).isEmpty());
    QCOMPARE(boxes.texts(), QStringList());
}

QTEST_MAIN(tst_DeviceWindow)
#include "tst_DeviceWindow.moc"
