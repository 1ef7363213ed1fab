/*
 * Draws a title bar and links it both ways to the window it serves. Button clicks and mouse
 * gestures call the window directly, while its title, icon, state and show events come back
 * through an event filter and refresh the bar. The bar keeps no copy of title or icon: painting
 * reads them from the window. Colours are pushed to the child buttons, so buttons created later
 * must be given them too.
 */
#include "FancyBar.h"

#include "FancyBarButton.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace QCanpool {

namespace {
const int kIconSize = 18;
const int kLeftMargin = 8;
} // namespace

// The fourth colour number is alpha, so hover, press and background are translucent.
FancyBar::FancyBar(QWidget *mainWidget)
    : QWidget(mainWidget)
    , m_mainWidget(mainWidget)
    , m_hoverColor(255, 255, 255, 50)
    , m_pressColor(0, 0, 0, 50)
    , m_textColor(Qt::white)
    , m_backgroundColor(0, 100, 200, 100)
{
    Q_ASSERT(mainWidget);
    initUi();
    // The filter is how the bar learns of changes made by other code or by the window system.
    if (m_mainWidget)
        m_mainWidget->installEventFilter(this);
    // Must follow initUi, because it uses the three buttons.
    updateWidgetFlags();
}

FancyBar::~FancyBar() = default;

void FancyBar::initUi()
{
    setObjectName(QStringLiteral("FancyBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(kLeftMargin, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch takes the spare width, which pushes the buttons to the right and leaves the left
    // side for the painted title.
    m_layout->addStretch(1);

    // A nested layout keeps action buttons left of the window buttons, however many are added
    // later.
    m_actionLayout = new QHBoxLayout();
    m_actionLayout->setContentsMargins(0, 0, 4, 0);
    m_actionLayout->setSpacing(0);
    m_layout->addLayout(m_actionLayout);

    m_minimizeButton = new FancyBarButton(FancyBarButton::Minimize, this);
    m_maximizeButton = new FancyBarButton(FancyBarButton::Maximize, this);
    m_closeButton = new FancyBarButton(FancyBarButton::Close, this);
    m_layout->addWidget(m_minimizeButton);
    m_layout->addWidget(m_maximizeButton);
    m_layout->addWidget(m_closeButton);

    connect(m_minimizeButton, &QAbstractButton::clicked, this, &FancyBar::showMinimizedWindow);
    connect(m_maximizeButton, &QAbstractButton::clicked, this, &FancyBar::toggleMaximized);
    connect(m_closeButton, &QAbstractButton::clicked, this, &FancyBar::closeWindow);

    setFixedHeight(barHeight());
    // Runs after the buttons exist, since it finds them as children.
    updateColors();
    retranslateUi();
}

void FancyBar::retranslateUi()
{
    m_minimizeButton->setToolTip(tr("Minimize"));
    m_closeButton->setToolTip(tr("Close"));
    // This tooltip depends on the window state, so it is set together with the button kind.
    updateMaximizeButton();
}

void FancyBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void FancyBar::setFancyStyle(int style)
{
    // An unknown style falls back: 7 becomes WindowStyle.
    if (style < WindowStyle || style > DialogStyle)
        style = WindowStyle;
    if (m_style == style)
        return;
    m_style = style;
    // The height differs for MergedStyle, so it is set again on each style change.
    setFixedHeight(barHeight());
    update();
}

void FancyBar::setHoverColor(const QColor &color)
{
    if (m_hoverColor == color)
        return;
    m_hoverColor = color;
    updateColors();
}

void FancyBar::setPressColor(const QColor &color)
{
    if (m_pressColor == color)
        return;
    m_pressColor = color;
    updateColors();
}

void FancyBar::setTextColor(const QColor &color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    updateColors();
}

void FancyBar::setBackgroundColor(const QColor &color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    // The buttons do not receive this colour, so a repaint of the bar is enough.
    update();
}

void FancyBar::setWidgetResizable(bool resizable)
{
    // Read by the double click handler alone; the maximise button keeps working when this is
    // false.
    m_resizable = resizable;
}

void FancyBar::updateColors()
{
    // Finds action buttons as well as the three window buttons.
    const auto buttons = findChildren<FancyBarButton *>();
    for (FancyBarButton *button : buttons)
        button->setColors(m_hoverColor, m_pressColor, m_textColor);
    update();
}

void FancyBar::updateWidgetFlags()
{
    if (!m_mainWidget)
        return;
    const Qt::WindowFlags flags = m_mainWidget->windowFlags();
    m_minimizeButton->setVisible(flags.testFlag(Qt::WindowMinimizeButtonHint));
    m_maximizeButton->setVisible(flags.testFlag(Qt::WindowMaximizeButtonHint));
    m_closeButton->setVisible(flags.testFlag(Qt::WindowCloseButtonHint));
    updateMaximizeButton();
}

void FancyBar::updateMaximizeButton()
{
    // Read from the window rather than remembered, so the button is right whoever changed the
    // state.
    const bool maximized = m_mainWidget && m_mainWidget->isMaximized();
    m_maximizeButton->setKind(maximized ? FancyBarButton::Restore : FancyBarButton::Maximize);
    m_maximizeButton->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
}

QString FancyBar::title() const
{
    return m_mainWidget ? m_mainWidget->windowTitle() : QString();
}

QAbstractButton *FancyBar::minimizeButton() const
{
    return m_minimizeButton;
}

QAbstractButton *FancyBar::maximizeButton() const
{
    return m_maximizeButton;
}

QAbstractButton *FancyBar::closeButton() const
{
    return m_closeButton;
}

int FancyBar::barHeight() const
{
    return m_style == MergedStyle ? 28 : 32;
}

QSize FancyBar::sizeHint() const
{
    // The width comes from the layout, the height from the style.
    return QSize(QWidget::sizeHint().width(), barHeight());
}

QSize FancyBar::minimumSizeHint() const
{
    return QSize(QWidget::minimumSizeHint().width(), barHeight());
}

void FancyBar::showMinimizedWindow()
{
    if (m_mainWidget)
        m_mainWidget->showMinimized();
}

// Does not touch the button itself; the window's state change event updates it through the filter.
void FancyBar::toggleMaximized()
{
    if (!m_mainWidget)
        return;
    if (m_mainWidget->isMaximized())
        m_mainWidget->showNormal();
    else
        m_mainWidget->showMaximized();
}

void FancyBar::closeWindow()
{
    if (m_mainWidget)
        m_mainWidget->close();
}

bool FancyBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWidget) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
            // Title and icon are read while painting, so a repaint picks up the change.
            update();
            break;
        case QEvent::WindowStateChange:
            updateMaximizeButton();
            break;
        case QEvent::Show:
            // Flags may have been changed through the base class since the bar was built.
            updateWidgetFlags();
            break;
        default:
            break;
        }
    }
    // The filter just observes; the base returns false, so the window still gets each event.
    return QWidget::eventFilter(watched, event);
}

void FancyBar::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        auto *button = new FancyBarButton(FancyBarButton::Action, this);
        // The last updateColors ran before this button existed, so it needs the current colours
        // now.
        button->setColors(m_hoverColor, m_pressColor, m_textColor);
        button->setAction(action);
        const int index = event->before() ? actions().indexOf(event->before()) : -1;
        m_actionLayout->insertWidget(index < 0 ? m_actionLayout->count() : index, button);
        break;
    }
    case QEvent::ActionRemoved: {
        // Buttons are matched by their action. Deletion is deferred, because the removal may have
        // been started by a click on that same button.
        const auto buttons = findChildren<FancyBarButton *>();
        for (FancyBarButton *button : buttons) {
            if (button->action() == action)
                button->deleteLater();
        }
        break;
    }
    default:
        break;
    }
    QWidget::actionEvent(event);
}

// Finds the free width left of the first visible item. If the leftmost button starts at x 262, the
// area is 262 pixels wide and its right() is 261.
QRect FancyBar::titleArea() const
{
    int right = width();
    for (int i = 0; i < m_layout->count(); ++i) {
        QLayoutItem *item = m_layout->itemAt(i);
        // The stretch covers the title space itself, so counting it would leave no room.
        if (item->spacerItem())
            continue;
        const QRect r = item->geometry();
        // A hidden button can keep its old geometry and must not narrow the title.
        if (!r.isEmpty() && (!item->widget() || item->widget()->isVisible()))
            right = qMin(right, r.left());
    }
    return QRect(0, 0, qMax(0, right), height());
}

void FancyBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);

    const QRect area = titleArea();
    int x = kLeftMargin;
    if (m_style != DialogStyle && m_mainWidget && !m_mainWidget->windowIcon().isNull()) {
        // Centres the icon vertically: at height 32 the top is (32 - 18) / 2 = 7. The text then
        // starts at 8 + 18 + 6 = 32.
        const QRect iconRect(x, (height() - kIconSize) / 2, kIconSize, kIconSize);
        m_mainWidget->windowIcon().paint(&painter, iconRect);
        x += kIconSize + 6;
    }

    QFont font = painter.font();
    font.setPixelSize(m_style == MergedStyle ? 13 : 14);
    painter.setFont(font);
    painter.setPen(m_textColor);
    // Leaves a gap of 4 pixels before the buttons. With x 32 and area.right() 261 the width is
    // 225; in a very narrow bar it stops at 0.
    QRect textRect(x, 0, qMax(0, area.right() - x - 4), height());
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // The text box takes the smaller half on both sides to stay centred. With width 400, x 32 and
    // area.right() 261, half is min(168, 57) = 57, so the box starts at 143 and is 114 wide.
    if (m_style == ClassicStyle) {
        // Centred over the whole bar, but never under the buttons.
        const int half = qMax(0, qMin(width() / 2 - x, area.right() - width() / 2 - 4));
        textRect = QRect(width() / 2 - half, 0, 2 * half, height());
        align = Qt::AlignCenter;
    }
    // Shortened after the style has settled the final width.
    const QString text = painter.fontMetrics().elidedText(title(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, align, text);
}

void FancyBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_mainWidget) {
        m_dragging = true;
        // Remembers where inside the window frame the press fell. Pressing at (510, 210) on a
        // window at (500, 200) gives (10, 10); moving to (600, 300) then puts the window at (590,
        // 290).
        m_dragOffset = event->globalPos() - m_mainWidget->frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FancyBar::mouseMoveEvent(QMouseEvent *event)
{
    // A maximised or full-screen window stays where it is, even with a drag under way.
    if (m_dragging && (event->buttons() & Qt::LeftButton) && m_mainWidget && !m_mainWidget->isMaximized()
        && !m_mainWidget->isFullScreen()) {
        m_mainWidget->move(event->globalPos() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void FancyBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void FancyBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Needs both the resizable setting and the window's maximise flag.
    if (event->button() == Qt::LeftButton && m_resizable && m_mainWidget
        && m_mainWidget->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
        // Ends any drag first, so moving with the button still held does not shift the window
        // after the toggle.
        m_dragging = false;
        toggleMaximized();
        event->accept();
        return;
    }
    // The base class treats a double click as a press, so a left one that does not toggle can
    // still start a drag.
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace QCanpool
