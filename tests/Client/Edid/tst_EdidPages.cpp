// The resolution list page and the EDID slot page against the simulated chassis and its file
// store: the rows and their buttons per mode, add, edit and delete through the dialog, export
// and import of the resolution list file (parsed, checked and sent as streamed again); the EDID
// slot sequence "{Iedef:", "Edid<n>.dat", "{Rename:6," with each failure, the start from the
// stored copy or the built-in EDID, and a slot copy that is no EDID.
#include "Shell/ClientStartup.h"
#include "Edid/DetailedResolutionDialog.h"
#include "DeviceFileStore.h"
#include "Edid/EdidManageWidget.h"
#include "EdidPagesFixture.h"
#include "HisiCommunication.h"
#include "Shell/MainWindow.h"
#include "Edid/ResolutionManageWidget.h"
#include "ResolutionManager.h"
#include "Screenshot.h"
#include "UserManager.h"
#include "ui_DetailedResolutionDialog.h"
#include "ui_EdidManageWidget.h"
#include "ui_ResolutionManageWidget.h"

#include <QDataStream>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <TinyTabWidget.h>

using namespace EdidPagesFixture;

namespace {

// The name is built from the sizes and the rate, such as "1280x720@50", and the row checks rely on
// that form. Totals and porches stay those of the default item.
NET_SDK::RESOLUTION_INFO record(int index, int hActive, int vActive, int fps)
{
    NET_SDK::RESOLUTION_INFO r = ResolutionManager::defaultItem();
    r.index = index;
    r.name = QStringLiteral("%1x%2@%3").arg(hActive).arg(vActive).arg(fps);
    r.HActive = hActive;
    r.VActive = vActive;
    r.Fps = fps;
    return r;
}

// Widths fall by 16 as the index rises (3840, 3824, ...), so ordering by width is the reverse of
// ordering by index and a test can tell the two apart. Even 64 records stay wider than 1280, which
// keeps an added 1280x720 record first by width. A count of 0 gives an empty list.
std::set<NET_SDK::RESOLUTION_INFO> records(int count)
{
    std::set<NET_SDK::RESOLUTION_INFO> list;
    for (int i = 0; i < count; ++i)
        list.insert(record(i, 3840 - 16 * i, 2160, 60));
    return list;
}

// The buttons sit in a container widget in the last column and are found by object name. Null
// comes back both for a row without a container and for a container without that button, so tests
// can also assert that a button is missing.
QPushButton *rowButton(QTableWidget *table, int row, const char *name)
{
    QWidget *cell = table->cellWidget(row, table->columnCount() - 1);
    return cell ? cell->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
}

// Every cell of the column must hold an item, because item() returns null for an unset cell and
// the result is used directly.
QStringList column(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

} // namespace

// Every test builds its own simulated device, while ResolutionManager and ProcLinkManage are
// singletons that outlive it. Page and device are checked side by side: what the user sees, what
// was sent and what was stored.
class tst_EdidPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void resolutionRows_data();
    void resolutionRows();
    void addLimit_data();
    void addLimit();
    void addAndEdit();
    void deleteRow();
    void damagedListReplacedByNextSave();
    void exportList_data();
    void exportList();
    void importList_data();
    void importList();
    void importListWriteRefused();

    void edidRows();
    void edidSlotSequence_data();
    void edidSlotSequence();
    void edidSlotCancelled();
    void edidSlotFailures_data();
    void edidSlotFailures();
    void edidRenameRefused();
    void screenshots();

private:
    // Hides QObject::connect inside this class. An empty list means a device without "Res.dat",
    // not one with an empty file.
    bool connect(int mode, const std::set<NET_SDK::RESOLUTION_INFO> &list);

    std::unique_ptr<Device> m_device;
    // Shared by all tests and rows, so each export or import uses its own file name or overwrites
    // the file before reading it.
    QTemporaryDir m_dir;
};

void tst_EdidPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    setFastTimings();
    QVERIFY(ClientStartup::applyStyleSheet(qApp));
    // The EDID tests read this working file to see what the editor started from and what was sent,
    // so its path must be known.
    QVERIFY(!EdidManageWidget::workingFile().isEmpty());
}

// Also runs after a failed row, so neither the device nor the list in memory reaches the next one.
void tst_EdidPages::cleanup()
{
    m_device.reset();
    ResolutionManager::getInstance()->clear();
}

bool tst_EdidPages::connect(int mode, const std::set<NET_SDK::RESOLUTION_INFO> &list)
{
    m_device = std::make_unique<Device>(mode);
    if (!list.empty())
        m_device->store->setContent(QStringLiteral("Res.dat"), ResolutionManager::serialize(list));
    if (!m_device->connect())
        return false;
    // The result is ignored on purpose: with an empty list there is no file to load, and that is a
    // valid start for the EDID tests.
    ResolutionManager::getInstance()->loadData();
    // Commands are counted from here on, without those of connecting and loading.
    m_device->fake->clearReceived();
    return true;
}

void tst_EdidPages::resolutionRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("splicing") << 2;
    QTest::newRow("matrix") << 1;
}

void tst_EdidPages::resolutionRows()
{
    QFETCH(int, mode);
    // Indexes 0 to 12 plus 20 make 14 rows. The jump from 12 to 20 reveals a table that stores row
    // numbers where it should store record indexes.
    std::set<NET_SDK::RESOLUTION_INFO> list = records(13);
    list.insert(record(20, 1280, 720, 50));
    QVERIFY(connect(mode, list));
    ResolutionManageWidget page;
    page.show();
    // isVisible() is true only once the page itself is shown, so the visibility checks below need
    // this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableWidget *table = page.ui()->tableWidgetResolution;
    QCOMPARE(table->rowCount(), 14);
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(page.ui()->widgetOperation->isVisible(), mode == 2);
    QCOMPARE(page.ui()->labelResolutionList->isVisible(), mode == 1);
    // The first column numbers the rows from 1 and is independent of the record's index, which is
    // kept in the user role of the same cell.
    QCOMPARE(column(table, 0).first(), QStringLiteral("1"));
    if (mode == 2) {
        // Sorted by width: the 1280x720 row comes first and carries its record's index.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1280x720@50"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("1280px"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("720px"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("50Hz"));
        // Edit and delete need the record behind a row. Here row 0 belongs to index 20, so using
        // the row number would hit another record.
        QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), 20);
        for (int row = 0; row < 14; ++row) {
            QVERIFY(rowButton(table, row, "pushButtonEdit"));
            QVERIFY(rowButton(table, row, "pushButtonDelete"));
        }
    } else {
        // Index order; the twelve built-in rows have no buttons, later ones Edit only.
        QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), 0);
        // Row 13 holds the record with index 20, which shows that gaps in the indexes leave no
        // empty rows.
        QCOMPARE(table->item(13, 0)->data(Qt::UserRole).toInt(), 20);
        for (int row = 0; row < 12; ++row)
            QVERIFY(!table->cellWidget(row, 5));
        for (int row = 12; row < 14; ++row) {
            QVERIFY(rowButton(table, row, "pushButtonEdit"));
            QVERIFY(!rowButton(table, row, "pushButtonDelete"));
        }
    }
    QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
}

void tst_EdidPages::addLimit_data()
{
    QTest::addColumn<int>("rows");
    // The two rows sit on either side of the limit: with 63 records one more may be added, with 64
    // the page refuses.
    QTest::newRow("63 rows") << 63;
    QTest::newRow("64 rows") << 64;
}

void tst_EdidPages::addLimit()
{
    QFETCH(int, rows);
    QVERIFY(connect(2, records(rows)));
    ResolutionManageWidget page;
    page.show();
    QCOMPARE(page.ui()->tableWidgetResolution->rowCount(), rows);
    QStringList boxes;
    bool dialogShown = false;
    // The click ends in one of two modal windows, and the matching answer has to be prepared
    // before it, since the click does not return while a modal window is open.
    if (rows >= 64)
        answerBox(&boxes);
    else
        TestSupport::answerModal<DetailedResolutionDialog>([&dialogShown](DetailedResolutionDialog *d) {
            dialogShown = true;
            d->reject();
        });
    QTest::mouseClick(page.ui()->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(dialogShown, rows < 64);
    // The text means "Resource limit exceeded, operation invalid!". Below the limit a cancelled
    // dialog leaves no message.
    QCOMPARE(boxes, rows >= 64 ? QStringList{"Critical: 资源超限，操作无效！"} : QStringList());
}

void tst_EdidPages::addAndEdit()
{
    QVERIFY(connect(2, {record(0, 1920, 1080, 60), record(1, 1280, 720, 60)}));
    ResolutionManageWidget page;
    page.show();
    QVERIFY(!page.ui()->pushButtonAdd->icon().isNull());
    QStringList boxes;

    // Add: the dialog stores the record under the lowest free index; the page refreshes.
    TestSupport::answerModal<DetailedResolutionDialog>([&boxes](DetailedResolutionDialog *d) {
        Ui::DetailedResolutionDialog *ui = d->resolutionWidget()->ui();
        ui->lineEditName->setText(QStringLiteral("new one"));
        // Armed before the click on Ok, because the success box appears before the outer
        // mouseClick() returns.
        answerBox(&boxes);
        ui->pushButtonOk->click();
    });
    QTest::mouseClick(page.ui()->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Success: 添加分辨率成功！"});
    QCOMPARE(page.ui()->tableWidgetResolution->rowCount(), 3);
    // Indexes 0 and 1 are taken, so the new record gets 2.
    QCOMPARE(ResolutionManager::getInstance()->name(2), QStringLiteral("new one"));
    std::set<NET_SDK::RESOLUTION_INFO> stored;
    ResolutionManager::parse(m_device->store->content(QStringLiteral("Res.dat")), stored);
    QCOMPARE(int(stored.size()), 3);

    // Edit of the 1280x720 row (row 0 when sorted): its index stays.
    QTableWidget *table = page.ui()->tableWidgetResolution;
    // 1280 is narrower than 1920, so the first row belongs to index 1 and the edit below must not
    // change index 0.
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), 1);
    int selected = -1;
    TestSupport::answerModal<DetailedResolutionDialog>([&boxes, &selected, table](DetailedResolutionDialog *d) {
        selected = table->currentRow(); // the click selected the row first
        // A failing check in this lambda returns from the lambda alone: the failure is recorded,
        // but Ok is then not pressed in that call.
        QCOMPARE(d->resolutionWidget()->index(), 1);
        QVERIFY(d->getEditFlag());
        d->resolutionWidget()->ui()->lineEditName->setText(QStringLiteral("720p"));
        answerBox(&boxes);
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(rowButton(table, 0, "pushButtonEdit"), Qt::LeftButton);
    QCOMPARE(boxes.last(), QStringLiteral("Success: 修改分辨率成功！"));
    // The row was noted while the dialog was open, before the save could touch the table.
    QCOMPARE(selected, 0);
    QCOMPARE(ResolutionManager::getInstance()->name(1), QStringLiteral("720p"));
    QCOMPARE(ResolutionManager::getInstance()->count(), 3);

    // A cancelled edit changes nothing and shows no box.
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) { d->reject(); });
    QTest::mouseClick(rowButton(table, 1, "pushButtonEdit"), Qt::LeftButton);
    // The two boxes are those of the add and the earlier edit.
    QCOMPARE(boxes.size(), 2);
}

void tst_EdidPages::deleteRow()
{
    // Sorted by width, row 0 is the record with index 4. Deleting by row number would remove index
    // 0 instead, which the last check would reveal.
    QVERIFY(connect(2, {record(0, 1920, 1080, 60), record(4, 1280, 720, 60)}));
    ResolutionManageWidget page;
    page.show();
    QTableWidget *table = page.ui()->tableWidgetResolution;
    QStringList boxes;

    // Answered No: nothing.
    answerBox(&boxes, false);
    QTest::mouseClick(rowButton(table, 0, "pushButtonDelete"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Question: Are you sure you want to delete!"});
    QCOMPARE(ResolutionManager::getInstance()->count(), 2);

    // The write refused: error box, record kept, table as it was.
    m_device->store->setRefuseWrite(true);
    // Two answers are queued because a confirmed delete shows two boxes in turn: the question and
    // then the result.
    answerBox(&boxes);
    answerBox(&boxes);
    QTest::mouseClick(rowButton(table, 0, "pushButtonDelete"), Qt::LeftButton);
    QCOMPARE(boxes.last(), QStringLiteral("Critical: Delete failed!"));
    // The record must survive in memory when the device refuses the shorter list, otherwise the
    // page would hide a resolution that the device still has.
    QCOMPARE(ResolutionManager::getInstance()->count(), 2);
    QCOMPARE(table->rowCount(), 2);

    // Accepted: the 1280x720 record (index 4) goes, on the device too.
    m_device->store->setRefuseWrite(false);
    answerBox(&boxes);
    answerBox(&boxes);
    QTest::mouseClick(rowButton(table, 0, "pushButtonDelete"), Qt::LeftButton);
    // The text means "Resolution deleted successfully!". The list of boxes keeps growing through
    // the test, so the latest entry is compared.
    QCOMPARE(boxes.last(), QStringLiteral("Success: 删除分辨率成功！"));
    QCOMPARE(table->rowCount(), 1);
    std::set<NET_SDK::RESOLUTION_INFO> stored;
    ResolutionManager::parse(m_device->store->content(QStringLiteral("Res.dat")), stored);
    QCOMPARE(int(stored.size()), 1);
    // The record that remains is the 1920x1080 one, which shows that the index of the row was
    // used.
    QCOMPARE(stored.begin()->index, 0);
}

// The list as a login leaves it after a damaged "Res.dat": the built-in rows in memory, the
// file untouched until the page's next save, which writes a good file with every row.
void tst_EdidPages::damagedListReplacedByNextSave()
{
    // Set up by hand because connect() takes records and serializes them, which cannot produce a
    // damaged file.
    m_device = std::make_unique<Device>(2);
    // The length of 11 (4 bytes and "garbage") is needed because the data starts with zero bytes;
    // without it QByteArray would stop at the first one and be empty.
    const QByteArray damaged("\x00\x00\x00\x01garbage", 11);
    m_device->store->setContent(QStringLiteral("Res.dat"), damaged);
    QVERIFY(m_device->connect());
    ResolutionManager *manager = ResolutionManager::getInstance();
    QVERIFY(!manager->loadData());
    QCOMPARE(manager->lastLoadStatus(), DeviceListStatus::Corrupt);
    // Fills the list in memory alone; the two checks below confirm that the device's file was
    // neither written nor changed.
    QVERIFY(manager->useBuiltIn());
    const int builtIn = manager->count();
    QVERIFY(builtIn > 0);
    QCOMPARE(m_device->store->writeCount(QStringLiteral("Res.dat")), 0);
    QCOMPARE(m_device->store->content(QStringLiteral("Res.dat")), damaged);

    ResolutionManageWidget page;
    page.show();
    QCOMPARE(page.ui()->tableWidgetResolution->rowCount(), builtIn);
    QStringList boxes;
    TestSupport::answerModal<DetailedResolutionDialog>([&boxes](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->lineEditName->setText(QStringLiteral("after repair"));
        answerBox(&boxes);
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(page.ui()->pushButtonAdd, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Success: 添加分辨率成功！"});
    QCOMPARE(m_device->store->writeCount(QStringLiteral("Res.dat")), 1);
    std::set<NET_SDK::RESOLUTION_INFO> stored;
    QCOMPARE(ResolutionManager::parse(m_device->store->content(QStringLiteral("Res.dat")), stored),
             DeviceListStatus::Loaded);
    // The save writes the complete list and not just the new record, so the device ends up with
    // all built-in rows plus one.
    QCOMPARE(int(stored.size()), builtIn + 1);
    // The next login reads it.
    QVERIFY(manager->loadData());
    QCOMPARE(manager->count(), builtIn + 1);
    QCOMPARE(manager->item(QStringLiteral("after repair")).name, QStringLiteral("after repair"));
}

void tst_EdidPages::exportList_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A name typed without a suffix gets ".dat", while a suffix of the user's own is kept.
    QTest::newRow("empty list, no suffix") << 0 << "empty" << "empty.dat";
    QTest::newRow("two records, own suffix") << 2 << "list.res" << "list.res";
}

void tst_EdidPages::exportList()
{
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // With a count of 0 the device has no "Res.dat" at all, and the export must still produce a
    // valid, empty list file.
    QVERIFY(connect(2, records(count)));
    ResolutionManageWidget page;
    page.show();
    QStringList boxes;
    // The file dialog is modal, so its answer is prepared before the click that opens it.
    TestSupport::answerFileDialog(m_dir.filePath(typed));
    answerBox(&boxes);
    QTest::mouseClick(page.ui()->pushButtonExport, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Success: 导出配置文件成功！"});
    const QByteArray bytes = readFile(m_dir.filePath(written));
    // The empty list is 12 bytes: 4 of magic, 4 of version and a 4-byte count of 0. Spelling it
    // out pins the file format itself, which a comparison with serialize() alone could not do.
    if (count == 0)
        QCOMPARE(bytes.toHex(), QByteArray("020225880100000000000000"));
    else
        QCOMPARE(bytes, ResolutionManager::serialize(records(count)));
}

void tst_EdidPages::importList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");

    const QByteArray good = ResolutionManager::serialize(records(3));
    QByteArray wrongVersion = good;
    // Bytes 4 to 7 are the version in big-endian order, so this raises its lowest byte from 0 to 1
    // and leaves the magic intact.
    wrongVersion[7] = 1;
    // Two records with one index: the head and count of a list, then each record's stream form.
    const QByteArray first = ResolutionManager::serialize({record(1, 800, 600, 60)});
    const QByteArray second = ResolutionManager::serialize({record(1, 640, 480, 60)});
    // The first 8 bytes are kept, the count is replaced by 2, and mid(12) skips magic, version and
    // count to reach each record's bytes.
    const QByteArray duplicate = first.left(8) + QByteArray::fromHex("00000002") + first.mid(12) + second.mid(12);
    QTest::newRow("good") << good << "Success: 导入分辨率配置文件成功！";
    // The last byte of the magic differs, 89 for 88. The version is still right, so the refusal
    // can come from the magic alone.
    QTest::newRow("wrong magic") << QByteArray::fromHex("0202258901000000") + good.mid(8)
                                 << "Critical: 不是有效的配置文件！";
    // A wrong version has its own message, "configuration file version mismatch", whereas the
    // other damaged files are all "not a valid configuration file".
    QTest::newRow("wrong version") << wrongVersion << "Critical: 配置文件版本不匹配！";
    // Three good records followed by extra bytes: a parser has to check that it reached the end of
    // the file, not just that the records could be read.
    QTest::newRow("trailing bytes") << good + QByteArray("junk") << "Critical: 不是有效的配置文件！";
    QTest::newRow("cut short") << good.left(good.size() - 3) << "Critical: 不是有效的配置文件！";
    // The count claims 2147483647 records while three follow. The file must be refused when the
    // data runs out, and the count must not be used to reserve memory.
    QTest::newRow("count larger than the records") << good.left(8) + QByteArray::fromHex("7fffffff") + good.mid(12)
                                                   << "Critical: 不是有效的配置文件！";
    QTest::newRow("repeated index") << duplicate << "Critical: 不是有效的配置文件！";
    // Adding the full limit to a good file exceeds it whatever the size of the good part.
    QTest::newRow("too large") << good + QByteArray(ResolutionManageWidget::kMaxFileSize, '\0')
                               << "Critical: 不是有效的配置文件！";
}

void tst_EdidPages::importList()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    // Index 7 does not occur in the imported indexes 0 to 2, so a merge would leave four records
    // and a replacement three.
    QVERIFY(connect(2, {record(7, 1024, 768, 60)}));
    ResolutionManageWidget page;
    page.show();
    const QString path = m_dir.filePath(QStringLiteral("import.dat"));
    QVERIFY(writeFile(path, file));
    // Taken before the import to prove later that a refused file left the device's bytes
    // unchanged.
    const QByteArray before = m_device->store->content(QStringLiteral("Res.dat"));
    QStringList boxes;
    TestSupport::answerFileDialog(path);
    answerBox(&boxes);
    QTest::mouseClick(page.ui()->pushButtonImport, Qt::LeftButton);
    QCOMPARE(boxes, QStringList{box});
    if (box.startsWith(QLatin1String("Success"))) {
        // What was parsed, streamed again, replaced the list on the device and in the table.
        QCOMPARE(m_device->store->content(QStringLiteral("Res.dat")), ResolutionManager::serialize(records(3)));
        QCOMPARE(page.ui()->tableWidgetResolution->rowCount(), 3);
        QCOMPARE(m_device->fake->count("Subscribe"), 2);
    } else {
        QCOMPARE(m_device->store->content(QStringLiteral("Res.dat")), before);
        // No file command at all was sent: the check of the file comes before any traffic to the
        // device.
        QCOMPARE(m_device->fake->count("File"), 0);
        QCOMPARE(ResolutionManager::getInstance()->count(), 1);
        QCOMPARE(page.ui()->tableWidgetResolution->rowCount(), 1);
    }
}

void tst_EdidPages::importListWriteRefused()
{
    QVERIFY(connect(2, {record(7, 1024, 768, 60)}));
    ResolutionManageWidget page;
    page.show();
    const QString path = m_dir.filePath(QStringLiteral("refused.dat"));
    // A good file, so that the failure below can come from the device alone.
    QVERIFY(writeFile(path, ResolutionManager::serialize(records(2))));
    m_device->store->setRefuseWrite(true, 0);
    QStringList boxes;
    TestSupport::answerFileDialog(path);
    answerBox(&boxes);
    QTest::mouseClick(page.ui()->pushButtonImport, Qt::LeftButton);
    // The text means "Importing the resolution configuration file failed!". The old row stays in
    // the table.
    QCOMPARE(boxes, QStringList{"Critical: 导入分辨率配置文件失败！"});
    QCOMPARE(page.ui()->tableWidgetResolution->rowCount(), 1);

    // The open dialog and a file that cannot be read.
    TestSupport::answerFileDialog(QString());
    QTest::mouseClick(page.ui()->pushButtonImport, Qt::LeftButton);
    // An empty answer means no file was chosen, and that adds no message to the one from the
    // refused write.
    QCOMPARE(boxes.size(), 1);
}

void tst_EdidPages::edidRows()
{
    QVERIFY(connect(1, {}));
    m_device->chassis->setEdidName(1, QStringLiteral("Wall 4K"));
    // The name was changed on the device after connecting, so the device information has to be
    // fetched again before the page is built from it.
    QVERIFY(ProcLinkManage::getInstance()->getDevInfo(true));
    EdidManageWidget page;
    page.show();
    QTableWidget *table = page.ui()->tableWidgetEdid;
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(column(table, 0), (QStringList{"1", "2"}));
    // Slot 1 keeps its initial name, meaning "Custom 1". Slots count from 0 in the calls and from
    // 1 in the table.
    QCOMPARE(column(table, 1), (QStringList{"自定义1", "Wall 4K"}));
    QVERIFY(rowButton(table, 0, "pushButtonEdit"));
    QVERIFY(rowButton(table, 1, "pushButtonEdit"));
}

void tst_EdidPages::edidSlotSequence_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("stored"); // the slot's copy on the device, empty for none
    QTest::addColumn<QString>("startName"); // the dialog's first timing width

    // A different EDID from the built-in HDMI one. Both start with a width of 1920, so the width
    // cannot tell which was loaded; the comparison of the working file's bytes does that.
    QByteArray copy = builtInEdid(":/edid/edid-dvi");
    QTest::newRow("slot 1, no copy: built-in HDMI EDID") << 0 << QByteArray() << "1920";
    QTest::newRow("slot 2, from its copy") << 1 << copy << "1920";
    QTest::newRow("slot 1, copy is no EDID: built-in") << 0 << QByteArray(300, '\x5a') << "1920";
    QTest::newRow("slot 1, copy larger than an EDID: built-in") << 0 << QByteArray(5000, '\x5a') << "1920";
}

void tst_EdidPages::edidSlotSequence()
{
    QFETCH(int, slot);
    QFETCH(QByteArray, stored);
    QFETCH(QString, startName);
    QVERIFY(connect(1, {}));
    // The file number is one above the slot index: slot 0 uses "Edid1.dat".
    const QString file = QStringLiteral("Edid%1.dat").arg(slot + 1);
    // An empty value leaves the file out altogether, which is a different case from a file with no
    // content.
    if (!stored.isEmpty())
        m_device->store->setContent(file, stored);
    EdidManageWidget page;
    page.show();
    // Cleared after the page is up, so that the command list compared below holds nothing but the
    // edit.
    m_device->fake->clearReceived();

    QByteArray started;
    QStringList boxes;
    TestSupport::answerModal<DetailedResolutionDialog>([&](DetailedResolutionDialog *d) {
        Ui::DetailedResolutionDialog *ui = d->resolutionWidget()->ui();
        // Has to be read before Ok is pressed, since saving overwrites the working file. The check
        // for empty keeps the first reading if the handler is called again.
        if (started.isEmpty())
            started = readFile(EdidManageWidget::workingFile());
        QCOMPARE(d->getMode(), 1);
        QCOMPARE(ui->lineEditHActive->text(), startName);
        ui->lineEditName->setFocus();
        ui->lineEditName->selectAll();
        // The braces are dropped while typing, so the name sent and shown is "Bigwall".
        QTest::keyClicks(ui->lineEditName, QStringLiteral("Big{wall}"));
        ui->lineEditHSync->setText(QStringLiteral("40"));
        answerBox(&boxes);
        ui->pushButtonOk->click();
    });
    QTest::mouseClick(rowButton(page.ui()->tableWidgetEdid, slot, "pushButtonEdit"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Success: EDID更新成功！"});

    // The editor started from the copy when it was an EDID, else from the built-in one.
    const bool usable = stored.size() == 256;
    QCOMPARE(started, usable ? stored : builtInEdid());
    // Slot first, then the copy, then the name.
    const QList<QByteArray> expected{QStringLiteral("{File:R,%1}").arg(file).toUtf8(),
                                     QStringLiteral("{Iedef:%1}").arg(slot + 1).toUtf8(),
                                     QStringLiteral("{File:W,%1,%2}").arg(file).arg(18 + 256).toUtf8(),
                                     QStringLiteral("{Rename:6,%1,Bigwall}").arg(slot + 1).toUtf8()};
    // Comparing the whole list fixes the order as well as the content. The length in the write
    // command is 18 + 256 = 274, the number spelled out in edidSlotFailures_data().
    QCOMPARE(m_device->commands(), expected);
    // customEdid() counts slots from 1, while edidName() below counts from 0.
    const QByteArray sent = m_device->store->customEdid(slot + 1);
    QCOMPARE(sent.size(), 256);
    QCOMPARE(m_device->store->content(file), sent);
    // The slot, its copy on the device and the local working file must all hold the same bytes; a
    // later edit starts from the copy.
    QCOMPARE(sent, readFile(EdidManageWidget::workingFile()));
    DisplayClass back;
    QVERIFY(back.Import(EdidManageWidget::workingFile(), true));
    DetailedResolutionClass first(0);
    QVERIFY(back.DetailedResolutions().Get(0, first));
    QCOMPARE(first.GetHSync(), 40);
    QCOMPARE(m_device->chassis->edidName(slot), QStringLiteral("Bigwall"));
    QCOMPARE(page.ui()->tableWidgetEdid->item(slot, 1)->text(), QStringLiteral("Bigwall"));
    // The device information kept by the client must follow the rename without another fetch.
    // Editing slot 1 must leave the name of slot 0 alone.
    QCOMPARE(ProcLinkManage::getInstance()->getDevInfo(false)->edidDef1Name,
             slot == 0 ? QStringLiteral("Bigwall") : QStringLiteral("自定义1"));
}

void tst_EdidPages::edidSlotCancelled()
{
    QVERIFY(connect(1, {}));
    EdidManageWidget page;
    page.show();
    m_device->fake->clearReceived();
    TestSupport::answerModal<DetailedResolutionDialog>([](DetailedResolutionDialog *d) { d->reject(); });
    QTest::mouseClick(rowButton(page.ui()->tableWidgetEdid, 0, "pushButtonEdit"), Qt::LeftButton);
    // Opening the editor reads the copy, and cancelling sends nothing further, so neither the slot
    // nor the name changes.
    QCOMPARE(m_device->commands(), (QList<QByteArray>{"{File:R,Edid1.dat}"}));
    // There was no copy on this device, so the editor had prepared the built-in EDID.
    QCOMPARE(readFile(EdidManageWidget::workingFile()), builtInEdid());
}

void tst_EdidPages::edidSlotFailures_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("sent");
    // Each refusal ends the sequence where it happens: a refused slot means no copy is written,
    // and a refused copy means no rename.
    QTest::newRow("slot upload refused") << "Iedef" << QStringList{"{File:R,Edid1.dat}", "{Iedef:1}"};
    QTest::newRow("copy refused") << "File" << QStringList{"{File:R,Edid1.dat}", "{Iedef:1}", "{File:W,Edid1.dat,274}"};
}

void tst_EdidPages::edidSlotFailures()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, sent);
    QVERIFY(connect(1, {}));
    // Refusing "Iedef" needs a handler that echoes the command with a result of 0, while a refused
    // copy is a setting of the file store. The read before them still succeeds or finds no file as
    // usual.
    if (refused == QLatin1String("Iedef"))
        m_device->fake->setHandler("Iedef", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    else
        m_device->store->setRefuseWrite(true);
    EdidManageWidget page;
    page.show();
    m_device->fake->clearReceived();
    QStringList boxes;
    TestSupport::answerModal<DetailedResolutionDialog>([&boxes](DetailedResolutionDialog *d) {
        answerBox(&boxes);
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(rowButton(page.ui()->tableWidgetEdid, 0, "pushButtonEdit"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Critical: EDID更新失败！"});
    QStringList lines;
    for (const QByteArray &line : m_device->commands())
        lines << QString::fromUtf8(line);
    QCOMPARE(lines, sent);
    // Renaming is the last step, so after either failure the old name must still be shown.
    QCOMPARE(page.ui()->tableWidgetEdid->item(0, 1)->text(), QStringLiteral("自定义1"));
}

void tst_EdidPages::edidRenameRefused()
{
    QVERIFY(connect(1, {}));
    // The rename comes after the slot and its copy, so refusing it leaves a new EDID under the old
    // name. The message, "EDID rename failed!", therefore differs from the one for a failed
    // update.
    m_device->fake->setHandler("Rename", [](const FakeRequest &r) { return FakeResponse::send(FakeProcessor::echo(r.line, 0)); });
    EdidManageWidget page;
    page.show();
    QStringList boxes;
    TestSupport::answerModal<DetailedResolutionDialog>([&boxes](DetailedResolutionDialog *d) {
        d->resolutionWidget()->ui()->lineEditName->setText(QStringLiteral("refused"));
        d->resolutionWidget()->ui()->lineEditHSync->setText(QStringLiteral("36"));
        answerBox(&boxes);
        d->resolutionWidget()->ui()->pushButtonOk->click();
    });
    QTest::mouseClick(rowButton(page.ui()->tableWidgetEdid, 0, "pushButtonEdit"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{"Critical: EDID重命名失败！"});
    QCOMPARE(page.ui()->tableWidgetEdid->item(0, 1)->text(), QStringLiteral("自定义1"));

    // The copy was stored: the next edit starts from the new EDID.
    m_device->fake->removeHandler("Rename");
    QString startSync;
    TestSupport::answerModal<DetailedResolutionDialog>([&startSync](DetailedResolutionDialog *d) {
        // Read inside the handler because the dialog exists only while the click is being
        // processed.
        startSync = d->resolutionWidget()->ui()->lineEditHSync->text();
        d->reject();
    });
    QTest::mouseClick(rowButton(page.ui()->tableWidgetEdid, 0, "pushButtonEdit"), Qt::LeftButton);
    QCOMPARE(startSync, QStringLiteral("36"));
}

void tst_EdidPages::screenshots()
{
    // Each page as the Settings tab of the main window shows it.
    std::set<NET_SDK::RESOLUTION_INFO> list = records(5);
    // Five records and this one give the six rows checked near the end.
    list.insert(record(13, 1280, 720, 50));
    QVERIFY(connect(1, list));
    m_device->chassis->setEdidName(1, QStringLiteral("拼接墙 4K"));
    QVERIFY(ProcLinkManage::getInstance()->getDevInfo(true));
    NET_SDK::USER_INFO user;
    user.index = 0;
    user.name = QStringLiteral("admin");
    // The current user is set before the main window is created, as it would be after a login.
    UserManager::getInstance()->setCurrent(user);
    // A QPointer turns null when the window is deleted, which the last check of this test waits
    // for.
    QPointer<MainWindow> window = MainWindow::getInstance();
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The Settings tab is taken to be the last one, so adding a tab after it would break this
    // step.
    window->mainTabWidget()->setCurrentIndex(window->mainTabWidget()->count() - 1);
    QCanpool::TinyTabWidget *settings = window->settingTabWidget();
    // The pages are looked up by object name, which here equals the class name. The same string
    // names the screenshot and the failing page in the message.
    for (const char *name : {"ResolutionManageWidget", "EdidManageWidget"}) {
        QWidget *page = window->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(page, name);
        settings->setCurrentIndex(settings->indexOf(page));
        // Switching tabs may need a turn of the event loop, so the check is repeated until the
        // page is visible or the time runs out.
        QTRY_VERIFY(page->isVisible());
        QVERIFY(!TestSupport::saveScreenshot(window, QLatin1String(name)).isEmpty());
    }
    auto *resolutions = window->findChild<ResolutionManageWidget *>();
    QCOMPARE(resolutions->ui()->tableWidgetResolution->rowCount(), 6);
    auto *edidPage = window->findChild<EdidManageWidget *>();
    QCOMPARE(edidPage->ui()->tableWidgetEdid->item(1, 1)->text(), QStringLiteral("拼接墙 4K"));
    window->close();
    // The window must delete itself on close. Waiting for that here makes sure it is gone before
    // cleanup() destroys the device behind it.
    QTRY_VERIFY(!window);
}

// Supplies the QApplication and main(). The moc include has to follow the class because it is
// declared in this source file.
QTEST_MAIN(tst_EdidPages)
#include "tst_EdidPages.moc"
