/*
 * Joins a tab bar and a page stack so that index i means the same tab and page in both. Insertion
 * fills the stack first and then the bar. Removal starts at the stack, whose widgetRemoved signal
 * takes the tab out of the bar. Selection runs the other way: the bar changes first and its
 * currentChanged signal switches the stack. Texts, icons, flags and colours live in the bar alone,
 * so their accessors just forward.
 */
#include "TinyTabWidget.h"

#include "TinyTabBar.h"

#include <QBoxLayout>
#include <QStackedWidget>

namespace QCanpool {

TinyTabWidget::TinyTabWidget(QWidget *parent)
    : QWidget(parent)
{
    m_bar = new TinyTabBar(this);
    m_stack = new QStackedWidget(this);
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    // Stretch 1 gives the pages the space that the bar, with stretch 0, does not need.
    m_layout->addWidget(m_stack, 1);

    connect(m_bar, &TinyTabBar::currentChanged, this, &TinyTabWidget::onBarCurrentChanged);
    connect(m_bar, &TinyTabBar::tabBarClicked, this, &TinyTabWidget::tabBarClicked);
    connect(m_stack, &QStackedWidget::widgetRemoved, this, &TinyTabWidget::onPageRemoved);
}

TinyTabWidget::~TinyTabWidget()
{
    // Pages go before the bar; keep their removal from reaching a half-destroyed widget.
    disconnect(m_stack, nullptr, this, nullptr);
    disconnect(m_bar, nullptr, this, nullptr);
}

int TinyTabWidget::addTab(QWidget *widget, const QString &label)
{
    // -1 is out of range for insertTab(), which turns it into an append.
    return insertTab(-1, widget, QIcon(), label);
}

int TinyTabWidget::addTab(QWidget *widget, const QIcon &icon, const QString &label)
{
    return insertTab(-1, widget, icon, label);
}

int TinyTabWidget::insertTab(int index, QWidget *widget, const QString &label)
{
    return insertTab(index, widget, QIcon(), label);
}

// Returns the index of the page, or -1 for a null widget. A page that is already in the stack
// keeps its place, label and icon, and its present index comes back. With three pages, an index of
// -1 or 7 becomes 3, the end.
int TinyTabWidget::insertTab(int index, QWidget *widget, const QIcon &icon, const QString &label)
{
    if (!widget)
        return -1;
    const int existing = m_stack->indexOf(widget);
    if (existing >= 0)
        return existing;
    if (index < 0 || index > m_stack->count())
        index = m_stack->count();
    // The page must be in the stack before the bar gets its tab: the first tab becomes current,
    // and the currentChanged sent for it has to find its page.
    index = m_stack->insertWidget(index, widget);
    return m_bar->insertTab(index, icon, label);
}

// An unknown index yields a null page and does nothing. The removed page stays a child of the
// stack, so it dies with the stack unless the caller deletes it or gives it another parent.
void TinyTabWidget::removeTab(int index)
{
    if (QWidget *page = widget(index))
        m_stack->removeWidget(page); // the bar follows through widgetRemoved
}

void TinyTabWidget::clear()
{
    // count() reads the bar, so the loop ends because each removal reaches the bar through
    // onPageRemoved() before the next test. With the stack's signals blocked it would never
    // finish.
    while (count() > 0)
        removeTab(0);
}

int TinyTabWidget::count() const
{
    return m_bar->count();
}

int TinyTabWidget::currentIndex() const
{
    return m_bar->currentIndex();
}

QWidget *TinyTabWidget::currentWidget() const
{
    // Without a current tab the index is -1, for which the stack returns null.
    return widget(currentIndex());
}

QWidget *TinyTabWidget::widget(int index) const
{
    return m_stack->widget(index);
}

int TinyTabWidget::indexOf(QWidget *widget) const
{
    return m_stack->indexOf(widget);
}

void TinyTabWidget::setTabText(int index, const QString &text) { m_bar->setTabText(index, text); }
QString TinyTabWidget::tabText(int index) const { return m_bar->tabText(index); }
void TinyTabWidget::setTabIcon(int index, const QIcon &icon) { m_bar->setTabIcon(index, icon); }
QIcon TinyTabWidget::tabIcon(int index) const { return m_bar->tabIcon(index); }
void TinyTabWidget::setTabToolTip(int index, const QString &tip) { m_bar->setTabToolTip(index, tip); }
QString TinyTabWidget::tabToolTip(int index) const { return m_bar->tabToolTip(index); }
void TinyTabWidget::setTabEnabled(int index, bool enabled) { m_bar->setTabEnabled(index, enabled); }
bool TinyTabWidget::isTabEnabled(int index) const { return m_bar->isTabEnabled(index); }
void TinyTabWidget::setTabVisible(int index, bool visible) { m_bar->setTabVisible(index, visible); }
bool TinyTabWidget::isTabVisible(int index) const { return m_bar->isTabVisible(index); }

// The bar is the first layout item, so changing the direction is enough to move it: RightToLeft
// puts it on the right. The switch reads the position back from the bar, so the layout follows
// what the bar holds; North and NorthWide share the default case.
void TinyTabWidget::setTabPosition(int position)
{
    m_bar->setPosition(position);
    switch (m_bar->position()) {
    case South:
        m_layout->setDirection(QBoxLayout::BottomToTop);
        break;
    case West:
        m_layout->setDirection(QBoxLayout::LeftToRight);
        break;
    case East:
        m_layout->setDirection(QBoxLayout::RightToLeft);
        break;
    default:
        m_layout->setDirection(QBoxLayout::TopToBottom);
        break;
    }
}

int TinyTabWidget::tabPosition() const
{
    return m_bar->position();
}

void TinyTabWidget::setHoverColor(const QColor &color) { m_bar->setHoverColor(color); }
void TinyTabWidget::setPressColor(const QColor &color) { m_bar->setPressColor(color); }
void TinyTabWidget::setTextColor(const QColor &color) { m_bar->setTextColor(color); }
void TinyTabWidget::setSelectedTextColor(const QColor &color) { m_bar->setSelectedTextColor(color); }
void TinyTabWidget::setBackgroundColor(const QColor &color) { m_bar->setBackgroundColor(color); }
void TinyTabWidget::setNormalColor(const QColor &color) { m_bar->setNormalColor(color); }
void TinyTabWidget::setSlideColor(const QColor &color) { m_bar->setSlideColor(color); }

void TinyTabWidget::setCurrentIndex(int index)
{
    // The stack is not touched here; it follows through onBarCurrentChanged().
    m_bar->setCurrentIndex(index);
}

void TinyTabWidget::setCurrentWidget(QWidget *widget)
{
    setCurrentIndex(indexOf(widget));
}

void TinyTabWidget::onBarCurrentChanged(int index)
{
    if (index >= 0)
        m_stack->setCurrentIndex(index);
    // Sent after the stack has switched, so listeners find the new page already showing.
    emit currentChanged(index);
}

void TinyTabWidget::onPageRemoved(int index)
{
    m_bar->removeTab(index);
}

} // namespace QCanpool
