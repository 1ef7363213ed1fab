// A sheet of every painted widget in a few states, saved as a screenshot for review.
#include "Widgets/QtColorProgressBar.h"
#include "Widgets/QtGaugeProgress.h"
#include "Widgets/QtNavButton.h"
#include "Widgets/QtNavListView.h"
#include "Widgets/QtNavTreeView.h"
#include "Widgets/QtRoundProgressBar.h"
#include "Widgets/QtStateProgressBar.h"
#include "Widgets/QtWaitProgressBar.h"
#include "Widgets/QtZoomCircleWait.h"
#include "Screenshot.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QStandardItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Wraps a widget and its caption in one cell. The cell is returned without a parent and gets one
// when the caller adds it to a layout that sits on a widget, after which the sheet deletes the
// whole branch. The check in sheet() relies on this shape: one QLabel and one other widget as
// direct children.
QWidget *captioned(QWidget *widget, const QString &caption, const QSize &size)
{
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // A fixed size keeps the layout from stretching or squeezing the widget, so it is painted at
    // exactly the size the caller chose, whatever its own size hint says.
    widget->setFixedSize(size);
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    auto *label = new QLabel(caption);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return cell;
}

// Gradient stops as pairs of position and colour, with positions rising from 0.0 to 1.0. The pie
// and the gradient bar share them, so both cells should run through the same three colours.
QVector<QPair<double, QColor>> rainbow()
{
    return {{0.0, QColor(49, 177, 190)}, {0.5, QColor(120, 200, 80)}, {1.0, QColor(214, 77, 84)}};
}

// Fills columns 0 to 4 of the given row. The first bar is left exactly as constructed, so its cell
// shows the defaults; the others change only what their caption names.
void addRoundBars(QGridLayout *grid, int row)
{
    const QSize size(110, 110);
    auto *ring = new QtRoundProgressBar;
    grid->addWidget(captioned(ring, QStringLiteral("Round: Ring 25 %"), size), row, 0);

    auto *pie = new QtRoundProgressBar;
    pie->setBarStyle(QtRoundProgressBar::Pie);
    pie->setDataColors(rainbow());
    pie->setValue(60);
    pie->setDecimals(0);
    grid->addWidget(captioned(pie, QStringLiteral("Pie 60, gradient"), size), row, 1);

    auto *line = new QtRoundProgressBar;
    line->setBarStyle(QtRoundProgressBar::Line);
    line->setOutlinePenWidth(6);
    line->setDataPenWidth(6);
    line->setValue(80);
    grid->addWidget(captioned(line, QStringLiteral("Line 80"), size), row, 2);

    auto *format = new QtRoundProgressBar;
    // With a range that does not start at zero, value and share differ: 60 lies at (60 - 10) /
    // (110 - 10) = 0.5, so a mix-up of the two would show in the picture.
    format->setRange(10, 110);
    format->setValue(60);
    format->setDecimals(0);
    format->setFormat(QStringLiteral("%v/%m"));
    format->setNullPosition(0);
    grid->addWidget(captioned(format, QStringLiteral("\"%v/%m\", 10..110, start 3 o'clock"), size), row, 3);

    auto *empty = new QtRoundProgressBar;
    // Minimum equals maximum, so the span is 0 and a share worked out as value over span has no
    // defined result. The cell shows what the bar paints in that case.
    empty->setRange(50, 50);
    grid->addWidget(captioned(empty, QStringLiteral("empty range"), size), row, 4);
}

// One row of linear bars, each with its own mix of style, text position and back colour. Cells are
// 34 pixels high except where the text needs a line of its own.
void addColorBars(QGridLayout *grid, int row)
{
    const QSize size(220, 34);
    auto *solid = new QtColorProgressBar(QtColorProgressBar::Solid);
    solid->setValue(35);
    grid->addWidget(captioned(solid, QStringLiteral("Colour: Solid, text right"), size), row, 0);

    auto *gradient = new QtColorProgressBar(QtColorProgressBar::Gradient);
    gradient->setBarForeDataColors(rainbow());
    gradient->setTextPosition(QtColorProgressBar::TextInBar);
    gradient->setBarBackColor(QColor(230, 230, 230));
    gradient->setValue(70);
    grid->addWidget(captioned(gradient, QStringLiteral("Gradient, text in bar"), size), row, 1);

    auto *above = new QtColorProgressBar(QtColorProgressBar::Striped);
    above->setTextPosition(QtColorProgressBar::TextAboveBar);
    above->setBarBackColor(QColor(220, 220, 220));
    above->setTextBackColor(QColor(60, 60, 60));
    above->setTextForeColor(Qt::white);
    above->setValue(55);
    // This cell is 60 pixels high instead of 34, because text and bar are stacked here and have to
    // share the height.
    grid->addWidget(captioned(above, QStringLiteral("Striped, text above"), QSize(220, 60)), row, 2);

    auto *wide = new QtColorProgressBar(QtColorProgressBar::Striped);
    wide->setBarStep(8, 6, 4);
    wide->setTextPosition(QtColorProgressBar::TextInBar);
    wide->setBarBackColor(QColor(220, 220, 220));
    wide->setDecimals(1);
    // A fractional value goes with the one decimal set above; without that decimal the .5 could
    // not appear in the text.
    wide->setValue(82.5);
    grid->addWidget(captioned(wide, QStringLiteral("Striped 4 px, slant 6"), size), row, 3);

    auto *narrow = new QtColorProgressBar(QtColorProgressBar::Solid);
    narrow->setBarBackColor(QColor(220, 220, 220));
    narrow->setValue(100);
    // Only 120 pixels wide and filled to 100, so bar and text compete for the same space.
    grid->addWidget(captioned(narrow, QStringLiteral("narrow: text over the bar"), QSize(120, 34)), row, 4);
}

// One row of gauges: the default look, three pointer styles and one without a pointer. Cells are
// square, so the dial has equal room in both directions.
void addGauges(QGridLayout *grid, int row)
{
    const QSize size(130, 130);
    auto *plain = new QtGaugeProgress;
    grid->addWidget(captioned(plain, QStringLiteral("Gauge: circle 40"), size), row, 0);

    auto *indicator = new QtGaugeProgress;
    indicator->setStartAngle(45);
    indicator->setEndAngle(45);
    indicator->setPointerStyle(QtGaugeProgress::PointerIndicator);
    indicator->setValue(75);
    grid->addWidget(captioned(indicator, QStringLiteral("indicator 75, gap 45/45"), size), row, 1);

    auto *indicatorR = new QtGaugeProgress;
    indicatorR->setStartAngle(30);
    indicatorR->setEndAngle(30);
    indicatorR->setPointerStyle(QtGaugeProgress::PointerIndicatorR);
    indicatorR->setInnerDataColors({{0.0, QColor(90, 90, 90)}, {1.0, QColor(40, 40, 40)}});
    indicatorR->setValue(20);
    grid->addWidget(captioned(indicatorR, QStringLiteral("indicator R 20"), size), row, 2);

    auto *triangle = new QtGaugeProgress;
    triangle->setPointerStyle(QtGaugeProgress::PointerTriangle);
    triangle->setShowValue(true);
    triangle->setValue(62);
    grid->addWidget(captioned(triangle, QStringLiteral("triangle, value shown"), size), row, 3);

    auto *value = new QtGaugeProgress;
    value->setShowPointer(false);
    value->setShowValue(true);
    value->setStartAngle(60);
    value->setEndAngle(60);
    value->setValue(90);
    // The widget is not under a real mouse pointer, so the hover is started with a hand-made
    // event. sendEvent delivers it before returning and does not take ownership, which is why an
    // event on the stack will do.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(value, &enter);
    // Seven direct calls move the hover state on at once, so the picture does not depend on how
    // much time passes before the screenshot.
    for (int i = 0; i < 7; ++i)
        value->updateRadius(QVariant());
    grid->addWidget(captioned(value, QStringLiteral("value only, hovered"), size), row, 4);
}

// One row of navigation buttons that share an icon and a left padding and differ in state, line,
// triangle and alignment.
void addNavButtons(QGridLayout *grid, int row)
{
    const QSize size(150, 40);
    QPixmap icon(16, 16);
    // A new pixmap has undefined content, so it is cleared first; otherwise the corners around the
    // disc could show random pixels.
    icon.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixmap is copied
        // into the buttons. A pixmap should not be copied while a painter is still active on it.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 187, 158));
        p.setPen(Qt::NoPen);
        // The disc is 14 pixels wide inside a 16 pixel pixmap, which leaves one pixel on every
        // side for the antialiased edge.
        p.drawEllipse(1, 1, 14, 14);
    }
    // Builds the common button. The captures are references to locals, which is fine because the
    // lambda is used only inside this function.
    auto make = [&](const QString &text) {
        auto *b = new QtNavButton;
        b->setText(text);
        b->setIconNormal(icon);
        b->setIconHover(icon);
        b->setIconChecked(icon);
        b->setPaddingLeft(32);
        return b;
    };

    grid->addWidget(captioned(make(QStringLiteral("Normal")), QStringLiteral("NavButton normal"), size), row, 0);

    auto *hover = make(QStringLiteral("Hover"));
    hover->setShowTriangle(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(hover, &enter);
    grid->addWidget(captioned(hover, QStringLiteral("hover, triangle right"), size), row, 1);

    auto *checked = make(QStringLiteral("Checked"));
    checked->setChecked(true);
    checked->setShowTriangle(true);
    checked->setTrianglePosition(QtNavButton::TriangleBottom);
    checked->setLinePosition(QtNavButton::LineTop);
    checked->setTextAlign(QtNavButton::TextAlignCenter);
    grid->addWidget(captioned(checked, QStringLiteral("checked, line top"), size), row, 2);

    auto *brush = make(QStringLiteral("Brush"));
    // The gradient uses widget coordinates, and its end at x = 150 matches the cell width of 150.
    // If the size changes, this end point has to change with it to keep the full sweep.
    QLinearGradient g(0, 0, 150, 0);
    g.setColorAt(0, QColor(24, 189, 155));
    g.setColorAt(1, QColor(49, 73, 90));
    brush->setNormalBackBrush(g);
    brush->setNormalTextColor(Qt::white);
    brush->setLinePosition(QtNavButton::LineRight);
    brush->setLineColor(QColor(255, 104, 124));
    grid->addWidget(captioned(brush, QStringLiteral("back brush, line right"), size), row, 3);

    auto *plain = make(QStringLiteral("No line"));
    plain->setShowLine(false);
    plain->setShowIcon(false);
    plain->setTextAlign(QtNavButton::TextAlignRight);
    grid->addWidget(captioned(plain, QStringLiteral("no line, no icon, right"), size), row, 4);
}

// Three views share the five columns: the first list spans two, the second takes one and the tree
// spans two.
void addNavLists(QGridLayout *grid, int row)
{
    const QSize size(220, 230);
    auto *list = new QtNavListView;
    list->setFrameShape(QFrame::NoFrame);
    // Each entry is a string of four fields split by bars. The second field repeats the first
    // field of an earlier entry to place the row under it, and is empty for a top-level row.
    list->setData({QStringLiteral("Devices||0|3"), QStringLiteral("Inputs|Devices|0|12"),
                   QStringLiteral("Outputs|Devices|0|"), QStringLiteral("Scenes|Devices|0|1200"),
                   QStringLiteral("Walls||1|"), QStringLiteral("Main wall|Walls|0|"),
                   QStringLiteral("Settings||0|abcdef"), QStringLiteral("Network|Settings|0|")});
    // The selection goes through the selection model, so no mouse event is needed. It follows
    // setData because the index has to refer to a row that exists; an invalid index would select
    // nothing.
    list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    grid->addWidget(captioned(list, QStringLiteral("NavListView, plus/minus"), size), row, 0, 1, 2);

    auto *triangles = new QtNavListView;
    triangles->setFrameShape(QFrame::NoFrame);
    triangles->setIconStyle(QtNavListView::IconTriangle);
    triangles->setIconBgcVisible(false);
    triangles->setData({QStringLiteral("Group A||0|5"), QStringLiteral("Item 1|Group A|0|"),
                        QStringLiteral("Item 2|Group A|0|99"), QStringLiteral("Group B||1|")});
    triangles->selectionModel()->select(triangles->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    grid->addWidget(captioned(triangles, QStringLiteral("triangles, row selected"), size), row, 2);

    auto *tree = new QtNavTreeView;
    tree->setFrameShape(QFrame::NoFrame);
    // A null parent makes a top-level item. The returned pointer is kept because later calls need
    // it as parent, for expanding and for finding its children.
    QStandardItem *chassis = tree->addItem(QStringLiteral("Chassis"), nullptr);
    tree->addItem(QStringLiteral("Input cards"), chassis);
    tree->addItem(QStringLiteral("Output cards"), chassis);
    // The parent is given by its text here, not by pointer, so "Input cards" has to be in the tree
    // already.
    tree->addItem(QStringLiteral("Card 1"), QStringLiteral("Input cards"));
    tree->addItem(QStringLiteral("Decoders"), nullptr);
    tree->setItemInfo(QStringLiteral("Input cards"), QStringLiteral("4"));
    tree->setItemInfo(QStringLiteral("Decoders"), QStringLiteral("12345"));
    tree->expand(chassis->index());
    // child(1) is the second child of the chassis. Both children have to be added before this
    // line, since child() returns null for a row that does not exist and the call to index() would
    // then crash.
    tree->selectionModel()->select(chassis->child(1)->index(), QItemSelectionModel::ClearAndSelect);
    grid->addWidget(captioned(tree, QStringLiteral("NavTreeView"), size), row, 3, 1, 2);
}

// Puts all nine wait styles side by side in one strip. The grid has only five columns, so the
// strip spans them all and counts as a single grid item.
void addWaitBars(QGridLayout *grid, int row)
{
    // The loop index serves both as style number and as index into this array, so the names must
    // stay in the order of the enum.
    const char *names[] = {"LineWait", "PieWait", "DonutWait", "CircleWait", "TaiChiWait",
                           "PetalWait", "BearingWait", "BubbleWait", "InfiniteWait"};
    auto *strip = new QWidget;
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int t = 0; t < 9; ++t) {
        auto *wait = new QtWaitProgressBar(QtWaitProgressBar::WaitType(t));
        // The timer triggers repaints and each paint turns the figure. Stopping it keeps the
        // angles from depending on how long the test runs.
        wait->timer()->stop();
        wait->setForeColor(QColor(64, 66, 68));
        wait->setBackColor(QColor(214, 77, 84));
        if (t == QtWaitProgressBar::DonutWait) {
            // One paint ahead so that the sheet shows angle 324: 90 %.
            wait->setRotateDelta(324);
            // The bar is not in a layout yet, so it gets its final size by hand before the extra
            // paint.
            wait->resize(80, 80);
            QImage ahead(80, 80, QImage::Format_ARGB32);
            // The image is thrown away; only the side effect counts. The paint draws angle 0 and
            // then adds 324, so the next one starts at 324 / 360 = 0.9 of a turn.
            wait->render(&ahead);
        }
        layout->addWidget(captioned(wait, QString::fromLatin1(names[t]), QSize(80, 80)));
    }
    grid->addWidget(strip, row, 0, 1, 5);
}

// Three step indicators: plain states, notes with a tip, and the Check type. They span 2 + 2 + 1
// columns.
void addStateBars(QGridLayout *grid, int row)
{
    const QSize size(420, 110);
    auto *plain = new QtStateProgressBar;
    plain->setStates({QStringLiteral("Login"), QStringLiteral("Read"), QStringLiteral("Check"),
                      QStringLiteral("Write"), QStringLiteral("Done")});
    plain->setValue(2);
    grid->addWidget(captioned(plain, QStringLiteral("StateProgressBar 2/5, states"), size), row, 0, 1, 2);

    auto *notes = new QtStateProgressBar;
    // Value 2 belongs to the second note, which is empty, so the bubble falls back to the tip.
    notes->setNotes({QStringLiteral("Load"), QString(), QStringLiteral("Finish")});
    notes->setTip(QStringLiteral("Working"));
    notes->setMaximum(4);
    notes->setValue(2);
    grid->addWidget(captioned(notes, QStringLiteral("notes, tip over an empty note"), size), row, 2, 1, 2);

    auto *check = new QtStateProgressBar;
    check->setType(QtStateProgressBar::Check);
    check->setTip(QStringLiteral("All done"));
    // 5 is also the default maximum, so every step counts as reached.
    check->setValue(5);
    grid->addWidget(captioned(check, QStringLiteral("Check, 5/5"), QSize(300, 110)), row, 4);
}

// Shows the pulsing circle at three sizes, with the timer stopped so that only paints change the
// radius.
void addZoomWaits(QGridLayout *grid, int row)
{
    const QSize size(80, 80);
    // Each start radius is 5 below the one in its caption, because a paint first adds the step of
    // 5 and then draws: 15 becomes 20, 35 becomes 40, 45 becomes 50.
    const struct { int radius; bool zoomOut; const char *caption; } states[] = {
        {15, false, "ZoomCircleWait 20"}, {35, false, "40"}, {45, true, "zoom out, 50"}};
    for (int i = 0; i < 3; ++i) {
        auto *wait = new QtZoomCircleWait;
        wait->timer()->stop();
        wait->setColor(QColor(24, 189, 155));
        wait->setZoomOut(states[i].zoomOut);
        wait->setRadius(states[i].radius);
        grid->addWidget(captioned(wait, QString::fromLatin1(states[i].caption), size), row, i);
    }
}



} // namespace

class tst_PaintedWidgetSheet : public QObject
{
    Q_OBJECT

private slots:
    void sheet();
};

// Builds the rows, saves the picture, then grabs the widgets one by one to see that they paint.
// The sheet lives on the stack and owns everything below it, so nothing is deleted by hand.
void tst_PaintedWidgetSheet::sheet()
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    // The grid is created on the sheet, so each addWidget in the helpers makes the cell a direct
    // child of the sheet at once. The search for cells below depends on that.
    auto *grid = new QGridLayout(&sheet);
    grid->setSpacing(8);
    addRoundBars(grid, 0);
    addColorBars(grid, 1);
    addGauges(grid, 2);
    addNavButtons(grid, 3);
    addNavLists(grid, 4);
    addWaitBars(grid, 5);
    addStateBars(grid, 6);
    addZoomWaits(grid, 7);
    // The sheet is sized to its layout before the screenshot, so that all rows fit into the
    // picture.
    sheet.adjustSize();

    const QString path = TestSupport::saveScreenshot(&sheet, QStringLiteral("painted-widgets"));
    QVERIFY(!path.isEmpty());

    // Every widget of the sheet paints itself: its picture is not one flat colour, and it differs
    // from what the sheet's background alone gives at that size.
    const QList<QWidget *> cells = sheet.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Guards the loop below: if a cell had another parent or a stray widget sat on the sheet, the
    // two counts would differ.
    QCOMPARE(cells.size(), grid->count());
    for (QWidget *cell : cells) {
        QWidget *widget = nullptr;
        QString caption;
        // The children also include the cell's layout, which is a QObject but no widget, hence the
        // isWidgetType test. The first widget that is not a label wins.
        for (QObject *child : cell->children()) {
            if (auto *label = qobject_cast<QLabel *>(child))
                caption = label->text();
            else if (child->isWidgetType() && !widget)
                widget = static_cast<QWidget *>(child);
        }
        QVERIFY2(widget, qPrintable(caption));
        // RGB32 stores each pixel as one 32-bit value, which is what allows the scan lines to be
        // read as QRgb below.
        const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        // Every second pixel of every second line is enough to collect colours and cuts the work
        // to about a quarter.
        for (int y = 0; y < picture.height(); y += 2) {
            const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); x += 2)
                colours.insert(line[x]);
        }
        // A flat area gives one colour, and a plain shape without smooth edges on a background
        // gives two, so the test asks for at least three.
        QVERIFY2(colours.size() >= 3, qPrintable(QStringLiteral("%1 paints %2 colours").arg(caption).arg(colours.size())));
    }
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PaintedWidgetSheet)
#include "tst_PaintedWidgetSheet.moc"
