/*
 * Loads the caption record of the current screen group into a form, lets the operator edit it, and
 * sends it back in two ways. Upload renders the text to a picture, transfers it in slices, tells
 * the processor which cells show it, and then applies the display values; Ok only applies the
 * values and needs an earlier upload. Both work on one record, m_info, while m_font holds the font
 * being edited and enters the record only after a successful transfer. Event processing can delete
 * the widget midway, so the longer paths check a guarded pointer before touching members again.
 */
#include "ScreenOSDDialog.h"

#include "AutoReport.h"
#include "CaptionPicture.h"
#include "Common/CustomColorDialog.h"
#include "Common/CustomFontDialog.h"
#include "Common/WaitScope.h"
#include "EditWindow.h"
#include "HisiCommunication.h"
#include "Common/MessageBoxDialog.h"
#include "Preview/PreviewLocker.h"
#include "ProcLinkManage.h"
#include "RememberedWindows.h"
#include "ui_ScreenOSDDialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFontDialog>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

ProcLinkManage *link()
{
    return ProcLinkManage::getInstance();
}

// Point sizes the caption font may have.
QFont boundedFont(QFont font)
{
    if (font.pointSize() >= 256)
        font.setPointSize(255);
    else if (font.pointSize() <= 0)
        font.setPointSize(12);
    return font;
}

} // namespace

ScreenOSDDialog::ScreenOSDDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(840, 630);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("大屏字幕设置"));
    m_widget = new ScreenOSDWidget(this);
    setCentralWidget(m_widget);
}

ScreenOSDWidget::ScreenOSDWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ScreenOSDDialog)
{
    // setupUi connects the on_<object>_<signal> slots by name. Renaming a slot or a form object
    // breaks its connection without a compile error.
    m_ui->setupUi(this);
}

ScreenOSDWidget::~ScreenOSDWidget()
{
    delete m_ui;
}

// Reloads the record at each show event, so edits that were not applied are replaced by what the
// link reports. Each spin box gets its maximum before its value, because setValue clamps to the
// range in force.
void ScreenOSDWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ProcLinkManage *proc = link();
    m_info = proc->getScreenOSDInfo();
    m_font = m_info.font;
    const QSize wall = proc->getScreenSize();
    m_ui->spinBoxX->setMaximum(wall.width());
    m_ui->spinBoxX->setValue(m_info.x);
    m_ui->spinBoxY->setMaximum(wall.height());
    m_ui->spinBoxY->setValue(m_info.y);
    // The shown width can exceed neither the wall nor the uploaded picture: a 5120 px picture on a
    // 3840 px wall allows 3840.
    m_ui->spinBoxWidth->setMaximum(std::min(wall.width(), m_info.width));
    m_ui->spinBoxWidth->setValue(m_info.w);
    m_ui->spinBoxHeight->setMaximum(wall.height());
    m_ui->spinBoxHeight->setValue(m_info.h);
    m_ui->spinBoxSpeed->setValue(m_info.speed);
    if (m_info.mode != 0) {
        // Mode 0 is a still caption and has no entry in the combo box; mode 3 selects index 2.
        // apply() does the reverse.
        m_ui->comboBoxDirection->setCurrentIndex(m_info.mode - 1);
    } else {
        m_ui->spinBoxSpeed->setValue(0);
        // Setting 0 on a box that already holds 0 emits no signal, so the combo box is disabled
        // here and not left to the speed slot.
        m_ui->comboBoxDirection->setEnabled(false);
    }
    m_ui->checkBoxVisable->setChecked(m_info.visible);
    m_ui->checkBoxBackGroundTransparent->setChecked(m_info.transparent);
    // A reported caption can be any length: the edit gets only what the command may carry.
    m_ui->textEdit->setPlainText(CaptionPicture::fitContent(CaptionPicture::lineText(m_info.content)));
    preview();
    // Over a serial link the caption can be applied but not uploaded.
    const bool network = proc->m_bTcp;
    m_ui->textEdit->setEnabled(network);
    m_ui->pushButtonFont->setEnabled(network);
    m_ui->pushButtonUpload->setEnabled(network);
}

// Redraws the edit field and the font label from m_info and m_font. It sends nothing to the
// processor.
void ScreenOSDWidget::preview()
{
    const QString background = m_info.transparent ? QStringLiteral("transparent") : m_info.background.name();
    m_ui->textEdit->setStyleSheet(
        QStringLiteral("background-color: %1;color: %2;").arg(background, m_info.foreground.name()));
    QPalette palette = m_ui->textEdit->palette();
    palette.setBrush(QPalette::Window, m_info.transparent ? QColor(0, 0, 0, 0) : m_info.background);
    m_ui->textEdit->setPalette(palette);
    m_ui->labelCurrentFont->setText(tr("字体：%1 | 大小：%2").arg(m_font.family()).arg(m_font.pointSize()));
    // The preview shows the family and style, not the size.
    QFont shown = m_font;
    // A widget font sized in pixels has no positive point size; 9 points stands in for it.
    shown.setPointSize(font().pointSize() > 0 ? font().pointSize() : 9);
    m_ui->labelCurrentFont->setFont(shown);
    m_ui->textEdit->setFont(shown);
}

void ScreenOSDWidget::on_textEdit_textChanged()
{
    const QString text = m_ui->textEdit->toPlainText();
    // One line of command text: line breaks become spaces, braces and control characters go,
    // and the caption keeps under 512 bytes.
    const QString line = CaptionPicture::fitContent(CaptionPicture::lineText(text));
    // setPlainText emits textChanged again, so this slot is re-entered. The comparison ends the
    // recursion once the text equals its cleaned form, and it leaves the cursor alone while
    // ordinary typing needs no correction.
    if (line != text) {
        m_ui->textEdit->setPlainText(line);
        m_ui->textEdit->moveCursor(QTextCursor::End);
    }
}

void ScreenOSDWidget::on_pushButtonFont_clicked()
{
    CustomFontDialog dialog(this);
    dialog.setCurrentFont(m_font);
    connect(&dialog, &CustomFontDialog::currentFontChanged, &dialog, [&dialog](const QFont &font) {
        // The corrected size lies within 1 to 255, so a further signal for it does nothing and the
        // two cannot chase each other.
        if (font.pointSize() >= 256 || font.pointSize() <= 0)
            dialog.setCurrentFont(boundedFont(font));
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = boundedFont(dialog.getCurrentFont());
    // The family goes into the caption command as it is.
    if (!ProcLinkManage::isCommandText(chosen.family())) {
        MessageBoxDialog::error(this, tr("字体名称无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_font = chosen;
    preview();
}

void ScreenOSDWidget::on_pushButtonForegroundColor_clicked()
{
    CustomColorDialog dialog(this);
    dialog.setCurrentColor(m_info.foreground);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_info.foreground = dialog.getCurrentColor();
    preview();
}

void ScreenOSDWidget::on_pushButtonBackgroundColor_clicked()
{
    CustomColorDialog dialog(this);
    dialog.setCurrentColor(m_info.background);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_info.background = dialog.getCurrentColor();
    preview();
}

void ScreenOSDWidget::on_checkBoxBackGroundTransparent_clicked()
{
    m_info.transparent = m_ui->checkBoxBackGroundTransparent->isChecked();
    preview();
}

// A speed of 0 means no movement, so a direction has no effect; apply() stores mode 0 in that
// case.
void ScreenOSDWidget::on_spinBoxSpeed_valueChanged(int value)
{
    m_ui->comboBoxDirection->setEnabled(value != 0);
}

void ScreenOSDWidget::on_pushButtonOk_clicked()
{
    // Without an uploaded picture there is nothing to display. upload() clears this flag before it
    // replaces the picture, so a failed upload also blocks Ok.
    if (!m_info.uploadFlag) {
        MessageBoxDialog::error(this, tr("请先上传字幕！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QStringList errors;
    // The texts are collected first and shown afterwards. If the events run inside apply() delete
    // the widget, the list is empty and the loop never uses it.
    apply(&errors);
    for (const QString &error : qAsConst(errors))
        MessageBoxDialog::error(this, error, __FILE__, __LINE__, Q_FUNC_INFO);
}

void ScreenOSDWidget::apply(QStringList *errors)
{
    const QPointer<ScreenOSDWidget> self(this);
    if (!link()->setScreenOSDVisible(false)) {
        errors->append(tr("关闭字幕失败！"));
        return;
    }
    QCoreApplication::processEvents();
    if (!self)
        return;
    // Clearing the lowest bit makes the horizontal position and width even: 101 becomes 100, and
    // 100 stays.
    m_info.x = m_ui->spinBoxX->value() & ~1;
    m_info.y = m_ui->spinBoxY->value();
    m_info.w = m_ui->spinBoxWidth->value() & ~1;
    m_info.h = m_ui->spinBoxHeight->value();
    m_info.visible = m_ui->checkBoxVisable->isChecked();
    m_info.speed = m_ui->spinBoxSpeed->value();
    // The combo index is shifted by one because 0 is reserved for a still caption: index 2 with
    // speed 5 gives mode 3, with speed 0 it gives mode 0.
    m_info.mode = m_info.speed > 0 ? m_ui->comboBoxDirection->currentIndex() + 1 : 0;
    if (EditWindow *page = EditWindow::getInstance())
        page->setScreenOSD(m_info, true);
}

// Turns the outcome of upload() into boxes. Done with an empty error is a success, done with a
// text is a warning, not done with a text is an error, and not done without a text ends silently.
void ScreenOSDWidget::on_pushButtonUpload_clicked()
{
    const QPointer<ScreenOSDWidget> self(this);
    QString error;
    QStringList notes;
    const bool done = upload(&error, &notes);
    if (!self)
        return;
    for (const QString &note : qAsConst(notes))
        MessageBoxDialog::error(this, note, __FILE__, __LINE__, Q_FUNC_INFO);
    if (!self)
        return;
    if (!done) {
        if (!error.isEmpty())
            MessageBoxDialog::error(this, error, __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (error.isEmpty())
        MessageBoxDialog::success(this, tr("上传字幕成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::warning(this, error, __FILE__, __LINE__, Q_FUNC_INFO);
}

bool ScreenOSDWidget::upload(QString *error, QStringList *notes)
{
    ProcLinkManage *proc = link();
    HisiCommunication *board = HisiCommunication::getInstance();
    const QPointer<ScreenOSDWidget> self(this);

    const QString text = CaptionPicture::lineText(m_ui->textEdit->toPlainText());
    if (text.trimmed().isEmpty()) {
        m_ui->textEdit->setFocus();
        *error = tr("请填写字幕内容！");
        return false;
    }
    const QSize wall = proc->getScreenSize();
    // The size is checked before the wait mask and before any command, so a caption that is too
    // large leaves the processor and the windows as they were.
    const CaptionPicture::Layout layout = CaptionPicture::measure(text, m_font, wall.width());
    m_ui->textEdit->setPlainText(layout.content);
    if (layout.height > wall.height()) {
        *error = tr("字幕超出了大屏高度！");
        return false;
    }
    if (layout.width > CaptionPicture::kMaxWidth) {
        *error = tr("字幕超出了最大宽度！");
        return false;
    }
    if (layout.height > CaptionPicture::kMaxHeight) {
        *error = tr("字幕超出了最大高度！");
        return false;
    }

    WaitScope mask(this, this, parentWidget());
    // Returns with an empty error, so the caller shows no box.
    if (!mask)
        return false;
    const int group = proc->currentGroupIndex();

    // The old caption is hidden and marked as not uploaded before its picture is replaced. A
    // failure further down leaves the record in that state.
    if (m_info.uploadFlag) {
        m_ui->checkBoxVisable->setChecked(false);
        m_info.uploadFlag = 0;
        m_info.visible = false;
        if (!proc->setScreenOSDVisible(false)) {
            *error = tr("关闭字幕失败！");
            return false;
        }
    }
    // This comes before the windows are cleared, so a refusal here has nothing to reopen.
    if (!board->deleteOSD(group)) {
        *error = tr("上传字幕失败！");
        return false;
    }

    AutoReport report;
    // From here every way out opens the wall's windows again first.
    RememberedWindows remembered;
    // Guarded because the event processing below may delete the page before it is used again.
    QPointer<EditWindow> page = EditWindow::getInstance();
    if (page)
        page->clearWindow(false);
    if (!proc->clearWindow()) {
        // Nothing was closed: the wall is drawn again as the processor holds it.
        remembered.reopen();
        *error = tr("清除窗口失败！");
        return false;
    }

    // Common exit for failures after the windows were cleared: it reopens them and, if for example
    // 2 could not be restored, adds that count as a second line to the text.
    const auto fail = [&](const QString &text) {
        const int lost = remembered.reopen();
        *error = lost ? text + QLatin1Char('\n') + tr("%1个窗口未能恢复！").arg(lost) : text;
        return false;
    };

    const int width = layout.width;
    const int height = layout.height;
    // The third argument is 1 before the slices and 0 in the matching call after them; both calls
    // give the size of the whole picture.
    if (!proc->setImageTransFlag(1, 0, 1, width, height))
        return fail(tr("上传字幕失败！"));
    const QImage picture = CaptionPicture::render(layout.padded, m_font, width, height);
    if (picture.isNull())
        return fail(tr("上传字幕失败！"));
    // The live preview pauses for the transfer; it plays again when the upload ends, before
    // any box.
    PreviewLocker preview;
    const QList<QRect> slices = CaptionPicture::slices(width, height);
    for (int i = 0; i < slices.size(); ++i) {
        const QImage slice = picture.copy(slices.at(i));
        // A slice goes out over the board link first, and its index and own size are then given to
        // the processor. If the first step fails, the second is not tried.
        if (!board->uploadOSD(slice, group, i) || !proc->setImageArgs(i, -1, slice.width(), slice.height()))
            return fail(tr("上传字幕失败！"));
        QCoreApplication::processEvents();
        if (!self)
            return false;
    }
    if (!proc->setImageTransFlag(1, 0, 0, width, height))
        return fail(tr("上传字幕失败！"));

    // The first row of the wall takes the picture.
    const NET_SDK::SCREEN_GROUP_INFO groupInfo = proc->getScreenGroupInfo();
    QString cells;
    int count = 0;
    // A group of 4 columns looks up indices 0 to 3. Cells that are absent or have a negative
    // index, group or output are left out of both the list and the count.
    for (int j = 0; j < groupInfo.col; ++j) {
        NET_SDK::SCREEN_MAP_INFO key{};
        key.index = j;
        const auto cell = groupInfo.cells.find(key);
        if (cell == groupInfo.cells.end() || cell->index < 0 || cell->screenGroup < 0 || cell->outch < 0)
            continue;
        // Outputs are numbered from 1 and the width is given in units of 16 px: output 2 at 1920,0
        // with a 1600 x 64 picture adds ",3,1920,0,100,64".
        cells += QStringLiteral(",%1,%2,%3,%4,%5").arg(cell->outch + 1).arg(cell->x).arg(cell->y).arg(width / 16).arg(height);
        ++count;
    }
    // The header holds the count, so the cells are gathered first. Group 0 with 2 cells and that
    // picture starts with "1600,64,1,2".
    if (!proc->setImageSnap(QStringLiteral("%1,%2,%3,%4").arg(width).arg(height).arg(group + 1).arg(count) + cells))
        return fail(tr("上传字幕失败！"));

    // apply() reads visibility, width and height from the form, so the form must hold the new
    // values before it is called.
    m_ui->checkBoxVisable->setChecked(true);
    m_info.uploadFlag = 1;
    m_info.content = layout.content;
    m_info.font = m_font;
    m_info.width = width;
    m_info.height = height;
    m_ui->spinBoxWidth->setMaximum(std::min(width, wall.width()));
    m_ui->spinBoxHeight->setMaximum(height);
    m_ui->spinBoxWidth->setValue(width);
    m_ui->spinBoxHeight->setValue(height);
    // A refusal to hide the caption goes to the notes only; the upload still counts as done.
    apply(notes);
    QCoreApplication::processEvents();
    if (!self)
        return false;

    if (groupInfo.bkgValid) {
        if (page)
            page->openWindowBKG();
        if (!proc->setScreenBKGFlag(true))
            return fail(tr("开启底图失败！"));
        // The page is both the timer's context and a guarded pointer, so a page deleted within the
        // 100 ms is not called.
        if (page)
            QTimer::singleShot(100, page, [page] {
                if (page)
                    page->downloadBKG();
            });
    }
    const int lost = remembered.reopen();
    // A text together with a true result makes the caller show a warning in place of the success
    // box.
    if (lost)
        *error = tr("上传字幕成功，但有%1个窗口未能恢复！").arg(lost);
    return true;
}
