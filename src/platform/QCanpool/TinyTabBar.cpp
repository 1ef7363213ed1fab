/*
 * Implements a tab bar that lays out, paints and operates its own tabs, horizontally or vertically
 * depending on the position. Geometry is not stored: tabSize measures one tab, tabRect adds up the
 * visible tabs before it, and painting, hit testing and tool tips all build on tabRect. Current,
 * hovered and pressed tabs are kept as indices with -1 for none, so inserting and removing tabs
 * must adjust them. Changes that affect sizes go through relayout, pure colour changes through
 * update.
 */
#include "TinyTabBar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace QCanpool {

namespace {
const int kSlideWidth = 3;
const int kVerticalTabHeight = 44;
const int kVerticalMinimumWidth = 140;
const int kWideMinimumWidth = 120;
const int kWideHeight = 40;
} // namespace

TinyTabBar::TinyTabBar(QWidget *parent)
    : QWidget(parent)
    , m_hoverColor(255, 255, 255, 50)
    , m_pressColor(0, 0, 0, 100)
    , m_textColor(Qt::white)
    , m_selectedTextColor(Qt::white)
    , m_backgroundColor(0, 100, 200, 100)
    , m_normalColor(Qt::transparent)
    , m_slideColor(250, 0, 0)
{
    // Hover highlighting needs moves while no button is down.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TinyTabBar::~TinyTabBar() = default;

int TinyTabBar::insertTab(int index, const QIcon &icon, const QString &text)
{
    // An index out of range appends the tab, and the index actually used is returned.
    if (index < 0 || index > m_tabs.size())
        index = m_tabs.size();
    Tab tab;
    tab.icon = icon;
    tab.text = text;
    m_tabs.insert(index, tab);
    relayout();
    // The first tab becomes current and is announced. Later insertions at or before the current
    // tab just shift its number: with tab 2 current, inserting at 1 makes it 3, without a signal,
    // as the same tab stays current.
    if (m_current < 0)
        setCurrentIndex(index);
    else if (m_current >= index)
        ++m_current;
    return index;
}

void TinyTabBar::removeTab(int index)
{
    if (!isValid(index))
        return;
    m_tabs.remove(index);
    // Both indices could now name a different tab or none; the next mouse move finds the hovered
    // tab again.
    m_hover = -1;
    m_pressed = -1;
    relayout();
    if (index == m_current) {
        // The tab to the right takes over, else the one to the left.
        m_current = -1;
        // Removing current tab 1 of three gives min(1, 1) = 1, the former right neighbour;
        // removing tab 2 gives 1, the left one. m_current has to be -1 by now, or
        // setCurrentIndex(1) would return early in the first case.
        const int next = qMin(index, m_tabs.size() - 1);
        if (next >= 0)
            setCurrentIndex(next);
        else
            emit currentChanged(-1);
    } else if (index < m_current) {
        // The same tab stays current under a lower number, and currentChanged reports that number.
        setCurrentIndex(m_current - 1);
    }
}

void TinyTabBar::setCurrentIndex(int index)
{
    if (!isValid(index) || index == m_current)
        return;
    // Stored before the signal, so a slot that asks for the current index gets the new one.
    m_current = index;
    update();
    emit currentChanged(index);
}

void TinyTabBar::setPosition(int position)
{
    if (position < North || position > NorthWide)
        position = North;
    if (m_position == position)
        return;
    m_position = position;
    // The bar stretches along its tabs and keeps a fixed thickness, so the two policies swap with
    // the orientation.
    setSizePolicy(isVertical() ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  isVertical() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    relayout();
}

void TinyTabBar::setTabText(int index, const QString &text)
{
    if (!isValid(index) || m_tabs[index].text == text)
        return;
    m_tabs[index].text = text;
    relayout();
}

QString TinyTabBar::tabText(int index) const
{
    return isValid(index) ? m_tabs[index].text : QString();
}

void TinyTabBar::setTabIcon(int index, const QIcon &icon)
{
    if (!isValid(index))
        return;
    m_tabs[index].icon = icon;
    // The first icon or the loss of the last one changes hasIcons, and with it the size of the
    // other tabs too.
    relayout();
}

QIcon TinyTabBar::tabIcon(int index) const
{
    return isValid(index) ? m_tabs[index].icon : QIcon();
}

void TinyTabBar::setTabToolTip(int index, const QString &tip)
{
    // No repaint is needed, since event() reads the text when a tip is requested.
    if (isValid(index))
        m_tabs[index].toolTip = tip;
}

QString TinyTabBar::tabToolTip(int index) const
{
    return isValid(index) ? m_tabs[index].toolTip : QString();
}

void TinyTabBar::setTabEnabled(int index, bool enabled)
{
    if (!isValid(index) || m_tabs[index].enabled == enabled)
        return;
    m_tabs[index].enabled = enabled;
    // Enabling affects just the colours, whereas visibility moves the tabs behind it and needs
    // relayout.
    update();
}

bool TinyTabBar::isTabEnabled(int index) const
{
    return isValid(index) && m_tabs[index].enabled;
}

void TinyTabBar::setTabVisible(int index, bool visible)
{
    if (!isValid(index) || m_tabs[index].visible == visible)
        return;
    m_tabs[index].visible = visible;
    relayout();
}

bool TinyTabBar::isTabVisible(int index) const
{
    return isValid(index) && m_tabs[index].visible;
}

bool TinyTabBar::hasIcons() const
{
    // Hidden tabs count as well, so hiding the one tab with an icon does not change the layout of
    // the others.
    for (const Tab &tab : m_tabs) {
        if (!tab.icon.isNull())
            return true;
    }
    return false;
}

QSize TinyTabBar::iconSize() const
{
    switch (m_position) {
    case North:
    case South:
        return QSize(32, 32);
    case NorthWide:
        return QSize(20, 20);
    default:
        return QSize(24, 24);
    }
}

QSize TinyTabBar::tabSize(int index) const
{
    // The index is not checked here; callers must pass a valid one.
    const Tab &tab = m_tabs[index];
    const QFontMetrics fm = fontMetrics();
    const int textWidth = fm.horizontalAdvance(tab.text);
    const bool icon = !tab.icon.isNull();
    const QSize is = iconSize();
    switch (m_position) {
    case North:
    case South:
        // Space for the icon is reserved in each tab as soon as one has an icon, which keeps the
        // texts level. With text width 60 and font height 16 the size is max(84, 64, 72) = 84 by 8
        // + 32 + 4 + 16 + 8 = 68.
        if (hasIcons())
            return QSize(qMax(qMax(textWidth + 24, is.width() + 32), 72), 8 + is.height() + 4 + fm.height() + 8);
        return QSize(textWidth + 32, qMax(36, fm.height() + 16));
    case NorthWide:
        // Here a tab's own icon counts, not those of its neighbours: text width 60 with an icon
        // needs 60 + 26 + 32 = 118, which the minimum raises to 120.
        return QSize(qMax(kWideMinimumWidth, textWidth + (icon ? is.width() + 6 : 0) + 32),
                     qMax(kWideHeight, fm.height() + 12));
    default:
        // The icon column is shared so that the texts start at the same x: 16 + 34 + 60 + 24 = 134
        // for text width 60, raised to 140.
        return QSize(qMax(kVerticalMinimumWidth, 16 + (hasIcons() ? is.width() + 10 : 0) + textWidth + 24),
                     qMax(kVerticalTabHeight, fm.height() + 16));
    }
}

QRect TinyTabBar::tabRect(int index) const
{
    // An empty rectangle contains no point, so tabAt does not find a hidden tab and paintEvent
    // skips it.
    if (!isValid(index) || !m_tabs[index].visible)
        return QRect();
    int offset = 0;
    for (int i = 0; i < index; ++i) {
        if (!m_tabs[i].visible)
            continue;
        const QSize s = tabSize(i);
        offset += isVertical() ? s.height() : s.width();
    }
    const QSize s = tabSize(index);
    // A tab takes the full thickness of the bar, even where its own text would need less.
    if (isVertical())
        return QRect(0, offset, width(), s.height());
    return QRect(offset, 0, s.width(), height());
}

int TinyTabBar::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

QSize TinyTabBar::sizeHint() const
{
    int along = 0;
    int across = 0;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (!m_tabs[i].visible)
            continue;
        const QSize s = tabSize(i);
        // Lengths add up along the bar, while the thickest tab decides the thickness.
        along += isVertical() ? s.height() : s.width();
        across = qMax(across, isVertical() ? s.width() : s.height());
    }
    // A bar without tabs keeps a thickness, so it does not collapse in its layout.
    if (m_tabs.isEmpty()) {
        const int empty = isVertical() ? kVerticalMinimumWidth : qMax(36, fontMetrics().height() + 16);
        across = m_position == NorthWide ? kWideHeight : empty;
    }
    return isVertical() ? QSize(across, along) : QSize(along, across);
}

QSize TinyTabBar::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // The length may shrink to 0, so many tabs do not force the window to be wide or tall; tabs
    // past the end are cut off.
    return isVertical() ? QSize(hint.width(), 0) : QSize(0, hint.height());
}

void TinyTabBar::relayout()
{
    // Tells the parent layout to ask for the size hints again; the repaint alone would keep the
    // old size.
    updateGeometry();
    update();
}

void TinyTabBar::setColor(QColor &member, const QColor &color)
{
    // The public setters pass their own field by reference and share this check, so setting an
    // equal colour causes no repaint.
    if (member == color)
        return;
    member = color;
    update();
}

void TinyTabBar::setHoverColor(const QColor &color) { setColor(m_hoverColor, color); }
void TinyTabBar::setPressColor(const QColor &color) { setColor(m_pressColor, color); }
void TinyTabBar::setTextColor(const QColor &color) { setColor(m_textColor, color); }
void TinyTabBar::setSelectedTextColor(const QColor &color) { setColor(m_selectedTextColor, color); }
void TinyTabBar::setBackgroundColor(const QColor &color) { setColor(m_backgroundColor, color); }
void TinyTabBar::setNormalColor(const QColor &color) { setColor(m_normalColor, color); }
void TinyTabBar::setSlideColor(const QColor &color) { setColor(m_slideColor, color); }

bool TinyTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = tabAt(help->pos());
        // The tip belongs to the tab under the pointer; over a tab without one, a tip still
        // showing from a neighbour is hidden.
        if (index >= 0 && !m_tabs[index].toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), m_tabs[index].toolTip, this);
        else
            QToolTip::hideText();
        // Handled here, so QWidget does not show a tool tip of the whole bar.
        return true;
    }
    // Tab sizes come from the font metrics.
    if (event->type() == QEvent::FontChange)
        relayout();
    return QWidget::event(event);
}

void TinyTabBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    const QSize is = iconSize();

    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRect r = tabRect(i);
        if (r.isEmpty())
            continue;
        const Tab &tab = m_tabs[i];
        const bool current = i == m_current;
        // The fills may be translucent and add up: bar background, normal colour, then pressed or
        // hover colour, with the slide on top.
        painter.fillRect(r, m_normalColor);
        // The current tab wears the pressed colour permanently and therefore shows no hover. A
        // disabled tab gets neither fill, though a disabled current tab still has its slide.
        if (tab.enabled && (current || i == m_pressed))
            painter.fillRect(r, m_pressColor);
        else if (tab.enabled && i == m_hover)
            painter.fillRect(r, m_hoverColor);

        if (current) {
            QRect slide;
            // The slide lies on the inner edge: top for South, right for West, left for East,
            // bottom otherwise. QRect::right() and bottom() are inclusive, hence the + 1: with
            // right() at 99 a 3-pixel slide covers 97 to 99.
            switch (m_position) {
            case South:
                slide = QRect(r.left(), r.top(), r.width(), kSlideWidth);
                break;
            case West:
                slide = QRect(r.right() - kSlideWidth + 1, r.top(), kSlideWidth, r.height());
                break;
            case East:
                slide = QRect(r.left(), r.top(), kSlideWidth, r.height());
                break;
            default:
                slide = QRect(r.left(), r.bottom() - kSlideWidth + 1, r.width(), kSlideWidth);
                break;
            }
            painter.fillRect(slide, m_slideColor);
        }

        QColor text = current ? m_selectedTextColor : m_textColor;
        // Multiplied before dividing, as integer 2 / 5 would be 0; alpha 255 becomes 102.
        if (!tab.enabled)
            text.setAlpha(text.alpha() * 2 / 5);
        painter.setPen(text);
        const QIcon::Mode mode = tab.enabled ? (current ? QIcon::Selected : QIcon::Normal) : QIcon::Disabled;
        const bool stacked = (m_position == North || m_position == South) && hasIcons();
        if (stacked) {
            // For a tab 84 wide at x 0, center().x() is 41, so the icon starts at 41 - 16 + 1 = 26
            // and leaves 26 pixels on both sides.
            const QRect iconRect(r.center().x() - is.width() / 2 + 1, r.top() + 8, is.width(), is.height());
            tab.icon.paint(&painter, iconRect, Qt::AlignCenter, mode);
            const QRect textRect(r.left() + 4, iconRect.bottom() + 4, r.width() - 8, r.bottom() - iconRect.bottom() - 8);
            painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(tab.text, Qt::ElideRight, textRect.width()));
        } else if (isVertical()) {
            int x = r.left() + 16;
            if (hasIcons()) {
                tab.icon.paint(&painter, QRect(x, r.center().y() - is.height() / 2 + 1, is.width(), is.height()),
                               Qt::AlignCenter, mode);
                // Advances even for a tab without an icon of its own, matching the shared column
                // in tabSize.
                x += is.width() + 10;
            }
            const QRect textRect(x, r.top(), r.right() - x - 8, r.height());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(tab.text, Qt::ElideRight, textRect.width()));
        } else {
            // One line, icon before text, centred in the tab.
            const int textWidth = painter.fontMetrics().horizontalAdvance(tab.text);
            const bool icon = !tab.icon.isNull();
            const int total = textWidth + (icon ? is.width() + 6 : 0);
            // A 120-pixel tab with text width 60 and an icon has total 86, so the icon starts 17
            // pixels in and the text 43. If the content does not fit, it starts at 4 and the text
            // is elided.
            int x = r.left() + qMax(4, (r.width() - total) / 2);
            if (icon) {
                tab.icon.paint(&painter, QRect(x, r.center().y() - is.height() / 2 + 1, is.width(), is.height()),
                               Qt::AlignCenter, mode);
                x += is.width() + 6;
            }
            const QRect textRect(x, r.top(), r.right() - x - 3, r.height());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(tab.text, Qt::ElideRight, textRect.width()));
        }
    }
}

void TinyTabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = tabAt(event->pos());
    if (index < 0 || !m_tabs[index].enabled) {
        // An ignored press goes on to the parent widget, so free space and disabled tabs behave
        // like the surface behind the bar.
        event->ignore();
        return;
    }
    m_pressed = index;
    // Sent for a press on the current tab too, where currentChanged stays silent. A slot may
    // remove tabs here; setCurrentIndex checks the index again.
    emit tabBarClicked(index);
    setCurrentIndex(index);
    update();
}

void TinyTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const int index = tabAt(event->pos());
    // Repaints when the pointer reaches another tab or free space, not on each move.
    if (index != m_hover) {
        m_hover = index;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TinyTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed >= 0) {
        m_pressed = -1;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void TinyTabBar::leaveEvent(QEvent *event)
{
    // No further moves arrive outside the bar, so the highlight has to be cleared here.
    m_hover = -1;
    update();
    QWidget::leaveEvent(event);
}

} // namespace QCanpool
