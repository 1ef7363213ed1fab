// The User Management page and its two dialogs against the simulated chassis: the table for the
// administrator and for another operator, the account limit, the rights tree with its cascade
// and the flags stored in "User.dat" (read back by a fresh login), the form checks, password
// change errors, delete, a refused write that leaves the list as it was, the last account that
// can manage accounts, and passwords that never show, reach the log or stay in a closed form.
#include "Settings/AddUserDialog.h"
#include "Settings/ChangePasswordDialog.h"
#include "LogCapture.h"
#include "SettingsFixture.h"
#include "Settings/UserManageWidget.h"
#include "Settings/UserRights.h"
#include "ui_AddUserDialog.h"
#include "ui_ChangePasswordDialog.h"
#include "ui_UserManageWidget.h"

#include <QHeaderView>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>

using namespace SettingsTest;

// The rights rows carry their toggles and expected flags as QList<int> columns, so addColumn and
// QFETCH need the type known to the meta-object system.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// At 45 characters this is longer than the 32 the form's comment field accepts, so it can only
// come from stored data. It must stay too wide for a 200 px column, or the ellipsis and tool tip
// checks lose their subject.
const QString kLongComment = QStringLiteral("A comment that is far too wide for its column");

// The default account list: the administrator "qovet" at index 0, "op" at 1 without the Users
// right (flag 6), and "guest" at 2. Many tests rely on this order, because table row and account
// index coincide when the administrator is logged in.
std::set<NET_SDK::USER_INFO> standardUsers()
{
    // Guest is disabled but still holds its rights, which gives the table an "Invalid" row to
    // show.
    NET_SDK::USER_INFO guest = account(2, QStringLiteral("guest"), QStringLiteral("g2"));
    guest.flags[UserRights::Valid] = false;
    guest.comment = kLongComment;
    return {account(0, QStringLiteral("qovet"), QStringLiteral("917")),
            account(1, QStringLiteral("op"), QStringLiteral("op1"), {6}), guest};
}

// Finds a button in the cell widget of column 4 by its object name. The result is null when the
// row has no such widget or the name does not match. Callers use it directly, so the row must
// exist at the time of the call.
QPushButton *rowButton(UserManageWidget *page, int row, const char *name)
{
    QWidget *cell = page->ui()->tableWidget->cellWidget(row, 4);
    return cell ? cell->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

// Reads one text column from top to bottom. It works for columns that hold table items, 0 to 3.
// Column 4 carries a widget with the row buttons and is read through rowButton instead.
QStringList column(UserManageWidget *page, int column)
{
    QStringList texts;
    for (int row = 0; row < page->ui()->tableWidget->rowCount(); ++row)
        texts << page->ui()->tableWidget->item(row, column)->text();
    return texts;
}

// Gives a short form such as "1:op" for comparing lists. Passwords, comments and flags are left
// out, so a test that cares about those has to compare them separately.
QStringList names(const std::set<NET_SDK::USER_INFO> &users)
{
    QStringList list;
    for (const NET_SDK::USER_INFO &user : users)
        list << QStringLiteral("%1:%2").arg(user.index).arg(user.name);
    return list;
}

// Presses Space on the item, as an operator ticks or unticks it.
void toggle(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The key acts on the current item, so the item must be made current first. Going through the
    // view also means that a partially checked item becomes checked, as the "Reset off, All on"
    // row needs.
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Space);
}

// Walks the tree depth first and puts two more spaces before the text at each level, so one string
// list checks order and nesting together: "All", then "  Settings Module", then "    Reset".
QStringList treeTexts(QTreeWidgetItem *item, const QString &indent = QString())
{
    QStringList texts {indent + item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        texts << treeTexts(item->child(i), indent + QStringLiteral("  "));
    return texts;
}

} // namespace

// Each test starts the shared fixture with its own accounts, logs in and then drives either the
// page or a dialog built directly. Results are read in three places: the widgets, UserManager's
// list in memory and the stored "User.dat".
class tst_UserManageWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this after every test function and after every data row, also when a check has
    // failed and returned early, so the tests need not stop the fixture themselves.
    void cleanup();

    void administratorTable();
    void operatorTable();
    void accountLimit();
    void newAccountForm_data();
    void newAccountForm();
    void rightsCascade_data();
    void rightsCascade();
    void formRefusals_data();
    void formRefusals();
    void addAndEdit();
    void ownAccountKeepsRights();
    void refusedWriteKeepsList_data();
    void refusedWriteKeepsList();
    void changePassword_data();
    void changePassword();
    void ownPasswordReachesCurrentAccount();
    void deleteAccount();
    void lastUserManagerKept();
    void passwordsNotKeptOrLogged();

private:
    // `mode` selects the chassis type, 2 in the rows named splicing and 1 in the matrix rows.
    // `index` is the account index to log in with, not a table row. A null result means the start
    // or the login failed, which callers catch with QVERIFY.
    UserManageWidget *open(int mode, int index, const std::set<NET_SDK::USER_INFO> &users = standardUsers());
    // Logged in as `current`, which the account list need not hold as it is.
    UserManageWidget *openAs(const NET_SDK::USER_INFO &current, const std::set<NET_SDK::USER_INFO> &users);

    // One fixture serves all tests and is started anew by open or openAs, so write counts and
    // accounts are not meant to carry over from one test to the next.
    Fixture m_f;
};

void tst_UserManageWidget::initTestCase()
{
    Fixture::initTestCase();
}

void tst_UserManageWidget::cleanup()
{
    m_f.stop();
}

UserManageWidget *tst_UserManageWidget::open(int mode, int index, const std::set<NET_SDK::USER_INFO> &users)
{
    // The order matters: the accounts have to be in place before one of them can log in, and the
    // page is built only for a logged-in account.
    if (!m_f.start(mode, users) || !m_f.login(index))
        return nullptr;
    return m_f.page<UserManageWidget>();
}

UserManageWidget *tst_UserManageWidget::openAs(const NET_SDK::USER_INFO &current, const std::set<NET_SDK::USER_INFO> &users)
{
    // Runs in mode 2 and logs in with the given account data instead of looking it up by index.
    // The session can then hold rights that the stored list no longer grants, which
    // lastUserManagerKept depends on.
    if (!m_f.start(2, users) || !m_f.login(current))
        return nullptr;
    return m_f.page<UserManageWidget>();
}

void tst_UserManageWidget::administratorTable()
{
    UserManageWidget *page = open(2, 0);
    QVERIFY(page);
    QTableWidget *table = page->ui()->tableWidget;
    // Column 0 is the row number counted from 1, not the account index: guest has index 2 and
    // shows "3".
    QCOMPARE(column(page, 0), QStringList({"1", "2", "3"}));
    QCOMPARE(column(page, 1), QStringList({"qovet", "op", "guest"}));
    QCOMPARE(column(page, 2), QStringList({"Valid", "Valid", "Invalid"}));
    // The real account index is kept as user data on the first cell.
    QCOMPARE(table->item(2, 0)->data(Qt::UserRole).toInt(), 2);
    QVERIFY(page->ui()->pushButtonAdd->isEnabled());
    QVERIFY(!page->ui()->pushButtonAdd->icon().isNull());
    // Only the own row cannot be deleted.
    QVERIFY(!rowButton(page, 0, "pushButtonDelete")->isEnabled());
    QVERIFY(rowButton(page, 1, "pushButtonDelete")->isEnabled());
    QVERIFY(rowButton(page, 2, "pushButtonDelete")->isEnabled());
    for (int row = 0; row < 3; ++row) {
        QVERIFY(rowButton(page, row, "pushButtonEdit")->isEnabled());
        QVERIFY(rowButton(page, row, "pushButtonChangePassword")->isEnabled());
    }
    // Columns 0 to 3 fixed, the comment column 200 px; a long comment is cut with an ellipsis and
    // shown whole as the tool tip of its cell.
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Fixed);
    QCOMPARE(table->columnWidth(3), 200);
    // The visible text is shortened, so the full comment has to be kept elsewhere. The check on
    // the user role below makes sure it is, and the tool tip is expected to show that full text.
    const QString shown = table->item(2, 3)->text();
    QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < kLongComment.size(), qPrintable(shown));
    QCOMPARE(table->item(2, 3)->data(Qt::UserRole).toString(), kLongComment);
    QCOMPARE(table->item(2, 3)->textAlignment(), int(Qt::AlignCenter));
    // Emits the signal directly, so the check does not depend on a real mouse pointer. The tool
    // tip may appear a little later, hence the waiting comparison, and it is hidden afterwards so
    // that it does not stay over the screenshot.
    QMetaObject::invokeMethod(table, "cellEntered", Q_ARG(int, 2), Q_ARG(int, 3));
    QTRY_COMPARE(QToolTip::text(), kLongComment);
    QToolTip::hideText();
    QVERIFY(!TestSupport::saveScreenshot(m_f.window, QStringLiteral("settings_user_management")).isEmpty());
}

void tst_UserManageWidget::operatorTable()
{
    // Here "op" holds all rights, account management included. It still sees one row and cannot
    // add or delete, so the full table depends on being the administrator and not on the Users
    // flag.
    UserManageWidget *page = open(2, 1, {account(0, "qovet", "917"), account(1, "op", "op1"), account(2, "guest", "g2")});
    QVERIFY(page);
    QCOMPARE(column(page, 1), QStringList({"op"}));
    // Shows that the number follows the row: "op" has index 1 but stands in the first row, so the
    // cell reads "1" and not "2".
    QCOMPARE(column(page, 0), QStringList({"1"}));
    QVERIFY(!page->ui()->pushButtonAdd->isEnabled());
    QVERIFY(!rowButton(page, 0, "pushButtonDelete")->isEnabled());
    QVERIFY(rowButton(page, 0, "pushButtonEdit")->isEnabled());
}

void tst_UserManageWidget::accountLimit()
{
    std::set<NET_SDK::USER_INFO> users;
    // Fills indexes 0 to 11, twelve accounts, which is the limit.
    for (int i = 0; i < 12; ++i)
        users.insert(account(i, QStringLiteral("user%1").arg(i), QStringLiteral("p")));
    UserManageWidget *page = open(2, 0, users);
    QVERIFY(page);
    QCOMPARE(page->ui()->tableWidget->rowCount(), 12);
    {
        // The recorder has to exist before the click to catch the message box. The block ends its
        // life before the second half of the test.
        BoxRecorder boxes;
        bool dialogShown = false;
        // At the limit the dialog must not open. If it did, this watcher would note it and reject
        // it, so the click could not hang in a modal loop.
        QPointer<QTimer> watch = TestSupport::answerModal<AddUserDialog>(
            [&](AddUserDialog *dialog) {
                dialogShown = true;
                dialog->reject();
            },
            500);
        page->ui()->pushButtonAdd->click();
        QCOMPARE(boxes.texts(), QStringList({"Critical: 资源超限，操作无效！"}));
        // The watcher refers to variables of this block and would otherwise still be waiting when
        // the second dialog opens. The QPointer makes the delete harmless if the timer is already
        // gone.
        delete watch;
        QVERIFY(!dialogShown);
    }
    // With 11 the dialog opens.
    QVERIFY(UserManager::getInstance()->remove(11));
    // The account was removed through UserManager and not through the page, so the page is told to
    // read the list again.
    page->refresh();
    bool dialogShown = false;
    // The answer has to be set up before the click, because the click returns only after the modal
    // dialog has closed.
    TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
        dialogShown = true;
        dialog->addUserWidget()->ui()->pushButtonCancel->click();
    });
    page->ui()->pushButtonAdd->click();
    QVERIFY(dialogShown);
}

void tst_UserManageWidget::newAccountForm_data()
{
    // The expected tree is written in the format of treeTexts. The two modes share most entries,
    // so the common parts are built once and the EDID entry is inserted between them for matrix.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("tree");
    const QStringList settings {"  Settings Module", "    User Management", "    Resolution Management"};
    const QStringList rest {"    IPC Management", "    Backup Management", "    Network Settings",
                            "    Firmware Update", "    Reset", "    Other"};
    // Splicing has 14 entries and starts with Programming. Matrix has 15: Switch stands in place
    // of Programming, and EDID Management is added after Resolution Management.
    QTest::newRow("splicing: no EDID item")
        << 2
        << (QStringList {"All", "  Programming Module", "  Device Module", "  Peripherals Module",
                         "  Configuration Module"}
            + settings + rest);
    QTest::newRow("matrix: Switch and EDID")
        << 1
        << (QStringList {"All", "  Switch Module", "  Device Module", "  Peripherals Module", "  Configuration Module"}
            + settings + QStringList {"    EDID Management"} + rest);
}

void tst_UserManageWidget::newAccountForm()
{
    QFETCH(int, mode);
    QFETCH(QStringList, tree);
    QVERIFY(open(mode, 0));
    AddUserDialog dialog(m_f.window);
    // An index of -1 asks for an empty form for a new account, while an existing index loads that
    // account for editing.
    dialog.setIndex(-1);
    auto *ui = dialog.addUserWidget()->ui();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New User"));
    QCOMPARE(dialog.size(), QSize(420, 620));
    QVERIFY(!dialog.widgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(ui->lineEditUsername->text().isEmpty() && ui->lineEditUsername->isEnabled());
    // The dialog has not been shown yet, so isVisible would be false for every field. isHidden
    // tells whether the field was hidden on purpose, as it is when editing.
    QVERIFY(ui->lineEditPassword->text().isEmpty() && !ui->lineEditPassword->isHidden());
    QCOMPARE(ui->lineEditPassword->echoMode(), QLineEdit::Password);
    QVERIFY(ui->radioButtonValid->isChecked());
    QVERIFY(ui->treeWidget->isEnabled());
    QCOMPARE(ui->treeWidget->topLevelItemCount(), 1);
    QTreeWidgetItem *all = ui->treeWidget->topLevelItem(0);
    QCOMPARE(treeTexts(all), tree);
    QVERIFY(all->isExpanded());
    QVERIFY(!dialog.addUserWidget()->item(UserRights::Settings)->isExpanded());
    // Flags 1 to 15 must all have an item, in splicing too, where the tree shows 14. The EDID item
    // then exists outside the tree and starts checked like the others.
    for (int flag = 1; flag < 16; ++flag)
        QCOMPARE(dialog.addUserWidget()->item(flag)->checkState(0), Qt::Checked);
    QCOMPARE(ui->treeWidget->indentation(), 12);
    QVERIFY(ui->treeWidget->isHeaderHidden());

    // What the validators and lengths let through.
    QTest::keyClicks(ui->lineEditUsername, QStringLiteral("ab c!d_9"));
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("abcd9"));
    // A password refuses the blank but keeps the exclamation mark.
    QTest::keyClicks(ui->lineEditPassword, QStringLiteral("p w!"));
    QCOMPARE(ui->lineEditPassword->text(), QStringLiteral("pw!"));
    QTest::keyClicks(ui->lineEditComment, QString(40, QLatin1Char('c')));
    QCOMPARE(ui->lineEditComment->text().size(), 32);
    // Five characters are already there, so 11 of the 20 typed fit before the limit of 16.
    QTest::keyClicks(ui->lineEditUsername, QString(20, QLatin1Char('x')));
    QCOMPARE(ui->lineEditUsername->text().size(), 16);

    if (mode == 2) {
        // Replaces the typed test text so that the screenshot shows a plausible name.
        ui->lineEditUsername->setText(QStringLiteral("newbie"));
        dialog.show();
        QVERIFY(!TestSupport::saveScreenshot(&dialog, QStringLiteral("settings_add_user")).isEmpty());
    }
}

void tst_UserManageWidget::rightsCascade_data()
{
    // `toggles` lists the flags to press, in order, with -1 for the Invalid radio button. `unset`
    // lists the flags that must be off in the stored account. Lists are compared element by
    // element, so it has to follow the order in which unsetFlags reports them.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<QList<int>>("unset");

    using namespace UserRights;
    QTest::newRow("nothing") << 2 << QList<int> {} << QList<int> {};
    // A partially checked parent is stored as off. Clearing Reset alone therefore turns off three
    // flags: Reset, Settings and All.
    QTest::newRow("Reset off: its parents partial") << 2 << QList<int> {Reset} << QList<int> {All, Settings, Reset};
    // Edid is missing from the expected list because its item is not part of the splicing tree.
    // The cascade does not reach it and the flag stays set.
    QTest::newRow("Settings off: its subtree, EDID kept in splicing")
        << 2 << QList<int> {Settings}
        << QList<int> {All, Settings, Users, Resolutions, Decoders, Backup, Network, Upgrade, Reset, Other};
    QTest::newRow("Settings off in matrix: EDID too")
        << 1 << QList<int> {Settings}
        << QList<int> {All, Settings, Users, Resolutions, Edid, Decoders, Backup, Network, Upgrade, Reset, Other};
    QTest::newRow("All off")
        << 2 << QList<int> {All}
        << QList<int> {All, Configuration, Programming, Device, Settings, Users, Resolutions, Decoders, Backup,
                       Network, Upgrade, Reset, Other, Peripherals};
    // Ticking Settings brings its whole subtree back, but All becomes partial and is still stored
    // as off, together with the four modules left unticked.
    QTest::newRow("All off, Settings on")
        << 2 << QList<int> {All, Settings} << QList<int> {All, Configuration, Programming, Device, Peripherals};
    // When the last of the five entries under All is ticked again, All becomes checked by itself,
    // so no flag is left off.
    QTest::newRow("All off, every module on again")
        << 2 << QList<int> {All, Programming, Device, Peripherals, Configuration, Settings} << QList<int> {};
    // The cascade also works upwards: once the last child is off, Settings is off too, while the
    // other modules keep All partial.
    QTest::newRow("every Settings child off: Settings off too")
        << 2 << QList<int> {Users, Resolutions, Decoders, Backup, Network, Upgrade, Reset, Other}
        << QList<int> {All, Settings, Users, Resolutions, Decoders, Backup, Network, Upgrade, Reset, Other};
    // All is partial after the first press. The second press makes it checked, not unchecked, and
    // that restores Reset.
    QTest::newRow("Reset off, All on: everything")
        << 2 << QList<int> {Reset, All} << QList<int> {};
    // Validity is independent of the tree, so only Valid is added to what clearing Device already
    // causes.
    QTest::newRow("Device off, validity Invalid") << 2 << QList<int> {Device, -1} << QList<int> {Valid, All, Device};
}

void tst_UserManageWidget::rightsCascade()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, toggles);
    QFETCH(QList<int>, unset);
    // The page is needed for its fixture and login only. The dialog below is built directly, so no
    // success box from the page is expected.
    QVERIFY(open(mode, 0));
    BoxRecorder boxes;
    AddUserDialog dialog(m_f.window);
    dialog.setIndex(-1);
    // The form is shown so that key presses and mouse clicks meet widgets with a real layout.
    dialog.show();
    AddUserWidget *form = dialog.addUserWidget();
    auto *ui = form->ui();
    QTest::keyClicks(ui->lineEditUsername, QStringLiteral("newbie"));
    QTest::keyClicks(ui->lineEditPassword, QStringLiteral("n3w"));
    for (int flag : toggles) {
        // The click goes near the left edge, where the indicator is, because the middle of a wide
        // radio button can lie outside the area that reacts.
        if (flag < 0)
            QTest::mouseClick(ui->radioButtonInvalid, Qt::LeftButton, {}, QPoint(8, ui->radioButtonInvalid->height() / 2));
        else
            toggle(ui->treeWidget, form->item(flag));
    }
    // The stored flags cannot tell a partial parent from an unchecked one, so this row looks at
    // the check states as well. It is found by its tag: renaming the row would silently skip these
    // checks.
    if (QTest::currentDataTag() == QLatin1String("Reset off: its parents partial")) {
        QCOMPARE(form->item(UserRights::Settings)->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(form->item(UserRights::All)->checkState(0), Qt::PartiallyChecked);
    }
    ui->pushButtonOk->click();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // One whole-file write, read back as the next login reads it.
    QCOMPARE(m_f.files->writeCount(QStringLiteral("User.dat")), 1);
    const std::set<NET_SDK::USER_INFO> stored = m_f.storedUsers();
    // The new account gets index 3, the next one after guest, and therefore stands last in the
    // set. That is why rbegin below picks it.
    QCOMPARE(names(stored), QStringList({"0:qovet", "1:op", "2:guest", "3:newbie"}));
    const NET_SDK::USER_INFO created = *stored.rbegin();
    QCOMPARE(created.password, QStringLiteral("n3w"));
    QCOMPARE(unsetFlags(created), unset);
    // Missing rights do not prevent a login. It has to fail in the row that sets the account to
    // Invalid and succeed in the others.
    QCOMPARE(m_f.freshLogin(QStringLiteral("newbie"), QStringLiteral("n3w")), !unset.contains(UserRights::Valid));
}

void tst_UserManageWidget::formRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focus");

    // An empty `box` means that the form is accepted. An empty `focus` means that the focus is not
    // checked in that row.
    QTest::newRow("empty name") << "" << "pw" << "Critical: User name cannot be empty!" << "lineEditUsername";
    QTest::newRow("empty password") << "abc" << "" << "Critical: Password cannot be empty!" << "lineEditPassword";
    QTest::newRow("name taken") << "op" << "pw" << "Critical: 用户名已存在！" << "";
    // Names are compared with case, so "Op" can exist beside "op".
    QTest::newRow("name differs in case only") << "Op" << "pw" << "" << "";
}

void tst_UserManageWidget::formRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    QVERIFY(open(2, 0));
    BoxRecorder boxes;
    AddUserDialog dialog(m_f.window);
    dialog.setIndex(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *ui = dialog.addUserWidget()->ui();
    QTest::keyClicks(ui->lineEditUsername, name);
    QTest::keyClicks(ui->lineEditPassword, password);
    ui->pushButtonOk->click();
    if (box.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Three standard accounts and the new one.
        QCOMPARE(m_f.storedUsers().size(), size_t(4));
        return;
    }
    QCOMPARE(boxes.texts(), QStringList({box}));
    QVERIFY(dialog.isVisible());
    if (!focus.isEmpty())
        QCOMPARE(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), focus);
    // A refused form must leave both sides alone: nothing is written to the processor, and the
    // list in memory still holds three accounts.
    QCOMPARE(m_f.files->writeCount(QStringLiteral("User.dat")), 0);
    QCOMPARE(UserManager::getInstance()->count(), 3);
}

void tst_UserManageWidget::addAndEdit()
{
    UserManageWidget *page = open(2, 0);
    QVERIFY(page);
    BoxRecorder boxes;
    TestSupport::answerModal<AddUserDialog>([](AddUserDialog *dialog) {
        auto *ui = dialog->addUserWidget()->ui();
        ui->lineEditUsername->setText(QStringLiteral("night"));
        ui->lineEditPassword->setText(QStringLiteral("shift9"));
        // The blanks around the comment are trimmed on saving, while the one between the words
        // stays, as the table check below shows.
        ui->lineEditComment->setText(QStringLiteral("  night shift  "));
        ui->pushButtonOk->click();
    });
    page->ui()->pushButtonAdd->click();
    QCOMPARE(boxes.texts(), QStringList({"Success: 添加用户成功！"}));
    QCOMPARE(column(page, 1), QStringList({"qovet", "op", "guest", "night"}));
    QCOMPARE(column(page, 3).last(), QStringLiteral("night shift"));
    QVERIFY(m_f.freshLogin(QStringLiteral("night"), QStringLiteral("shift9")));

    // Edit "op": the name cannot change, the password is neither shown nor asked; a right and the
    // comment change, the password stays.
    boxes.clear();
    // The form's state is copied into locals while the dialog is open, because the dialog no
    // longer exists once the click on Edit has returned.
    QString shownPassword = QStringLiteral("?");
    bool passwordHidden = false;
    bool nameEnabled = true;
    QString title;
    TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
        AddUserWidget *form = dialog->addUserWidget();
        title = dialog->windowTitle();
        shownPassword = form->ui()->lineEditPassword->text();
        passwordHidden = form->ui()->lineEditPassword->isHidden() && form->ui()->label_password->isHidden();
        nameEnabled = form->ui()->lineEditUsername->isEnabled();
        // A press only flips the state, so it is sent only when Backup is ticked. Otherwise it
        // could grant the right instead of removing it.
        if (form->item(UserRights::Backup)->checkState(0) == Qt::Checked)
            toggle(form->ui()->treeWidget, form->item(UserRights::Backup));
        form->ui()->lineEditComment->setText(QStringLiteral("day"));
        form->ui()->pushButtonOk->click();
    });
    rowButton(page, 1, "pushButtonEdit")->click();
    QCOMPARE(title, QStringLiteral("Edit User"));
    QVERIFY(shownPassword.isEmpty());
    QVERIFY(passwordHidden);
    QVERIFY(!nameEnabled);
    QCOMPARE(boxes.texts(), QStringList({"Success: 修改用户成功！"}));
    QCOMPARE(page->ui()->tableWidget->item(1, 3)->text(), QStringLiteral("day"));
    NET_SDK::USER_INFO op;
    for (const NET_SDK::USER_INFO &user : m_f.storedUsers()) {
        if (user.name == QLatin1String("op"))
            op = user;
    }
    QCOMPARE(op.index, 1);
    QCOMPARE(op.comment, QStringLiteral("day"));
    // "op" started with only Users off, while All and Settings were stored as on. Saving the form
    // takes the parents from the tree, where both are partial, so they are now off along with
    // Users and Backup.
    QCOMPARE(unsetFlags(op), QList<int>({UserRights::All, UserRights::Settings, UserRights::Users, UserRights::Backup}));
    // The edit form never showed the password, so this login proves that saving did not replace it
    // with the empty field.
    QVERIFY(m_f.freshLogin(QStringLiteral("op"), QStringLiteral("op1")));
    // One write for the new account and one for the edit.
    QCOMPARE(m_f.files->writeCount(QStringLiteral("User.dat")), 2);
}

void tst_UserManageWidget::ownAccountKeepsRights()
{
    // The account lacks Backup but has its parents stored as on, a state the tree itself would not
    // produce. This makes it visible later whether the rights came from the form or were kept.
    UserManageWidget *page = open(2, 0, {account(0, "qovet", "917", {UserRights::Backup}), account(1, "op", "op1")});
    QVERIFY(page);
    BoxRecorder boxes;
    bool locked = false;
    TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
        AddUserWidget *form = dialog->addUserWidget();
        locked = !form->ui()->treeWidget->isEnabled() && !form->ui()->radioButtonValid->isEnabled()
                 && !form->ui()->radioButtonInvalid->isEnabled();
        // Even a tree changed behind the disabled controls does not reach the stored rights.
        form->item(UserRights::All)->setCheckState(0, Qt::Unchecked);
        // Setting the button by code works although it is disabled, so Ok is pressed with a form
        // that claims an invalid account without rights.
        form->ui()->radioButtonInvalid->setChecked(true);
        form->ui()->lineEditComment->setText(QStringLiteral("me"));
        form->ui()->pushButtonOk->click();
    });
    rowButton(page, 0, "pushButtonEdit")->click();
    QVERIFY(locked);
    QCOMPARE(boxes.texts(), QStringList({"Success: 修改用户成功！"}));
    // The logged-in account has index 0 and is the first in the set.
    const NET_SDK::USER_INFO own = *m_f.storedUsers().begin();
    QCOMPARE(own.comment, QStringLiteral("me"));
    // Only Backup is off, exactly as before. Had the tree been used, All and Settings would be
    // listed too.
    QCOMPARE(unsetFlags(own), QList<int>({UserRights::Backup}));
}

void tst_UserManageWidget::refusedWriteKeepsList_data()
{
    // With `answered` true the processor replies but refuses the write. With false it says nothing
    // at all. Both have to end in the same message and leave the same state.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("box");
    QTest::newRow("add") << "add" << true << "Critical: 保存失败！";
    QTest::newRow("edit") << "edit" << true << "Critical: 保存失败！";
    QTest::newRow("password") << "password" << true << "Critical: 保存失败！";
    QTest::newRow("delete") << "delete" << true << "Critical: Delete failed!";
    QTest::newRow("add, no answer") << "add" << false << "Critical: 保存失败！";
    QTest::newRow("delete, no answer") << "delete" << false << "Critical: Delete failed!";
}

void tst_UserManageWidget::refusedWriteKeepsList()
{
    QFETCH(QString, action);
    QFETCH(bool, answered);
    QFETCH(QString, box);
    UserManageWidget *page = open(2, 0);
    QVERIFY(page);
    // The state before the failure is kept in three forms: the stored bytes, the list in memory
    // and the visible names and comments.
    const QByteArray storedBefore = m_f.files->content(QStringLiteral("User.dat"));
    const QStringList before = names(UserManager::getInstance()->getAllUser());
    const QStringList tableBefore = column(page, 1) + column(page, 3);
    if (answered) {
        m_f.files->setRefuseWrite(true);
    } else {
        // The heartbeat has answered once, as in a Client that runs: a dropped link reconnects.
        ProcLinkManage::getInstance()->keepLife();
        // Silence begins only after login and page are ready, so that it affects the write under
        // test and not the setup.
        m_f.fake->setSilent(true);
    }
    BoxRecorder boxes;
    // The dialog stays open after the failure; the second answer cancels it.
    int answers = 0;
    // The first call presses Ok and meets the failure, the second presses Cancel. Without the
    // second the modal dialog would stay open and the test would hang. The fields are filled again
    // on the second call, which has no effect since the form is cancelled.
    const auto fillOnceThenCancel = [&answers](QWidget *ok, QWidget *cancel) {
        static_cast<QPushButton *>(answers++ == 0 ? ok : cancel)->click();
    };
    if (action == QLatin1String("add")) {
        TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
            auto *ui = dialog->addUserWidget()->ui();
            ui->lineEditUsername->setText(QStringLiteral("night"));
            ui->lineEditPassword->setText(QStringLiteral("shift9"));
            fillOnceThenCancel(ui->pushButtonOk, ui->pushButtonCancel);
        });
        page->ui()->pushButtonAdd->click();
    } else if (action == QLatin1String("edit")) {
        TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
            auto *ui = dialog->addUserWidget()->ui();
            ui->lineEditComment->setText(QStringLiteral("changed"));
            // Changes a right as well as the comment, so that a failed edit that leaked into
            // memory would show in the flag check further down.
            dialog->addUserWidget()->item(UserRights::Device)->setCheckState(0, Qt::Unchecked);
            fillOnceThenCancel(ui->pushButtonOk, ui->pushButtonCancel);
        });
        rowButton(page, 1, "pushButtonEdit")->click();
    } else if (action == QLatin1String("password")) {
        TestSupport::answerModal<ChangePasswordDialog>([&](ChangePasswordDialog *dialog) {
            auto *ui = dialog->changePasswordWidget()->ui();
            ui->lineEditPasswordOld->setText(QStringLiteral("op1"));
            ui->lineEditPasswordNew->setText(QStringLiteral("x"));
            ui->lineEditPasswordConfirm->setText(QStringLiteral("x"));
            fillOnceThenCancel(ui->pushButtonOk, ui->pushButtonCancel);
        });
        rowButton(page, 1, "pushButtonChangePassword")->click();
    } else {
        rowButton(page, 2, "pushButtonDelete")->click();
    }
    // Takes the last box because a deletion asks its question first.
    QCOMPARE(boxes.texts().last(), box);
    // Nothing changed on screen, in memory or on the processor.
    QCOMPARE(column(page, 1) + column(page, 3), tableBefore);
    // This compares indexes and names only. Passwords and rights are covered by the byte
    // comparison of the file and by the check on "op" below.
    QCOMPARE(names(UserManager::getInstance()->getAllUser()), before);
    QCOMPARE(m_f.files->content(QStringLiteral("User.dat")), storedBefore);
    if (!answered) {
        // The write was announced and never answered: the processor may wait for its bytes, so
        // the link reset the connection, which ends the write there, and is back on a new one
        // (the processor answering again, the window reads it anew).
        m_f.fake->setSilent(false);
        // The first accepted connection is the original one, the second the reconnect. The next
        // line then waits until the old one is gone and the link reports itself open.
        QTRY_COMPARE_WITH_TIMEOUT(m_f.fake->acceptedCount(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_f.fake->connectionCount() == 1 && ProcLinkManage::getInstance()->isLinkOpen(), 10000);
    }
    // The next accepted write carries only its own change.
    m_f.files->setRefuseWrite(false);
    m_f.fake->setSilent(false);
    // Building the table again from memory would bring out an account or comment that a failed
    // action had left behind.
    page->refresh();
    QCOMPARE(column(page, 1) + column(page, 3), tableBefore);
    // Checks what the failed edit and password change tried to set: the password must still be
    // "op1" and not "x", and Device must still be on.
    NET_SDK::USER_INFO op = UserManager::getInstance()->getUserInfo(1);
    QCOMPARE(op.password, QStringLiteral("op1"));
    QCOMPARE(unsetFlags(op), QList<int>({UserRights::Users}));
    op.comment = QStringLiteral("later");
    // A write stores the whole list, so anything left over from the failure would be saved along
    // with this comment. After a failed add, for example, "3:night" would turn up in the stored
    // names.
    QVERIFY(UserManager::getInstance()->modify(1, op));
    QCOMPARE(names(m_f.storedUsers()), before);
    QVERIFY(m_f.freshLogin(QStringLiteral("op"), QStringLiteral("op1")));
}

void tst_UserManageWidget::changePassword_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("focus");

    // The columns are what is typed into the three fields, the expected box and the field that
    // gets the focus. An empty `box` again stands for success.
    QTest::newRow("empty new") << "op1" << "" << "" << "Critical: Password cannot be empty!" << "lineEditPasswordNew";
    QTest::newRow("confirmation differs")
        << "op1" << "abc" << "abd" << "Critical: 新密码和确认密码不一致！" << "lineEditPasswordConfirm";
    // The account's password is "op1", so "op2" is refused although the new password and its
    // confirmation agree.
    QTest::newRow("wrong old") << "op2" << "abc" << "abc" << "Critical: 旧密码错误！" << "lineEditPasswordOld";
    QTest::newRow("blanks around are trimmed") << " op1 " << "abc" << "abc" << "" << "";
}

void tst_UserManageWidget::changePassword()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, box);
    QFETCH(QString, focus);
    QVERIFY(open(2, 0));
    BoxRecorder boxes;
    ChangePasswordDialog dialog(m_f.window);
    // The administrator is logged in but changes the password of "op", and the old password asked
    // for is that of "op".
    dialog.setIndex(1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Password"));
    QCOMPARE(dialog.size(), QSize(480, 360));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *ui = dialog.changePasswordWidget()->ui();
    QCOMPARE(ui->lineEditUsername->text(), QStringLiteral("op"));
    QVERIFY(!ui->lineEditUsername->isEnabled());
    // Validators let no blank in; the blanks of the "trimmed" row are set directly.
    ui->lineEditPasswordOld->setText(oldPassword);
    QTest::keyClicks(ui->lineEditPasswordNew, newPassword);
    QTest::keyClicks(ui->lineEditPasswordConfirm, confirm);
    if (box.isEmpty()) {
        // The screenshot is taken in the one successful row and before Ok, while the dialog is
        // still open.
        QVERIFY(!TestSupport::saveScreenshot(&dialog, QStringLiteral("settings_change_password")).isEmpty());
    }
    ui->pushButtonOk->click();
    if (box.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Both directions count: the new password has to work and the old one has to stop working.
        QVERIFY(m_f.freshLogin(QStringLiteral("op"), newPassword));
        QVERIFY(!m_f.freshLogin(QStringLiteral("op"), QStringLiteral("op1")));
        return;
    }
    QCOMPARE(boxes.texts(), QStringList({box}));
    QVERIFY(dialog.isVisible());
    // The focus goes to the field that caused the refusal, so the operator can correct it at once.
    QCOMPARE(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), focus);
    QCOMPARE(m_f.files->writeCount(QStringLiteral("User.dat")), 0);
}

// An operator who changes their own password is known by the new one at once, not only after
// the next login.
void tst_UserManageWidget::ownPasswordReachesCurrentAccount()
{
    // Backup is taken away so that the test can also tell whether the current account keeps its
    // own rights when the password is replaced.
    UserManageWidget *page = open(2, 1, {account(0, "qovet", "917"), account(1, "op", "op1", {UserRights::Backup})});
    QVERIFY(page);
    QCOMPARE(UserManager::getInstance()->getCurrent().name, QStringLiteral("op"));
    BoxRecorder boxes;
    TestSupport::answerModal<ChangePasswordDialog>([](ChangePasswordDialog *dialog) {
        auto *ui = dialog->changePasswordWidget()->ui();
        ui->lineEditPasswordOld->setText(QStringLiteral("op1"));
        ui->lineEditPasswordNew->setText(QStringLiteral("op2"));
        ui->lineEditPasswordConfirm->setText(QStringLiteral("op2"));
        ui->pushButtonOk->click();
    });
    // Row 0 although the account index is 1, since an operator's table holds just the own account.
    rowButton(page, 0, "pushButtonChangePassword")->click();
    QCOMPARE(boxes.texts(), QStringList({"Success: 修改密码成功！"}));
    // Read again after the change. Index and flags must be as before, so the password is the only
    // one of the three that differs.
    const NET_SDK::USER_INFO current = UserManager::getInstance()->getCurrent();
    QCOMPARE(current.index, 1);
    QCOMPARE(current.password, QStringLiteral("op2"));
    QCOMPARE(unsetFlags(current), QList<int>({UserRights::Backup}));
    QVERIFY(m_f.freshLogin(QStringLiteral("op"), QStringLiteral("op2")));
}

void tst_UserManageWidget::deleteAccount()
{
    UserManageWidget *page = open(2, 0);
    QVERIFY(page);
    BoxRecorder boxes;
    // First the question is answered with No. Nothing may be sent then, and all three rows stay.
    boxes.setQuestionAnswer(false);
    rowButton(page, 2, "pushButtonDelete")->click();
    QCOMPARE(boxes.texts(), QStringList({"Question: Are you sure you want to delete!"}));
    QCOMPARE(m_f.sent(), QList<QByteArray>());
    QCOMPARE(column(page, 1).size(), 3);

    boxes.clear();
    boxes.setQuestionAnswer(true);
    rowButton(page, 2, "pushButtonDelete")->click();
    QCOMPARE(boxes.texts(), QStringList({"Question: Are you sure you want to delete!", "Success: 删除用户成功！"}));
    QCOMPARE(column(page, 1), QStringList({"qovet", "op"}));
    QCOMPARE(names(m_f.storedUsers()), QStringList({"0:qovet", "1:op"}));
    QVERIFY(!m_f.freshLogin(QStringLiteral("guest"), QStringLiteral("g2")));
    // The own account is never removed, even by a call past its disabled button.
    boxes.clear();
    // Calls the handler directly, as the button of this row is disabled. It has to stop before
    // asking, so not even the question appears.
    page->pushButtonDelete_clicked(0);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(UserManager::getInstance()->count(), 2);
}

void tst_UserManageWidget::lastUserManagerKept()
{
    // Another client took the account right from the administrator after this login; "op" is the
    // last enabled account that holds it.
    UserManageWidget *page = openAs(account(0, "qovet", "917"), {account(0, "qovet", "917", {UserRights::Users}),
                                                                  account(1, "op", "op1"), account(2, "guest", "g2", {6})});
    QVERIFY(page);
    BoxRecorder boxes;
    const QString refused = QStringLiteral("Critical: 至少保留一个可用的用户管理账户！");

    // The check for the last account manager comes after the confirmation, so both boxes are
    // recorded, in this order.
    rowButton(page, 1, "pushButtonDelete")->click();
    QCOMPARE(boxes.texts(), QStringList({"Question: Are you sure you want to delete!", refused}));

    // An account can stop being a usable manager in two ways: by losing the Users right or by
    // becoming invalid. Both have to be refused.
    for (const char *change : {"untick", "invalid"}) {
        boxes.clear();
        int answers = 0;
        TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
            AddUserWidget *form = dialog->addUserWidget();
            // The refusal leaves the dialog open, so the second call cancels it to let the click
            // return. The counter starts at zero again for each of the two changes.
            if (answers++ > 0) {
                form->ui()->pushButtonCancel->click();
                return;
            }
            if (qstrcmp(change, "untick") == 0)
                toggle(form->ui()->treeWidget, form->item(UserRights::Users));
            else
                QTest::mouseClick(form->ui()->radioButtonInvalid, Qt::LeftButton, {}, QPoint(8, form->ui()->radioButtonInvalid->height() / 2));
            form->ui()->pushButtonOk->click();
        });
        rowButton(page, 1, "pushButtonEdit")->click();
        QCOMPARE(boxes.texts(), QStringList({refused}));
    }
    // Covers the refused deletion and both refused edits.
    QCOMPARE(m_f.files->writeCount(QStringLiteral("User.dat")), 0);
    // Other accounts and other rights stay free to change.
    boxes.clear();
    // Guest lacks the Users right, so removing it takes no account manager away.
    rowButton(page, 2, "pushButtonDelete")->click();
    QCOMPARE(boxes.texts().last(), QStringLiteral("Success: 删除用户成功！"));
}

void tst_UserManageWidget::passwordsNotKeptOrLogged()
{
    // Turns on debug output for all categories, so that a password in a message that is normally
    // suppressed would be caught too. The capture starts before the login for the same reason.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    LogCapture log;
    UserManageWidget *page = open(2, 0);
    QVERIFY(page);
    BoxRecorder boxes;
    // A QPointer becomes null when its widget is destroyed, which shows after the click whether
    // the form and its password field are really gone.
    QPointer<AddUserWidget> addForm;
    TestSupport::answerModal<AddUserDialog>([&](AddUserDialog *dialog) {
        addForm = dialog->addUserWidget();
        addForm->ui()->lineEditUsername->setText(QStringLiteral("night"));
        addForm->ui()->lineEditPassword->setText(QStringLiteral("Secr3tWord"));
        addForm->ui()->pushButtonOk->click();
    });
    page->ui()->pushButtonAdd->click();
    QVERIFY(!addForm); // the dialog lived on the page's stack only
    QPointer<ChangePasswordWidget> passwordForm;
    TestSupport::answerModal<ChangePasswordDialog>([&](ChangePasswordDialog *dialog) {
        passwordForm = dialog->changePasswordWidget();
        auto *ui = passwordForm->ui();
        ui->lineEditPasswordOld->setText(QStringLiteral("Secr3tWord"));
        ui->lineEditPasswordNew->setText(QStringLiteral("N3wSecret"));
        ui->lineEditPasswordConfirm->setText(QStringLiteral("N3wSecret"));
        ui->pushButtonOk->click();
    });
    // Row 3 is the account just added, so its old password is the one typed above.
    rowButton(page, 3, "pushButtonChangePassword")->click();
    QCOMPARE(boxes.texts(), QStringList({"Success: 添加用户成功！", "Success: 修改密码成功！"}));
    QVERIFY(!passwordForm);

    // A closed dialog keeps no password in its fields.
    {
        // This dialog lives on the test's stack and outlasts exec, so its fields can still be read
        // after closing. The page's own dialogs cannot be examined that way.
        AddUserDialog dialog(m_f.window);
        dialog.setIndex(-1);
        TestSupport::answerModal<AddUserDialog>([](AddUserDialog *open) {
            open->addUserWidget()->ui()->lineEditPassword->setText(QStringLiteral("Typed1"));
            open->addUserWidget()->ui()->pushButtonCancel->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // Cancelling has to clear the field just as accepting does. The next block covers the
        // accepted case with all three password fields.
        QVERIFY(dialog.addUserWidget()->ui()->lineEditPassword->text().isEmpty());
    }
    {
        ChangePasswordDialog dialog(m_f.window);
        dialog.setIndex(1);
        TestSupport::answerModal<ChangePasswordDialog>([](ChangePasswordDialog *open) {
            auto *ui = open->changePasswordWidget()->ui();
            ui->lineEditPasswordOld->setText(QStringLiteral("op1"));
            ui->lineEditPasswordNew->setText(QStringLiteral("Typed2"));
            ui->lineEditPasswordConfirm->setText(QStringLiteral("Typed2"));
            ui->pushButtonOk->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        auto *ui = dialog.changePasswordWidget()->ui();
        QVERIFY(ui->lineEditPasswordOld->text().isEmpty() && ui->lineEditPasswordNew->text().isEmpty()
                && ui->lineEditPasswordConfirm->text().isEmpty());
    }
    // Makes sure that the fields were cleared only after their values had been used: the new
    // password was really stored.
    QVERIFY(m_f.freshLogin(QStringLiteral("op"), QStringLiteral("Typed2")));
    // Proves that the capture works. With an empty log the checks for the secrets below would pass
    // without meaning anything.
    QVERIFY(log.contains(QStringLiteral("添加用户成功！")));
    for (const char *secret : {"Secr3tWord", "N3wSecret", "Typed1", "Typed2", "op1"})
        QVERIFY2(!log.contains(QString::fromLatin1(secret)), secret);
    // The filter rules apply to the whole process, so they are reset to the default at the end.
    QLoggingCategory::setFilterRules(QString());
}

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_UserManageWidget)
#include "tst_UserManageWidget.moc"
