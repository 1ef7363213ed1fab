// The resolution dialog against the simulated chassis: the clock synthesiser search, a new and
// an edited resolution stored in the resolution list ("Res.dat"), "{Ores:" only in matrix mode,
// each refusal, the name rules, and EDID mode with its write-back.
#include "Shell/ClientStartup.h"
#include "Common.h"
#include "Edid/DetailedResolutionDialog.h"
#include "EdidPagesFixture.h"
#include "ResolutionManager.h"
#include "Screenshot.h"
#include "ui_DetailedResolutionDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace EdidPagesFixture;

namespace {

// Real key events run the field's validator and textEdited handlers, which setText() bypasses.
// Selecting everything first makes the first key replace the old value; an empty text would send
// no key and leave that value in place.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Just the sizes and the rate are replaced; porches, totals and clock stay those of the default
// item. A record with another rate needs its totals adjusted by the caller, as editKeepsIndex()
// does for 50 Hz.
NET_SDK::RESOLUTION_INFO record(int index, const QString &name, int hActive, int vActive, int fps)
{
    NET_SDK::RESOLUTION_INFO r = ResolutionManager::defaultItem();
    r.index = index;
    r.name = name;
    r.HActive = hActive;
    r.VActive = vActive;
    r.Fps = fps;
    return r;
}

} // namespace

// QtTest runs the private slots in declaration order and calls a "_data" slot before the slot of
// the same name. The tests share the ResolutionManager singleton, so cleanup() has to empty it
// between them.
class tst_DetailedResolutionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void clockSearch_data();
    void clockSearch();
    void frame();
    void newResolutionDefaults();
    void storedRecord_data();
    void storedRecord();
    void editKeepsIndex();
    void refusals_data();
    void refusals();
    void nameRules();
    void edidMode();
    void screenshots();

private:
    // The name hides QObject::connect inside this class, so a signal connection written here would
    // need the qualified name.
    bool connect(int mode, const std::set<NET_SDK::RESOLUTION_INFO> &list = {});

    // Created by connect() and destroyed by cleanup(). It is null in tests that never call
    // connect(), such as frame() and edidMode().
    std::unique_ptr<Device> m_device;
    // One directory serves the whole run and is removed with the test object, so tests must use
    // different file names in it.
    QTemporaryDir m_dir;
};

// A failure here makes QtTest skip every test function, which is wanted when the directory or the
// style sheet is unusable.
void tst_DetailedResolutionDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    setFastTimings();
    QVERIFY(ClientStartup::applyStyleSheet(qApp));
}

// Runs after each test and each data row, also when a check has ended the test early. Without the
// clear() a record from one row would occupy index 0, which storedRecord() expects to be free in
// the next.
void tst_DetailedResolutionDialog::cleanup()
{
    m_device.reset();
    ResolutionManager::getInstance()->clear();
}

bool tst_DetailedResolutionDialog::connect(int mode, const std::set<NET_SDK::RESOLUTION_INFO> &list)
{
    m_device = std::make_unique<Device>(mode);
    // The file has to be on the device before connect() and loadData() look for it. An empty list
    // is written as a file too. Content placed this way does not raise writeCount(), which the
    // tests later compare with 0 or 1.
    m_device->store->setContent(QStringLiteral("Res.dat"), ResolutionManager::serialize(list));
    if (!m_device->connect() || !ResolutionManager::getInstance()->loadData())
        return list.empty() && ResolutionManager::getInstance()->lastLoadStatus() == DeviceListStatus::NoFile;
    // Forgets the traffic of connecting and loading, so that later counts of "File" and "Ores"
    // cover the steps of the test alone.
    m_device->fake->clearReceived();
    return true;
}

// A pair is right when 27 * M / D gives the clock within 0.001 and M is at least 12. The rows pin
// down which pair wins when several fit.
void tst_DetailedResolutionDialog::clockSearch_data()
{
    QTest::addColumn<double>("clock");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("m");
    // 27 * 22 / 4 = 148.5. D = 2 would need M = 11, which is below 12, and 44 / 8 is just as exact
    // but has the larger D.
    QTest::newRow("148.5 (8/44 as exact, later)") << 148.5 << 4 << 22;
    QTest::newRow("74.25") << 74.25 << 8 << 22;
    QTest::newRow("108") << 108.0 << 3 << 12;
    QTest::newRow("27 (M not below 12)") << 27.0 << 12 << 12;
    // No small pair is exact here: 27 * 69 / 74 = 25.1757, off by about 0.0007 and so inside the
    // tolerance.
    QTest::newRow("25.175") << 25.175 << 74 << 69;
    // 22 / 1 and 44 / 2 would give 594 as well, so the expected D of 3 also fixes the lower end of
    // the search for D.
    QTest::newRow("594") << 594.0 << 3 << 66;
    QTest::newRow("0") << 0.0 << 0 << 0;
    // With M at 12 or more, D would have to be at least 162 (27 * 12 / 162 = 2). The row expects 0
    // and 0, meaning no pair was found.
    QTest::newRow("2") << 2.0 << 0 << 0;
}

void tst_DetailedResolutionDialog::clockSearch()
{
    QFETCH(double, clock);
    QFETCH(int, d);
    QFETCH(int, m);
    // Starting from -1 shows that a failed search writes 0 to both outputs instead of leaving them
    // untouched.
    int dClock = -1;
    int mClock = -1;
    DetailedResolutionWidget::searchClock(clock, dClock, mClock);
    QCOMPARE(dClock, d);
    QCOMPARE(mClock, m);
    // A pair of zeros would turn the division into NaN and fail the comparison, so the formula is
    // checked for found pairs only.
    if (d > 0)
        QVERIFY(std::fabs(27.0 * m / d - clock) < 0.001);
}

// Needs no device: everything checked here comes from the dialog's own setup.
void tst_DetailedResolutionDialog::frame()
{
    DetailedResolutionDialog dialog;
    QCOMPARE(dialog.size(), QSize(480, 580));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.resolutionWidget()->parentWidget(), &dialog);
    QCOMPARE(dialog.getMode(), 0);
    QVERIFY(!dialog.getEditFlag());
    Ui::DetailedResolutionDialog *ui = dialog.resolutionWidget()->ui();
    QCOMPARE(ui->lineEditName->maxLength(), 16);
    QCOMPARE(ui->lineEditVRate->maximumWidth(), 100);

    dialog.setMode(0);
    // isHidden() reports the explicit hide state. isVisible() would be false for every child here
    // because the dialog has not been shown yet.
    QVERIFY(!ui->lineEditName->isHidden());
    QVERIFY(ui->pushButtonImport->isHidden());
    QVERIFY(ui->pushButtonExport->isHidden());
    QCOMPARE(ui->pushButtonOk->text(), QStringLiteral("Ok"));

    // exec() blocks, so the closing call is queued beforehand and fires as soon as the dialog's
    // event loop runs. The title is compared after an exec() for each value of the edit flag: "add
    // resolution" without it, "edit resolution" with it.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加分辨率"));
    dialog.setEditFlag(true);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("修改分辨率"));
}

void tst_DetailedResolutionDialog::newResolutionDefaults()
{
    // Indexes 0 and 2 leave a gap at 1. The new record must fill that gap, neither taking 3 nor
    // overwriting 2.
    QVERIFY(connect(2, {record(0, "a", 1280, 720, 60), record(2, "c", 1024, 768, 60)}));
    DetailedResolutionDialog dialog;
    dialog.setMode(0);
    // Index -1 stands for a record that is not in the list yet and loads the default values.
    dialog.setIndex(-1);
    Ui::DetailedResolutionDialog *ui = dialog.resolutionWidget()->ui();
    QCOMPARE(ui->lineEditName->text(), QStringLiteral("1920x1080@60"));
    // The default record has no timing mode: only the sizes, the rate and the list are open.
    QCOMPARE(ui->comboBoxTiming->currentIndex(), -1);
    QVERIFY(ui->lineEditHActive->isEnabled());
    QVERIFY(ui->lineEditVRate->isEnabled());
    QVERIFY(!ui->lineEditHFront->isEnabled());
    QVERIFY(!ui->lineEditVTotal->isEnabled());
    QVERIFY(!ui->lineEditPClock->isEnabled());
    QVERIFY(!ui->comboBoxHPolarity->isEnabled());
    QCOMPARE(ui->lineEditHTotal->text(), QStringLiteral("2200"));
    // 2200 pixels x 1125 lines x 60 Hz = 148.5 MHz, shown with two decimals.
    QCOMPARE(ui->lineEditPClock->text(), QStringLiteral("148.50"));
    // The timing model works with type 1 although the combo box shows no selection, so the two
    // must not be assumed equal.
    QCOMPARE(dialog.resolutionWidget()->timingModel().GetType(), 1);
    QVERIFY(ui->pushButtonOk->isEnabled());

    // Ok without changes: the lowest free index, timing -1, written to "Res.dat".
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    // The handler above is registered first because exec() returns only when the dialog has
    // closed.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    const NET_SDK::RESOLUTION_INFO stored = ResolutionManager::getInstance()->item(1);
    QCOMPARE(stored.index, 1);
    QCOMPARE(stored.name, QStringLiteral("1920x1080@60"));
    QCOMPARE(stored.timing, -1);
    QCOMPARE(stored.HTotal, 2200);
    QCOMPARE(stored.ClockRate, 148.5);
    // The pair from clockSearch_data() for 148.5 MHz: 27 * 22 / 4.
    QCOMPARE(stored.DClock, 4);
    QCOMPARE(stored.MClock, 22);
    std::set<NET_SDK::RESOLUTION_INFO> onDevice;
    // Parsing the bytes held by the simulated device proves that the save left the client; the
    // manager's own list would look the same without it.
    QCOMPARE(ResolutionManager::parse(m_device->store->content(QStringLiteral("Res.dat")), onDevice),
             DeviceListStatus::Loaded);
    QCOMPARE(int(onDevice.size()), 3);
    QCOMPARE(m_device->fake->count("Ores"), 0); // splicing mode
}

void tst_DetailedResolutionDialog::storedRecord_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("timing");
    QTest::addColumn<QString>("hActive");
    QTest::addColumn<QString>("vActive");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("ores"); // expected "{Ores:" line, empty when none is sent
    QTest::addColumn<int>("fps");
    QTest::addColumn<double>("clock");

    // After the leading 1 come 15 values: width, horizontal total, back porch, front porch, sync
    // and a flag, the same six vertically, then rate, D and M. The blanking adds up: 80 + 48 + 32
    // = 1440 - 1280 and 13 + 3 + 5 = 741 - 720. The expected clock is that of the pair, 27 * 83 /
    // 35 = 64.03.
    QTest::newRow("matrix, CVT-RB 1280x720@60")
        << 1 << 10 << "1280" << "720" << "60" << "{Ores:1,1280,1440,80,48,32,1,720,741,13,3,5,0,60,35,83}" << 60 << 64.03;
    // The typed 59.94 is cut to 59 in both the line and the record, while the clock keeps the
    // fraction: 2200 x 1125 x 59.94 is 148.35 MHz, and the pair found for it gives 27 * 533 / 97 =
    // 148.36, which is the value stored.
    QTest::newRow("matrix, Automatic PC 1080p59.94")
        << 1 << 1 << "1920" << "1080" << "59.94" << "{Ores:1,1920,2200,148,88,44,1,1080,1125,36,4,5,1,59,97,533}" << 59
        << 148.36;
    QTest::newRow("splicing sends no {Ores:") << 2 << 1 << "1920" << "1080" << "60" << "" << 60 << 148.5;
}

void tst_DetailedResolutionDialog::storedRecord()
{
    QFETCH(int, mode);
    QFETCH(int, timing);
    QFETCH(QString, hActive);
    QFETCH(QString, vActive);
    QFETCH(QString, rate);
    QFETCH(QString, ores);
    QFETCH(int, fps);
    QFETCH(double, clock);

    // The list starts empty, so the new record lands at index 0.
    QVERIFY(connect(mode));
    DetailedResolutionDialog dialog;
    dialog.setMode(0);
    dialog.setIndex(-1);
    Ui::DetailedResolutionDialog *ui = dialog.resolutionWidget()->ui();
    // The timing mode is picked before the sizes are typed, so that the totals follow from the
    // typed values under that mode.
    ui->comboBoxTiming->setCurrentIndex(timing);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(ui->lineEditHActive, hActive);
    typeInto(ui->lineEditVActive, vActive);
    typeInto(ui->lineEditVRate, rate);
    typeInto(ui->lineEditName, QStringLiteral("custom"));
    // exec() makes the dialog modal, and a change of modality has no effect on a window that is
    // already visible, so it is hidden after the typing.
    dialog.hide();
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    const NET_SDK::RESOLUTION_INFO stored = ResolutionManager::getInstance()->item(0);
    QCOMPARE(stored.name, QStringLiteral("custom"));
    QCOMPARE(stored.timing, timing);
    QCOMPARE(stored.HActive, hActive.toInt());
    QCOMPARE(stored.Fps, fps);
    QCOMPARE(stored.ClockRate, clock);
    // Other commands are filtered out, but the "{Ores:" lines are compared as a whole list. A
    // second or repeated timing would fail as surely as a wrong one.
    QList<QByteArray> sent;
    for (const QByteArray &line : m_device->commands()) {
        if (line.startsWith("{Ores:"))
            sent << line;
    }
    QCOMPARE(sent, ores.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{ores.toUtf8()});
    if (!ores.isEmpty()) {
        QCOMPARE(m_device->chassis->customTiming().size(), 15);
        QCOMPARE(m_device->chassis->customTiming().at(0), hActive.toInt());
    }
    QCOMPARE(m_device->store->writeCount(QStringLiteral("Res.dat")), 1);
}

void tst_DetailedResolutionDialog::editKeepsIndex()
{
    NET_SDK::RESOLUTION_INFO five = record(5, "five", 1920, 1080, 50);
    // A consistent 50 Hz timing: 2640 x 1125 x 50 = 148.5 MHz, the same clock as the default
    // record, so the rate reads back as 50.000.
    five.HFront = 528;
    five.HTotal = 2640;
    QVERIFY(connect(2, {record(0, "a", 1280, 720, 60), five}));
    DetailedResolutionDialog dialog;
    dialog.setMode(0);
    dialog.setEditFlag(true);
    dialog.setIndex(5);
    Ui::DetailedResolutionDialog *ui = dialog.resolutionWidget()->ui();
    QCOMPARE(ui->lineEditName->text(), QStringLiteral("five"));
    QCOMPARE(ui->lineEditHActive->text(), QStringLiteral("1920"));
    QCOMPARE(ui->lineEditVRate->text(), QStringLiteral("50.000"));
    ui->lineEditName->setText(QStringLiteral("renamed"));
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The count stays at 2 because the record was replaced. It also keeps index 5 although 1 is
    // free; the lowest free index is for new records.
    QCOMPARE(ResolutionManager::getInstance()->count(), 2);
    QCOMPARE(ResolutionManager::getInstance()->item(5).name, QStringLiteral("renamed"));
    QCOMPARE(ResolutionManager::getInstance()->name(0), QStringLiteral("a"));
}

void tst_DetailedResolutionDialog::refusals_data()
{
    // Matrix mode has two steps that can be refused, the timing and the list. Splicing mode sends
    // no timing, so it has a single row.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("refused"); // "Ores" or "File"
    QTest::newRow("matrix, custom timing refused") << 1 << "Ores";
    QTest::newRow("matrix, list write refused") << 1 << "File";
    QTest::newRow("splicing, list write refused") << 2 << "File";
}

void tst_DetailedResolutionDialog::refusals()
{
    QFETCH(int, mode);
    QFETCH(QString, refused);
    // Connecting comes before the refusal is switched on, so the initial load succeeds and one
    // record is known.
    QVERIFY(connect(mode, {record(0, "a", 1280, 720, 60)}));
    if (refused == QLatin1String("Ores"))
        m_device->fake->setHandler("Ores", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    else
        m_device->store->setRefuseWrite(true);

    DetailedResolutionDialog dialog;
    dialog.setMode(0);
    dialog.setIndex(-1);
    QStringList boxes;
    // Ok once; the box; the dialog stays open and is then cancelled.
    int clicks = 0;
    // The handler is called again while the dialog stays open, and the counter tells the calls
    // apart. answerBox() has to be armed before the click, because the message box blocks inside
    // click().
    TestSupport::answerModal<DetailedResolutionDialog>([&clicks, &boxes](DetailedResolutionDialog *d) {
        if (clicks++ == 0) {
            answerBox(&boxes);
            d->resolutionWidget()->ui()->pushButtonOk->click();
        } else {
            d->reject();
        }
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // The text means "Save failed!".
    QCOMPARE(boxes, QStringList{"Critical: 保存失败！"});
    // A refused save must leave the list in memory as it was too, or client and device would
    // disagree.
    QCOMPARE(ResolutionManager::getInstance()->count(), 1);
    QCOMPARE(m_device->store->writeCount(QStringLiteral("Res.dat")), 0);
    // The timing went out first in matrix mode, the list only when it was accepted.
    QCOMPARE(m_device->fake->count("Ores"), mode == 1 ? 1 : 0);
    // A refused timing ends the save before the list is sent. When the list is refused, it was
    // sent once and not retried.
    QCOMPARE(m_device->fake->count("File"), refused == QLatin1String("File") ? 1 : 0);
}

void tst_DetailedResolutionDialog::nameRules()
{
    QVERIFY(connect(2));
    DetailedResolutionDialog dialog;
    dialog.setMode(0);
    dialog.setIndex(-1);
    Ui::DetailedResolutionDialog *ui = dialog.resolutionWidget()->ui();

    // Typed braces and line breaks are dropped as they come.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ui->lineEditName->setFocus();
    ui->lineEditName->clear();
    QTest::keyClicks(ui->lineEditName, QStringLiteral("a{b}"));
    QTest::keyClick(ui->lineEditName, Qt::Key_Return);
    QCOMPARE(ui->lineEditName->text(), QStringLiteral("ab"));
    ui->lineEditName->clear();
    // insert() brings in a whole string at once, as a paste does. The allowed characters survive
    // and the rest is dropped, instead of the whole text being rejected. Braces frame the device's
    // command lines, so one inside a name would break the line that carries it.
    ui->lineEditName->insert(QStringLiteral("x}\r\n{Factory}"));
    QCOMPARE(ui->lineEditName->text(), QStringLiteral("xFactory"));
    dialog.hide();

    // Blank counts as empty: box, focus on the name, dialog open, nothing stored.
    ui->lineEditName->setText(QStringLiteral("   "));
    QStringList boxes;
    int clicks = 0;
    bool focused = false;
    TestSupport::answerModal<DetailedResolutionDialog>([&](DetailedResolutionDialog *d) {
        if (clicks++ == 0) {
            answerBox(&boxes);
            d->resolutionWidget()->ui()->pushButtonOk->click();
            // Read while the dialog is still open, and kept in a variable because a failing
            // QVERIFY in the lambda would return from the lambda alone, without the reject().
            focused = d->focusWidget() == d->resolutionWidget()->ui()->lineEditName;
        } else {
            d->reject();
        }
    });
    dialog.exec();
    QCOMPARE(boxes, QStringList{"Critical: 名称不能为空！"});
    QVERIFY(focused);
    QCOMPARE(ResolutionManager::getInstance()->count(), 0);

    // A name set from outside (a slot name from the device) is filtered the same way.
    dialog.setName(QStringLiteral("x}{y\r\n"));
    QCOMPARE(dialog.getName(), QStringLiteral("xy"));
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    // The filtered name is not blank, so the same dialog now saves, and the empty list gives it
    // index 0.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(ResolutionManager::getInstance()->item(0).name, QStringLiteral("xy"));
}

void tst_DetailedResolutionDialog::edidMode()
{
    const QString path = m_dir.filePath(QStringLiteral("edid.bin"));
    QVERIFY(writeFile(path, builtInEdid()));
    DetailedResolutionDialog dialog;
    dialog.setMode(1);
    Ui::DetailedResolutionDialog *ui = dialog.resolutionWidget()->ui();
    QVERIFY(ui->lineEditName->isHidden());
    QVERIFY(!ui->pushButtonImport->isHidden());
    QVERIFY(!ui->pushButtonExport->isHidden());
    QCOMPARE(ui->pushButtonOk->text(), QStringLiteral("Upload"));
    QVERIFY(!ui->pushButtonOk->isEnabled()); // nothing imported yet
    // The dialog remembers this path: Ok writes the EDID back to it later without being given a
    // name.
    QVERIFY(dialog.Import(path));
    QCOMPARE(ui->comboBoxTiming->currentIndex(), 0); // Manual
    // Calling setName() is what brings up the name field in EDID mode, even with an empty name.
    // Without the call it stays hidden.
    dialog.setName(QString());
    QVERIFY(!ui->lineEditName->isHidden());
    QVERIFY(ui->pushButtonOk->isEnabled());
    QVERIFY(ui->pushButtonExport->isEnabled());
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("EDID设置"));

    // Invalid timing: Ok and Export locked.
    ui->lineEditHSync->setText(QStringLiteral("0"));
    QVERIFY(!ui->pushButtonOk->isEnabled());
    QVERIFY(!ui->pushButtonExport->isEnabled());
    ui->lineEditHSync->setText(QStringLiteral("40"));

    // An empty name is allowed here; Ok writes the edited timing back into the file.
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.getName(), QString());
    // A separate object reads the file again, so the check sees what is on disk and not the state
    // of the dialog.
    DisplayClass back;
    QVERIFY(back.Import(path, true));
    DetailedResolutionClass first(0);
    QVERIFY(back.DetailedResolutions().Get(0, first));
    QCOMPARE(first.GetHSync(), 40);
    // The edit must leave the whole file a conforming EDID, not just hold the new sync width.
    QVERIFY(conformityFailures(path).isEmpty());
}

void tst_DetailedResolutionDialog::screenshots()
{
    QVERIFY(connect(2, {record(3, "1280x1024@60", 1280, 1024, 60)}));
    DetailedResolutionDialog dialog;
    dialog.setMode(0);
    dialog.setEditFlag(true);
    dialog.setIndex(3);
    // Entry 0 is Manual, whereas a stored record built by record() has no timing mode selected.
    dialog.resolutionWidget()->ui()->comboBoxTiming->setCurrentIndex(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!TestSupport::saveScreenshot(&dialog, QStringLiteral("DetailedResolutionDialog_resolution")).isEmpty());
    dialog.hide();

    const QString path = m_dir.filePath(QStringLiteral("shot.bin"));
    QVERIFY(writeFile(path, builtInEdid()));
    DetailedResolutionDialog edid;
    edid.setMode(1);
    QVERIFY(edid.Import(path));
    edid.setName(QStringLiteral("自定义1"));
    edid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edid));
    QVERIFY(!TestSupport::saveScreenshot(&edid, QStringLiteral("DetailedResolutionDialog_edid")).isEmpty());
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_DetailedResolutionDialog)
#include "tst_DetailedResolutionDialog.moc"
