/*
 * Builds the login window: a frame in the theme's colours around a form with user name, password
 * and buttons. The frame creates the form and makes it its central widget. The form builds its
 * children in code, gives them object names and, as its last step, connects its slots by those
 * names. Set opens the connection settings as a modal dialog on top of the form.
 */
#include "LoginDialog.h"

#include "CommunicateSettingDialog.h"
#include "FancyBar.h"
#include "Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LoginDialog::LoginDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(480, 360);
    setWindowTitle(tr("Tessellon"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new LoginWidget(this);
    setCentralWidget(m_widget);
    fancyBar()->setHoverColor(Theme::g_fancyBarHoverColor);
    fancyBar()->setPressColor(Theme::g_fancyBarPressColor);
    fancyBar()->setTextColor(Theme::g_fancyBarTextColor);
    fancyBar()->setBackgroundColor(Theme::g_fancyBarBackgroundColor);
}

LoginWidget::LoginWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(72, 9, 72, 24);

    auto *info = new QLabel(tr("User Login"), this);
    info->setObjectName(QStringLiteral("labelInfo"));
    info->setAlignment(Qt::AlignCenter);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("lineEditUsername"));
    m_user->setPlaceholderText(tr("User name"));
    m_user->setMaxLength(16);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("lineEditPassword"));
    m_password->setPlaceholderText(tr("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(16);

    // Created without a parent; addLayout() below hands it to the column layout, which then owns
    // it.
    auto *row = new QHBoxLayout;
    auto *remember = new QCheckBox(tr("记住密码"), this);
    remember->setObjectName(QStringLiteral("checkBoxRemember"));
    m_ok = new QPushButton(tr("Ok"), this);
    m_ok->setObjectName(QStringLiteral("pushButtonOk"));
    m_ok->setEnabled(false);
    m_set = new QPushButton(tr("Set"), this);
    m_set->setObjectName(QStringLiteral("pushButtonSet"));
    row->addWidget(remember);
    row->addWidget(m_ok);
    row->addWidget(m_set);

    layout->addWidget(info);
    layout->addWidget(m_user);
    layout->addWidget(m_password);
    layout->addLayout(row);
    // Matches slots to children by object name, so it must run after the children exist and are
    // named: "pushButtonSet" plus clicked() finds on_pushButtonSet_clicked(). Renaming only one
    // side breaks the button.
    QMetaObject::connectSlotsByName(this);
}

void LoginWidget::on_pushButtonSet_clicked()
{
    // Lives on the stack: exec() returns once the dialog is closed, and it is destroyed right
    // after.
    CommunicateSettingDialog dialog(this);
    dialog.exec();
}
