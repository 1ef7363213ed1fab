/*
 * Checks the named looks by rendering widgets into an image and comparing single pixels, without
 * showing a window. Looks are set through the shared CustomStyleConfig instance, on CustomWidget
 * as well as on ordinary widgets, and have to hold against a style sheet that colours everything
 * red. The image is filled with a marker colour first, so a pixel that still has it was not
 * painted. The remaining tests cover the text pen, changes of look, unknown names, configured
 * colours and translation files. The application's style sheet is shared state and is cleared
 * before each test.
 */
#include "CustomStyleConfig.h"
#include "CustomStyleLook.h"
#include "CustomWidget.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Differs from the colours the looks are expected to paint, so finding it in the image proves that
// nothing was drawn there.
const QColor kUnder(255, 0, 255); // what lies under a widget in the rendered image

// Records what the base hands to customPaint.
class ProbeWidget : public CustomWidget
{
public:
    explicit ProbeWidget(QWidget *parent = nullptr)
        : CustomWidget(parent)
    {
    }
    // Keeps the pen as it was handed over, then marks the top left corner. The mark is 2 by 2
    // pixels, which leaves the centre to show the look.
    void customPaint(QPainter *painter) override
    {
        ++calls;
        penColor = painter->pen().color();
        painter->fillRect(QRect(0, 0, 2, 2), Qt::yellow); // draws on top of the look
    }
    int calls = 0;
    QColor penColor;
};

// The widget needs its size beforehand, since the image is made to match. DrawChildren is passed
// without DrawWindowBackground, so the window's own background is not filled in and transparent
// places keep the marker colour. The widget need not be shown.
QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(kUnder);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class tst_StyleKit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void looksOnCustomWidget_data();
    void looksOnCustomWidget();
    void hoverColours();
    void customPaintRunsAfterLookWithTextPen();
    void customWidgetWithoutLookFollowsStyleSheet();
    void looksOnPlainWidgetBeatApplicationSheet_data();
    void looksOnPlainWidgetBeatApplicationSheet();
    void changingLookKeepsOwnSheet();
    void unknownLookAndNullWidget();
    void colours();
    void loadLanguage();
};

// QtTest calls this before each test function and each data row, so a sheet set by one test cannot
// colour the next.
void tst_StyleKit::init()
{
    qApp->setStyleSheet(QString());
}

void tst_StyleKit::looksOnCustomWidget_data()
{
    QTest::addColumn<QString>("name");
    // The three colours belong to the middle, the top row and the bottom row of the widget.
    // GroupWidget, for example, is blue inside with a grey line at both edges, while
    // BottomLineWidget leaves all but its bottom row unpainted.
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<QColor>("topEdge");
    QTest::addColumn<QColor>("bottomEdge");
    const QColor blue(7, 77, 139);
    const QColor grey(200, 200, 200);
    QTest::newRow("DefaultWidget") << "DefaultWidget" << blue << blue << blue;
    QTest::newRow("GroupWidget") << "GroupWidget" << blue << grey << grey;
    QTest::newRow("GroupTitle") << "GroupTitle" << QColor(90, 90, 90) << QColor(90, 90, 90) << QColor(90, 90, 90);
    QTest::newRow("GroupContent") << "GroupContent" << QColor(60, 60, 60) << QColor(60, 60, 60) << QColor(60, 60, 60);
    QTest::newRow("LeftBar") << "LeftBar" << QColor(40, 40, 40) << grey << grey;
    QTest::newRow("LeftBarItem") << "LeftBarItem" << blue << grey << grey;
    QTest::newRow("LeftBarItemSelected") << "LeftBarItemSelected" << QColor(60, 60, 60) << grey << grey;
    QTest::newRow("Transparent") << "Transparent" << kUnder << kUnder << kUnder;
    QTest::newRow("TransparentBgWidget") << "TransparentBgWidget" << kUnder << kUnder << kUnder;
    QTest::newRow("BottomLineWidget") << "BottomLineWidget" << kUnder << kUnder << grey;
}

void tst_StyleKit::looksOnCustomWidget()
{
    QFETCH(QString, name);
    QFETCH(QColor, centre);
    QFETCH(QColor, topEdge);
    QFETCH(QColor, bottomEdge);

    // A sheet that would paint every widget red must not change a painted look.
    qApp->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(255, 0, 0); }"));
    CustomWidget widget;
    widget.resize(60, 40);
    CustomStyleConfig::getInstance()->setCurrentStyle(&widget, name, false);
    QCOMPARE(CustomStyleConfig::currentStyle(&widget), name);
    // The look's name is also kept as a dynamic property under this key, which has to agree with
    // currentStyle.
    QCOMPARE(widget.property("LightStyleProperty").toString(), name);
    const QImage image = render(&widget);
    // In a widget of 60 by 40 the centre is (30, 20), and the rows run from 0 to 39. The edges are
    // sampled at half the width, away from the corners.
    QCOMPARE(image.pixelColor(30, 20), centre);
    QCOMPARE(image.pixelColor(30, 0), topEdge);
    QCOMPARE(image.pixelColor(30, 39), bottomEdge);
    QVERIFY(CustomStyleLook::names().contains(name));
}

void tst_StyleKit::hoverColours()
{
    CustomWidget title;
    title.resize(40, 20);
    CustomStyleConfig::getInstance()->setCurrentStyle(&title, QStringLiteral("GroupTitle"), false);
    QCOMPARE(render(&title).pixelColor(20, 10), QColor(90, 90, 90));
    // No real pointer is involved: setting the attribute by hand puts the widget into the hovered
    // state.
    title.setAttribute(Qt::WA_UnderMouse, true);
    QCOMPARE(render(&title).pixelColor(20, 10), QColor(120, 120, 120));
    // The test does not take the hover attribute back, so this shows that a disabled widget gets
    // the normal colour even so.
    title.setEnabled(false);
    QCOMPARE(render(&title).pixelColor(20, 10), QColor(90, 90, 90));
}

void tst_StyleKit::customPaintRunsAfterLookWithTextPen()
{
    ProbeWidget item;
    item.resize(40, 20);
    CustomStyleConfig::getInstance()->setCurrentStyle(&item, QStringLiteral("LeftBarItem"), false);
    QImage image = render(&item);
    // One rendering must lead to exactly one call of customPaint.
    QCOMPARE(item.calls, 1);
    QCOMPARE(item.penColor, QColor(230, 230, 230));
    // Yellow in the corner shows that customPaint ran after the look was painted. In the reverse
    // order the blue of the look would cover it.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(20, 10), QColor(7, 77, 139));

    item.setAttribute(Qt::WA_UnderMouse, true);
    image = render(&item);
    // Hovering changes the text pen from 230 grey to white, along with the background.
    QCOMPARE(item.penColor, QColor(Qt::white));
    QCOMPARE(image.pixelColor(20, 10), QColor(100, 100, 100));

    // A shown widget switching its look, as a navigation entry does when selected.
    item.setAttribute(Qt::WA_UnderMouse, false);
    CustomStyleConfig::getInstance()->setCurrentStyle(&item, QStringLiteral("LeftBarItemSelected"), true);
    image = render(&item);
    QCOMPARE(image.pixelColor(20, 10), QColor(60, 60, 60));

    // A look without text colour hands over the palette's.
    QPalette palette = item.palette();
    // An unusual colour, so the pen cannot match it by accident.
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    item.setPalette(palette);
    CustomStyleConfig::getInstance()->setCurrentStyle(&item, QStringLiteral("DefaultWidget"), true);
    render(&item);
    QCOMPARE(item.penColor, QColor(1, 2, 3));
}

// A subclass of QWidget does not draw a style sheet background by itself, so this passes only
// while CustomWidget takes care of it when no look is set.
void tst_StyleKit::customWidgetWithoutLookFollowsStyleSheet()
{
    CustomWidget widget;
    widget.resize(30, 30);
    widget.setStyleSheet(QStringLiteral("background-color: rgb(0, 128, 0);"));
    QCOMPARE(render(&widget).pixelColor(15, 15), QColor(0, 128, 0));
}

void tst_StyleKit::looksOnPlainWidgetBeatApplicationSheet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<QColor>("bottomEdge");
    QTest::newRow("DefaultWidget") << "DefaultWidget" << QColor(7, 77, 139) << QColor(7, 77, 139);
    QTest::newRow("GroupContent") << "GroupContent" << QColor(60, 60, 60) << QColor(60, 60, 60);
    QTest::newRow("LeftBar") << "LeftBar" << QColor(40, 40, 40) << QColor(200, 200, 200);
    QTest::newRow("Transparent") << "Transparent" << kUnder << kUnder;
    // Transparent clears the background and the marker shows through, but this look sets just the
    // bottom line. The red of the application's sheet therefore remains in the middle.
    QTest::newRow("BottomLineWidget") << "BottomLineWidget" << QColor(255, 0, 0) << QColor(200, 200, 200);
}

void tst_StyleKit::looksOnPlainWidgetBeatApplicationSheet()
{
    QFETCH(QString, name);
    QFETCH(QColor, centre);
    QFETCH(QColor, bottomEdge);

    qApp->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(255, 0, 0); color: black; }"));
    QWidget parent;
    parent.resize(60, 40);
    auto *layout = new QVBoxLayout(&parent);
    // Without margins the child fills the whole parent, so the sample points for 60 by 40 hold for
    // it too.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *plain = new QFrame(&parent); // any widget class
    layout->addWidget(plain);
    parent.setAttribute(Qt::WA_StyledBackground, false);
    CustomStyleConfig::getInstance()->setCurrentStyle(plain, name, false);
    // The parent is not shown, so polishing and layout have to be triggered by hand. Otherwise the
    // child would still have its default size when it is rendered.
    parent.ensurePolished();
    parent.layout()->activate();
    QImage image(parent.size(), QImage::Format_ARGB32);
    image.fill(kUnder);
    // Only the child is rendered. Red in the image thus comes from the child itself and not from
    // the parent behind it.
    plain->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(30, 20), centre);
    QCOMPARE(image.pixelColor(30, 39), bottomEdge);
}

void tst_StyleKit::changingLookKeepsOwnSheet()
{
    QWidget entry;
    entry.resize(60, 40);
    auto *label = new QLabel(QStringLiteral("x"), &entry);
    label->setObjectName(QStringLiteral("caption"));
    // The widget's own rules are set before any look, since the point is that applying and
    // changing looks leaves them in place.
    entry.setStyleSheet(QStringLiteral("QLabel#caption { color: rgb(1, 2, 3); }"));
    CustomStyleConfig::getInstance()->setCurrentStyle(&entry, QStringLiteral("LeftBarItem"), false);
    CustomStyleConfig::getInstance()->setCurrentStyle(&entry, QStringLiteral("LeftBarItemSelected"), true);
    QVERIFY(entry.styleSheet().contains(QStringLiteral("QLabel#caption")));
    // One occurrence after two looks means that the rule of the first was replaced and not added
    // to.
    QCOMPARE(entry.styleSheet().count(QStringLiteral("LightStyleProperty")), 1);
    // The label was not shown, so its sheet has to be resolved into the palette before the colour
    // can be read.
    label->ensurePolished();
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(1, 2, 3));
    QImage image(entry.size(), QImage::Format_ARGB32);
    image.fill(kUnder);
    entry.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(30, 20), QColor(60, 60, 60));
}

void tst_StyleKit::unknownLookAndNullWidget()
{
    QWidget widget;
    CustomStyleConfig::getInstance()->setCurrentStyle(&widget, QStringLiteral("DefaultWidget"), false);
    CustomStyleConfig::getInstance()->setCurrentStyle(&widget, QStringLiteral("NoSuchLook"), true);
    // The unknown name is still recorded as the current style, but the rule of the previous look
    // must be gone from the sheet.
    QCOMPARE(CustomStyleConfig::currentStyle(&widget), QStringLiteral("NoSuchLook"));
    QVERIFY(!widget.styleSheet().contains(QStringLiteral("LightStyleProperty")));
    // Nothing to compare here: a null widget has to be accepted without a crash.
    CustomStyleConfig::getInstance()->setCurrentStyle(nullptr, QStringLiteral("DefaultWidget"), true);
    CustomWidget custom;
    custom.resize(10, 10);
    CustomStyleConfig::getInstance()->setCurrentStyle(&custom, QStringLiteral("NoSuchLook"), true);
    QVERIFY(!render(&custom).isNull());
    QVERIFY(!CustomStyleLook::find(QStringLiteral("NoSuchLook")).isValid());
}

void tst_StyleKit::colours()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    QCOMPARE(config, CustomStyleConfig::getInstance());
    QVERIFY(config->init());
    // The instance is shared, so these colours stay set for the tests that follow.
    config->setNormalBackgroundColor(QColor(11, 22, 33));
    config->setNormalTextColor(QColor(44, 55, 66));
    QCOMPARE(config->getNormalBackgroundColor(), QColor(11, 22, 33));
    QCOMPARE(config->getNormalTextColor(), QColor(44, 55, 66));
    QVERIFY(config->getHighLightColor().isValid());
}

void tst_StyleKit::loadLanguage()
{
    CustomStyleConfig *config = CustomStyleConfig::getInstance();
    QVERIFY(!config->loadLanguage(QStringLiteral(":/qm/qt_en_US")));
    QVERIFY(!config->loadLanguage(QString()));
    // While no translation is loaded, translate returns the source text, which is the state the
    // test must find again at its end.
    QCOMPARE(QCoreApplication::translate("KitTest", "Select Color"), QStringLiteral("Select Color"));
    QString path = QStringLiteral(KITTEST_QM);
    // Cuts the last three characters, so "kit.qm" would become "kit". The shortened path is also
    // what loadedLanguages has to return.
    path.chop(3); // the ".qm" may be left out, as start-up does
    QVERIFY(config->loadLanguage(path));
    QCOMPARE(QCoreApplication::translate("KitTest", "Select Color"), QStringLiteral("选择颜色"));
    QVERIFY(config->loadLanguage(path)); // loading again replaces, does not stack
    QCOMPARE(config->loadedLanguages(), QStringList{path});
    config->unloadLanguages();
    QVERIFY(config->loadedLanguages().isEmpty());
    QCOMPARE(QCoreApplication::translate("KitTest", "Select Color"), QStringLiteral("Select Color"));
}

QTEST_MAIN(tst_StyleKit)
#include "tst_StyleKit.moc"
