/*
 * Lets the operator change one account's password: the frame holds the form, and the form checks
 * the input and saves through UserManager. setIndex() has to run before the form is used, as it
 * supplies the record that Ok compares with and modifies. Ok and Cancel close the frame through
 * accept() and reject(), which both end in done(), where the passwords are wiped.
 */
#include "ChangePasswordDialog.h"

#include "Common/MessageBoxDialog.h"
#include "Common/WaitScope.h"
#include "UserManager.h"
#include "ui_ChangePasswordDialog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(480, 360);
    setWindowTitle(tr("Change Password"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new ChangePasswordWidget(this);
    setCentralWidget(m_widget);
}

void ChangePasswordDialog::setIndex(int index)
{
    m_widget->setIndex(index);
}

// The wipe also empties the password in the held record, so setIndex() must run again before the
// dialog is reused.
void ChangePasswordDialog::done(int result)
{
    m_widget->forget();
    QCanpool::FancyDialog::done(result);
}

ChangePasswordWidget::ChangePasswordWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ChangePasswordDialog)
{
    initUi();
}

ChangePasswordWidget::~ChangePasswordWidget()
{
    delete m_ui;
}

void ChangePasswordWidget::initUi()
{
    m_ui->setupUi(this);
    // The pattern admits one or more characters other than a space. An empty field counts as
    // unfinished input, so it can still be cleared, and Ok tests for it itself. Each field owns
    // its validator.
    for (QLineEdit *edit : {m_ui->lineEditPasswordOld, m_ui->lineEditPasswordNew, m_ui->lineEditPasswordConfirm})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), edit));
}

void ChangePasswordWidget::setIndex(int index)
{
    m_record = UserManager::getInstance()->getUserInfo(index);
    m_ui->lineEditUsername->setText(m_record.name);
}

void ChangePasswordWidget::on_pushButtonOk_clicked()
{
    const QString oldPassword = m_ui->lineEditPasswordOld->text().trimmed();
    const QString newPassword = m_ui->lineEditPasswordNew->text().trimmed();
    const QString confirm = m_ui->lineEditPasswordConfirm->text().trimmed();
    // The checks run before anything is written, and each one returns with the focus on the field
    // to correct.
    if (newPassword.isEmpty()) {
        MessageBoxDialog::error(this, tr("Password cannot be empty!"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditPasswordNew->setFocus();
        return;
    }
    if (newPassword != confirm) {
        MessageBoxDialog::error(this, tr("新密码和确认密码不一致！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditPasswordConfirm->setFocus();
        return;
    }
    if (oldPassword != m_record.password) {
        MessageBoxDialog::error(this, tr("旧密码错误！"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditPasswordOld->setFocus();
        return;
    }

    WaitScope mask(this);
    if (!mask)
        return;
    // The new password goes into a copy. If saving fails, m_record still holds the old one and a
    // second attempt compares correctly.
    NET_SDK::USER_INFO record = m_record;
    record.password = newPassword;
    if (!UserManager::getInstance()->modify(record.index, record)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_record = record;
    mask.hide();
    // The cast gives null when the parent is not a dialog; the password is then saved but nothing
    // closes.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void ChangePasswordWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}

void ChangePasswordWidget::forget()
{
    m_ui->lineEditPasswordOld->clear();
    m_ui->lineEditPasswordNew->clear();
    m_ui->lineEditPasswordConfirm->clear();
    m_record.password.clear();
}
