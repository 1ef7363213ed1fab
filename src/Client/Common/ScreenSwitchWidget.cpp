/*
 * Keeps a row of radio-button tabs inside a list widget and reports the user's choices by group
 * index. A tab's position and its group index are separate numbers, so methods that take an index
 * search the rows for it. A click on another tab or setCurrentIndex() updates m_currentIndex, then
 * emits currentIndexChanged; a close button only emits deleteIndex, and its tab stays until
 * remove() is called. setCurrentText() and getCurrentIndex() go by the list's own current item
 * instead.
 */
#include "ScreenSwitchWidget.h"

#include "ShellResources.h"
#include "ui_ScreenSwitchWidget.h"

#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QToolButton>

namespace {
const QSize kTabSize(180, 32);
}

ScreenSwitchButton::ScreenSwitchButton(QWidget *parent)
    : QRadioButton(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 0, 2, 0);
    layout->addStretch();
    m_toolButton = new QToolButton(this);
    m_toolButton->setIcon(QIcon(QStringLiteral(":/main/close")));
    layout->addWidget(m_toolButton);
    setFixedWidth(kTabSize.width());
    connect(m_toolButton, &QToolButton::clicked, this, &ScreenSwitchButton::clickedToolButton);
}

ScreenSwitchButton::ScreenSwitchButton(const QString &text, QWidget *parent)
    : ScreenSwitchButton(parent)
{
    setTextEx(text);
}

void ScreenSwitchButton::setTextEx(const QString &text)
{
    // The constructor has already fixed the width at 180, so the name gets 180 - 40 = 140 pixels.
    setText(fontMetrics().elidedText(text, Qt::ElideRight, width() - 40));
    setToolTip(text);
}

void ScreenSwitchButton::setToolButtonVisible(bool visible)
{
    m_toolButton->setVisible(visible);
}

void ScreenSwitchButton::setToolButtonIcon(const QIcon &icon)
{
    m_toolButton->setIcon(icon);
}

ScreenSwitchWidget::ScreenSwitchWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ScreenSwitchWidget)
{
    initShellResources();
    m_ui->setupUi(this);
}

ScreenSwitchWidget::~ScreenSwitchWidget()
{
    delete m_ui;
}

int ScreenSwitchWidget::count() const
{
    return m_ui->listWidget->count();
}

ScreenSwitchButton *ScreenSwitchWidget::button(int position) const
{
    return qobject_cast<ScreenSwitchButton *>(m_ui->listWidget->itemWidget(m_ui->listWidget->item(position)));
}

void ScreenSwitchWidget::add(const QString &text, int index, bool closable)
{
    // Before the first tab that breaks the run 0, 1, 2, ... of group indexes, else at the end.
    int position = 0;
    // With tabs 0, 1, 3 the search stops at position 2, where 3 stands, and a new tab 2 goes in
    // before it. The new index plays no part in the search: a tab 5 would land there too.
    while (position < count()) {
        ScreenSwitchButton *b = button(position);
        if (!b || b->getIndex() != position)
            break;
        ++position;
    }

    auto *item = new QListWidgetItem;
    item->setSizeHint(kTabSize);
    m_ui->listWidget->insertItem(position, item);

    // Radio buttons with one parent exclude each other, so the shared viewport makes the tabs a
    // single group.
    auto *tab = new ScreenSwitchButton(text, m_ui->listWidget->viewport());
    tab->setIndex(index);
    tab->setToolButtonVisible(closable);
    // The index is captured here, so a later setIndex() would not change what the tab's signals
    // report. setChecked() does not raise clicked, which is why setCurrentIndex() emits for
    // itself.
    connect(tab, &QAbstractButton::clicked, this, [this, index] {
        if (index == m_currentIndex)
            return;
        m_currentIndex = index;
        emit currentIndexChanged(index);
    });
    connect(tab, &ScreenSwitchButton::clickedToolButton, this, [this, index] { emit deleteIndex(index); });
    m_ui->listWidget->setItemWidget(item, tab);
    m_ui->listWidget->scrollToItem(item);
}

void ScreenSwitchWidget::remove(int index)
{
    for (int position = 0; position < count(); ++position) {
        ScreenSwitchButton *b = button(position);
        if (!b || b->getIndex() != index)
            continue;
        // Switched on first, so that deleting it leaves no tab of the group on.
        b->setChecked(true);
        QListWidgetItem *item = m_ui->listWidget->item(position);
        m_ui->listWidget->removeItemWidget(item);
        delete b;
        // Deleting the item takes its row out of the list, so the search ends here, before
        // positions shift under it.
        delete item;
        return;
    }
}

void ScreenSwitchWidget::clear()
{
    for (int position = 0; position < count(); ++position)
        delete button(position);
    m_ui->listWidget->clear();
    // With -1 a click on a new tab is reported even if its index was the current one before.
    m_currentIndex = -1;
}

void ScreenSwitchWidget::setCurrentIndex(int index)
{
    // An index without a tab changes nothing; one that is already current is announced again.
    for (int position = 0; position < count(); ++position) {
        ScreenSwitchButton *b = button(position);
        if (!b || b->getIndex() != index)
            continue;
        m_ui->listWidget->scrollToItem(m_ui->listWidget->item(position));
        b->setChecked(true);
        m_currentIndex = index;
        emit currentIndexChanged(index);
        return;
    }
}

void ScreenSwitchWidget::setCurrentText(const QString &text)
{
    QListWidgetItem *item = m_ui->listWidget->currentItem();
    if (!item)
        return;
    if (auto *b = qobject_cast<ScreenSwitchButton *>(m_ui->listWidget->itemWidget(item)))
        b->setTextEx(text);
}

int ScreenSwitchWidget::getCurrentIndex() const
{
    QListWidgetItem *item = m_ui->listWidget->currentItem();
    if (!item)
        return -1;
    auto *b = qobject_cast<ScreenSwitchButton *>(m_ui->listWidget->itemWidget(item));
    return b ? b->getIndex() : -1;
}

void ScreenSwitchWidget::setClosable(bool closable)
{
    for (int position = 1; position < count(); ++position) {
        if (ScreenSwitchButton *b = button(position))
            b->setToolButtonVisible(closable);
    }
}

void ScreenSwitchWidget::setItemText(int index, const QString &text)
{
    // No early return: add() does not refuse a repeated index, and this renames each tab that
    // carries it, while remove() takes only the first.
    for (int position = 0; position < count(); ++position) {
        ScreenSwitchButton *b = button(position);
        if (b && b->getIndex() == index)
            b->setTextEx(text);
    }
}

void ScreenSwitchWidget::on_toolButtonPageUp_clicked()
{
    QScrollBar *bar = m_ui->listWidget->horizontalScrollBar();
    // The scroll bar clamps the value to its range, so paging stops at the end.
    bar->setValue(bar->value() - bar->pageStep());
}

void ScreenSwitchWidget::on_toolButtonPageDown_clicked()
{
    QScrollBar *bar = m_ui->listWidget->horizontalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
}
