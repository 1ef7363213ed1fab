/*
 * Builds a page switcher from clickable entries, a bar that stacks them and a stack of pages. A
 * mouse press travels upward: the entry marks itself and emits clickedItem(), the bar clears the
 * other entries and turns the sender into its list index, and the tabs control shows the page with
 * that index. Entries and pages are linked by position alone, so both must be added in the same
 * order.
 */
#include "UICustomLeftTabsControl.h"

#include "FieldKitLog.h"

#include <CustomStyleConfig.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

UICustomLeftItemWidget::UICustomLeftItemWidget(QWidget *parent)
    : CustomWidget(parent)
{
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("LeftBarItem"), false);
}

QSize UICustomLeftItemWidget::sizeHint() const
{
    return QSize(250, 50);
}

void UICustomLeftItemWidget::setSelected(bool selected)
{
    m_selected = selected;
    // The style name follows the flag, so style and the marker drawn in customPaint() change
    // together.
    CustomStyleConfig::getInstance()->setCurrentStyle(
        this, selected ? QStringLiteral("LeftBarItemSelected") : QStringLiteral("LeftBarItem"), true);
    update();
}

bool UICustomLeftItemWidget::isSelected() const
{
    return m_selected;
}

void UICustomLeftItemWidget::setText(const QString &text)
{
    m_text = text;
    update();
}

QString UICustomLeftItemWidget::getText() const
{
    return m_text;
}

void UICustomLeftItemWidget::setIcon(const QString &path)
{
    // A path that cannot be loaded leaves the pixmap null; the entry then paints without an icon,
    // and hasIcon() returns false.
    m_icon = QPixmap();
    if (!m_icon.load(path))
        qCWarning(lcFieldKit) << "navigation icon not loaded:" << path;
    update();
}

void UICustomLeftItemWidget::mousePressEvent(QMouseEvent *event)
{
    // The entry selects itself before it emits, so it also works without a bar. Inside a bar,
    // onClickedItem() clears it along with the others and selects it again.
    setSelected(true);
    update();
    emit clickedItem();
    CustomWidget::mousePressEvent(event);
}

void UICustomLeftItemWidget::customPaint(QPainter *painter)
{
    const int w = width();
    const int h = height();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    if (m_selected) {
        painter->save();
        const QColor highlight = CustomStyleConfig::getInstance()->getHighLightColor();
        // Both corners of this QRect are inclusive, hence the -1: a marker width of 5 fills
        // columns 0 to 4.
        painter->fillRect(QRect(QPoint(0, 0), QPoint(m_markerWidth - 1, h - 1)), highlight);
        // The arrow points left from the right edge. At 250 x 50 with unit 4, m is 24 and the
        // corners are (234, 24), (250, 12) and (250, 36).
        const int a = m_arrowUnit;
        const int m = (h - 1) / 2;
        QPolygon arrow;
        arrow << QPoint(w - 4 * a, m) << QPoint(w, m - 3 * a) << QPoint(w, m + 3 * a);
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlight);
        painter->drawPolygon(arrow, Qt::OddEvenFill);
        painter->restore();
    }

    // The icon is a square with 2 pixels free above and below: a height of 50 gives a side of 46.
    const int side = h - 4;
    if (!m_icon.isNull())
        painter->drawPixmap(QRect(m_markerWidth + m_spacing, 2, side, side), m_icon);

    // Text starts behind the icon's place whether or not an icon is set, so the texts of all
    // entries line up. At height 50 this is 5 + 46 + 4 = 55.
    const int x = m_markerWidth + side + 2 * m_spacing;
    painter->drawText(QRect(x, 0, w - x, h), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    painter->restore();
}

UICutomLeftWidget::UICutomLeftWidget(QWidget *parent)
    : CustomWidget(parent)
{
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("LeftBar"), false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    m_layout->addStretch();
    setMinimumWidth(250);
    setMaximumWidth(300);
}

void UICutomLeftWidget::addItem(const QString &text, const QString &iconPath)
{
    auto *item = new UICustomLeftItemWidget;
    connect(item, &UICustomLeftItemWidget::clickedItem, this, [this, item] { onClickedItem(item); });
    item->setText(text);
    if (!iconPath.isEmpty())
        item->setIcon(iconPath);
    // The constructor put a stretch at the end of the layout. Inserting at the current entry count
    // places the new entry just before it, which keeps entries at the top and in list order.
    m_layout->insertWidget(m_items.size(), item);
    m_items.append(item);
}

void UICutomLeftWidget::onClickedItem(UICustomLeftItemWidget *item)
{
    cleanAllSelected();
    item->setSelected(true);
    // An item that was never added gives -1, and no index is sent.
    const int index = m_items.indexOf(item);
    if (index >= 0)
        emit clickedItem(index);
}

void UICutomLeftWidget::cleanAllSelected()
{
    for (UICustomLeftItemWidget *item : qAsConst(m_items))
        item->setSelected(false);
}

void UICutomLeftWidget::setCurrentSelected(int index)
{
    // Callers pass the index of an added entry; anything else is ignored.
    if (UICustomLeftItemWidget *entry = item(index))
        entry->setSelected(true);
}

UICustomLeftTabsControl::UICustomLeftTabsControl(QWidget *parent)
    : CustomWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_leftWidget = new UICutomLeftWidget;
    m_stackedWidget = new QStackedWidget;
    m_splitter->addWidget(m_leftWidget);
    m_splitter->addWidget(m_stackedWidget);
    // Handle 1 is the one between bar and pages; handle 0 of a QSplitter stays hidden. The hover
    // attribute makes it repaint when the mouse enters or leaves.
    m_splitter->handle(1)->setAttribute(Qt::WA_Hover, true);
    layout->addWidget(m_splitter);
    connect(m_leftWidget, &UICutomLeftWidget::clickedItem, this, &UICustomLeftTabsControl::onClickedItem);
}

void UICustomLeftTabsControl::addWidget(QWidget *page, const QString &text, const QString &iconPath)
{
    // Both calls append, so entry n belongs to page n. A page put straight into stackedWidget()
    // would shift this match. The first page added is shown at once, while its entry stays
    // unselected until a click or setCurrentSelectedItem().
    m_leftWidget->addItem(text, iconPath);
    m_stackedWidget->addWidget(page);
}

void UICustomLeftTabsControl::onClickedItem(int index)
{
    m_stackedWidget->setCurrentIndex(index);
}

void UICustomLeftTabsControl::setCurrentSelectedItem(int index)
{
    m_leftWidget->setCurrentSelected(index);
}
