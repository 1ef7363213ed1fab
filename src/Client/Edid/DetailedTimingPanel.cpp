/*
 * Keeps an editable detailed timing in step with a form. A change in a field runs its slot, which
 * sets the value in m_timingModel through edit(); refresh() then writes the whole model back to
 * the form and lets the subclass set its buttons. The EDID itself lives in m_edidModel and
 * receives the timing in storeTiming(), just before an export. A subclass constructor binds the
 * form, then calls initData() and initConfig(). m_loaded, true after a successful import, gates
 * Export().
 */
#include "DetailedTimingPanel.h"

#include "Common.h"
#include "Common/FilterSuffix.h"
#include "Common/MessageBoxDialog.h"
#include "Common/ShellResources.h"
#include "Common/WheelGuard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What the model's text functions write at most.
constexpr int kTextSize = 256;

// Export types of the Export button by the exact, case-sensitive suffix; 0 is refused.
int exportType(const QString &fileName)
{
    // The position gives the type, so the order must stay: "a.txt" is 4 and "a.BIN" is 0. Export()
    // passes the 1 of "bin" directly.
    static const char *const suffixes[] = {"bin", "dat", "inf", "txt", "csv", "exe"};
    const QString suffix = QFileInfo(fileName).suffix();
    for (int i = 0; i < 6; ++i) {
        if (suffix == QLatin1String(suffixes[i]))
            return i + 1;
    }
    return 0;
}

} // namespace

// importTiming is the timing mode that Import() selects after reading a file; DetailedEdidWidget
// gives 1 and DetailedResolutionWidget 0.
DetailedTimingPanel::DetailedTimingPanel(int importTiming, QWidget *parent)
    : QWidget(parent)
    , m_edidModel(std::make_unique<DisplayClass>())
    , m_importTiming(importTiming)
{
    initShellResources();
}

DetailedTimingPanel::~DetailedTimingPanel() = default;

void DetailedTimingPanel::initData()
{
    m_timingModel.Reset();
    takeDigits();
}

void DetailedTimingPanel::initConfig()
{
    // Scrolling the page past the panel must not change the timing: its lists take the wheel
    // only once the operator has given them the focus.
    for (QComboBox *list : {m_c.timing, m_c.hPolarity, m_c.vPolarity})
        WheelGuard::install(list, WheelGuard::Take::WithFocus);
    // Appending the first mode selects it, so the model starts in Manual and the panel is filled.
    m_c.timing->clear();
    // The rows of the list are the timing numbers themselves, since refresh() uses the number as
    // the row; the loop ends at the first number without a text.
    char text[kTextSize];
    for (int i = 0; DetailedResolutionClass::GetTimingText(i, text, kTextSize); ++i)
        m_c.timing->addItem(QCoreApplication::translate("DetailedResolutionClass", text));
}

// The digit counts scale the rates and the clock between text and integer. Call this whenever
// m_timingModel is replaced, before a decimal is parsed or written, or the counts may not fit the
// new model.
void DetailedTimingPanel::takeDigits()
{
    m_vRateDigits = DetailedResolutionClass::GetVRateDigits();
    m_hRateDigits = DetailedResolutionClass::GetHRateDigits();
    m_pClockDigits = m_timingModel.GetPClockDigits();
}

// White and red are for values the operator sets; gray and light red for values that are not open
// to editing at the moment.
QColor DetailedTimingPanel::getTextColor(bool valid, bool editable) const
{
    if (editable)
        return valid ? QColor(Qt::white) : QColor(Qt::red);
    return valid ? QColor(Qt::gray) : QColor(255, 128, 128);
}

QString DetailedTimingPanel::styleFor(bool valid, bool editable) const
{
    return QStringLiteral("color: %1").arg(getTextColor(valid, editable).name());
}

// Colour and enabling follow the model even in the focused field, but its text is left alone:
// rewriting it at each keystroke would disturb the text and cursor of the person typing.
void DetailedTimingPanel::writeInteger(QLineEdit *edit, int value, bool enabled, bool valid, bool editable)
{
    edit->setEnabled(enabled);
    edit->setStyleSheet(styleFor(valid, editable));
    if (edit->hasFocus())
        return;
    char text[kTextSize];
    // An unreadable value leaves the text as the operator typed it.
    if (IntegerToText(value, text, kTextSize))
        edit->setText(QString::fromUtf8(text));
}

// Same focus rule as writeInteger(). maxLength() and digits go into the conversion, so
// saveResolution() passes the same pair to store what is shown.
void DetailedTimingPanel::writeDecimal(QLineEdit *edit, long long value, int digits, bool enabled, bool valid,
                                       bool editable)
{
    edit->setEnabled(enabled);
    edit->setStyleSheet(styleFor(valid, editable));
    if (edit->hasFocus())
        return;
    char text[kTextSize];
    if (DecimalToText(value, edit->maxLength(), digits, text, kTextSize))
        edit->setText(QString::fromUtf8(text));
}

void DetailedTimingPanel::refresh()
{
    const DetailedResolutionClass &t = m_timingModel;
    // Two flags decide which fields are open. Mode 0 opens all of them. Mode 13 opens the
    // horizontal fields, vertical front and sync, the polarities and the clock, but not vertical
    // back, blank and total or the horizontal rate. Other modes leave the active sizes and the
    // vertical rate.
    const int timing = t.GetTiming();
    const bool e = timing == 0 || timing == 13;
    const bool m = timing == 0;

    // Writing to the controls fires the same change slots as typing does. While this flag is set
    // edit() returns at once; otherwise a half-written form would be read back into the model and
    // refresh() would call itself.
    m_refreshing = true;
    m_c.timing->setCurrentIndex(timing);

    writeInteger(m_c.hActive, t.GetHActive(), true, t.IsValidHActive(), true);
    writeInteger(m_c.hFront, t.GetHFront(), e, t.IsValidHFront(), e);
    writeInteger(m_c.hSync, t.GetHSync(), e, t.IsValidHSync(), e);
    // Enabled and editable differ here: back, blank and total all accept input, but the one that
    // IsLast() confirms gets the editable colours.
    writeInteger(m_c.hBack, t.GetHBack(), e, t.IsValidHBack(), e && t.IsLast(0));
    writeInteger(m_c.hBlank, t.GetHBlank(), e, t.IsValidHBlank(), e && t.IsLast(1));
    writeInteger(m_c.hTotal, t.GetHTotal(), e, t.IsValidHTotal(), e && t.IsLast(2));

    writeInteger(m_c.vActive, t.GetVActive(), true, t.IsValidVActive(), true);
    writeInteger(m_c.vFront, t.GetVFront(), e, t.IsValidVFront(), e);
    writeInteger(m_c.vSync, t.GetVSync(), e, t.IsValidVSync(), e);
    writeInteger(m_c.vBack, t.GetVBack(), m, t.IsValidVBack(), m && t.IsLast(0));
    writeInteger(m_c.vBlank, t.GetVBlank(), m, t.IsValidVBlank(), m && t.IsLast(1));
    writeInteger(m_c.vTotal, t.GetVTotal(), m, t.IsValidVTotal(), m && t.IsLast(2));

    for (QComboBox *list : {m_c.hPolarity, m_c.vPolarity}) {
        list->setEnabled(e);
        list->setCurrentIndex((list == m_c.hPolarity ? t.GetHPolarity() : t.GetVPolarity()) ? 1 : 0);
        list->setStyleSheet(styleFor(true, e));
    }

    char text[kTextSize];
    const struct {
        QLabel *label;
        bool (DetailedResolutionClass::*get)(char *, int) const;
    } lines[] = {{m_c.activeLines, &DetailedResolutionClass::GetVActiveLinesText},
                 {m_c.frontLines, &DetailedResolutionClass::GetVFrontLinesText},
                 {m_c.syncLines, &DetailedResolutionClass::GetVSyncLinesText},
                 {m_c.backLines, &DetailedResolutionClass::GetVBackLinesText},
                 {m_c.blankLines, &DetailedResolutionClass::GetVBlankLinesText},
                 {m_c.totalLines, &DetailedResolutionClass::GetVTotalLinesText}};
    // A getter that returns false leaves the label's old text in place.
    for (const auto &line : lines) {
        if ((t.*line.get)(text, kTextSize)) {
            // "lines", or "lines = <frame lines>" beside a field value: the word is translated.
            QString shown = QString::fromUtf8(text);
            const QLatin1String word("lines");
            if (shown.startsWith(word))
                shown.replace(0, word.size(), QCoreApplication::translate("DetailedResolutionClass", "lines"));
            line.label->setText(shown);
        }
    }

    // The vertical rate stays open in every mode. In mode 0 the three rates are coloured by
    // IsLastRate(); in the others the vertical rate has the editable colours and the other two do
    // not.
    writeDecimal(m_c.vRate, t.GetVRate(), m_vRateDigits, true, t.IsValidVRate(), timing != 0 || t.IsLastRate(0));
    writeDecimal(m_c.hRate, t.GetHRate(), m_hRateDigits, m, t.IsValidHRate(), m && t.IsLastRate(1));
    writeDecimal(m_c.pClock, t.GetPClock(), m_pClockDigits, e, t.IsValidPClock(), m && t.IsLastRate(2));

    // Called while the flag is still set, so a subclass that changes a bound field here does not
    // start another refresh.
    updateButtons(t.IsValid());
    m_refreshing = false;
}

// Field and list changes pass through here. What the model's setter returns is not looked at:
// refresh() runs in either case and shows an invalid value by its colour.
template<typename Setter>
void DetailedTimingPanel::edit(Setter setter)
{
    if (m_refreshing)
        return;
    setter(m_timingModel);
    refresh();
}

// A number beyond the range of int also becomes 0, because toInt() returns 0 on failure.
void DetailedTimingPanel::setInteger(bool (DetailedResolutionClass::*setter)(int), const QString &text)
{
    // Empty or non-numeric text is 0, not the absent marker.
    const int value = text.toInt(nullptr, 10);
    edit([setter, value](DetailedResolutionClass &t) { (t.*setter)(value); });
}

// digits must be the count with which refresh() writes the same field, or the value would be off
// by powers of ten.
void DetailedTimingPanel::setDecimal(bool (DetailedResolutionClass::*setter)(long long), const QString &text,
                                     int digits)
{
    const long long value = TextToDecimal(text.toUtf8().constData(), digits);
    edit([setter, value](DetailedResolutionClass &t) { (t.*setter)(value); });
}

void DetailedTimingPanel::on_comboBoxTiming_currentIndexChanged(int index)
{
    edit([index](DetailedResolutionClass &t) { t.SetTiming(index); });
}

// The field slots from here down to the clock differ in the setter and digit count. They are
// connected by name from setupUi(), so the middle part has to equal the control's object name.
void DetailedTimingPanel::on_lineEditHActive_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetHActive, text);
}

void DetailedTimingPanel::on_lineEditHFront_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetHFront, text);
}

void DetailedTimingPanel::on_lineEditHSync_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetHSync, text);
}

void DetailedTimingPanel::on_lineEditHBack_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetHBack, text);
}

void DetailedTimingPanel::on_lineEditHBlank_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetHBlank, text);
}

void DetailedTimingPanel::on_lineEditHTotal_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetHTotal, text);
}

void DetailedTimingPanel::on_lineEditVActive_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetVActive, text);
}

void DetailedTimingPanel::on_lineEditVFront_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetVFront, text);
}

void DetailedTimingPanel::on_lineEditVSync_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetVSync, text);
}

void DetailedTimingPanel::on_lineEditVBack_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetVBack, text);
}

void DetailedTimingPanel::on_lineEditVBlank_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetVBlank, text);
}

void DetailedTimingPanel::on_lineEditVTotal_textChanged(const QString &text)
{
    setInteger(&DetailedResolutionClass::SetVTotal, text);
}

void DetailedTimingPanel::on_comboBoxHPolarity_currentIndexChanged(int index)
{
    edit([index](DetailedResolutionClass &t) { t.SetHPolarity(index != 0); });
}

void DetailedTimingPanel::on_comboBoxVPolarity_currentIndexChanged(int index)
{
    edit([index](DetailedResolutionClass &t) { t.SetVPolarity(index != 0); });
}

void DetailedTimingPanel::on_lineEditVRate_textChanged(const QString &text)
{
    setDecimal(&DetailedResolutionClass::SetVRate, text, m_vRateDigits);
}

void DetailedTimingPanel::on_lineEditHRate_textChanged(const QString &text)
{
    setDecimal(&DetailedResolutionClass::SetHRate, text, m_hRateDigits);
}

void DetailedTimingPanel::on_lineEditPClock_textChanged(const QString &text)
{
    setDecimal(&DetailedResolutionClass::SetPClock, text, m_pClockDigits);
}

void DetailedTimingPanel::clearModels()
{
    // m_filePath stays as it is, but with m_loaded false Export() refuses to write to it. The new
    // timing is of type 0, ready for the next EDID.
    m_loaded = false;
    m_edidModel = std::make_unique<DisplayClass>();
    m_timingModel = DetailedResolutionClass(0);
    m_timingModel.Reset();
    m_timingModel.SetTiming(0);
    takeDigits();
    refresh();
}

bool DetailedTimingPanel::Import(const QString &path)
{
    // Whatever fails, the panel no longer holds the previous EDID: it must never reach the
    // port or slot that this file belongs to.
    if (path.isEmpty()) {
        qWarning() << "File name is empry!";
        clearModels();
        return false;
    }
    m_filePath = path;
    auto model = std::make_unique<DisplayClass>();
    if (!model->Import(path, true)) {
        qWarning() << "Failed to import file!" << path;
        clearModels();
        return false;
    }
    // EDID descriptors are read by a timing of type 0.
    DetailedResolutionClass timing = m_timingModel.GetType() == 0 ? m_timingModel : DetailedResolutionClass(0);
    // A detailed timing is required here; descriptor 0 is the one edited and later written back by
    // storeTiming().
    if (model->DetailedResolutions().GetCount() == 0 || !model->DetailedResolutions().Get(0, timing)) {
        qWarning() << "The EDID has no detailed timing:" << path;
        clearModels();
        return false;
    }
    m_edidModel = std::move(model);
    m_timingModel = timing;
    takeDigits();
    m_timingModel.SetTiming(m_importTiming);
    m_timingModel.UpdateReset();
    m_loaded = true;
    refresh();
    return true;
}

// Replaces the first detailed timing, or adds one to an EDID that has none; false means the list
// refused it.
bool DetailedTimingPanel::storeTiming()
{
    DetailedResolutionListClass &list = m_edidModel->DetailedResolutions();
    return list.GetCount() == 0 ? list.Add(m_timingModel) : list.Set(0, m_timingModel);
}

QString DetailedTimingPanel::timingText() const
{
    char text[kTextSize];
    if (!m_timingModel.GetText(text, kTextSize, Dash()))
        return QString();
    return QString::fromUtf8(text);
}

bool DetailedTimingPanel::Export()
{
    // A missing path or EDID is logged without a box; the later failures show one.
    if (m_filePath.isEmpty()) {
        qWarning() << "File name is empry!";
        return false;
    }
    if (!m_loaded) {
        qWarning() << "No EDID was imported; nothing written to" << m_filePath;
        return false;
    }
    // The file must hold what the panel shows, or it is not written at all.
    if (!storeTiming()) {
        MessageBoxDialog::warning(this, tr("The timing is not valid and was not written!"), __FILE__, __LINE__,
                                  Q_FUNC_INFO);
        return false;
    }
    // Type 1 is written whatever the suffix of m_filePath. The byte array behind constData() lives
    // until the call has returned.
    if (!m_edidModel->Export(m_filePath, 1, timingText().toUtf8().constData())) {
        MessageBoxDialog::error(this, tr("Failed to write file!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    return true;
}

void DetailedTimingPanel::on_pushButtonImport_clicked()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Import"), QString(),
                                                      QString::fromUtf8(DisplayClass::GetImportFormats()));
    if (name.isEmpty())
        return;
    // Read into a model of its own, so that a refused file leaves the panel as it was.
    auto model = std::make_unique<DisplayClass>();
    if (!model->Import(name, true)) {
        MessageBoxDialog::error(this, tr("Failed to import file!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // m_filePath is not changed: the chosen file is a source, and Export() still writes to the
    // path given to Import().
    m_edidModel = std::move(model);
    m_loaded = true;
    // The timing is read into the model as it stands: the selected mode stays. The mode is applied
    // to what was read, as Import() applies its own, so that the same EDID gives the same bytes
    // whichever way it came in (and a second round trip the bytes of the first).
    DetailedResolutionClass timing = m_timingModel.GetType() == 0 ? m_timingModel : DetailedResolutionClass(0);
    // Unlike in Import(), an EDID without a readable detailed timing is accepted: the timing on
    // show stays, and storeTiming() offers it to the EDID on export.
    if (m_edidModel->DetailedResolutions().GetCount() > 0 && m_edidModel->DetailedResolutions().Get(0, timing)) {
        m_timingModel = timing;
        takeDigits();
        if (m_timingModel.GetTiming() >= 0)
            m_timingModel.SetTiming(m_timingModel.GetTiming());
        m_timingModel.UpdateReset();
    }
    refresh();
}

void DetailedTimingPanel::on_pushButtonExport_clicked()
{
    QString selectedFilter;
    QString name = QFileDialog::getSaveFileName(this, tr("Export"), QString(),
                                                QString::fromUtf8(DisplayClass::GetExportFormats()), &selectedFilter);
    if (name.isEmpty())
        return;
    name = withFilterSuffix(name, selectedFilter);
    const int type = exportType(name);
    // A refused timing does not stop this export, unlike Export(): the EDID goes out as it stands.
    const bool stored = storeTiming();
    // Type 0 is checked first, so an unlisted suffix writes nothing. The text passed is the name
    // without its last suffix: "a.b.bin" gives "a.b".
    if (type == 0
        || !m_edidModel->Export(name, type, QFileInfo(name).completeBaseName().toUtf8().constData())) {
        MessageBoxDialog::error(this, tr("Failed to write file!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The file holds the EDID without the timing on show; the operator must know.
    if (!stored)
        MessageBoxDialog::warning(this, tr("The timing is not valid and was not written!"), __FILE__, __LINE__,
                                  Q_FUNC_INFO);
}
