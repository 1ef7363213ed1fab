/*
 * Lets the operator choose the rows and columns of the output splicing and sends them to the
 * processor through the link. The form reads the device record once when it is built, and
 * whichever box changes is then stepped down until rows times columns fits the output count. Both
 * buttons end in apply, which accepts the enclosing frame after the processor took the setting; a
 * refused setting leaves the dialog open for another try.
 */
#include "MatrixSplicingConfigDialog.h"

#include "Common/MessageBoxDialog.h"
#include "Common/WaitScope.h"
#include "ProcLinkManage.h"
#include "ui_MatrixSplicingConfigWidget.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

MatrixSplicingConfigDialog::MatrixSplicingConfigDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(240, 160);
    setWindowTitle(tr("拼接设置"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new MatrixSplicingConfigWidget(this);
    setCentralWidget(m_widget);
}

MatrixSplicingConfigWidget::MatrixSplicingConfigWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MatrixSplicingConfigWidget)
{
    // setupUi connects the on_ slots by name, so values set further down already run the limit.
    // Until m_device is set, and for good if it stays null, the slots let a value through
    // unchecked.
    m_ui->setupUi(this);
    m_device = ProcLinkManage::getInstance()->getDevInfo(false);
    if (!m_device) {
        MessageBoxDialog::error(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The boxes limit each other as they are filled in, as when the operator types.
    m_ui->spinBoxRow->setValue(std::max(1, m_device->m));
    m_ui->spinBoxCol->setValue(std::max(1, m_device->n));
}

MatrixSplicingConfigWidget::~MatrixSplicingConfigWidget()
{
    delete m_ui;
}

// With 8 outputs and 3 columns, entering 4 gives 12, so the box steps to 3 (9) and then to 2 (6),
// where it rests. The product is taken in 64 bits so that large entries cannot overflow.
void MatrixSplicingConfigWidget::on_spinBoxRow_valueChanged(int value)
{
    // Each step down changes the value again, until the product fits or the box is at 1.
    if (m_device && qint64(value) * m_ui->spinBoxCol->value() > m_device->outputCount)
        m_ui->spinBoxRow->setValue(value - 1);
}

void MatrixSplicingConfigWidget::on_spinBoxCol_valueChanged(int value)
{
    if (m_device && qint64(value) * m_ui->spinBoxRow->value() > m_device->outputCount)
        m_ui->spinBoxCol->setValue(value - 1);
}

void MatrixSplicingConfigWidget::on_pushButtonOk_clicked()
{
    apply(1, m_ui->spinBoxRow->value(), m_ui->spinBoxCol->value());
}

void MatrixSplicingConfigWidget::on_pushButtonCancel_clicked()
{
    apply(0, 0, 0);
}

void MatrixSplicingConfigWidget::apply(int mode, int rows, int columns)
{
    WaitScope mask(this);
    if (!mask)
        return;
    if (!ProcLinkManage::getInstance()->setMatrixSplicing(mode, rows, columns)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    mask.hide();
    // A form whose direct parent is no dialog keeps the applied setting and closes nothing.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}
