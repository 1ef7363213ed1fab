// Skin dialog: skin pictures, theme and title-bar style choices in the settings; the theme
// colours it reads and writes.
#include "Screenshot.h"
#include "Shell/SkinDialog.h"
#include "Shell/Theme.h"

#include <QCanpool.h>
#include <QComboBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <SkinItem.h>
#include <TinyTabWidget.h>

// The catalogues are a resource of the static ClientLib; pull them in.
static void initCatalogues()
{
    // This stays outside the unnamed namespace: the macro declares an external function where it
    // is used, and inside a namespace that would name another function, which the linker could not
    // find.
    Q_INIT_RESOURCE(ClientLib_app_qm);
}

namespace {

// Each helper opens a short-lived QSettings of its own under the same two names. QSettings objects
// for one store share their values within the process, so a change is visible to the next reader
// at once.
void clearStore()
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    settings.clear();
}

void setStored(const QString &key, const QVariant &value)
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    settings.setValue(key, value);
}

// An absent key gives an invalid QVariant, which tells "never stored" from "stored empty".
QVariant stored(const QString &key)
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    return settings.value(key);
}

// Lets a test notice a key that was added, not just a value that was changed.
QStringList storedKeys()
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    return settings.allKeys();
}

QStringList pictures(const SkinDialog &dialog)
{
    QStringList list;
    for (QCanpool::SkinItem *item : dialog.items())
        list << item->picture();
    return list;
}

// Counts over all items, to show that selecting one deselects the rest.
int selectedCount(const SkinDialog &dialog)
{
    int n = 0;
    for (QCanpool::SkinItem *item : dialog.items())
        n += item->isSelected();
    return n;
}

} // namespace

// The store and the static colours of Theme outlive each test. init() empties the store only, so a
// test that depends on a colour's earlier value sets it first.
class tst_SkinDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void frameAndItems();
    void selectsStoredSkin_data();
    void selectsStoredSkin();
    void buildingChangesNoSetting();
    void clickingAnItem();
    void themeBox_data();
    void themeBox();
    void themeChoiceLoadsColours();
    void styleChoice();

    void themeLoadsResourceFile();
    void themeValues_data();
    void themeValues();
    void themeMissingFileKeepsColours();
    void themeName();
    void chineseTitle();
};

void tst_SkinDialog::initTestCase()
{
    // The same two names as in the store helpers above, given to the kit before any dialog is
    // built.
    QCanpool::setSysSettings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
}

// Qt Test calls this before each test function and before each row of its data, so every row
// starts with an empty store.
void tst_SkinDialog::init()
{
    clearStore();
}

void tst_SkinDialog::frameAndItems()
{
    SkinDialog dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(800, 600));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Skin Center"));
    QCOMPARE(dialog.tabWidget()->count(), 1);
    QCOMPARE(dialog.tabWidget()->tabText(0), QStringLiteral("All page"));
    // The static_cast further down relies on this check.
    QVERIFY(qobject_cast<QScrollArea *>(dialog.tabWidget()->widget(0)));

    QStringList expected;
    // Text order, not number order: "10" comes before "2". There is no 14. clickingAnItem()
    // depends on this order as well, since its third item is skin10.
    for (const char *n : {"0", "1", "10", "11", "12", "13", "15", "16", "2", "3", "4", "5", "6", "7", "8", "9"})
        expected << QStringLiteral(":/skin/skin%1").arg(QLatin1String(n));
    QCOMPARE(pictures(dialog), expected); // the kit's own picture in the folder is left out

    auto *area = static_cast<QScrollArea *>(dialog.tabWidget()->widget(0));
    auto *grid = qobject_cast<QGridLayout *>(area->widget()->layout());
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 15);
    int left = 0, top = 0, right = 0, bottom = 0;
    grid->getContentsMargins(&left, &top, &right, &bottom);
    QCOMPARE(QList<int>({left, top, right, bottom}), QList<int>({20, 10, 10, 10}));
    for (int n = 0; n < dialog.items().size(); ++n) {
        // Three items to a row, filled from the left: item 7 is in row 2, column 1, and the last
        // of the 16, item 15, stands alone in row 5.
        QCOMPARE(grid->itemAtPosition(n / 3, n % 3)->widget(), dialog.items().at(n));
        QCOMPARE(dialog.items().at(n)->minimumHeight(), 150);
    }

    QCOMPARE(dialog.styleBox()->count(), 4);
    QCOMPARE(dialog.styleBox()->itemText(2), QStringLiteral("Merged Style"));
    QCOMPARE(dialog.themeBox()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TestSupport::saveScreenshot(&dialog, QStringLiteral("skin-dialog"));
}

// Every setting that matches no offered picture falls back to skin0, so the dialog opens with a
// selection in each case.
void tst_SkinDialog::selectsStoredSkin_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unset") << QVariant() << ":/skin/skin0";
    QTest::newRow("empty") << QVariant(QString()) << ":/skin/skin0";
    // 14 is the number left out of the set of pictures.
    QTest::newRow("no such picture") << QVariant(QStringLiteral(":/skin/skin14")) << ":/skin/skin0";
    QTest::newRow("kit picture") << QVariant(QStringLiteral(":/skin/default")) << ":/skin/skin0";
    QTest::newRow("stored skin") << QVariant(QStringLiteral(":/skin/skin12")) << ":/skin/skin12";
}

void tst_SkinDialog::selectsStoredSkin()
{
    QFETCH(QVariant, setting);
    QFETCH(QString, expected);
    // An invalid value means the key is not written at all, which keeps "unset" apart from
    // "empty".
    if (setting.isValid())
        setStored(QStringLiteral("skin"), setting);

    SkinDialog dialog(nullptr);
    QVERIFY(dialog.selectedItem());
    QCOMPARE(dialog.selectedItem()->picture(), expected);
    QVERIFY(dialog.selectedItem()->isSelected());
    QCOMPARE(selectedCount(dialog), 1);
    // skinName() returns the stored text as it is, without the dialog's fallback: with skin14
    // stored it still says ":/skin/skin14" while the dialog selects skin0.
    QCOMPARE(SkinDialog::skinName(), setting.toString());
}

// Filling the boxes and moving them to the stored choice can fire the same signals as a user's
// choice; none of that may reach the store.
void tst_SkinDialog::buildingChangesNoSetting()
{
    // Both values differ from the defaults (style 0, theme Classic), so a default written during
    // construction would show.
    setStored(QStringLiteral("style"), 3);
    setStored(QStringLiteral("theme"), QStringLiteral(":/theme/lighttheme"));
    const QStringList before = storedKeys();
    {
        // The block destroys the dialog before the store is compared, so closing it is covered
        // too.
        SkinDialog dialog(nullptr);
        QCOMPARE(dialog.styleBox()->currentIndex(), 3);
        QCOMPARE(dialog.themeBox()->currentText(), QStringLiteral("Light"));
    }
    QCOMPARE(storedKeys(), before);
    QCOMPARE(stored(QStringLiteral("style")).toInt(), 3);
    QCOMPARE(stored(QStringLiteral("theme")).toString(), QStringLiteral(":/theme/lighttheme"));
    // skin0 is preselected here, yet only a real click stores a skin.
    QVERIFY(!stored(QStringLiteral("skin")).isValid());
}

void tst_SkinDialog::clickingAnItem()
{
    SkinDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy skin(&dialog, &SkinDialog::skinChanged);

    QCanpool::SkinItem *first = dialog.items().at(0);
    QCanpool::SkinItem *third = dialog.items().at(2);
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, third->rect().center());
    QCOMPARE(skin.count(), 1);
    // takeFirst() also empties the spy, so the count after the second click starts from 0.
    QCOMPARE(skin.takeFirst().first().toString(), QStringLiteral(":/skin/skin10"));
    QCOMPARE(dialog.selectedItem(), third);
    QVERIFY(third->isSelected());
    QVERIFY(!first->isSelected());
    QCOMPARE(stored(QStringLiteral("skin")).toString(), QStringLiteral(":/skin/skin10"));
    QCOMPARE(SkinDialog::skinName(), QStringLiteral(":/skin/skin10"));

    // The selected item again: nothing happens.
    setStored(QStringLiteral("skin"), QStringLiteral("marker"));
    // With the marker in the store, even saving the same path again would be noticed.
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, third->rect().center());
    QCOMPARE(skin.count(), 0);
    QCOMPARE(stored(QStringLiteral("skin")).toString(), QStringLiteral("marker"));

    // A later dialog starts from the stored choice.
    setStored(QStringLiteral("skin"), QStringLiteral(":/skin/skin10"));
    // The real path had to be put back first: "marker" matches no picture and would select skin0.
    SkinDialog again(nullptr);
    QCOMPARE(again.selectedItem()->picture(), QStringLiteral(":/skin/skin10"));
}

// The expected number is the position in the box. With nothing stored it is Classic at 1; a theme
// that is not in the box leaves it without a selection, at -1.
void tst_SkinDialog::themeBox_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("expected");
    QTest::newRow("default theme") << QVariant() << 1;
    QTest::newRow("dark") << QVariant(QStringLiteral(":/theme/darktheme")) << 0;
    QTest::newRow("light") << QVariant(QStringLiteral(":/theme/lighttheme")) << 2;
    QTest::newRow("missing file") << QVariant(QStringLiteral("/nonexistent/theme.ini")) << -1;
}

void tst_SkinDialog::themeBox()
{
    QFETCH(QVariant, setting);
    if (setting.isValid())
        setStored(QStringLiteral("theme"), setting);
    SkinDialog dialog(nullptr);
    QComboBox *box = dialog.themeBox();
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("Dark"));
    QCOMPARE(box->itemText(1), QStringLiteral("Classic"));
    QCOMPARE(box->itemText(2), QStringLiteral("Light"));
    // The entries follow the order of these file names, while the visible text is the theme's
    // display name. The data is the bare name; the stored setting has ":/theme/" in front.
    QCOMPARE(box->itemData(0).toString(), QStringLiteral("darktheme"));
    QCOMPARE(box->itemData(1).toString(), QStringLiteral("defaulttheme"));
    QCOMPARE(box->itemData(2).toString(), QStringLiteral("lighttheme"));
    QTEST(box->currentIndex(), "expected");
}

void tst_SkinDialog::themeChoiceLoadsColours()
{
    SkinDialog dialog(nullptr);
    QSignalSpy theme(&dialog, &SkinDialog::themeChanged);
    // The box starts at 1, so this is a real change; setting the index it already has would emit
    // nothing.
    dialog.themeBox()->setCurrentIndex(0);
    QCOMPARE(theme.count(), 1);
    QCOMPARE(stored(QStringLiteral("theme")).toString(), QStringLiteral(":/theme/darktheme"));
    QCOMPARE(Theme::themeFileName(), QStringLiteral(":/theme/darktheme"));
    // Colours are written alpha first: 14000000 is black with an alpha of 0x14, that is 20 of 255.
    QCOMPARE(Theme::g_tinyTabBackgroundColor, QCanpool::argbToColor(QStringLiteral("14000000")));
    QCOMPARE(Theme::g_fancyBarBackgroundColor, QCanpool::argbToColor(QStringLiteral("14000000")));
    // A key the file lacks gives opaque black, not the colour of the theme loaded before.
    QCOMPARE(Theme::g_appBackgroundColor, QColor(Qt::black)); // the dark theme has no App keys

    dialog.themeBox()->setCurrentIndex(1);
    QCOMPARE(theme.count(), 2);
    // The new colours are in place as soon as setCurrentIndex() returns; no event loop runs in
    // between.
    QCOMPARE(Theme::g_tinyTabBackgroundColor, QCanpool::argbToColor(QStringLiteral("ff064780")));
    QCOMPARE(Theme::g_appBackgroundColor, QCanpool::argbToColor(QStringLiteral("ff074d8b")));
}

void tst_SkinDialog::styleChoice()
{
    // With an empty store the style is 0.
    QCOMPARE(SkinDialog::styleIndex(), 0);
    setStored(QStringLiteral("style"), 1);
    SkinDialog dialog(nullptr);
    QCOMPARE(dialog.styleBox()->currentIndex(), 1);
    // Created after the dialog, so moving the box to the stored style 1 cannot be counted.
    QSignalSpy style(&dialog, &SkinDialog::styleChanged);
    dialog.styleBox()->setCurrentIndex(2);
    QCOMPARE(style.count(), 1);
    QCOMPARE(style.first().first().toInt(), 2);
    QCOMPARE(SkinDialog::styleIndex(), 2);
    QCOMPARE(stored(QStringLiteral("style")).toInt(), 2);
}

void tst_SkinDialog::themeLoadsResourceFile()
{
    Theme::loadTheme(QStringLiteral(":/theme/lighttheme"));
    QCOMPARE(Theme::g_fancyBarPressColor, QCanpool::argbToColor(QStringLiteral("80000000")));
    QCOMPARE(Theme::g_tinyTabHoverColor, QCanpool::argbToColor(QStringLiteral("64dddddd")));

    Theme::loadTheme(QStringLiteral(":/theme/defaulttheme"));
    // fromRgba() takes the number as 0xAARRGGBB, which checks the loaded colours without going
    // through argbToColor().
    QCOMPARE(Theme::g_tinyTabBackgroundColor, QColor::fromRgba(0xff064780u));
    QCOMPARE(Theme::g_tinyTabNormalColor, QColor::fromRgba(0xff064176u));
    QCOMPARE(Theme::g_tinyTabSlideColor, QColor::fromRgba(0xfffa0000u));
    QCOMPARE(Theme::g_fancyTabHoverColor, QColor::fromRgba(0xff848484u));
    QCOMPARE(Theme::g_appForegroundColor, QColor::fromRgba(0xffffffffu));
}

void tst_SkinDialog::themeValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QColor>("expected");
    // 80 is the alpha of 128, followed by ff, 00 and 00 for red, green and blue.
    QTest::newRow("eight digits") << QByteArray("TinyTabSlideColor=80ff0000") << QColor(255, 0, 0, 128);
    // Six digits are not taken as opaque: the missing leading pair counts as alpha 0.
    QTest::newRow("six digits: transparent") << QByteArray("TinyTabSlideColor=ffffff") << QColor(255, 255, 255, 0);
    // A value that is not plain hexadecimal ends up as opaque black, just like an empty or missing
    // one.
    QTest::newRow("leading #") << QByteArray("TinyTabSlideColor=#ff00ff00") << QColor(Qt::black);
    QTest::newRow("empty value") << QByteArray("TinyTabSlideColor=") << QColor(Qt::black);
    QTest::newRow("missing key") << QByteArray("Other=ff00ff00") << QColor(Qt::black);
}

void tst_SkinDialog::themeValues()
{
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("custom.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Name]\r\nThemeName=Custom\r\n\r\n[Colors]\r\n" + line + "\r\n");
    // Closing flushes the buffered bytes to disk; loadTheme() opens the file by name and would
    // otherwise find it incomplete.
    file.close();

    // No row expects green, so a load that leaves the colour untouched fails in every row.
    Theme::g_tinyTabSlideColor = Qt::green;
    Theme::loadTheme(file.fileName());
    QTEST(Theme::g_tinyTabSlideColor, "expected");
    QCOMPARE(Theme::themeName(file.fileName()), QStringLiteral("Custom"));
}

// A path that cannot be read changes nothing, in contrast to a readable file without the key,
// which sets black.
void tst_SkinDialog::themeMissingFileKeepsColours()
{
    Theme::g_tinyTabSlideColor = Qt::green;
    Theme::loadTheme(QStringLiteral("/nonexistent/theme.ini"));
    Theme::loadTheme(QString());
    QCOMPARE(Theme::g_tinyTabSlideColor, QColor(Qt::green));
}

void tst_SkinDialog::themeName()
{
    QCOMPARE(Theme::themeName(QStringLiteral(":/theme/lighttheme")), QStringLiteral("Light"));
    QCOMPARE(Theme::themeName(QStringLiteral(":/theme/darktheme")), QStringLiteral("Dark"));
    QCOMPARE(Theme::themeName(QStringLiteral(":/theme/defaulttheme")), QStringLiteral("Classic"));
    // Without a file there is no name, and the result is an empty string rather than a default.
    QCOMPARE(Theme::themeName(QStringLiteral("/nonexistent/theme.ini")), QString());
    // init() has emptied the store, so this is the path used when no theme was chosen.
    QCOMPARE(Theme::themeFileName(), QStringLiteral(":/theme/defaulttheme"));
}

void tst_SkinDialog::chineseTitle()
{
    // The catalogue has to be registered before load() can find it under :/qm.
    initCatalogues();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/app_zh_CN.qm")));
    QCoreApplication::installTranslator(&translator);
    SkinDialog dialog(nullptr);
    // The title is translated while the dialog is built, so it stays Chinese after the translator
    // is gone. Other tests, such as frameAndItems(), expect the English texts.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("皮肤设置"));
}

QTEST_MAIN(tst_SkinDialog)
#include "tst_SkinDialog.moc"
