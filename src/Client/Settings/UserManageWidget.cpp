/*
 * Shows the operator accounts in a table and carries out the changes asked for there. refresh()
 * reads the accounts from UserManager and gives each row its own buttons, which pass the account
 * index, not the row, to the edit, password and delete handlers. Adding, editing and deleting end
 * in another refresh(), so row numbers stay in step with the table. Deleting is checked against a
 * copy of the account set before UserManager is asked to remove anything.
 */
#include "UserManageWidget.h"

#include "AddUserDialog.h"
#include "ChangePasswordDialog.h"
#include "Common/WaitScope.h"
#include "Helper.h"
#include "Common/MessageBoxDialog.h"
#include "UserManager.h"
#include "UserRights.h"
#include "ui_UserManageWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolTip>

namespace {

// The values are the column positions in the form's table, and initUi() loops from the first to
// ColumnComment, so reordering them changes both.
enum Column { ColumnNumber, ColumnName, ColumnValidity, ColumnComment, ColumnOperation };

constexpr int kCommentWidth = 200;

// The item has no owner until setItem() hands it to the table, so each result must be placed in a
// cell.
QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

UserManageWidget::UserManageWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::UserManageWidget)
{
    initUi();
}

UserManageWidget::~UserManageWidget()
{
    delete m_ui;
}

void UserManageWidget::initUi()
{
    m_ui->setupUi(this);
    m_ui->pushButtonAdd->setIcon(QIcon(QStringLiteral(":/mode/Add")));
    QHeaderView *header = m_ui->tableWidget->horizontalHeader();
    // Fixed sections cannot be dragged by the operator, so the comment column keeps the width for
    // which refresh() shortened its texts.
    for (int column = ColumnNumber; column <= ColumnComment; ++column)
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->resizeSection(ColumnComment, kCommentWidth);
    header->setSectionResizeMode(ColumnOperation, QHeaderView::Stretch);
}

void UserManageWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// Rebuilds the table from nothing; items and button cells of the old rows must not be used
// afterwards.
void UserManageWidget::refresh()
{
    QTableWidget *table = m_ui->tableWidget;
    table->clearContents();
    table->setRowCount(0);
    const std::set<NET_SDK::USER_INFO> users = UserManager::getInstance()->getAllUser();
    const NET_SDK::USER_INFO current = UserManager::getInstance()->getCurrent();
    // Leaves 40 pixels of the column free: at the width of 200 set in initUi(), comments are cut
    // to 160.
    const int commentWidth = table->columnWidth(ColumnComment) - 40;
    for (const NET_SDK::USER_INFO &user : users) {
        // For an operator other than the administrator only their own account passes. With index 3
        // logged in, the table has one row, numbered 1.
        if (current.index > UserRights::kAdministrator) {
            m_ui->pushButtonAdd->setEnabled(false);
            if (user.index != current.index)
                continue;
        }
        // Taken from the table and not from a loop counter, because skipped accounts must not
        // leave gaps in the numbering.
        const int row = table->rowCount();
        table->insertRow(row);
        QTableWidgetItem *number = centredItem(QString::number(row + 1));
        number->setData(Qt::UserRole, user.index);
        table->setItem(row, ColumnNumber, number);
        table->setItem(row, ColumnName, centredItem(user.name));
        table->setItem(row, ColumnValidity, centredItem(user.flags[UserRights::Valid] ? tr("Valid") : tr("Invalid")));
        // The cell shows the shortened text, while the full comment is kept in the item's data for
        // the tooltip in on_tableWidget_cellEntered().
        QTableWidgetItem *comment = centredItem(Helper::getElidedText(user.comment, table->font(), commentWidth));
        comment->setData(Qt::UserRole, user.comment);
        table->setItem(row, ColumnComment, comment);
        table->setCellWidget(row, ColumnOperation, operationCell(row, user.index, user.index == current.index));
    }
}

// Makes the cell with the row's three buttons; it has no parent until setCellWidget() takes it
// over.
QWidget *UserManageWidget::operationCell(int row, int index, bool own)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->addStretch();
    const auto addButton = [&](const char *name, const QString &text, void (UserManageWidget::*slot)(int)) {
        auto *button = new QPushButton(text, cell);
        button->setObjectName(QString::fromLatin1(name));
        // Captures row, index and slot by value, since the click comes long after this function
        // has returned. The outer lambda may capture by reference because it is used only during
        // the call.
        connect(button, &QPushButton::clicked, this, [this, row, index, slot] {
            m_ui->tableWidget->selectRow(row);
            (this->*slot)(index);
        });
        layout->addWidget(button);
        return button;
    };
    addButton("pushButtonEdit", tr("Edit"), &UserManageWidget::pushButtonEdit_clicked);
    addButton("pushButtonChangePassword", tr("Change Password"), &UserManageWidget::pushButtonChangePassword_clicked);
    addButton("pushButtonDelete", tr("Delete"), &UserManageWidget::pushButtonDelete_clicked)->setEnabled(!own);
    layout->addStretch();
    return cell;
}

void UserManageWidget::on_pushButtonAdd_clicked()
{
    // The limit is tested on the rows shown, which equal the number of accounts for the
    // administrator, who sees them all.
    if (m_ui->tableWidget->rowCount() >= kMaxRows) {
        MessageBoxDialog::error(this, tr("资源超限，操作无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    AddUserDialog dialog(this);
    // A new account has no index yet, so -1 is passed where pushButtonEdit_clicked() gives an
    // existing one.
    dialog.setIndex(-1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refresh();
    MessageBoxDialog::success(this, tr("添加用户成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void UserManageWidget::pushButtonEdit_clicked(int index)
{
    AddUserDialog dialog(this);
    dialog.setIndex(index);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refresh();
    MessageBoxDialog::success(this, tr("修改用户成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void UserManageWidget::pushButtonChangePassword_clicked(int index)
{
    ChangePasswordDialog dialog(this);
    dialog.setIndex(index);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // No refresh() is needed here, as no column shows anything of the password.
    MessageBoxDialog::success(this, tr("修改密码成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void UserManageWidget::pushButtonDelete_clicked(int index)
{
    UserManager *users = UserManager::getInstance();
    // The row's button is disabled; the logged-in operator's account is never removed here.
    if (index == users->getCurrent().index)
        return;
    // Only the answer 1 goes on; any other result of the box leaves the account in place.
    if (MessageBoxDialog::question(this, tr("Are you sure you want to delete!"), __FILE__, __LINE__, Q_FUNC_INFO) != 1)
        return;
    std::set<NET_SDK::USER_INFO> after = users->getAllUser();
    const std::set<NET_SDK::USER_INFO> before = after;
    // Tries the removal on a copy and compares it with the untouched set, so a deletion that would
    // leave no usable account manager is refused before UserManager changes anything.
    after.erase(users->getUserInfo(index));
    if (!UserRights::keepsUserManager(before, after)) {
        MessageBoxDialog::error(this, tr("至少保留一个可用的用户管理账户！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    WaitScope mask(this);
    if (!mask)
        return;
    const bool removed = users->remove(index);
    // The mask object lives until the function returns, so it is hidden by hand before a message
    // box opens.
    mask.hide();
    if (!removed) {
        MessageBoxDialog::error(this, tr("Delete failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refresh();
    MessageBoxDialog::success(this, tr("删除用户成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// Qt sends cellEntered() on plain hovering only if the table has mouse tracking switched on.
void UserManageWidget::on_tableWidget_cellEntered(int row, int column)
{
    if (column != ColumnComment)
        return;
    // item() returns null for a cell that was never filled, so the pointer is tested before its
    // data is read.
    if (QTableWidgetItem *item = m_ui->tableWidget->item(row, column))
        QToolTip::showText(QCursor::pos(), item->data(Qt::UserRole).toString(), m_ui->tableWidget);
}
