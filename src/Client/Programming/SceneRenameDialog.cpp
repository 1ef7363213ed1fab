/*
 * Lets the operator type a new name for one scene and hands it back to the caller. The caller sets
 * the index and the present name before showing the dialog and reads getText() once it is
 * accepted. The inner widget applies the name rules of SceneSaveWidget and closes its host.
 */
#include "SceneRenameDialog.h"

#include "Common/CommandTextValidator.h"
#include "SceneSaveDialog.h"
#include "ui_SceneRenameDialog.h"

SceneRenameDialog::SceneRenameDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(320, 160);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("重命名场景"));
    m_widget = new SceneRenameWidget(this);
    setCentralWidget(m_widget);
}

void SceneRenameDialog::setIndex(int index)
{
    m_index = index;
    setWindowTitle(tr("场景") + QString::number(index + 1) + QStringLiteral("-") + tr("重命名"));
}

void SceneRenameDialog::setText(const QString &text)
{
    m_widget->ui()->lineEdit->setText(text);
}

QString SceneRenameDialog::getText() const
{
    return m_widget->ui()->lineEdit->text();
}

SceneRenameWidget::SceneRenameWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::SceneRenameDialog)
{
    m_ui->setupUi(this);
    // The name goes into the rename command: line and brace characters never reach it.
    m_ui->lineEdit->setValidator(new CommandTextValidator(m_ui->lineEdit));
}

SceneRenameWidget::~SceneRenameWidget()
{
    delete m_ui;
}

void SceneRenameWidget::on_pushButtonOk_clicked()
{
    if (!SceneSaveWidget::checkName(this, m_ui->lineEdit))
        return;
    // Only a direct QDialog parent is accepted; under another parent the button has no effect.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void SceneRenameWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}

void SceneRenameWidget::on_lineEdit_textChanged(const QString &text)
{
    // Also runs for names set by code: eleven three-byte characters make 33 bytes, so one is cut
    // and 30 remain.
    SceneSaveWidget::limitName(m_ui->lineEdit, text);
}
