#pragma once

#include "define.h"

#include <FancyDialog.h>

#include <QWidget>

namespace Ui {
class ChangePasswordDialog;
}

class ChangePasswordWidget;

// Frame of the password change of one account. The passwords typed leave the form with it.
class ChangePasswordDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);

    void setIndex(int index);
    ChangePasswordWidget *changePasswordWidget() const { return m_widget; }

    void done(int result) override;

private:
    ChangePasswordWidget *m_widget = nullptr;
};

// Old, new and confirmed password of one account. The old one is compared with the account as
// the Client holds it; Ok writes the whole account list and accepts the frame.
class ChangePasswordWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChangePasswordWidget(QWidget *parent = nullptr);
    ~ChangePasswordWidget() override;

    void setIndex(int index);
    // Empties the three password fields and the record's password.
    void forget();

    Ui::ChangePasswordDialog *ui() const { return m_ui; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    void initUi();

    Ui::ChangePasswordDialog *m_ui;
    NET_SDK::USER_INFO m_record;
};
