/*
 * Edits one user account, new or existing, through a form whose rights are a tree of check boxes.
 * setIndex() must run first: it copies the account into m_record, fills the form and builds the
 * tree, with m_items mapping each right's flag to its tree item. A change in the tree spreads down
 * to the children and up to the parent. Ok builds a changed copy of the record, checks that a user
 * manager would remain, saves it and closes the dialog; closing also erases the password held
 * here.
 */
#include "AddUserDialog.h"

#include "Common/MessageBoxDialog.h"
#include "Common/WaitScope.h"
#include "ProcLinkManage.h"
#include "UserManager.h"
#include "UserRights.h"
#include "ui_AddUserDialog.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTreeWidgetItem>

AddUserDialog::AddUserDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    resize(420, 620);
    setWindowTitle(tr("New User"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_widget = new AddUserWidget(this);
    setCentralWidget(m_widget);
}

void AddUserDialog::setIndex(int index)
{
    if (index >= 0)
        setWindowTitle(tr("Edit User"));
    m_widget->setIndex(index);
}

// Accepting and rejecting both end here, so the password is dropped whichever way the dialog
// closes.
void AddUserDialog::done(int result)
{
    m_widget->forget();
    QCanpool::FancyDialog::done(result);
}

AddUserWidget::AddUserWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AddUserDialog)
{
    initUi();
}

AddUserWidget::~AddUserWidget()
{
    // Must run while the tree still exists, because it asks each item whether a tree owns it.
    deleteDetachedItems();
    delete m_ui;
}

void AddUserWidget::initUi()
{
    m_ui->setupUi(this);
    // The validator matches the whole input, so names take only ASCII letters and digits. An empty
    // field is still possible and is refused on Ok.
    m_ui->lineEditUsername->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), this));
    m_ui->lineEditPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), this));
}

QTreeWidgetItem *AddUserWidget::item(int flag) const
{
    return flag >= 1 && flag < UserRights::kFlagCount ? m_items[size_t(flag)] : nullptr;
}

bool AddUserWidget::isOwnAccount() const
{
    // A new record has an index below 0 and so is never the operator's own account.
    return m_record.index >= 0 && m_record.index == UserManager::getInstance()->getCurrent().index;
}

// Loads the account for editing, or an empty record for a new one. Fields are only hidden or
// disabled here and never restored, so one widget serves one account.
void AddUserWidget::setIndex(int index)
{
    // Compared by the argument because m_record is not loaded yet, which isOwnAccount() would
    // need.
    const bool own = index >= 0 && index == UserManager::getInstance()->getCurrent().index;
    if (index >= 0) {
        m_ui->lineEditUsername->setEnabled(false);
        m_ui->label_password->hide();
        m_ui->lineEditPassword->hide();
    }
    // Operators cannot change their own rights or validity.
    if (own) {
        m_ui->treeWidget->setEnabled(false);
        m_ui->radioButtonValid->setEnabled(false);
        m_ui->radioButtonInvalid->setEnabled(false);
    }
    // For -1 the manager's empty record: valid, every right set.
    m_record = UserManager::getInstance()->getUserInfo(index);
    m_ui->lineEditUsername->setText(m_record.name);
    // An existing account's password stays in the record; the form never shows it.
    m_ui->lineEditPassword->clear();
    m_ui->lineEditComment->setText(m_record.comment);
    if (m_record.flags[UserRights::Valid])
        m_ui->radioButtonValid->setChecked(true);
    else
        m_ui->radioButtonInvalid->setChecked(true);
    buildTree();
}

void AddUserWidget::deleteDetachedItems()
{
    // Items in the tree belong to it; only an item left out of it is ours to delete.
    for (QTreeWidgetItem *&item : m_items) {
        if (item && !item->parent() && !item->treeWidget())
            delete item;
        item = nullptr;
    }
}

void AddUserWidget::buildTree()
{
    using namespace UserRights;
    // This must come before clear(): clear() deletes the items in the tree, and the ownership test
    // would then read freed pointers.
    deleteDetachedItems();
    m_ui->treeWidget->clear(); // deletes the items placed in the tree
    const bool matrix = ProcLinkManage::getInstance()->isMatrix();
    // Creates the item for one flag with its stored state and registers it in m_items, from where
    // Ok reads it back.
    const auto make = [this](int flag, const QString &text) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, text);
        item->setCheckState(0, m_record.flags[flag] ? Qt::Checked : Qt::Unchecked);
        m_items[size_t(flag)] = item;
        return item;
    };
    // Filled before they enter the tree, so filling starts no cascade.
    QTreeWidgetItem *all = make(All, tr("All"));
    all->addChild(make(Programming, matrix ? tr("Switch Module") : tr("Programming Module")));
    all->addChild(make(Device, tr("Device Module")));
    all->addChild(make(Peripherals, tr("Peripherals Module")));
    all->addChild(make(Configuration, tr("Configuration Module")));
    QTreeWidgetItem *settings = make(Settings, tr("Settings Module"));
    all->addChild(settings);
    settings->addChild(make(Users, tr("User Management")));
    settings->addChild(make(Resolutions, tr("Resolution Management")));
    QTreeWidgetItem *edid = make(Edid, tr("EDID Management"));
    // Outside matrix mode this item stays out of the tree but remains in m_items. Ok can therefore
    // still read it, and the stored right survives an edit in which it was not visible.
    if (matrix)
        settings->addChild(edid);
    settings->addChild(make(Decoders, tr("IPC Management")));
    settings->addChild(make(Backup, tr("Backup Management")));
    settings->addChild(make(Network, tr("Network Settings")));
    settings->addChild(make(Upgrade, tr("Firmware Update")));
    settings->addChild(make(Reset, tr("Reset")));
    settings->addChild(make(Other, tr("Other")));
    m_ui->treeWidget->addTopLevelItem(all);
    all->setExpanded(true);
}

void AddUserWidget::on_treeWidget_itemChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    const Qt::CheckState state = item->checkState(0);
    // A partial state describes a mix among the children, so it is not pushed down to them.
    // Setting a child emits this signal again for that child; a child already in the state emits
    // nothing, which ends the recursion.
    if (state != Qt::PartiallyChecked) {
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, state);
    }
    updateParentItem(item);
}

void AddUserWidget::updateParentItem(QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return;
    // Looks at direct children only: with 8 children, 8 checked gives checked and 3 checked gives
    // partial. A changed parent emits the signal itself, which carries the update one level
    // higher.
    int checked = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->checkState(0) == Qt::Checked)
            ++checked;
    }
    if (checked == 0)
        parent->setCheckState(0, Qt::Unchecked);
    else if (checked == parent->childCount())
        parent->setCheckState(0, Qt::Checked);
    else
        parent->setCheckState(0, Qt::PartiallyChecked);
}

void AddUserWidget::on_pushButtonOk_clicked()
{
    UserManager *users = UserManager::getInstance();
    const bool creating = m_record.index < 0;
    const QString name = m_ui->lineEditUsername->text().trimmed();
    // For an existing account the stored password is passed on unchanged, since its field is
    // hidden and empty.
    const QString password = creating ? m_ui->lineEditPassword->text().trimmed() : m_record.password;
    const QString comment = m_ui->lineEditComment->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxDialog::error(this, tr("User name cannot be empty!"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditUsername->setFocus();
        return;
    }
    if (password.isEmpty()) {
        MessageBoxDialog::error(this, tr("Password cannot be empty!"), __FILE__, __LINE__, Q_FUNC_INFO);
        m_ui->lineEditPassword->setFocus();
        return;
    }
    // Only a new account is tested, because an existing one would find itself under its own name.
    if (creating && users->getUserInfo(name).index >= 0) {
        MessageBoxDialog::error(this, tr("用户名已存在！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }

    WaitScope mask(this);
    if (!mask)
        return;

    // Works on a copy, so a refused or failed save leaves m_record as loaded and the operator can
    // try again.
    NET_SDK::USER_INFO record = m_record;
    if (creating)
        record.index = users->getFreeIndex();
    record.name = name;
    record.password = password;
    record.comment = comment;
    // The own account keeps the rights and validity it was stored with.
    if (!isOwnAccount()) {
        record.flags[UserRights::Valid] = m_ui->radioButtonValid->isChecked();
        // Only a full check grants a right. With some settings checked and others not, the partly
        // checked parent is stored as false while the checked children are stored as true.
        for (int flag = 1; flag < UserRights::kFlagCount; ++flag)
            record.flags[flag] = m_items[size_t(flag)]->checkState(0) == Qt::Checked;
    }

    // Builds the user list as it would be after saving, to test it before anything is stored. The
    // entry of the same name is dropped first, because inserting into a set does not replace an
    // equal element.
    const std::set<NET_SDK::USER_INFO> before = users->getAllUser();
    std::set<NET_SDK::USER_INFO> after;
    for (const NET_SDK::USER_INFO &user : before) {
        if (user.name != record.name)
            after.insert(user);
    }
    after.insert(record);
    if (!UserRights::keepsUserManager(before, after)) {
        // Hidden before the box opens, as the mask's scope would otherwise last until the box is
        // closed.
        mask.hide();
        MessageBoxDialog::error(this, tr("至少保留一个可用的用户管理账户！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }

    if (!users->addUser(record, true)) {
        mask.hide();
        MessageBoxDialog::error(this, tr("保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    mask.hide();
    // Closes through the parent dialog; with a parent of another kind the record is saved but
    // nothing closes.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void AddUserWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}

// Erases the password from the field and the record. An existing account could not be saved
// afterwards without a new setIndex(), since Ok refuses an empty password.
void AddUserWidget::forget()
{
    m_ui->lineEditPassword->clear();
    m_record.password.clear();
}
