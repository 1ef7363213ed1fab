/*
 * Offers the skins as a grid of pictures and the themes and styles in two boxes, filled from the
 * resource folders and preselected from the current settings. The constructor calls
 * initShellResources() before createWindow() lists those folders. From then on each user choice
 * runs through a slot that applies or stores it first and emits the matching signal last, so a
 * listener that reads skinName() or styleIndex() gets the new value.
 */
#include "SkinDialog.h"

#include "Common/ShellResources.h"
#include "Theme.h"

#include <MiniCentralArea.h>
#include <SkinItem.h>
#include <TinyTabWidget.h>

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QSettings>
#include <QVBoxLayout>

SkinDialog::SkinDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    initShellResources();
    createWindow();
    resize(800, 600);
    setWindowTitle(tr("Change Skin Center"));
}

QString SkinDialog::skinName()
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    return settings.value(QStringLiteral("skin")).toString();
}

int SkinDialog::styleIndex()
{
    QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
    return settings.value(QStringLiteral("style"), 0).toInt();
}

void SkinDialog::createWindow()
{
    m_tabWidget = new QCanpool::TinyTabWidget;
    m_tabWidget->setHoverColor(Theme::g_tinyTabHoverColor);
    m_tabWidget->setPressColor(Theme::g_tinyTabPressColor);
    m_tabWidget->setTextColor(Theme::g_tinyTabTextColor);
    m_tabWidget->setSelectedTextColor(Theme::g_tinyTabSelectedTextColor);
    m_tabWidget->setBackgroundColor(Theme::g_tinyTabBackgroundColor);
    m_tabWidget->setNormalColor(Theme::g_tinyTabNormalColor);
    m_tabWidget->setSlideColor(Theme::g_tinyTabSlideColor);

    auto *area = new QCanpool::MiniCentralArea;
    auto *grid = new QGridLayout(area->widget());
    grid->setSpacing(15);
    grid->setContentsMargins(20, 10, 10, 10);
    m_tabWidget->addTab(area, tr("All page"));

    const QString current = skinName();
    const QStringList entries = QDir(QStringLiteral(":/skin")).entryList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    int n = 0;
    for (const QString &entry : entries) {
        if (!entry.startsWith(QLatin1String("skin")))
            continue; // the kit's own pictures share the folder
        // The setting is compared with this full resource path, so a bare file name stored there
        // would match no item.
        const QString path = QStringLiteral(":/skin/%1").arg(entry);
        auto *item = new QCanpool::SkinItem(path);
        item->setMinimumHeight(150);
        if (path == current)
            m_selectedItem = item;
        m_items.append(item);
        connect(item, &QCanpool::SkinItem::clicked, this, [this, item] { slotItemClicked(item); });
        // `n` counts only accepted entries, so skipped files leave no gaps in the three columns:
        // the fifth skin has n = 4 and lands in row 1, column 1.
        grid->addWidget(item, n / 3, n % 3);
        ++n;
    }

    m_themeBox = new QComboBox;
    const QString currentTheme = Theme::themeName(Theme::themeFileName());
    const QStringList themes = QDir(QStringLiteral(":/theme")).entryList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : themes)
        m_themeBox->addItem(Theme::themeName(QStringLiteral(":/theme/%1").arg(entry)), entry);
    // A name that is not in the list gives -1, which leaves the box without a selection.
    m_themeBox->setCurrentIndex(m_themeBox->findText(currentTheme, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Connected after the preselection, so that opening the dialog does not set the theme again.
    connect(m_themeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SkinDialog::slotThemeChanged);
    m_themeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_styleBox = new QComboBox;
    // The position in this list is the stored value, so reordering the entries would change the
    // meaning of saved settings.
    m_styleBox->addItems({tr("Window Style"), tr("Classic Style"), tr("Merged Style"), tr("Dialog Style")});
    m_styleBox->setCurrentIndex(styleIndex());
    // Connected late for the same reason as the theme box: the preselection must not write the
    // setting.
    connect(m_styleBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SkinDialog::slotStyleChanged);
    m_styleBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *form = new QFormLayout;
    form->setContentsMargins(10, 5, 10, 5);
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(tr("Theme:"), m_themeBox);
    form->addRow(tr("Style:"), m_styleBox);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabWidget);
    layout->addLayout(form);
    setCentralWidget(central);

    // The resources hold sixteen skins; without any there is nothing to select.
    if (!m_selectedItem && !m_items.isEmpty())
        m_selectedItem = m_items.first();
    if (m_selectedItem) {
        // When the first skin stands in for an unset or unknown one, it is only marked; the
        // setting stays as it was until the user clicks another item.
        m_selectedItem->setSelected(true);
        emit skinChanged(m_selectedItem->picture());
    }
}

void SkinDialog::slotItemClicked(QCanpool::SkinItem *item)
{
    // A click on the selected skin neither writes the setting nor emits the signal. This also
    // holds for a first skin marked as the fallback.
    if (item == m_selectedItem)
        return;
    // The old item is unmarked before the pointer moves on, which keeps at most one item selected.
    if (m_selectedItem)
        m_selectedItem->setSelected(false);
    m_selectedItem = item;
    item->setSelected(true);
    {
        QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
        settings.setValue(QStringLiteral("skin"), item->picture());
    }
    update();
    emit skinChanged(item->picture());
}

void SkinDialog::slotThemeChanged(int index)
{
    // The box shows the theme's name but carries the file name as item data, and the resource path
    // is built from the latter.
    const QString name = m_themeBox->itemData(index).toString();
    Theme::setTheme(QStringLiteral(":/theme/%1").arg(name));
    emit themeChanged();
}

void SkinDialog::slotStyleChanged(int index)
{
    {
        // The inner scope ends the QSettings object before the signal goes out to the listeners.
        QSettings settings(QStringLiteral("zq"), QStringLiteral("Tessellon"));
        settings.setValue(QStringLiteral("style"), index);
    }
    emit styleChanged(index);
}
