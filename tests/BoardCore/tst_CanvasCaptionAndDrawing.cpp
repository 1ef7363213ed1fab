/*
 * Checks captions, rectangles, ellipses, pictures and drawn paths of the canvas by creating them
 * through the current item manager and comparing their state, stored JSON and rendered pixels with
 * expected values. The tests share one view, made once before the first of them, and start from an
 * empty canvas because the cleanup after each test removes the items. A typical test creates an
 * item, changes it through a record, an attribute or a mouse drag, then renders the scene to an
 * image where one pixel stands for one scene unit. The last tests look up translated texts and
 * save screenshots of a screen wall.
 */
#include "ItemsTestSupport.h"

#include "UICanvasEllipseItem.h"
#include "UICanvasImageItem.h"
#include "UICanvasItemManager.h"
#include "UICanvasPathItem.h"
#include "UICanvasRectItem.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDAttributeTypes.h"
#include "NDNodeBase.h"
#include "ModalAnswer.h"
#include "Screenshot.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

using namespace CanvasTest;
using namespace ItemsTest;

namespace {

// Pixel checks expect this colour where no item paints, so it has to match the background of the
// rendered scene.
const QColor kCanvas(7, 77, 139);

// Names keep the order of the group, which the callers compare too. A group index past the end
// gives an empty list, so a missing group shows up as a failed comparison and not as a crash.
QStringList attributeNames(NDNodeBase *node, int group)
{
    QList<NDAttributeGroup *> groups;
    node->getAllAttributeGroups(groups);
    QStringList names;
    if (group >= groups.size())
        return names;
    QList<NDAttributeBase *> attributes;
    groups.at(group)->getAttributes(attributes);
    for (NDAttributeBase *attribute : attributes)
        names << attribute->getName();
    return names;
}

// A point well inside the path (all four neighbours 1.5 units away inside too), in item
// coordinates; null when none was found.
QPointF deepInside(const QPainterPath &path)
{
    const QRectF bounds = path.boundingRect();
    // Scans row by row from the top left in half-unit steps and returns the first hit. The 1.5
    // unit margin keeps the probed pixel off blended glyph edges even after its coordinates are
    // cut to integers.
    for (double y = bounds.top(); y < bounds.bottom(); y += 0.5) {
        for (double x = bounds.left(); x < bounds.right(); x += 0.5) {
            const QPointF p(x, y);
            if (path.contains(p) && path.contains(p + QPointF(1.5, 0)) && path.contains(p - QPointF(1.5, 0))
                && path.contains(p + QPointF(0, 1.5)) && path.contains(p - QPointF(0, 1.5)))
                return p;
        }
    }
    return QPointF();
}

} // namespace

class tst_CanvasCaptionAndDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void newCaption();
    void captionFromRecord_data();
    void captionFromRecord();
    void captionDrawnAsTextPath();
    void decorations_data();
    void decorations();
    void captionKeepsRecordPosition();
    void captionSettingsStayOutOfTheNode();

    void rectangleAttributes();
    void rectangleFillIsUndoable();
    void roundedKeepsSquare();
    void ellipsePaint();
    void pictureItem();
    void browseDialog();
    void pathRecording();
    void pathJsonRoundTrip();
    void pathCopyAndPaste();
    void pointData_data();
    void pointData();

    void itemTexts_data();
    void itemTexts();

    void wallScreenshot_data();
    void wallScreenshot();

private:
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    QGraphicsScene *scene() const { return m_view->scene(); }
    // The cast is unchecked, so T must be the class that belongs to the given type. The shared
    // pointer is dropped here and a raw one returned, so it must not be used after the manager has
    // removed the item. Items are handed out unselected; tests that drag a handle or copy select
    // them first.
    template<typename T>
    T *create(UICanvasItemManager::CanvasItemType type)
    {
        auto *item = static_cast<T *>(manager()->createCanvasItem(type, QString(), true).data());
        item->setSelected(false);
        return item;
    }
    // QUndoStack also counts commands that were undone, so tests compare the number before and
    // after an action instead of expecting a fixed value.
    int undoCount() const { return manager()->getCurrentUndoCmdCore()->undoStack()->count(); }

    UICanvasView *m_view = nullptr;
    Ports m_ports;
    QTemporaryDir m_dir;
};

// Raster mode is chosen before the view is created. The wait for exposure matters because later
// tests send mouse drags to this window.
void tst_CanvasCaptionAndDrawing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    useRaster();
    m_view = new UICanvasView;
    m_view->resize(2000, 1200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    m_ports.install();
}

// Runs after each test and each data row, failed ones included. Scene size and view size are not
// put back: wallScreenshot, the one test that changes them, comes last and sets both for each row.
// A test added after it would inherit its sizes.
void tst_CanvasCaptionAndDrawing::cleanup()
{
    m_view->setZoom(1, 1);
    manager()->cleanAll();
    m_ports.inputs.clear();
    m_ports.outputs.clear();
}

void tst_CanvasCaptionAndDrawing::newCaption()
{
    auto *item = create<UICanvasTextItem>(UICanvasItemManager::TextNode);
    // 65542 is QGraphicsItem::UserType, 65536, plus 6.
    QCOMPARE(item->type(), 65542);
    QCOMPARE(item->currentText(), QStringLiteral("Canvas"));
    QCOMPARE(item->currentFont().pointSize(), 25);
    QFont font = QApplication::font();
    font.setPointSize(25);
    const QRect bounds = QFontMetrics(font).boundingRect(QStringLiteral("Canvas"));
    // A new caption is as large as the font metrics box of its text, so the expected size is
    // computed from the application font and not written as a number that would depend on the
    // machine.
    QCOMPARE(item->size(), bounds.size());
    QCOMPARE(item->getCurrentNode()->getAttribute("width")->getValue().toInt(), bounds.width());
    QVERIFY(!item->isItemResizeable());
    QVERIFY(item->isItemMoveable());

    item->setPos(100, 100);
    const QImage image = renderScene(scene());
    // White text on a blue box.
    QVERIFY(countColour(image, QRect(100, 100, item->size().width(), item->size().height()), Qt::blue, 10) > 50);
    QVERIFY(countColour(image, QRect(100, 100, item->size().width(), item->size().height()), Qt::white, 10) > 50);
}

void tst_CanvasCaptionAndDrawing::captionFromRecord_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::newRow("transparent") << true;
    QTest::newRow("boxed") << false;
}

void tst_CanvasCaptionAndDrawing::captionFromRecord()
{
    QFETCH(bool, transparent);
    auto *item = create<UICanvasTextItem>(UICanvasItemManager::TextNode);
    NET_SDK::_SCREEN_OSD_INFO info;
    info.content = QStringLiteral("欢迎光临 Tessellon");
    info.transparent = transparent;
    info.foreground = QColor(255, 255, 0);
    info.background = QColor(200, 0, 0);
    info.font = QApplication::font();
    info.font.setPointSize(30);
    info.x = 200;
    info.y = 300;
    info.w = 900;
    info.h = 120;
    const int before = undoCount();
    item->setScreenOSDInfo(info);
    // Applying a record is not a user edit and must leave the undo stack as it was.
    QCOMPARE(undoCount(), before);
    QCOMPARE(item->pos(), QPointF(200, 300));
    QCOMPARE(item->size(), QSize(900, 120));
    QCOMPARE(item->currentText(), info.content);
    QCOMPARE(item->currentFont().pointSize(), 30);

    // The box spans x 200 to 1100, so the probe at 1080 lies 20 units inside its right edge. There
    // a transparent caption must show the canvas and a boxed one its background colour.
    const QImage image = renderScene(scene());
    // Right part of the box holds no text.
    QVERIFY(near(pixel(image, 1080, 320), transparent ? kCanvas : QColor(200, 0, 0)));
    QVERIFY(countColour(image, QRect(200, 300, 900, 120), QColor(255, 255, 0), 10) > 100);

    // The same record again: same text and size, the box size still applies.
    item->setScreenOSDInfo(info);
    QCOMPARE(item->size(), QSize(900, 120));
    QCOMPARE(item->getScreenOSDInfo().content, info.content);
}

// Compares the outline the caption reports with the pixels it paints. The text uses only letters
// without descenders, so the bottom of the outline is the baseline.
void tst_CanvasCaptionAndDrawing::captionDrawnAsTextPath()
{
    auto *item = create<UICanvasTextItem>(UICanvasItemManager::TextNode);
    NET_SDK::_SCREEN_OSD_INFO info;
    info.content = QStringLiteral("HIW");
    info.transparent = false;
    info.foreground = QColor(255, 255, 0);
    info.background = QColor(0, 0, 200);
    info.font = QApplication::font();
    info.font.setPointSize(60);
    info.x = 100;
    info.y = 100;
    info.w = 400;
    info.h = 100;
    item->setScreenOSDInfo(info);

    const QPainterPath path = item->textPath();
    QVERIFY(!path.isEmpty());
    // The baseline lies one descent above the bottom of the item.
    const int descent = QFontMetrics(info.font).descent();
    // The item is 100 units high and y grows downwards: with a descent of 20 the outline should
    // end near y 80, give or take 2.
    QVERIFY(qAbs(path.boundingRect().bottom() - (100 - descent)) < 2.0);

    const QImage image = renderScene(scene());
    const QPointF inside = deepInside(path);
    QVERIFY(!inside.isNull());
    const QPointF at = item->mapToScene(inside);
    QVERIFY(near(pixel(image, int(at.x()), int(at.y())), QColor(255, 255, 0), 10));
    // Between the glyphs: the box colour.
    QPointF outside;
    // Walks along the middle of the item and stops at the first point right of the text's left
    // edge whose surrounding 6 x 6 square touches no glyph.
    for (double x = 0; x < 400 && outside.isNull(); x += 1) {
        const QPointF p(x, 50);
        if (!path.intersects(QRectF(p - QPointF(3, 3), QSizeF(6, 6))) && x > path.boundingRect().left())
            outside = p;
    }
    QVERIFY(!outside.isNull());
    const QPointF o = item->mapToScene(outside);
    QVERIFY(near(pixel(image, int(o.x()), int(o.y())), QColor(0, 0, 200), 10));

    // The pen size widens the outline (scene units, not scaled by the zoom).
    m_view->setZoom(0.5, 0.5);
    // The image has half the size, so scene point (300, 140) is read at pixel (150, 70). The
    // margin around the point shrinks to 0.75 pixel and edges may blend in, hence a tolerance of
    // 30 instead of 10.
    QVERIFY(near(pixel(render(scene(), scene()->sceneRect(), 0.5), int(at.x() / 2), int(at.y() / 2)), QColor(255, 255, 0), 30));
}

void tst_CanvasCaptionAndDrawing::decorations_data()
{
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::newRow("plain") << false << false;
    QTest::newRow("underline") << true << false;
    QTest::newRow("strike-out") << false << true;
    QTest::newRow("both") << true << true;
}

void tst_CanvasCaptionAndDrawing::decorations()
{
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    auto *item = create<UICanvasTextItem>(UICanvasItemManager::TextNode);
    QFont font = QApplication::font();
    font.setPointSize(40);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    item->setCurrentText(QStringLiteral("Caption text"));
    item->setCurrentFont(font);
    // Each decoration path must be empty exactly when its font flag is off, which also catches one
    // flag switching on the other's bar.
    QCOMPARE(item->underlinePath().isEmpty(), !underline);
    QCOMPARE(item->strikeOutPath().isEmpty(), !strikeOut);
    const QFontMetrics metrics(font);
    // Same rule as for the text outline: the baseline lies one descent above the item's bottom
    // edge. Smaller y means higher up, so an underline starts at about this value or beyond and a
    // strike-out ends before it.
    const double baseline = item->size().height() - metrics.descent();
    if (underline) {
        // A long bar at or below the baseline.
        const QRectF bar = item->underlinePath().boundingRect();
        QVERIFY(bar.width() > item->size().width() * 0.6);
        QVERIFY(bar.top() >= baseline - 2);
    }
    if (strikeOut) {
        const QRectF bar = item->strikeOutPath().boundingRect();
        QVERIFY(bar.width() > item->size().width() * 0.6);
        QVERIFY(bar.bottom() < baseline);
    }
    if (underline) {
        // At the origin, item coordinates equal image coordinates and the probe needs no mapping.
        item->setPos(0, 0);
        const QImage image = renderScene(scene());
        const QRectF bar = item->underlinePath().boundingRect();
        const QPoint probe(int(bar.center().x()), int(bar.center().y()));
        QVERIFY(near(pixel(image, probe.x(), probe.y()), Qt::white, 40));
    }
}

// Dragging a caption changes its position and its node, but not the position in the record it was
// filled from.
void tst_CanvasCaptionAndDrawing::captionKeepsRecordPosition()
{
    auto *item = create<UICanvasTextItem>(UICanvasItemManager::TextNode);
    NET_SDK::_SCREEN_OSD_INFO info;
    info.content = QStringLiteral("Notice");
    info.font.setPointSize(20);
    info.x = 50;
    info.y = 60;
    info.w = 300;
    info.h = 40;
    item->setScreenOSDInfo(info);
    drag(m_view, QPointF(100, 80), QPointF(400, 380));
    // The drag moves by (300, 300), so (50, 60) becomes (350, 360).
    QCOMPARE(item->pos(), QPointF(350, 360));
    QCOMPARE(item->getCurrentNode()->getAttribute("xPt")->getValue().toInt(), 350);
    QCOMPARE(item->getScreenOSDInfo().x, 50);
    QCOMPARE(item->getScreenOSDInfo().y, 60);
}

void tst_CanvasCaptionAndDrawing::captionSettingsStayOutOfTheNode()
{
    auto *item = create<UICanvasTextItem>(UICanvasItemManager::TextNode);
    // Text, font and colour settings of a caption are not node attributes, so looking one up by
    // name must give null.
    for (const char *name : {"text", "fontSize", "penSize", "textColor", "bFillColorOutline", "fillColor"})
        QVERIFY2(!item->getCurrentNode()->getAttribute(name), name);
    const QJsonObject attributes = item->getStoreJson(0).value("attribute").toObject();
    // QJsonObject returns its keys sorted, so this order is alphabetical and says nothing about
    // the order in the node.
    QCOMPARE(attributes.keys(), (QStringList{"height", "width", "xPt", "yPt"}));
}

void tst_CanvasCaptionAndDrawing::rectangleAttributes()
{
    auto *item = create<UICanvasRectItem>(UICanvasItemManager::RectNode);
    QCOMPARE(item->type(), int(QGraphicsItem::UserType));
    QCOMPARE(attributeNames(item->getCurrentNode(), 1),
             (QStringList{"bRounded", "bFillColor", "fillColor", "bOutline", "outlineWidth", "outlineColor"}));
    NDNodeBase *node = item->getCurrentNode();
    QVERIFY(!node->getAttribute("fillColor")->isEnable());
    QCOMPARE(node->getAttribute("fillColor")->getValue().value<QColor>(), QColor(150, 150, 150));
    QCOMPARE(node->getAttribute("outlineColor")->getValue().value<QColor>(), QColor(10, 10, 10));
    QCOMPARE(node->getAttribute("outlineWidth")->getValue().toInt(), 1);

    // The grouped attributes travel in the stored JSON.
    const QJsonObject attributes = item->getStoreJson(0).value("attribute").toObject();
    QVERIFY(attributes.contains("outlineColor"));
    QVERIFY(attributes.contains("bRounded"));
    // The six attributes of group 1 and four more; adding an attribute to the rectangle changes
    // this number.
    QCOMPARE(attributes.size(), 10);

    item->setPos(100, 100);
    item->setSize(200, 100);
    QCOMPARE(item->size(), QSize(200, 100));
    // setSize changes the item but does not write back to the node, so the width attribute still
    // holds 100 while the item is 200 wide.
    QCOMPARE(node->getAttribute("width")->getValue().toInt(), 100);
    const QImage image = renderScene(scene());
    // A thin dark outline (one unit, half over each of two pixel columns), no fill.
    QVERIFY(pixel(image, 99, 150).blue() < 100 && pixel(image, 100, 150).blue() < 100);
    QVERIFY(near(pixel(image, 98, 150), kCanvas));
    QVERIFY(near(pixel(image, 200, 150), kCanvas));

    // The outline is centred on the edge at x 100: six units wide, it covers x 97 to 103, which
    // includes the probe at 101.
    node->getAttribute("outlineWidth")->setValue(QVariant(6), false);
    node->getAttribute("outlineColor")->setValue(QVariant(QColor(250, 0, 250)), false);
    QVERIFY(near(pixel(renderScene(scene()), 101, 150), QColor(250, 0, 250), 10));
    node->getAttribute("bOutline")->setValue(QVariant(false), false);
    QVERIFY(near(pixel(renderScene(scene()), 100, 150), kCanvas));
}

void tst_CanvasCaptionAndDrawing::rectangleFillIsUndoable()
{
    auto *item = create<UICanvasRectItem>(UICanvasItemManager::RectNode);
    item->setPos(100, 100);
    const int before = undoCount();
    // The second argument set to true records the change as one undo command; most calls here pass
    // false.
    item->getCurrentNode()->getAttribute("bFillColor")->setValue(QVariant(true), true);
    QCOMPARE(undoCount(), before + 1);
    QVERIFY(near(pixel(renderScene(scene()), 150, 150), QColor(150, 150, 150)));
    manager()->undo();
    QVERIFY(near(pixel(renderScene(scene()), 150, 150), kCanvas));
    manager()->redo();
    QVERIFY(near(pixel(renderScene(scene()), 150, 150), QColor(150, 150, 150)));
}

void tst_CanvasCaptionAndDrawing::roundedKeepsSquare()
{
    auto *item = create<UICanvasRectItem>(UICanvasItemManager::RectNode);
    item->setPos(100, 100);
    item->getCurrentNode()->getAttribute("width")->setValue(QVariant(200), false);
    QCOMPARE(item->size(), QSize(200, 100));
    NDAttributeBase *rounded = item->getCurrentNode()->getAttribute("bRounded");
    rounded->setValue(QVariant(true), false);
    // Rounding makes the height follow the width, so 200 x 100 becomes 200 x 200. The height
    // attribute keeps its 100 until a resize drag writes it.
    QCOMPARE(item->size(), QSize(200, 200));
    QCOMPARE(item->getCurrentNode()->getAttribute("height")->getValue().toInt(), 100);

    // A resize drag keeps width equal to height and writes both attributes.
    item->setSelected(true);
    // The item spans 100 to 300, so the press lands just inside its lower right corner. The right
    // edge goes to the cursor: 350 - 100 = 250, not 200 plus the 52 units travelled. The height
    // takes the same 250 although the cursor moved up.
    drag(m_view, QPointF(298, 298), QPointF(350, 260));
    QCOMPARE(item->size().width(), item->size().height());
    QCOMPARE(item->size().width(), 250);
    QCOMPARE(item->getCurrentNode()->getAttribute("height")->getValue().toInt(), 250);

    // Switching rounding off leaves the square as it is; only then can the height be set on its
    // own again.
    rounded->setValue(QVariant(false), false);
    QCOMPARE(item->size(), QSize(250, 250));
    item->getCurrentNode()->getAttribute("height")->setValue(QVariant(100), false);
    QCOMPARE(item->size(), QSize(250, 100));
}

void tst_CanvasCaptionAndDrawing::ellipsePaint()
{
    auto *item = create<UICanvasEllipseItem>(UICanvasItemManager::EllipseNode);
    QCOMPARE(attributeNames(item->getCurrentNode(), 1),
             (QStringList{"bRounded", "bFillColor", "fillColor", "bOutline", "outlineWidth", "outlineColor"}));
    item->setPos(100, 100);
    item->setSize(200, 100);
    item->getCurrentNode()->getAttribute("bFillColor")->setValue(QVariant(true), false);
    const QImage image = renderScene(scene());
    QVERIFY(near(pixel(image, 200, 150), QColor(150, 150, 150)));
    // This point is inside the bounding box but outside the ellipse, whose centre is (200, 150)
    // with radii 100 and 50, so a fill here would mean a rectangle was painted.
    QVERIFY(near(pixel(image, 103, 103), kCanvas));
    // The small area surrounds the leftmost point of the ellipse, (100, 150), where the thin
    // outline is blended with its surroundings; the loose tolerance allows for that.
    QVERIFY(countColour(image, QRect(99, 148, 3, 4), QColor(10, 10, 10), 60) > 0);
}

void tst_CanvasCaptionAndDrawing::pictureItem()
{
    auto *item = create<UICanvasImageItem>(UICanvasItemManager::ImageNode);
    NDNodeBase *node = item->getCurrentNode();
    // "./t3.jpg" is missing here: base size, nothing drawn, empty path.
    QCOMPARE(item->size(), QSize(100, 100));
    QVERIFY(item->image().isNull());
    QCOMPARE(node->getAttribute("imagePath")->getValue().toString(), QString());
    QCOMPARE(attributeNames(node, 1), QStringList{"imagePath"});
    auto *path = static_cast<NDStringAttribute *>(node->getAttribute("imagePath"));
    QVERIFY(path->isShowButton());
    QCOMPARE(path->getButtonString(), QStringLiteral("Browse"));
    QVERIFY(path->getButtonFunction());

    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(255, 128, 0));
    const QString file = m_dir.filePath("picture.png");
    QVERIFY(picture.save(file));
    const int before = undoCount();
    path->setValue(QVariant(file), true);
    QCOMPARE(undoCount(), before + 1);
    // Loading a readable picture makes the item take the picture's own size in pixels.
    QCOMPARE(item->size(), QSize(800, 600));
    QVERIFY(item->isItemResizeable());
    item->setPos(100, 100);
    QVERIFY(near(pixel(renderScene(scene()), 500, 400), QColor(255, 128, 0)));

    // The ratio is locked to 4:3.
    node->getAttribute("width")->setValue(QVariant(400), false);
    // Setting only the width adjusts the height: 400 x 3 / 4 = 300.
    QCOMPARE(item->size(), QSize(400, 300));

    // An unreadable file leaves size, ratio and path.
    path->setValue(QVariant(m_dir.filePath("missing.png")), false);
    QCOMPARE(item->size(), QSize(400, 300));
    QVERIFY(item->image().isNull());
    // The probe is the centre of the item, which keeps its size but paints nothing without an
    // image.
    QVERIFY(near(pixel(renderScene(scene()), 300, 250), kCanvas));
}

void tst_CanvasCaptionAndDrawing::browseDialog()
{
    auto *item = create<UICanvasImageItem>(UICanvasItemManager::ImageNode);
    auto *attribute = static_cast<NDStringAttribute *>(item->getCurrentNode()->getAttribute("imagePath"));
    const NDStringAttribute::ButtonFunction browse = attribute->getButtonFunction();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = m_dir.filePath("chosen.png");
    QVERIFY(picture.save(file));

    QString path = QStringLiteral("kept.png");
    // The answer has to be prepared before the browse function runs, since the function opens the
    // dialog itself. With this answer it must return false and leave the caller's path untouched.
    TestSupport::answerFileDialog(QString());
    QVERIFY(!browse(path));
    QCOMPARE(path, QStringLiteral("kept.png"));

    TestSupport::answerFileDialog(file);
    QVERIFY(browse(path));
    // Only the file name is compared, so the test does not depend on how the chosen folder is
    // written.
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("chosen.png"));
}

void tst_CanvasCaptionAndDrawing::pathRecording()
{
    auto *item = create<UICanvasPathItem>(UICanvasItemManager::PathNode);
    QVERIFY(!item->isItemResizeable());
    QCOMPARE(attributeNames(item->getCurrentNode(), 1), (QStringList{"outlineWidth", "outlineColor"}));
    item->setPos(0, 0);
    // Drawing needs this order: start point, further points, then endDrawPos, after which size and
    // position are checked.
    item->setStartPos(QPointF(0, 0));
    item->addPoint(QPointF(100, 0));
    item->addPoint(QPointF(100, 50));
    item->endDrawPos();
    QCOMPARE(item->size(), QSize(100, 50));
    // The points span (0, 0) to (100, 50). The item moves to their centre, (50, 25), and its path
    // is expressed around that centre, from -50 to 50 and -25 to 25.
    QCOMPARE(item->pos(), QPointF(50, 25));
    QCOMPARE(item->boundingRect(), QRectF(-50, -25, 100, 50));
    QCOMPARE(item->path().boundingRect(), QRectF(-50, -25, 100, 50));
    // The stored points keep the coordinates they were drawn with, not the centred ones.
    QCOMPARE(item->getStoreJson(0).value("PointData").toString(), QStringLiteral("(0,0);(100,0);(100,50)"));

    // The line is painted in its outline colour.
    item->getCurrentNode()->getAttribute("outlineWidth")->setValue(QVariant(5), false);
    item->getCurrentNode()->getAttribute("outlineColor")->setValue(QVariant(QColor(255, 0, 255)), false);
    const QImage image = renderScene(scene());
    QVERIFY(near(pixel(image, 50, 0), QColor(255, 0, 255), 10));
    QVERIFY(near(pixel(image, 100, 25), QColor(255, 0, 255), 10));
    // (50, 25) lies on the straight line from the last point back to the first, so the canvas
    // colour here shows that the path is neither closed nor filled.
    QVERIFY(near(pixel(image, 50, 25), kCanvas));
}

void tst_CanvasCaptionAndDrawing::pathJsonRoundTrip()
{
    auto *item = create<UICanvasPathItem>(UICanvasItemManager::PathNode);
    item->setPos(0, 0);
    item->setStartPos(QPointF(10, 20));
    item->addPoint(QPointF(10.5, 21));
    item->addPoint(QPointF(300, 120));
    item->endDrawPos();
    // Moving the finished path changes only its position; the stored points must stay the drawn
    // ones, and the restored copy must end up at the moved position.
    item->setPos(700, 400);
    const QJsonObject json = item->getStoreJson(0);
    QCOMPARE(json.value("PointData").toString(), QStringLiteral("(10,20);(10.5,21);(300,120)"));

    auto restored = manager()->createCanvasItem(UICanvasItemManager::PathNode, QString(), true);
    auto *copy = static_cast<UICanvasPathItem *>(restored.data());
    copy->fillJsonInfo(json);
    QCOMPARE(copy->pos(), QPointF(700, 400));
    QCOMPARE(copy->size(), item->size());
    QCOMPARE(copy->path(), item->path());
    // Stored again, it gives the same points.
    QCOMPARE(copy->getStoreJson(0).value("PointData").toString(), json.value("PointData").toString());
}

void tst_CanvasCaptionAndDrawing::pathCopyAndPaste()
{
    auto *item = create<UICanvasPathItem>(UICanvasItemManager::PathNode);
    item->setPos(0, 0);
    item->setStartPos(QPointF(0, 0));
    item->addPoint(QPointF(100, 0));
    item->addPoint(QPointF(100, 50));
    item->endDrawPos();
    item->setSelected(true);
    manager()->copySelectNodes();
    const QList<QSharedPointer<UICanvasItemBase>> pasted = manager()->paste();
    QCOMPARE(pasted.size(), 1);
    auto *copy = static_cast<UICanvasPathItem *>(pasted.first().data());
    // The original sits at (50, 25), so the paste is offset by 30 in both directions.
    QCOMPARE(copy->pos(), QPointF(80, 55));
    QCOMPARE(copy->path(), item->path());
    QCOMPARE(copy->points(), item->points());
}

void tst_CanvasCaptionAndDrawing::pointData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<QPointF>>("points");

    QTest::newRow("plain") << "(0,0);(100,0);(100,50)" << QVector<QPointF>{{0, 0}, {100, 0}, {100, 50}};
    QTest::newRow("fractions") << "(10,20);(10.5,21)" << QVector<QPointF>{{10, 20}, {10.5, 21}};
    QTest::newRow("empty") << "" << QVector<QPointF>{};
    QTest::newRow("trailing separator") << "(1,2);" << QVector<QPointF>{{1, 2}};
    // Each part needs both brackets and exactly two numbers; a bad part is dropped without
    // affecting the good ones before or after it.
    QTest::newRow("junk parts skipped") << "(1,2);junk;(3);(a,b);(4,5,6);(7,8" << QVector<QPointF>{{1, 2}};
    QTest::newRow("not finite") << "(inf,1);(2,nan);(3,4)" << QVector<QPointF>{{3, 4}};
}

void tst_CanvasCaptionAndDrawing::pointData()
{
    QFETCH(QString, text);
    QFETCH(QVector<QPointF>, points);
    QCOMPARE(UICanvasPathItem::parsePointData(text), points);

    // Restoring such a text never draws a line through a part that is not a point.
    auto *item = create<UICanvasPathItem>(UICanvasItemManager::PathNode);
    // Starting from the JSON of a real item keeps the other entries valid, so only the point text
    // varies between rows.
    QJsonObject json = item->getStoreJson(0);
    json.insert("PointData", text);
    item->fillJsonInfo(json);
    QCOMPARE(item->points(), points);
    QCOMPARE(UICanvasPathItem::pointDataText(points), item->getStoreJson(0).value("PointData").toString());
}

void tst_CanvasCaptionAndDrawing::itemTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");

    QTest::newRow("window menu") << "zh_CN" << "UICanvasWindowItem" << "MoveTop" << QStringLiteral("置顶");
    QTest::newRow("no signal") << "zh_CN" << "UICanvasWindowItem" << "[No Signal]" << QStringLiteral("无信号");
    QTest::newRow("window group en") << "en_US" << "UICanvasWindowItem" << "Window Attribute" << "Attribute";
    // This row and the next share one source text but expect different translations, which shows
    // that the lookup depends on the class used as context.
    QTest::newRow("rectangle fill") << "zh_CN" << "UICanvasRectItem" << "Is Fill Color: " << QStringLiteral("是否填充：");
    QTest::newRow("ellipse fill") << "zh_CN" << "UICanvasEllipseItem" << "Is Fill Color: " << QStringLiteral("填充颜色：");
    QTest::newRow("rounded zh_HK") << "zh_HK" << "UICanvasRectItem" << "Is Rounded: " << QStringLiteral("圓角：");
    QTest::newRow("image filter") << "zh_CN" << "UICanvasImageItem" << "Image Files (*.bmp *.png *.jpg)"
                                  << QStringLiteral("图片文件（*.bmp *.png *.jpg）");
    QTest::newRow("browse zh_HK") << "zh_HK" << "UICanvasImageItem" << "Browse" << QStringLiteral("瀏覽");
}

void tst_CanvasCaptionAndDrawing::itemTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, text);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/libs_") + language));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString translated = QCoreApplication::translate(qPrintable(context), qPrintable(source));
    // Removed before the comparison, which leaves the function on a mismatch, so that other tests
    // see the untranslated texts they expect, such as "Browse".
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, text);
}

void tst_CanvasCaptionAndDrawing::wallScreenshot_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("name");
    QTest::newRow("zoom 0.5") << 0.5 << "canvas_items_wall_8x8_zoom50";
    QTest::newRow("zoom 0.25") << 0.25 << "canvas_items_wall_8x8_zoom25";
}

void tst_CanvasCaptionAndDrawing::wallScreenshot()
{
    QFETCH(double, zoom);
    QFETCH(QString, name);

    // An 8 x 8 wall of 480 x 270 screens.
    m_view->setSceneSize(3840, 2160);
    // At zoom 0.5 the view becomes 1960 x 1120: the whole scene plus 40 pixels each way.
    m_view->resize(int(3840 * zoom) + 40, int(2160 * zoom) + 40);
    m_view->setZoom(zoom, zoom);
    // Returns a window that is still in a drag operation, so what is shown during a drag is part
    // of the picture.
    UICanvasWindowItem *dragged = buildWall(manager(), m_ports);
    // The strip covers x 958 to 962 over the full height, around the border at 2 x 480 = 960
    // between the second and third screen columns.
    QVERIFY(countGreenish(renderScene(scene()), QRect(958, 0, 5, 2160)) > 100);
    m_view->centerOn(1920, 1080);
    QCoreApplication::processEvents();
    const QString file = TestSupport::saveScreenshot(m_view, name);
    // The drag state ends before the checks below, which could leave the function early and pass a
    // half-dragged window on to cleanup.
    dragged->setItemOperator(UICanvasItemBase::OperatorIdle);
    QVERIFY(!file.isEmpty());
    QVERIFY(QFile::exists(file));
}

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(tst_CanvasCaptionAndDrawing)
#include "tst_CanvasCaptionAndDrawing.moc"
