#pragma once

#include <FancyDialog.h>

#include <QList>

class QComboBox;

namespace QCanpool {
class SkinItem;
class TinyTabWidget;
} // namespace QCanpool

// Chooser of the skin picture, the colour theme and the title-bar style; each choice is
// stored in the settings at once and announced.
class SkinDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit SkinDialog(QWidget *parent = nullptr);

    // The setting "skin" (empty when unset).
    static QString skinName();
    // The setting "style", default 0: 0 "Window Style", 1 "Classic Style", 2 "Merged Style",
    // 3 "Dialog Style".
    static int styleIndex();

    QCanpool::TinyTabWidget *tabWidget() const { return m_tabWidget; }
    QCanpool::SkinItem *selectedItem() const { return m_selectedItem; }
    QList<QCanpool::SkinItem *> items() const { return m_items; }
    QComboBox *themeBox() const { return m_themeBox; }
    QComboBox *styleBox() const { return m_styleBox; }

signals:
    void skinChanged(QString skinName);
    void themeChanged();
    void styleChanged(int style);

public slots:
    void slotItemClicked(QCanpool::SkinItem *item);
    void slotThemeChanged(int index);
    void slotStyleChanged(int index);

private:
    void createWindow();

    QCanpool::TinyTabWidget *m_tabWidget = nullptr;
    QCanpool::SkinItem *m_selectedItem = nullptr;
    QList<QCanpool::SkinItem *> m_items;
    QComboBox *m_themeBox = nullptr;
    QComboBox *m_styleBox = nullptr;
};
