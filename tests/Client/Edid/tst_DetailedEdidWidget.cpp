// The timing editor panel as the input EDID editor: live recalculation while typing, checked
// against the model's worked figures and against edid-decode on the written descriptor; the
// validity colours and the enabled fields per timing mode; import and export with their
// failures; and the upload of the edited EDID to an input port of the simulated chassis.
#include "Shell/ClientStartup.h"
#include "Common.h"
#include "Edid/DetailedEdidWidget.h"
#include "EdidPagesFixture.h"
#include "Screenshot.h"
#include "ui_DetailedEdidWidget.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace EdidPagesFixture;

namespace {

// The text colours of the panel's style sheets.
const QString kWhite = QStringLiteral("color: #ffffff");
// The four strings match the four results of getTextColor() that colours() checks: white and red
// for a value that was entered, gray and light red for one that follows from others. They are
// compared as whole style sheets, so even a changed space in the panel's string would fail a test.
const QString kRed = QStringLiteral("color: #ff0000");
const QString kGray = QStringLiteral("color: #a0a0a4");
const QString kLightRed = QStringLiteral("color: #ff8080");

// Types into a line edit as an operator does: focus, select all, keys.
void typeInto(QLineEdit *edit, const QString &text)
{
    // The selection makes the first key replace the old text. Typing "1920" over "1280" therefore
    // passes through 1, 19, 192 and 1920, and the panel handles each as an edit of its own. The
    // window has to be active for the focus to take effect, which init() waits for.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // keyClicks() with an empty string sends no key and would leave the old text standing;
    // Backspace deletes the selection and so gives a real edit to an empty field.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around every
// data row. Each row thus starts with a new panel that has nothing imported, while the folder and
// the files in it stay from one test to the next. A test that needs a file to be absent must
// remove it itself.
class tst_DetailedEdidWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void recalculation_data();
    void recalculation();
    void typedFieldKeepsTextAndCursor();
    void colours();
    void enabledFieldsPerMode_data();
    void enabledFieldsPerMode();
    void emptiedFields();
    void importSetsAutomaticPc();
    void failedImportClearsAndLocksUpload_data();
    void failedImportClearsAndLocksUpload();
    void importButton();
    void exportButton_data();
    void exportButton();
    void exportButtonWarnsOfInvalidTiming();
    void corpusEditedAndExported();
    void roundTripsStable();
    void upload_data();
    void upload();
    void uploadFailures();
    void screenshot();

private:
    // Gives the panel an EDID it may overwrite. The result is an empty path when the file cannot
    // be written, and Import() refuses an empty path, so the caller's check fails there.
    QString workingCopy(const QByteArray &edid = builtInEdid());

    // One folder for the whole suite, deleted with the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<DetailedEdidWidget> m_panel;
    // Borrowed from m_panel and valid only between init() and cleanup().
    Ui::DetailedEdidWidget *ui = nullptr;
};

void tst_DetailedEdidWidget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The link is a singleton, so setting the waits once covers every Device the suite connects
    // later.
    setFastTimings();
    // The Client's own style sheet, as the panel is always seen.
    QVERIFY(ClientStartup::applyStyleSheet(qApp));
    // A skip in initTestCase() skips the whole suite, including the tests that never run
    // edid-decode.
    if (edidDecode().isEmpty())
        QSKIP("edid-decode is not installed");
}

// Typing and focus need an active window: without one a line edit does not get the focus, and the
// panel treats a focused field differently from the others when it writes its values back.
void tst_DetailedEdidWidget::init()
{
    m_panel = std::make_unique<DetailedEdidWidget>();
    ui = m_panel->ui();
    m_panel->resize(420, 440);
    m_panel->show();
    QApplication::setActiveWindow(m_panel.get());
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
}

// Runs after a failed row too. A Device is a local of its test function, so its connection is
// closed before the panel is destroyed here.
void tst_DetailedEdidWidget::cleanup()
{
    m_panel.reset();
    ui = nullptr;
}

// The name is the same on each call, so a second working copy replaces the first, and a test that
// needs two files at once has to name the other itself. Removing the old file first means a failed
// write cannot leave an earlier EDID behind.
QString tst_DetailedEdidWidget::workingCopy(const QByteArray &edid)
{
    const QString path = m_dir.filePath(QStringLiteral("edid.bin"));
    QFile::remove(path);
    return writeFile(path, edid) ? path : QString();
}

void tst_DetailedEdidWidget::construction()
{
    // The other tests select the mode by its index, so the entries and their order are pinned
    // here: 0 is Manual, 1 Automatic PC and 13 the last.
    QCOMPARE(ui->comboBoxTiming->count(), 14);
    QCOMPARE(ui->comboBoxTiming->itemText(0), QStringLiteral("Manual"));
    QCOMPARE(ui->comboBoxTiming->itemText(1), QStringLiteral("Automatic PC"));
    QCOMPARE(ui->comboBoxTiming->itemText(13), QStringLiteral("Vertical total calculator"));
    QCOMPARE(ui->comboBoxTiming->currentIndex(), 0);
    QCOMPARE(m_panel->timingModel().GetTiming(), 0);
    // No port is chosen until the page calls setIndex(); port numbers start at 0, so -1 cannot be
    // mistaken for one.
    QCOMPARE(m_panel->index(), -1);
    QCOMPARE(ui->pushButtonOk->text(), QStringLiteral("Upload"));
    // Nothing imported: nothing to export or send.
    QVERIFY(!ui->pushButtonOk->isEnabled());
    QVERIFY(!ui->pushButtonExport->isEnabled());
    // The lengths limit typed keys, so any longer text a test types would be cut without an error.
    QCOMPARE(ui->lineEditHActive->maxLength(), 5);
    QCOMPARE(ui->lineEditHTotal->maxLength(), 6);
    QCOMPARE(ui->lineEditVRate->maxLength(), 15);
    QCOMPARE(ui->lineEditHRate->maxLength(), 12);
    QCOMPARE(ui->lineEditPClock->maxLength(), 9);
    QCOMPARE(ui->lineEditHActive->maximumWidth(), 64);
    QCOMPARE(ui->lineEditPClock->maximumWidth(), 80); // "148.50" at the Client's font size
    QCOMPARE(ui->comboBoxHPolarity->itemText(0), QStringLiteral("-"));
    QCOMPARE(ui->comboBoxHPolarity->itemText(1), QStringLiteral("+"));
}

// Each row can be checked by hand. For the first, 1920 + 88 + 44 + 148 = 2200 and 1080 + 4 + 5 +
// 36 = 1125, and 2200 x 1125 x 60 = 148.50 MHz. The polarities are horizontal first, then
// vertical.
void tst_DetailedEdidWidget::recalculation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("hActive");
    QTest::addColumn<QString>("vActive");
    QTest::addColumn<QString>("vRate");
    QTest::addColumn<QStringList>("derived"); // HFront HSync HBack HTotal VFront VSync VBack VTotal PClock
    QTest::addColumn<QString>("polarities");

    // The model's worked figures for these modes and sizes.
    QTest::newRow("Automatic PC 1080p60") << 1 << "1920" << "1080" << "60"
                                          << QStringList{"88", "44", "148", "2200", "4", "5", "36", "1125", "148.50"} << "++";
    QTest::newRow("Automatic PC 640x480") << 1 << "640" << "480" << "60"
                                          << QStringList{"16", "96", "48", "800", "10", "2", "33", "525", "25.20"} << "--";
    // 1344 x 806 x 60 is 64.99584 MHz; the clock is kept to two decimals, hence 65.00.
    QTest::newRow("Automatic CRT 1024x768") << 3 << "1024" << "768" << "60"
                                            << QStringList{"24", "136", "160", "1344", "3", "6", "29", "806", "65.00"} << "--";
    // At 50 Hz the totals stay those of 60 Hz and the clock alone changes: 148.50 x 50 / 60 =
    // 123.75.
    QTest::newRow("Native HDTV 1080p50") << 5 << "1920" << "1080" << "50"
                                         << QStringList{"88", "44", "148", "2200", "4", "5", "36", "1125", "123.75"} << "++";
    // The 1125 lines make 2080 x 1125 x 60 exactly 140.40 MHz, which two decimals can hold. The
    // 1111 lines of the CVT-RB row need 138.6528 MHz, which they cannot.
    QTest::newRow("Exact 1080p60") << 6 << "1920" << "1080" << "60"
                                   << QStringList{"48", "32", "80", "2080", "3", "5", "37", "1125", "140.40"} << "++"; // polarities as loaded
    QTest::newRow("CVT standard 1080p60") << 9 << "1920" << "1080" << "60"
                                          << QStringList{"128", "200", "328", "2576", "3", "5", "32", "1120", "173.11"} << "-+";
    QTest::newRow("CVT-RB standard 1080p60") << 10 << "1920" << "1080" << "60"
                                             << QStringList{"48", "32", "80", "2080", "3", "5", "23", "1111", "138.66"} << "+-";
    QTest::newRow("CVT-RB2 standard 1080p60") << 11 << "1920" << "1080" << "60"
                                              << QStringList{"8", "32", "40", "2000", "17", "8", "6", "1111", "133.32"} << "+-";
    QTest::newRow("GTF standard 1080p60") << 12 << "1920" << "1080" << "60"
                                          << QStringList{"120", "208", "328", "2576", "1", "3", "34", "1118", "172.80"} << "-+";
}

// The mode is selected before the sizes are typed, so every key is already calculated under it.
// Import() leaves the panel in Automatic PC, and the first two rows stay there.
void tst_DetailedEdidWidget::recalculation()
{
    QFETCH(int, mode);
    QFETCH(QString, hActive);
    QFETCH(QString, vActive);
    QFETCH(QString, vRate);
    QFETCH(QStringList, derived);
    QFETCH(QString, polarities);

    const QString path = workingCopy();
    QVERIFY(m_panel->Import(path));
    ui->comboBoxTiming->setCurrentIndex(mode);
    QCOMPARE(m_panel->timingModel().GetTiming(), mode);
    typeInto(ui->lineEditHActive, hActive);
    typeInto(ui->lineEditVActive, vActive);
    typeInto(ui->lineEditVRate, vRate);
    ui->comboBoxTiming->setFocus(); // every field is written again once none of them has the focus
    m_panel->refresh();

    const QList<QLineEdit *> fields{ui->lineEditHFront, ui->lineEditHSync, ui->lineEditHBack, ui->lineEditHTotal,
                                    ui->lineEditVFront, ui->lineEditVSync, ui->lineEditVBack, ui->lineEditVTotal,
                                    ui->lineEditPClock};
    QStringList shown;
    // Collected into one list so that a failure reports against the whole timing in the order of
    // the "derived" column.
    for (QLineEdit *field : fields)
        shown << field->text();
    QCOMPARE(shown, derived);
    QCOMPARE(QString(ui->comboBoxHPolarity->currentText() + ui->comboBoxVPolarity->currentText()), polarities);
    // The rate on show is the one entered, not one worked back from the rounded clock: in the
    // CVT-RB row 138.66 MHz over 2080 x 1111 would give 60.003.
    QCOMPARE(ui->lineEditVRate->text(), vRate + QStringLiteral(".000"));
    // Blanking is total less active: for 1080p60, 2200 - 1920 = 280 and 1125 - 1080 = 45.
    QCOMPARE(ui->lineEditHBlank->text().toInt(), derived.at(3).toInt() - hActive.toInt());
    QCOMPARE(ui->lineEditVBlank->text().toInt(), derived.at(7).toInt() - vActive.toInt());
    QVERIFY(ui->pushButtonOk->isEnabled());

    // The descriptor written is the timing on show, as edid-decode reads it.
    QVERIFY(m_panel->Export());
    // The same layout as firstDtd() builds. The panel's two decimals are widened to three,
    // "148.50" to "148.500", because firstDtd() normalises the clock to three as well.
    const QString expected = QStringLiteral("%1x%2 %3 MHz H %4 %5 %6 V %7 %8 %9")
                                 .arg(hActive, vActive, QString::number(derived.at(8).toDouble(), 'f', 3), derived.at(0),
                                      derived.at(1), derived.at(2), derived.at(4), derived.at(5), derived.at(6));
    QCOMPARE(firstDtd(path), expected);
}

void tst_DetailedEdidWidget::typedFieldKeepsTextAndCursor()
{
    QVERIFY(m_panel->Import(workingCopy()));
    // The starting total, so that the changes below are known to come from the keys.
    QCOMPARE(ui->lineEditHTotal->text(), QStringLiteral("2200"));
    ui->lineEditHActive->setFocus(Qt::OtherFocusReason);
    ui->lineEditHActive->selectAll();
    const QStringList typed{"1", "12", "128", "1280"};
    QStringList totals;
    for (int i = 0; i < typed.size(); ++i) {
        // One key per pass, the last digit of the expected text. The first replaces the selected
        // "1920", the later ones append. A panel that wrote its own formatting into the focused
        // field would move the cursor or change the text here.
        QTest::keyClick(ui->lineEditHActive, typed.at(i).back().toLatin1());
        // The field keeps what was typed and where the cursor is; the others follow each key.
        QCOMPARE(ui->lineEditHActive->text(), typed.at(i));
        QCOMPARE(ui->lineEditHActive->cursorPosition(), i + 1);
        QCOMPARE(m_panel->timingModel().GetHActive(), typed.at(i).toInt());
        totals << ui->lineEditHTotal->text();
    }
    // Automatic PC at 1280x1080@60: the CVT-RB fallback.
    QCOMPARE(totals.last(), QString::number(m_panel->timingModel().GetHTotal()));
    // Four different totals for four keys: the dependent field was recalculated after each one and
    // not just at the end.
    QCOMPARE(totals.toSet().size(), 4);
}

void tst_DetailedEdidWidget::colours()
{
    // The first argument is whether the value is valid, the second whether it was entered rather
    // than derived. The results are the colours of the style strings at the top.
    QCOMPARE(m_panel->getTextColor(true, true), QColor(Qt::white));
    QCOMPARE(m_panel->getTextColor(false, true), QColor(Qt::red));
    QCOMPARE(m_panel->getTextColor(true, false), QColor(0xa0, 0xa0, 0xa4));
    QCOMPARE(m_panel->getTextColor(false, false), QColor(255, 128, 128));

    QVERIFY(m_panel->Import(workingCopy()));
    // Import() selects Automatic PC, where the blanking fields are disabled and take no keys.
    ui->comboBoxTiming->setCurrentIndex(0);
    // A blanking entered in Manual: blanking is the value given, porch and total follow from it.
    typeInto(ui->lineEditHBlank, QStringLiteral("300"));
    QCOMPARE(ui->lineEditHBlank->styleSheet(), kWhite);
    QCOMPARE(ui->lineEditHBack->styleSheet(), kGray);
    QCOMPARE(ui->lineEditHTotal->styleSheet(), kGray);
    // 1920 + 300 = 2220, and the back porch takes what front porch and sync leave: 300 - 88 - 44 =
    // 168.
    QCOMPARE(ui->lineEditHTotal->text(), QStringLiteral("2220"));
    QCOMPARE(ui->lineEditHBack->text(), QStringLiteral("168"));
    // Typing the total swaps the roles: the total becomes the given value and turns white, and the
    // blanking becomes 2200 - 1920 = 280 in gray.
    typeInto(ui->lineEditHTotal, QStringLiteral("2200"));
    QCOMPARE(ui->lineEditHTotal->styleSheet(), kWhite);
    QCOMPARE(ui->lineEditHBlank->styleSheet(), kGray);
    QCOMPARE(ui->lineEditHBlank->text(), QStringLiteral("280"));

    // Outside the limits: red where it was typed, light red where it followed; no upload.
    typeInto(ui->lineEditHSync, QStringLiteral("0"));
    QCOMPARE(ui->lineEditHSync->styleSheet(), kRed);
    QVERIFY(!ui->pushButtonOk->isEnabled());
    // The lock on the upload must lift as soon as the timing is valid again, without a new import.
    typeInto(ui->lineEditHSync, QStringLiteral("44"));
    QCOMPARE(ui->lineEditHSync->styleSheet(), kWhite);
    QVERIFY(ui->pushButtonOk->isEnabled());
    typeInto(ui->lineEditHFront, QStringLiteral("3000"));
    QCOMPARE(ui->lineEditHFront->styleSheet(), kRed);
    QCOMPARE(ui->lineEditHBlank->styleSheet(), kLightRed);
    QVERIFY(!ui->pushButtonOk->isEnabled());
    // Export stays open with an invalid timing, since the button can still write the EDID without
    // it; exportButtonWarnsOfInvalidTiming() covers that path.
    QVERIFY(ui->pushButtonExport->isEnabled());
}

// One digit per control, 1 for enabled, in the order given beside the column. The last row closes
// the vertical back porch, blanking and total and the horizontal rate, and leaves the pixel clock
// open. The order must match the list of controls in the test.
void tst_DetailedEdidWidget::enabledFieldsPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("enabled"); // HFront HSync HBack HBlank HTotal VFront VSync VBack VBlank VTotal HPol VPol HRate PClock

    QTest::newRow("Manual") << 0 << "11111111111111";
    QTest::newRow("Automatic PC") << 1 << "00000000000000";
    QTest::newRow("CVT standard") << 9 << "00000000000000";
    QTest::newRow("Vertical total calculator") << 13 << "11111110001101";
}

void tst_DetailedEdidWidget::enabledFieldsPerMode()
{
    QFETCH(int, mode);
    QFETCH(QString, enabled);
    QVERIFY(m_panel->Import(workingCopy()));
    ui->comboBoxTiming->setCurrentIndex(mode);
    const QList<QWidget *> controls{ui->lineEditHFront, ui->lineEditHSync, ui->lineEditHBack, ui->lineEditHBlank,
                                    ui->lineEditHTotal, ui->lineEditVFront, ui->lineEditVSync, ui->lineEditVBack,
                                    ui->lineEditVBlank, ui->lineEditVTotal, ui->comboBoxHPolarity,
                                    ui->comboBoxVPolarity, ui->lineEditHRate, ui->lineEditPClock};
    QString shown;
    for (QWidget *control : controls)
        shown += control->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(shown, enabled);
    // Active size, refresh rate and the mode itself are inputs in each of the modes tested, so
    // none of them may be closed.
    for (QWidget *always : {static_cast<QWidget *>(ui->lineEditHActive), static_cast<QWidget *>(ui->lineEditVActive),
                            static_cast<QWidget *>(ui->lineEditVRate), static_cast<QWidget *>(ui->comboBoxTiming)})
        QVERIFY(always->isEnabled());
    // Six vertical unit labels, progressive timing: "lines".
    QCOMPARE(ui->labelTotalLines->text(), QStringLiteral("lines"));
}

// Whole numbers and decimals treat bad text differently. An integer field gives 0 both when empty
// and when it holds text that is no number, while a decimal field keeps "nothing entered" apart
// from "not a number".
void tst_DetailedEdidWidget::emptiedFields()
{
    QVERIFY(m_panel->Import(workingCopy()));
    ui->comboBoxTiming->setCurrentIndex(0);
    typeInto(ui->lineEditHFront, QString());
    QCOMPARE(m_panel->timingModel().GetHFront(), 0);
    // "4x" counts as 0, not 4: the text is not read up to its first bad character.
    typeInto(ui->lineEditHSync, QStringLiteral("4x"));
    QCOMPARE(m_panel->timingModel().GetHSync(), 0);
    typeInto(ui->lineEditVRate, QString());
    QCOMPARE(m_panel->timingModel().GetVRate(), DecimalAbsent);
    typeInto(ui->lineEditPClock, QStringLiteral("1.2.3"));
    QCOMPARE(m_panel->timingModel().GetPClock(), DecimalInvalid);
}

// The figures fit together: 148.50 MHz / 2200 = 67.500 kHz, and 67.500 kHz / 1125 = 60.000 Hz.
void tst_DetailedEdidWidget::importSetsAutomaticPc()
{
    QVERIFY(m_panel->Import(workingCopy()));
    QCOMPARE(ui->comboBoxTiming->currentIndex(), 1);
    QCOMPARE(m_panel->filePath(), m_dir.filePath(QStringLiteral("edid.bin")));
    QCOMPARE(ui->lineEditHActive->text(), QStringLiteral("1920"));
    QCOMPARE(ui->lineEditVActive->text(), QStringLiteral("1080"));
    QCOMPARE(ui->lineEditPClock->text(), QStringLiteral("148.50"));
    QCOMPARE(ui->lineEditVRate->text(), QStringLiteral("60.000"));
    QCOMPARE(ui->lineEditHRate->text(), QStringLiteral("67.500"));
    QVERIFY(ui->pushButtonOk->isEnabled());
    QVERIFY(ui->pushButtonExport->isEnabled());
    m_panel->setIndex(5);
    QCOMPARE(m_panel->index(), 5);
}

void tst_DetailedEdidWidget::failedImportClearsAndLocksUpload_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("emptyPath");
    QByteArray noTiming = builtInEdid();
    // Base block without its descriptors' timings: every slot a display descriptor.
    for (int slot = 0; slot < 4; ++slot) {
        // The four descriptors are 18 bytes each from byte 54, so they start at 54, 72, 90 and
        // 108. The first two bytes are the pixel clock, and zero there marks a display descriptor
        // instead of a timing.
        noTiming[54 + 18 * slot] = 0;
        noTiming[55 + 18 * slot] = 0;
    }
    // The 128 bytes of a block must add up to 0 modulo 256. The last byte is recalculated so that
    // this EDID lacks its timings but still has a correct checksum. A sum of 0x30 gives 0xD0, and
    // a sum of 0 wraps back to 0.
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(noTiming.at(i)));
    noTiming[127] = char(quint8(0x100 - sum));
    QTest::newRow("not an EDID") << QByteArray("hello\r\nworld") << false;
    QTest::newRow("no detailed timing") << noTiming << false;
    QTest::newRow("empty path") << QByteArray() << true;
}

void tst_DetailedEdidWidget::failedImportClearsAndLocksUpload()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, emptyPath);

    // The previous port's EDID loaded and edited.
    Device device;
    // Connected, so that an upload could really go out; with no link the empty command list
    // further down would prove nothing.
    QVERIFY(device.connect());
    QVERIFY(m_panel->Import(workingCopy()));
    m_panel->setIndex(0);
    // Leaves a value that differs from both the file and an empty model, so that remains of the
    // previous port would show.
    typeInto(ui->lineEditHActive, QStringLiteral("1280"));
    QVERIFY(ui->pushButtonOk->isEnabled());

    // A new port whose file does not import.
    const QString path = m_dir.filePath(QStringLiteral("other.bin"));
    QVERIFY(writeFile(path, content));
    m_panel->setIndex(3);
    ui->comboBoxTiming->setFocus(); // the operator picked the port elsewhere
    QVERIFY(!m_panel->Import(emptyPath ? QString() : path));
    QVERIFY(!m_panel->isLoaded());
    QVERIFY(!ui->pushButtonOk->isEnabled());
    QVERIFY(!ui->pushButtonExport->isEnabled());
    QCOMPARE(m_panel->edidModel().DetailedResolutions().GetCount(), 0);
    // The panel shows an empty model, nothing of the previous port's timing.
    DetailedResolutionClass empty(0);
    // The expected texts come from a model reset in the same way, so this test holds no default
    // figures of its own.
    empty.Reset();
    empty.SetTiming(0);
    QCOMPARE(ui->comboBoxTiming->currentIndex(), 0);
    QCOMPARE(ui->lineEditHActive->text(), QString::number(empty.GetHActive()));
    QCOMPARE(ui->lineEditHFront->text(), QString::number(empty.GetHFront()));
    QCOMPARE(ui->lineEditHTotal->text(), QString::number(empty.GetHTotal()));

    // Even called directly, Upload writes and sends nothing.
    device.fake->clearReceived();
    // A disabled button ignores mouse clicks, so the slot is called by name to reach its own
    // check.
    QMetaObject::invokeMethod(m_panel.get(), "on_pushButtonOk_clicked");
    QCOMPARE(readFile(path), content);
    QVERIFY(device.commands().isEmpty());
    // Port index 3 is number 4 on the processor; nothing may have been stored there.
    QCOMPARE(device.store->edid(4), QByteArray());

    // A later import that works makes the panel whole again.
    QVERIFY(m_panel->Import(workingCopy()));
    QVERIFY(ui->pushButtonOk->isEnabled());
}

// The button differs from Import() as the page calls it: a failure leaves the panel as it was
// instead of clearing it, and a success keeps the selected mode instead of changing to Automatic
// PC. Manual is selected first so that the second difference shows.
void tst_DetailedEdidWidget::importButton()
{
    QVERIFY(m_panel->Import(workingCopy()));
    ui->comboBoxTiming->setCurrentIndex(0);
    QStringList boxes;

    // A file that is no EDID: error box, panel as it was.
    const QString bad = m_dir.filePath(QStringLiteral("bad.txt"));
    QVERIFY(writeFile(bad, QByteArray(300, 'x')));
    // Answers are set up before the click, because the click does not return until the dialogs it
    // opens are closed.
    TestSupport::answerFileDialog(bad);
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonImport, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Critical: Failed to import file!"});
    QCOMPARE(ui->lineEditHActive->text(), QStringLiteral("1920"));
    QVERIFY(m_panel->edidModel().DetailedResolutions().GetCount() > 0);

    // Another EDID from the corpus: its first timing under the mode that is selected (Manual).
    const QString other = QFINDTESTDATA("../../EdidModel/data/0481ac57d0f2.bin");
    QVERIFY(!other.isEmpty());
    // The same file read by a separate model gives the expected values.
    DisplayClass reference;
    QVERIFY(reference.Import(other, true));
    DetailedResolutionClass first(0);
    QVERIFY(reference.DetailedResolutions().Get(0, first));
    TestSupport::answerFileDialog(other);
    QTest::mouseClick(ui->pushButtonImport, Qt::LeftButton);
    QCOMPARE(ui->comboBoxTiming->currentIndex(), 0);
    QCOMPARE(ui->lineEditHActive->text(), QString::number(first.GetHActive()));
    QCOMPARE(ui->lineEditVTotal->text(), QString::number(first.GetVTotal()));
    // The working file stays the one the page gave.
    QCOMPARE(m_panel->filePath(), m_dir.filePath(QStringLiteral("edid.bin")));
}

// "typed" is the name given to the file dialog and "written" the file expected from it; they
// differ where the suffix comes from the filter. An empty "form" means the export must be refused.
void tst_DetailedEdidWidget::exportButton_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("form"); // "bin", "hex" or "" for refused

    QTest::newRow("no suffix, BIN filter") << "plain" << "plain.bin" << "bin";
    QTest::newRow("suffix .txt") << "table.txt" << "table.txt" << "hex";
    QTest::newRow("capitals refused") << "upper.BIN" << "upper.BIN" << "";
}

void tst_DetailedEdidWidget::exportButton()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, form);

    QVERIFY(m_panel->Import(workingCopy()));
    const QString target = m_dir.filePath(written);
    // A file left from an earlier run of the row could pass for the result, or make the dialog ask
    // about overwriting.
    QFile::remove(target);
    const QByteArray before("an older file that must survive a refused export");
    // The target exists beforehand, so a refusal that came after the file had been opened and
    // truncated would be noticed.
    if (form.isEmpty())
        QVERIFY(writeFile(target, before));
    QStringList boxes;
    TestSupport::answerFileDialog(m_dir.filePath(typed));
    if (form.isEmpty()) {
        // The file dialog asks before it names an existing file.
        TestSupport::answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        answerBox(&boxes);
    }
    QTest::mouseClick(ui->pushButtonExport, Qt::LeftButton);
    if (form.isEmpty()) {
        QCOMPARE(boxes, QStringList{"Critical: Failed to write file!"});
        QCOMPARE(readFile(target), before);
        return;
    }
    QVERIFY(boxes.isEmpty());
    const QByteArray bytes = readFile(target);
    if (form == QLatin1String("bin")) {
        QCOMPARE(bytes.size(), 256);
        // Nothing was edited, so the export must give back the source byte for byte.
        QCOMPARE(bytes, builtInEdid());
    } else {
        // The text form needs more than one character per byte, so it is longer than the 256 bytes
        // it stands for; reading it back shows that it is still an EDID.
        QVERIFY(bytes.size() > 256);
        DisplayClass back;
        QVERIFY(back.Import(target, true));
    }
    QCOMPARE(m_panel->filePath(), m_dir.filePath(QStringLiteral("edid.bin")));
}

// An invalid timing has two outcomes. The button writes the EDID without the edit and warns;
// Export(), which the upload depends on, returns false and leaves the working file untouched.
void tst_DetailedEdidWidget::exportButtonWarnsOfInvalidTiming()
{
    QVERIFY(m_panel->Import(workingCopy()));
    ui->comboBoxTiming->setCurrentIndex(0);
    typeInto(ui->lineEditHSync, QStringLiteral("0"));
    QVERIFY(!m_panel->timingModel().IsValid());
    QVERIFY(ui->pushButtonExport->isEnabled());

    // The EDID is written as it was, and the operator is told that the timing is not in it.
    const QString target = m_dir.filePath(QStringLiteral("invalid.bin"));
    QStringList boxes;
    TestSupport::answerFileDialog(target);
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonExport, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Warning: The timing is not valid and was not written!"});
    QCOMPARE(readFile(target), builtInEdid());

    // Export() itself refuses to write what the panel does not show.
    const QByteArray working = readFile(m_panel->filePath());
    answerBox(&boxes);
    QVERIFY(!m_panel->Export());
    // The second entry is the box of Export(); the first is still that of the button.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(readFile(m_panel->filePath()), working);
}

void tst_DetailedEdidWidget::corpusEditedAndExported()
{
    // EDIDs of the corpus and the samples that edid-decode finds conformant: imported, edited in
    // Manual, exported; the export adds no failure.
    const QString corpus = qEnvironmentVariable("TESSELLON_EDID_CORPUS", QStringLiteral(EDID_CORPUS_DIR));
    QVERIFY2(QDir(corpus).exists(), qPrintable(corpus));
    const QStringList dirs{corpus, QStringLiteral(EDID_TEST_DATA)};
    int edited = 0;
    for (const QString &dir : dirs) {
        for (const QFileInfo &info : QDir(dir).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
            // Each file costs two runs of edid-decode, so six edited ones are enough. The break
            // leaves the inner loop only; the second folder then stops at its first file.
            if (edited >= 6)
                break;
            const QByteArray original = readFile(info.absoluteFilePath());
            if (original.size() != 128 && original.size() != 256)
                continue;
            // EDIDs that already have failures are passed over, so any failure found after the
            // export was brought in by it.
            if (!conformityFailures(info.absoluteFilePath()).isEmpty())
                continue;
            const QString path = workingCopy(original);
            if (!m_panel->Import(path))
                continue;
            ui->comboBoxTiming->setCurrentIndex(0);
            const int hSync = m_panel->timingModel().GetHSync();
            typeInto(ui->lineEditHSync, QString::number(hSync + 8));
            // Export() refuses an invalid timing, so an EDID whose limits do not allow the wider
            // sync is left out rather than counted as a failure.
            if (!m_panel->timingModel().IsValid())
                continue;
            QVERIFY2(m_panel->Export(), qPrintable(info.fileName()));
            QCOMPARE(readFile(path).size(), original.size());
            const QStringList failures = conformityFailures(path);
            QVERIFY2(failures.isEmpty(), qPrintable(info.fileName() + QStringLiteral(": ") + failures.join(" | ")));
            DisplayClass back;
            QVERIFY(back.Import(path, true));
            DetailedResolutionClass first(0);
            QVERIFY(back.DetailedResolutions().Get(0, first));
            QCOMPARE(first.GetHSync(), hSync + 8);
            ++edited;
        }
    }
    // The loop skips files for many reasons; the minimum keeps a run that skipped nearly all of
    // them from passing.
    QVERIFY2(edited >= 3, qPrintable(QString::number(edited)));
}

// An EDID of the corpus or the samples as the page gives it (Import) and exported, then the same
// EDID taken in again with the Import button and exported, and that export taken in again: the
// second and third round trips give the bytes of the first.
void tst_DetailedEdidWidget::roundTripsStable()
{
    const QString corpus = qEnvironmentVariable("TESSELLON_EDID_CORPUS", QStringLiteral(EDID_CORPUS_DIR));
    QVERIFY2(QDir(corpus).exists(), qPrintable(corpus));
    // The target is removed first, so the bytes returned come from this export, and the result is
    // empty when nothing was written.
    const auto exportAs = [this](const QString &path) {
        QFile::remove(path);
        TestSupport::answerFileDialog(path);
        QTest::mouseClick(ui->pushButtonExport, Qt::LeftButton);
        return readFile(path);
    };
    const auto importFrom = [this](const QString &path) {
        TestSupport::answerFileDialog(path);
        QTest::mouseClick(ui->pushButtonImport, Qt::LeftButton);
    };
    // Kept apart from edid.bin, the working file, so that taking the original in again does not
    // depend on what the panel does with its own file.
    const QString source = m_dir.filePath(QStringLiteral("source.bin"));
    const QString first = m_dir.filePath(QStringLiteral("first.bin"));
    QStringList unstable;
    int tried = 0;
    int seen = 0;
    for (const QString &dir : {corpus, QStringLiteral(EDID_TEST_DATA)}) {
        for (const QFileInfo &info : QDir(dir).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
            const QByteArray original = readFile(info.absoluteFilePath());
            if (original.size() != 128 && original.size() != 256)
                continue;
            // Every other one, to keep the suite short.
            if (++seen % 2)
                continue;
            // An invalid timing would bring up the warning box on export, and no answer is set up
            // for one here.
            if (!m_panel->Import(workingCopy(original)) || !m_panel->timingModel().IsValid())
                continue;
            const QByteArray once = exportAs(first);
            QVERIFY2(!once.isEmpty(), qPrintable(info.fileName()));
            QFile::remove(source);
            QVERIFY(writeFile(source, original));
            importFrom(source);
            const QByteArray twice = exportAs(m_dir.filePath(QStringLiteral("second.bin")));
            // first.bin still holds the first export, so this feeds the panel its own output.
            importFrom(first);
            const QByteArray thrice = exportAs(m_dir.filePath(QStringLiteral("third.bin")));
            ++tried;
            QStringList at;
            // The bounds are tested before the bytes, so a shorter second or third export is
            // reported by position and not read past its end. A longer one has no position here
            // and is caught by the size comparison below.
            for (int i = 0; i < once.size(); ++i) {
                if (i >= twice.size() || i >= thrice.size() || once.at(i) != twice.at(i) || once.at(i) != thrice.at(i))
                    at << QString::number(i);
            }
            if (!at.isEmpty() || twice.size() != once.size() || thrice.size() != once.size())
                unstable << info.fileName() + QStringLiteral(" at ") + at.join(QLatin1Char(','));
        }
    }
    QVERIFY2(tried >= 60, qPrintable(QString::number(tried)));
    // Differences are collected over all files and reported together, the first ten by name and
    // byte position.
    QVERIFY2(unstable.isEmpty(), qPrintable(QString::number(unstable.size()) + QStringLiteral(" of ")
                                            + QString::number(tried) + QStringLiteral(": ")
                                            + unstable.mid(0, 10).join(QStringLiteral("; "))));
}

// The panel counts ports from 0, the processor from 1: index 6 is sent as 7.
void tst_DetailedEdidWidget::upload_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("port 0") << 0 << QByteArray("{Iedid:1}");
    QTest::newRow("port 6") << 6 << QByteArray("{Iedid:7}");
}

void tst_DetailedEdidWidget::upload()
{
    QFETCH(int, port);
    QFETCH(QByteArray, command);
    Device device;
    QVERIFY(device.connect());
    m_panel->setIndex(port);
    QVERIFY(m_panel->Import(workingCopy()));
    typeInto(ui->lineEditHActive, QStringLiteral("1280"));
    typeInto(ui->lineEditVActive, QStringLiteral("720"));
    // Cleared after the connection and the edit, so the list below holds the commands of the
    // upload alone.
    device.fake->clearReceived();

    QStringList boxes;
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Success: EDID更新成功！"});
    // Exactly one command, with nothing sent before or after it.
    QCOMPARE(device.commands(), (QList<QByteArray>{command}));
    const QByteArray sent = device.store->edid(port + 1);
    QCOMPARE(sent.size(), 256);
    // The processor received the bytes that are in the working file, so the edit was written there
    // as part of the upload.
    QCOMPARE(sent, readFile(m_panel->filePath()));
    DisplayClass back;
    QVERIFY(back.Import(m_panel->filePath(), true));
    DetailedResolutionClass first(0);
    QVERIFY(back.DetailedResolutions().Get(0, first));
    QCOMPARE(first.GetHActive(), 1280);
    QCOMPARE(first.GetVActive(), 720);

    // Upload again sends the same file again.
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.size(), 2);
    // Nothing was cleared between the two clicks, so the count covers both.
    QCOMPARE(device.fake->count("Iedid"), 2);
}

void tst_DetailedEdidWidget::uploadFailures()
{
    Device device;
    QVERIFY(device.connect());
    m_panel->setIndex(2);
    QStringList boxes;

    // Refused by the processor.
    QVERIFY(m_panel->Import(workingCopy()));
    // The processor answers the command with its own line and the result 0, which the panel must
    // report as a failure even though the link works.
    device.fake->setHandler("Iedid", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Critical: EDID更新失败！"});
    // Removed so that the failures below cannot come from this answer.
    device.fake->removeHandler("Iedid");

    // Three blocks: written by the export, refused by the upload before anything is sent.
    QByteArray three = builtInEdid();
    // Byte 126 is the number of extension blocks and goes up to 2, so the checksum in byte 127
    // goes down by one to keep the sum at 0. The existing extension is then appended again: 256 +
    // 128 = 384 bytes.
    three[126] = 2;
    three[127] = char(quint8(three.at(127)) - 1);
    three += three.mid(128, 128);
    QVERIFY(m_panel->Import(workingCopy(three)));
    device.fake->clearReceived();
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.last(), QStringLiteral("Critical: EDID更新失败！"));
    // The full length in the file shows that the export ran and that the refusal came after it.
    QCOMPARE(readFile(m_panel->filePath()).size(), 384);
    QVERIFY(device.commands().isEmpty());

    // A working file that cannot be written (its folder is gone): the export's box, no upload.
    QDir(m_dir.path()).mkdir(QStringLiteral("gone"));
    const QString gone = m_dir.filePath(QStringLiteral("gone/edid.bin"));
    QVERIFY(writeFile(gone, builtInEdid()));
    QVERIFY(m_panel->Import(gone));
    // The folder goes after the import, so loading succeeds and the write at upload time is what
    // fails.
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("gone"))).removeRecursively());
    answerBox(&boxes);
    QTest::mouseClick(ui->pushButtonOk, Qt::LeftButton);
    QCOMPARE(boxes.last(), QStringLiteral("Critical: Failed to write file!"));
    QVERIFY(device.commands().isEmpty());
}

// The picture shows an entered blanking, values that follow from it and an invalid sync together.
// The focus moves to the mode box so that no line edit is left with a cursor or being edited.
void tst_DetailedEdidWidget::screenshot()
{
    QVERIFY(m_panel->Import(workingCopy()));
    ui->comboBoxTiming->setCurrentIndex(0);
    typeInto(ui->lineEditHBlank, QStringLiteral("300"));
    typeInto(ui->lineEditHSync, QStringLiteral("0"));
    ui->comboBoxTiming->setFocus();
    QVERIFY(!TestSupport::saveScreenshot(m_panel.get(), QStringLiteral("DetailedEdidWidget")).isEmpty());
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file,
// so its moc output has to be included after it.
QTEST_MAIN(tst_DetailedEdidWidget)
#include "tst_DetailedEdidWidget.moc"
