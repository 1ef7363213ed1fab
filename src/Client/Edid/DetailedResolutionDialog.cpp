/*
 * Edits a timing either as a stored output resolution (mode 0) or as the detailed timing of an
 * EDID file (mode 1). The dialog keeps the mode and the edit flag and passes its calls to the
 * inner widget, which looks back at its parent dialog to learn them. Set the mode first, then load
 * data with setIndex() or Import(). Ok checks the name, takes the wait mask, saves in the way of
 * the mode and accepts the dialog when that succeeded.
 */
#include "DetailedResolutionDialog.h"

#include "Common.h"
#include "Common/CommandTextValidator.h"
#include "Common/MessageBoxDialog.h"
#include "Common/WaitScope.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "ui_DetailedResolutionDialog.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

DetailedResolutionDialog::DetailedResolutionDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_resolutionWidget = new DetailedResolutionWidget;
    setCentralWidget(m_resolutionWidget);
    setFixedSize(480, 580);
}

// Mode 1 hides the name row, so setName(), which shows it again, has to be called after this.
// refresh() follows because the state of the Ok button depends on the mode.
void DetailedResolutionDialog::setMode(int mode)
{
    m_dialogMode = mode;
    Ui::DetailedResolutionDialog *ui = m_resolutionWidget->ui();
    ui->labelName->setVisible(mode == 0);
    ui->lineEditName->setVisible(mode == 0);
    ui->pushButtonImport->setVisible(mode == 1);
    ui->pushButtonExport->setVisible(mode == 1);
    if (mode == 0)
        ui->pushButtonOk->setText(tr("Ok"));
    m_resolutionWidget->refresh();
}

void DetailedResolutionDialog::setIndex(int index)
{
    m_resolutionWidget->setIndex(index);
}

bool DetailedResolutionDialog::Import(const QString &path)
{
    return m_resolutionWidget->Import(path);
}

bool DetailedResolutionDialog::Export()
{
    return m_resolutionWidget->Export();
}

void DetailedResolutionDialog::setName(const QString &name)
{
    Ui::DetailedResolutionDialog *ui = m_resolutionWidget->ui();
    ui->lineEditName->setText(name);
    ui->labelName->show();
    ui->lineEditName->show();
}

QString DetailedResolutionDialog::getName() const
{
    return m_resolutionWidget->ui()->lineEditName->text();
}

void DetailedResolutionDialog::showEvent(QShowEvent *event)
{
    // The title is chosen at show time, so setMode() and setEditFlag() may come in either order
    // before it.
    if (m_dialogMode != 0)
        setWindowTitle(tr("EDID设置"));
    else if (m_editing)
        setWindowTitle(tr("修改分辨率"));
    else
        setWindowTitle(tr("添加分辨率"));
    QCanpool::FancyDialog::showEvent(event);
}

DetailedResolutionWidget::DetailedResolutionWidget(QWidget *parent)
    : DetailedTimingPanel(0, parent)
    , m_ui(new Ui::DetailedResolutionDialog)
{
    m_ui->setupUi(this);
    bindForm(m_ui);
    initData();
    initUi();
    initConnect();
    initConfig();
}

DetailedResolutionWidget::~DetailedResolutionWidget()
{
    delete m_ui;
}

void DetailedResolutionWidget::initUi()
{
    m_ui->labelName->hide();
    m_ui->lineEditName->hide();
    // The name of an EDID slot goes into a command line.
    m_ui->lineEditName->setValidator(new CommandTextValidator(m_ui->lineEditName));
}

void DetailedResolutionWidget::initConnect()
{
}

// Gives null unless the widget sits directly in the dialog, as while the dialog is still
// constructing it; mode() then answers 0 and editing() false.
DetailedResolutionDialog *DetailedResolutionWidget::dialog() const
{
    return qobject_cast<DetailedResolutionDialog *>(parentWidget());
}

int DetailedResolutionWidget::mode() const
{
    return dialog() ? dialog()->getMode() : 0;
}

bool DetailedResolutionWidget::editing() const
{
    return dialog() && dialog()->getEditFlag();
}

void DetailedResolutionWidget::updateButtons(bool valid)
{
    // A record needs a valid timing only; an EDID slot needs its imported EDID too.
    const bool ready = valid && (mode() == 0 || isLoaded());
    m_ui->pushButtonOk->setEnabled(ready);
    m_ui->pushButtonExport->setEnabled(valid && isLoaded());
}

void DetailedResolutionWidget::setIndex(int index)
{
    m_targetIndex = index;
    const NET_SDK::RESOLUTION_INFO r = ResolutionManager::getInstance()->item(index);
    m_ui->lineEditName->setText(r.name);
    takeDigits();
    DetailedResolutionClass &t = m_timingModel;
    t.SetHFront(r.HFront);
    t.SetVFront(r.VFront);
    t.SetHBack(r.HBack);
    t.SetVBack(r.VBack);
    t.SetHActive(r.HActive);
    t.SetVActive(r.VActive);
    t.SetHTotal(r.HTotal);
    t.SetVTotal(r.VTotal);
    t.SetHSync(r.HSync);
    t.SetVSync(r.VSync);
    t.SetHPolarity(r.HPolarity != 0);
    t.SetVPolarity(r.VPolarity != 0);
    // Six significant digits of the clock are kept: 74.175824 goes in as 74.1758.
    t.SetPClock(TextToDecimal(QString::number(r.ClockRate, 'g', 6).toUtf8().constData(), m_pClockDigits));
    t.SetVRate(TextToDecimal(QString::number(r.Fps).toUtf8().constData(), m_vRateDigits));
    t.SetTiming(r.timing);
    // Import() reads EDID descriptors into a timing of type 0, so it starts a new one when it
    // meets this type 1.
    t.SetType(1);
    t.UpdateReset();
    refresh();
}

// Looks for m and d with 27 * m / d nearest to the clock; for a given d the best m is clock / 27 *
// d, rounded. For 148.5 the ratio is 5.5: d = 3 gives m = 17, or 153 MHz, too far off; d = 4 gives
// m = 22, exactly 148.5. The strict comparison keeps that first pair over later equal ones such as
// m = 33, d = 6.
void DetailedResolutionWidget::searchClock(double clockRate, int &dClock, int &mClock)
{
    // Single precision throughout, as the synthesiser's own tables were made.
    const float f = float(clockRate);
    const float q = f / 27.0f;
    float best = 1.0f;
    dClock = 0;
    mClock = 0;
    for (int d = 3; d <= 127; ++d) {
        const long m = std::lround(q * float(d));
        // For 27 MHz this skips d = 3 to 11, and the answer is 12 and 12. A clock of 0 has m = 0
        // throughout and gives 0 and 0.
        if (m < 12 || m > 4000)
            continue;
        const float e = std::fabs(float(m * 27) / float(d) - f);
        if (e < best) {
            dClock = d;
            mClock = int(m);
            best = e;
        }
    }
}

bool DetailedResolutionWidget::saveResolution(const QString &name)
{
    ResolutionManager *manager = ResolutionManager::getInstance();
    // Starts from the stored record, so fields that are not set below keep their values. An index
    // below 0 marks a record not yet in the list, which takes a free one.
    NET_SDK::RESOLUTION_INFO info = manager->item(m_targetIndex);
    info.name = name;
    if (info.index < 0)
        info.index = manager->getFreeIndex();
    const DetailedResolutionClass &t = m_timingModel;
    info.timing = t.GetTiming();
    info.HFront = t.GetHFront();
    info.VFront = t.GetVFront();
    info.HBack = t.GetHBack();
    info.VBack = t.GetVBack();
    info.HActive = t.GetHActive();
    info.VActive = t.GetVActive();
    info.HTotal = t.GetHTotal();
    info.VTotal = t.GetVTotal();
    info.HSync = t.GetHSync();
    info.VSync = t.GetVSync();
    info.HPolarity = t.GetHPolarity() ? 1 : 0;
    info.VPolarity = t.GetVPolarity() ? 1 : 0;
    char text[256];
    // A value that cannot be written as text leaves the record's own. Fps is a whole number, so
    // 59.94 is stored as 59.
    if (DecimalToText(t.GetPClock(), m_ui->lineEditPClock->maxLength(), m_pClockDigits, text, sizeof(text)))
        info.ClockRate = QString::fromUtf8(text).toDouble();
    if (DecimalToText(t.GetVRate(), m_ui->lineEditVRate->maxLength(), m_vRateDigits, text, sizeof(text)))
        info.Fps = int(QString::fromUtf8(text).toDouble());
    // Has to follow the new ClockRate, from which the divider and multiplier are derived.
    searchClock(info.ClockRate, info.DClock, info.MClock);
    qDebug() << "ClockRate" << info.ClockRate;
    qDebug() << "Fps" << info.Fps;
    qDebug() << "DClock" << info.DClock;
    qDebug() << "MClock" << info.MClock;

    QCoreApplication::processEvents();
    // In matrix mode the processor is asked first, so a refusal leaves the resolution list as it
    // was.
    if (ProcLinkManage::getInstance()->isMatrix() && !ProcLinkManage::getInstance()->setResolutionCustom(info)) {
        MessageBoxDialog::error(this, tr("保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    QCoreApplication::processEvents();
    if (!manager->add(info, true)) {
        MessageBoxDialog::error(this, tr("保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    return true;
}

void DetailedResolutionWidget::on_pushButtonOk_clicked()
{
    const QString name = m_ui->lineEditName->text().trimmed();
    if (name.isEmpty() && (mode() == 0 || editing())) {
        MessageBoxDialog::error(this, tr("名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A name given by setName() did not pass the typing filter; it must not reach a command.
    if (!CommandTextValidator::isCommandText(name)) {
        MessageBoxDialog::error(this, tr("名称不能包含回车、换行、“{”或“}”！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Held to the end of the slot, across the events processed in saveResolution(). If it is not
    // obtained, nothing is saved and the dialog stays open.
    WaitScope mask(this);
    if (!mask)
        return;
    const bool done = mode() != 0 ? Export() : saveResolution(name);
    if (done && dialog())
        dialog()->accept();
}
