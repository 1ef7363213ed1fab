/*
 * Implements a section that folds. A press on the title flips its flag and emits clickedTitle(),
 * on which the group shows or hides the content and asks its parent layout for a new size. Size
 * hints build upwards from the rows to the content and then to the group, and their constants
 * repeat the layout margins and spacing, so both must change together.
 */
#include "UICustomGroupControl.h"

#include <CustomStyleConfig.h>

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

UICustomGroupTitleItem::UICustomGroupTitleItem(QWidget *parent)
    : CustomWidget(parent)
{
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("GroupTitle"), false);
    setMinimumHeight(30);
}

QSize UICustomGroupTitleItem::sizeHint() const
{
    return QSize(120, 30);
}

void UICustomGroupTitleItem::setTitleText(const QString &text)
{
    m_titleText = text;
    update();
}

void UICustomGroupTitleItem::customPaint(QPainter *painter)
{
    const int h = height();
    // Centres a 12 pixel box vertically: at height 30 its top is (30 - 12) / 2 = 9, and its middle
    // lies at x 12, y 15.
    const QRect box(6, (h - 12) / 2, 12, 12);
    const int midX = box.left() + box.width() / 2;
    const int midY = box.top() + box.height() / 2;
    painter->save();
    painter->setPen(QPen(QColor(230, 230, 230), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    painter->drawLine(box.left(), midY, box.left() + box.width(), midY);
    // The horizontal stroke alone is the minus; this vertical one turns it into a plus.
    if (!m_expanded)
        painter->drawLine(midX, box.top(), midX, box.top() + box.height());
    painter->drawText(QRect(26, 0, width() - 26, h), Qt::AlignLeft | Qt::AlignVCenter, m_titleText);
    painter->restore();
}

// Reacts to any mouse button. The flag is flipped before the signal goes out, so a receiver that
// asks isExpanded() gets the value it was sent.
void UICustomGroupTitleItem::mousePressEvent(QMouseEvent *event)
{
    m_expanded = !m_expanded;
    update();
    event->accept();
    emit clickedTitle(m_expanded);
}

UICustomGroupContentItem::UICustomGroupContentItem(QWidget *parent)
    : CustomWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("GroupContent"), false);
}

QSize UICustomGroupContentItem::sizeHint() const
{
    // Starts with the top and bottom margins, then adds a gap of 2 and the hint of each row: two
    // rows of 30 give 4 + 32 + 32 = 68.
    int height = 4;
    for (int i = 0; i < m_layout->count(); ++i) {
        height += 2;
        if (QWidget *widget = m_layout->itemAt(i)->widget())
            height += widget->sizeHint().height();
    }
    return QSize(120, height);
}

void UICustomGroupContentItem::addWidget(QWidget *widget)
{
    m_layout->addWidget(widget, 0);
    updateGeometry();
}

// A negative index appends the widget, as in QBoxLayout.
void UICustomGroupContentItem::insertWidget(int index, QWidget *widget)
{
    m_layout->insertWidget(index, widget, 0);
    updateGeometry();
}

UICustomGroupControl::UICustomGroupControl(QWidget *parent)
    : CustomWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(0);
    m_titleItem = new UICustomGroupTitleItem;
    m_contentItem = new UICustomGroupContentItem;
    m_layout->addWidget(m_titleItem);
    m_layout->addWidget(m_contentItem);
    CustomStyleConfig::getInstance()->setCurrentStyle(this, QStringLiteral("GroupWidget"), false);
    connect(m_titleItem, &UICustomGroupTitleItem::clickedTitle, this, &UICustomGroupControl::onClickedGroupTitleItem);
}

QSize UICustomGroupControl::sizeHint() const
{
    int height = m_titleItem->sizeHint().height() + 4;
    // Asks isHidden(), not isVisible(), because the latter is false until the window is shown and
    // the content would then be left out. With a title of 30 and content of 68 the hint is 102
    // open and 34 folded.
    if (!m_contentItem->isHidden())
        height += m_contentItem->sizeHint().height();
    return QSize(120, height);
}

void UICustomGroupControl::setTitleText(const QString &text)
{
    m_titleItem->setTitleText(text);
}

void UICustomGroupControl::addContentWidget(QWidget *widget)
{
    m_contentItem->addWidget(widget);
    updateGeometry();
}

void UICustomGroupControl::insertContentWidget(int index, QWidget *widget)
{
    m_contentItem->insertWidget(index, widget);
    updateGeometry();
}

// Sets only the content; the title's flag does not follow a direct call, so the two stay in step
// when the title's signal drives this slot.
void UICustomGroupControl::onClickedGroupTitleItem(bool isExpanded)
{
    m_contentItem->setVisible(isExpanded);
    updateGeometry();
}
