#include "SceneSaveDialog.h"

#include "Common/CommandTextValidator.h"
#include "Common/MessageBoxDialog.h"
#include "ProcLinkManage.h"
#include "ui_SceneSaveDialog.h"

#include <QPointer>

SceneSaveDialog::SceneSaveDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 180);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("保存场景"));
    m_widget = new SceneSaveWidget(this);
    setCentralWidget(m_widget);
}

void SceneSaveDialog::setIndex(int index)
{
    m_widget->ui()->spinBox->setValue(index + 1);
}

int SceneSaveDialog::getIndex() const
{
    return m_widget->ui()->spinBox->value() - 1;
}

QString SceneSaveDialog::getText() const
{
    return m_widget->ui()->lineEdit->text();
}

SceneSaveWidget::SceneSaveWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SceneSaveDialog)
{
    m_ui->setupUi(this);
    // The name goes into the save command: line and brace characters never reach it.
    m_ui->lineEdit->setValidator(new CommandTextValidator(m_ui->lineEdit));
}

SceneSaveWidget::~SceneSaveWidget()
{
    delete m_ui;
}

bool SceneSaveWidget::checkName(QWidget *parent, QLineEdit *edit)
{
    if (!edit->text().trimmed().isEmpty())
        return true;
    MessageBoxDialog::error(parent, tr("场景名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
    edit->setFocus();
    return false;
}

void SceneSaveWidget::limitName(QLineEdit *edit, const QString &text)
{
    // Setting the shorter text raises textChanged again, so the name loses one character at a
    // time from its end until it keeps to the processor's 32 bytes.
    if (text.toUtf8().size() > kMaxNameBytes)
        edit->setText(text.left(text.size() - 1));
}

void SceneSaveWidget::on_pushButtonOk_clicked()
{
    if (!checkName(this, m_ui->lineEdit))
        return;
    // One scene per number on the processor, whatever wall it belongs to: a held number is
    // overwritten only when the operator says so.
    const QPointer<SceneSaveWidget> self(this);
    const int index = m_ui->spinBox->value() - 1;
    if (ProcLinkManage::getInstance()->getSceneInfo(index).index >= 0
        && (MessageBoxDialog::question(this, tr("场景%1已存在，是否覆盖？").arg(index + 1), __FILE__, __LINE__, Q_FUNC_INFO) != 1
            || !self))
        return;
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void SceneSaveWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}

void SceneSaveWidget::on_lineEdit_textChanged(const QString &text)
{
    limitName(m_ui->lineEdit, text);
}

void SceneSaveWidget::on_spinBox_valueChanged(int value)
{
    const NET_SDK::SCENE_INFO scene = ProcLinkManage::getInstance()->getSceneInfo(value - 1);
    if (scene.index >= 0)
        m_ui->lineEdit->setText(scene.name);
    else
        m_ui->lineEdit->setText(tr("场景") + QString::number(value));
}
