// Left navigation tabs: selection, pages and the painted entry.
#include <UICustomLeftTabsControl.h>

#include <CustomStyleConfig.h>
#include <Screenshot.h>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

namespace {

// Without DrawWindowBackground in the flags, pixels the widget does not paint keep the given
// colour, which lets the painting test look for highlight, icon and text on plain black.
QImage renderOver(QWidget *widget, const QColor &background)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Leftmost column at which the image differs from its pixel at (x0, y) within rows y0..y1.
int firstInkColumn(const QImage &image, int x0, int y0, int y1)
{
    const QColor background = image.pixelColor(x0, y0);
    // Columns are the outer loop, so the first difference found belongs to the leftmost column,
    // whichever row it is in.
    for (int x = x0; x < image.width(); ++x)
        for (int y = y0; y <= y1; ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    // No difference up to the right edge; -1 lies outside the range the caller accepts, so missing
    // text fails the test.
    return -1;
}

// Ready-made control with three pages. Index i means the same thing in pages, in the left bar and
// in the stack, because the three are filled in one loop.
struct Tabs
{
    UICustomLeftTabsControl control{nullptr};
    // Kept only to compare page identity; the list holds plain pointers and deletes nothing.
    QList<QLabel *> pages;

    Tabs()
    {
        for (const char *name : {"Network", "Users", "About"}) {
            auto *page = new QLabel(QString::fromLatin1(name));
            pages << page;
            control.addWidget(page, QString::fromLatin1(name), QString());
        }
        control.resize(800, 400);
        control.show();
    }

    UICustomLeftItemWidget *item(int i) const { return control.leftWidget()->item(i); }
};

} // namespace

class tst_LeftTabs : public QObject
{
    Q_OBJECT

private slots:
    void structure();
    void pressSelectsAndShows();
    void pressSelectedAgain();
    void setCurrentSelectedKeepsOthers();
    void entryPainting_data();
    void entryPainting();
    void screenshot();
};

void tst_LeftTabs::structure()
{
    Tabs tabs;
    QSplitter *splitter = tabs.control.splitter();
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->widget(0), static_cast<QWidget *>(tabs.control.leftWidget()));
    QCOMPARE(splitter->widget(1), static_cast<QWidget *>(tabs.control.stackedWidget()));
    // handle(1) is the one between the two panes; QSplitter keeps handle(0) hidden. WA_Hover makes
    // Qt repaint it when the pointer enters or leaves.
    QVERIFY(splitter->handle(1)->testAttribute(Qt::WA_Hover));
    QCOMPARE(tabs.control.leftWidget()->minimumWidth(), 250);
    QCOMPARE(tabs.control.leftWidget()->maximumWidth(), 300);
    QCOMPARE(CustomStyleConfig::currentStyle(tabs.control.leftWidget()), QStringLiteral("LeftBar"));
    QCOMPARE(tabs.control.stackedWidget()->count(), 3);
    QCOMPARE(tabs.control.leftWidget()->count(), 3);
    QCOMPARE(tabs.item(1)->getText(), QStringLiteral("Users"));
    QCOMPARE(tabs.item(0)->sizeHint(), QSize(250, 50));
    // Entries stack at the top in the order added.
    QVERIFY(tabs.item(0)->y() < tabs.item(1)->y());
    QVERIFY(tabs.item(1)->y() < tabs.item(2)->y());
    QCOMPARE(tabs.item(0)->y(), 4);
    // bottom() is the last row inside the entry, so + 1 gives the first row below it and + 2 is
    // the gap. An entry 50 high at y = 4 ends at 53, and the next starts at 56.
    QCOMPARE(tabs.item(1)->y(), tabs.item(0)->geometry().bottom() + 1 + 2);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!tabs.item(i)->isSelected());
        QCOMPARE(CustomStyleConfig::currentStyle(tabs.item(i)), QStringLiteral("LeftBarItem"));
    }
}

void tst_LeftTabs::pressSelectsAndShows()
{
    Tabs tabs;
    QSignalSpy bar(tabs.control.leftWidget(), &UICutomLeftWidget::clickedItem);
    QSignalSpy entry(tabs.item(1), &UICustomLeftItemWidget::clickedItem);
    QTest::mousePress(tabs.item(0), Qt::LeftButton);
    // Uses the right button on purpose: either button selects an entry.
    QTest::mousePress(tabs.item(1), Qt::RightButton);
    QCOMPARE(entry.count(), 1);
    // The bar reports both presses, while the spy on entry 1 saw only its own.
    QCOMPARE(bar.count(), 2);
    QCOMPARE(bar.last().at(0).toInt(), 1);
    QCOMPARE(tabs.control.stackedWidget()->currentIndex(), 1);
    QCOMPARE(tabs.control.stackedWidget()->currentWidget(), static_cast<QWidget *>(tabs.pages.at(1)));
    for (int i = 0; i < 3; ++i) {
        // Selecting entry 1 must also clear entry 0, in the flag and in the style name alike.
        QCOMPARE(tabs.item(i)->isSelected(), i == 1);
        QCOMPARE(CustomStyleConfig::currentStyle(tabs.item(i)),
                 i == 1 ? QStringLiteral("LeftBarItemSelected") : QStringLiteral("LeftBarItem"));
    }
}

// Pressing the selected entry again does not toggle it off: the signal comes a second time with
// the same index, and page and selection stay.
void tst_LeftTabs::pressSelectedAgain()
{
    Tabs tabs;
    QSignalSpy bar(tabs.control.leftWidget(), &UICutomLeftWidget::clickedItem);
    QTest::mousePress(tabs.item(2), Qt::LeftButton);
    QTest::mousePress(tabs.item(2), Qt::LeftButton);
    QCOMPARE(bar.count(), 2);
    QCOMPARE(bar.at(1).at(0).toInt(), 2);
    QCOMPARE(tabs.control.stackedWidget()->currentIndex(), 2);
    QVERIFY(tabs.item(2)->isSelected());
}

void tst_LeftTabs::setCurrentSelectedKeepsOthers()
{
    Tabs tabs;
    QSignalSpy bar(tabs.control.leftWidget(), &UICutomLeftWidget::clickedItem);
    QTest::mousePress(tabs.item(0), Qt::LeftButton);
    // Unlike a press, this call only marks the entry: no signal, no page change, and entry 0 keeps
    // its mark, so two entries are selected at once.
    tabs.control.setCurrentSelectedItem(2);
    QCOMPARE(bar.count(), 1);
    QVERIFY(tabs.item(0)->isSelected());
    QVERIFY(!tabs.item(1)->isSelected());
    QVERIFY(tabs.item(2)->isSelected());
    QCOMPARE(tabs.control.stackedWidget()->currentIndex(), 0);
    // An index that names no entry changes nothing.
    tabs.control.setCurrentSelectedItem(7);
    tabs.control.setCurrentSelectedItem(-1);
    QVERIFY(!tabs.item(1)->isSelected());
}

void tst_LeftTabs::entryPainting_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<bool>("selected");
    QTest::newRow("icon, selected") << true << true;
    QTest::newRow("no icon, not selected") << false << false;
}

void tst_LeftTabs::entryPainting()
{
    QFETCH(bool, withIcon);
    QFETCH(bool, selected);
    UICustomLeftItemWidget entry(nullptr);
    entry.resize(250, 50);
    entry.setText(QStringLiteral("Wall"));
    if (withIcon) {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(QColor(0, 200, 0));
        // The icon is set by file path, so the picture has to be on disk, in the working
        // directory, before setIcon() is called.
        QVERIFY(icon.save(QStringLiteral("icon.png")));
        entry.setIcon(QStringLiteral("icon.png"));
        QVERIFY(entry.hasIcon());
    }
    entry.setSelected(selected);
    const QImage image = renderOver(&entry, Qt::black);
    const QColor highlight = CustomStyleConfig::getInstance()->getHighLightColor();

    // Marker: columns 0..4 in the highlight colour.
    QCOMPARE(image.pixelColor(2, 25) == highlight, selected);
    // Comparing a match with the flag lets one line serve both rows: the highlight must be there
    // when selected and absent when not.
    QCOMPARE(image.pixelColor(4, 10) == highlight, selected);
    // Arrow at the right edge: (234, 24), (250, 12), (250, 36).
    QCOMPARE(image.pixelColor(247, 24) == highlight, selected);
    // At x = 247 the arrow's upper edge lies below y = 12, so y = 10 is outside it in either row.
    QVERIFY(image.pixelColor(247, 10) != highlight);

    // Icon: 46 x 46 at (7, 2).
    QCOMPARE(image.pixelColor(8, 3) == QColor(0, 200, 0), withIcon);
    // From (7, 2), 46 pixels reach x = 52 and y = 47, so this is the icon's last pixel and shows
    // that the 16 x 16 picture was scaled up to the full square.
    QCOMPARE(image.pixelColor(52, 47) == QColor(0, 200, 0), withIcon);
    QVERIFY(image.pixelColor(54, 25) != QColor(0, 200, 0));

    // Text from x = 5 + 46 + 4 = 55, with or without the icon.
    const int ink = firstInkColumn(image, 54, 12, 38);
    // The slack up to 58 allows for the blank space a font leaves before its first letter. If a
    // selected entry had no text, the scan would run on to the arrow from x = 234 and fail here.
    QVERIFY2(ink >= 55 && ink <= 58, qPrintable(QString::number(ink)));
}

void tst_LeftTabs::screenshot()
{
    Tabs tabs;
    QTest::mousePress(tabs.item(1), Qt::LeftButton);
    // Passes when a non-empty result comes back from the helper; no pixels are compared.
    QVERIFY(!TestSupport::saveScreenshot(&tabs.control, QStringLiteral("FieldKit_lefttabs")).isEmpty());
}

// Creates the QApplication and runs the slots above.
QTEST_MAIN(tst_LeftTabs)
#include "tst_LeftTabs.moc"
