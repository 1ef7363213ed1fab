/*
 * Edits a screen group record that belongs to the page. Binding a record copies its values into
 * the controls; Apply copies the controls back into the same record and then signals the page,
 * while Rename goes to the processor first and touches the record only on success. The LCD/LED
 * choice also decides whether gaps can be entered and whether the property panel below is usable.
 * The record must outlive the binding, because the panel keeps a bare pointer to it.
 */
#include "ScreenWindowAttributWidget.h"

#include "Common/CommandTextValidator.h"
#include "Common/MessageBoxDialog.h"
#include "Common/NameLength.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ResolutionManager.h"
#include "UINodeAttrControl.h"
#include "ui_ScreenWindowAttributWidget.h"

#include <QVBoxLayout>

ScreenWindowAttributWidget::ScreenWindowAttributWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ScreenWindowAttributWidget)
{
    m_ui->setupUi(this);
    m_ui->lineEditScreenName->setValidator(new CommandTextValidator(m_ui->lineEditScreenName));
    m_hostLayout = new QVBoxLayout(m_ui->widget);
    m_hostLayout->setContentsMargins(0, 0, 0, 0);
}

ScreenWindowAttributWidget::~ScreenWindowAttributWidget()
{
    delete m_ui;
}

void ScreenWindowAttributWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Filled again at each show, so the box follows the resolution manager's current list.
    fillResolutions();
}

void ScreenWindowAttributWidget::fillResolutions()
{
    QComboBox *combo = m_ui->comboBoxResolution;
    // -2 stands for "nothing chosen". The choice is remembered by resolution index, not by row,
    // since rows may shift when the list is rebuilt.
    const int shown = combo->currentData().isValid() ? combo->currentData().toInt() : -2;
    RallBlockSignal block(combo);
    combo->clear();
    for (const NET_SDK::RESOLUTION_INFO &resolution : ResolutionManager::getInstance()->itemList())
        combo->addItem(resolution.name, resolution.index);
    if (shown != -2)
        combo->setCurrentIndex(combo->findData(shown));
}

// Without a device this gives 0. The value > 1 tests in the row and column slots then stop the
// stepping at 1.
int ScreenWindowAttributWidget::maxScreens()
{
    const NET_SDK::PDEV_INFO dev = ProcLinkManage::getInstance()->getDevInfo(false);
    return dev ? dev->outputCount : 0;
}

void ScreenWindowAttributWidget::setCurrentScreenGroupInfo(NET_SDK::SCREEN_GROUP_INFO *group)
{
    m_screenGroupInfo = group;
    if (!group)
        return;
    m_ui->lineEditScreenName->setText(group->name);
    // click() and not setChecked(): the slots hang on clicked(), which setChecked() does not emit.
    // It comes before the gaps are filled in, because the LED slot sets them to 0.
    if (group->type != 0)
        m_ui->radioButtonLED->click();
    else
        m_ui->radioButtonLCD->click();
    // Shown as stored: the limits are for the operator's changes.
    for (QSpinBox *box : {m_ui->spinBoxRow, m_ui->spinBoxCol, m_ui->spinBoxEdgeHorizontal, m_ui->spinBoxEdgeVertical})
        box->blockSignals(true);
    // With signals on, the limit would act on half-loaded values: with 16 outputs and the panel at
    // 4 x 4, a stored 8 x 2 would first give 8 x 4 = 32 and push the rows back to 4.
    m_ui->spinBoxRow->setValue(group->row);
    m_ui->spinBoxCol->setValue(group->col);
    m_ui->spinBoxEdgeHorizontal->setValue(group->hspacing);
    m_ui->spinBoxEdgeVertical->setValue(group->vspacing);
    for (QSpinBox *box : {m_ui->spinBoxRow, m_ui->spinBoxCol, m_ui->spinBoxEdgeHorizontal, m_ui->spinBoxEdgeVertical})
        box->blockSignals(false);
    // A record can be bound before the panel was first shown, when the box is still empty.
    if (m_ui->comboBoxResolution->count() == 0)
        fillResolutions();
    RallBlockSignal block(m_ui->comboBoxResolution);
    m_ui->comboBoxResolution->setCurrentIndex(m_ui->comboBoxResolution->findText(
        ResolutionManager::getInstance()->item(group->res).name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The old panel goes by deleteLater(), so it survives until control is back in the event loop, in
// case the selection changed from inside one of its own handlers. Until then it still sits in the
// layout, and the new panel is inserted above it.
void ScreenWindowAttributWidget::setCurrentAttrNode(NDNodeBase *node)
{
    if (m_propertyWidget)
        m_propertyWidget->deleteLater();
    m_propertyWidget = nullptr;
    QWidget *panel = UINodeAttrControl::createNodeWidget(node);
    if (!panel)
        return;
    m_propertyWidget = panel;
    m_hostLayout->insertWidget(0, panel);
    // The same rule as in the LCD and LED slots, applied here because a new panel appears without
    // a click.
    panel->setEnabled(m_ui->radioButtonLED->isChecked());
}

void ScreenWindowAttributWidget::on_lineEditScreenName_textChanged(const QString &text)
{
    keepWithinBytes(m_ui->lineEditScreenName, text);
}

void ScreenWindowAttributWidget::on_radioButtonLCD_clicked()
{
    m_ui->spinBoxEdgeHorizontal->setEnabled(true);
    m_ui->spinBoxEdgeVertical->setEnabled(true);
    // LCD screens stay on the grid.
    if (m_propertyWidget)
        m_propertyWidget->setEnabled(false);
}

void ScreenWindowAttributWidget::on_radioButtonLED_clicked()
{
    m_ui->spinBoxEdgeHorizontal->setValue(0);
    m_ui->spinBoxEdgeVertical->setValue(0);
    m_ui->spinBoxEdgeHorizontal->setEnabled(false);
    m_ui->spinBoxEdgeVertical->setEnabled(false);
    if (m_propertyWidget)
        m_propertyWidget->setEnabled(true);
}

void ScreenWindowAttributWidget::on_spinBoxRow_valueChanged(int value)
{
    // Stepping back re-runs this until the wall keeps to the processor's outputs.
    if (value > 1 && value * m_ui->spinBoxCol->value() > maxScreens())
        m_ui->spinBoxRow->setValue(value - 1);
}

void ScreenWindowAttributWidget::on_spinBoxCol_valueChanged(int value)
{
    if (value > 1 && value * m_ui->spinBoxRow->value() > maxScreens())
        m_ui->spinBoxCol->setValue(value - 1);
}

void ScreenWindowAttributWidget::on_spinBoxEdgeHorizontal_editingFinished()
{
    // Gaps are even.
    const int value = m_ui->spinBoxEdgeHorizontal->value();
    // 7 becomes 6. Done when editing ends and not at each change: typing 12 passes through 1,
    // which would be turned into 0 at once.
    if (value % 2 != 0)
        m_ui->spinBoxEdgeHorizontal->setValue(value - 1);
}

void ScreenWindowAttributWidget::on_spinBoxEdgeVertical_editingFinished()
{
    const int value = m_ui->spinBoxEdgeVertical->value();
    if (value % 2 != 0)
        m_ui->spinBoxEdgeVertical->setValue(value - 1);
}

void ScreenWindowAttributWidget::on_pushButtonRename_clicked()
{
    if (!m_screenGroupInfo)
        return;
    const QString name = m_ui->lineEditScreenName->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxDialog::error(nullptr, tr("The name cannot be empty!"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditScreenName->setFocus();
        return;
    }
    // The processor is asked first; if it refuses, the record keeps its old name and the page's
    // tab is not touched.
    if (!ProcLinkManage::getInstance()->reNameScreenGroup(m_screenGroupInfo->index, name)) {
        MessageBoxDialog::error(nullptr, tr("Failed to modify the name!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_screenGroupInfo->name = name;
    emit rename();
}

void ScreenWindowAttributWidget::on_pushButtonApply_clicked()
{
    if (!m_screenGroupInfo)
        return;
    // A reference, so these assignments change the page's own record. The cells are left alone:
    // the page lays them out again when apply() arrives, which is why the signal comes last.
    NET_SDK::SCREEN_GROUP_INFO &group = *m_screenGroupInfo;
    group.name = m_ui->lineEditScreenName->text().trimmed();
    group.type = m_ui->radioButtonLCD->isChecked() ? 0 : 1;
    group.row = m_ui->spinBoxRow->value();
    group.col = m_ui->spinBoxCol->value();
    group.hspacing = m_ui->spinBoxEdgeHorizontal->value();
    group.vspacing = m_ui->spinBoxEdgeVertical->value();
    group.res = m_ui->comboBoxResolution->currentData().toInt();
    emit apply();
}
