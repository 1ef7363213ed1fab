/*
 * Paints a picture chosen by shape and colour, with a caption sized to fit, and reports mouse
 * presses as clicks. Style and colour setters both end in a resource path, which setPicture()
 * loads only when it changes. Red is the one colour driven by a timer, which swaps pictures and
 * runs only while the widget is shown. The button filters its own events to handle dragging and
 * clicks, and the drag state is shared by all buttons.
 */
#include "DeviceButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

bool DeviceButton::isPressed = false;
QPoint DeviceButton::lastPoint;

namespace {

// Time for one picture, so a full red and black cycle takes a second.
constexpr int kBlinkIntervalMs = 500;

} // namespace

DeviceButton::DeviceButton(QWidget *parent)
    : QWidget(parent)
{
    initData();
    initConnect();
}

DeviceButton::~DeviceButton()
{
    if (m_blinkTimer->isActive())
        m_blinkTimer->stop();
}

void DeviceButton::initData()
{
    // Created first because the colour setter, isBlinking() and the show and hide handlers use the
    // timer without a null check.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(kBlinkIntervalMs);
    setPicture(pictureOf(QStringLiteral("green")));
    installEventFilter(this);
}

void DeviceButton::initConnect()
{
    connect(m_blinkTimer, &QTimer::timeout, this, &DeviceButton::checkAlarm);
}

QString DeviceButton::pictureOf(const QString &colourWord) const
{
    return QStringLiteral(":/devicebutton/resource/devicebutton/devicebutton_%1_%2.png").arg(colourWord, m_shapeName);
}

void DeviceButton::setPicture(const QString &path)
{
    if (path == m_picturePath)
        return;
    // A path that cannot be loaded leaves a null pixmap; paintEvent() then draws the caption
    // alone.
    m_picturePath = path;
    m_picture = QPixmap(path);
}

bool DeviceButton::isBlinking() const
{
    return m_blinkTimer->isActive();
}

void DeviceButton::setCanMove(bool canMove)
{
    m_canMove = canMove;
}

void DeviceButton::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The painted caption may be shortened, so the tooltip carries the full text.
    setToolTip(text);
    update();
}

void DeviceButton::setButtonStyle(DeviceButton::ButtonStyle style)
{
    m_buttonStyle = style;
    static const char *const names[] = {"circle", "police", "bubble", "bubble2", "msg", "msg2"};
    // The names follow the order of the enum, and a value outside it falls back to "circle". The
    // shape must be set before setButtonColor(), which builds the path from it and also restarts a
    // red blink.
    m_shapeName = QString::fromLatin1(style >= ButtonStyle_Circle && style <= ButtonStyle_Msg2 ? names[style] : "circle");
    setButtonColor(m_buttonColor);
}

void DeviceButton::setButtonColor(DeviceButton::ButtonColor color)
{
    // Resetting the phase makes the checkAlarm() call below show red first; the next step shows
    // black.
    m_blinkPhase = false;
    m_buttonColor = color;
    if (m_blinkTimer->isActive())
        m_blinkTimer->stop();
    static const char *const words[] = {"green", "blue", "red", "gray", "black", "purple", "yellow"};
    if (color == ButtonColor_Red) {
        checkAlarm();
        // A hidden button does not blink; showing it starts the blinking.
        if (isVisible())
            m_blinkTimer->start();
    } else if (color >= ButtonColor_Green && color <= ButtonColor_Yellow) {
        // The words are indexed by enum value, so "red" keeps its place although red is handled
        // above. A value outside the enum stops the blinking but leaves the picture.
        setPicture(pictureOf(QString::fromLatin1(words[color])));
    }
    update();
}

void DeviceButton::checkAlarm()
{
    setPicture(pictureOf(m_blinkPhase ? QStringLiteral("black") : QStringLiteral("red")));
    m_blinkPhase = !m_blinkPhase;
    update();
}

void DeviceButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Covers a button that was set to red while hidden and one that hideEvent() stopped.
    if (m_buttonColor == ButtonColor_Red && !m_blinkTimer->isActive())
        m_blinkTimer->start();
}

void DeviceButton::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_blinkTimer->stop();
}

QSize DeviceButton::sizeHint() const
{
    return QSize(50, 50);
}

QSize DeviceButton::minimumSizeHint() const
{
    return QSize(10, 10);
}

bool DeviceButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        const QEvent::Type type = event->type();
        if (m_canMove) {
            if (type == QEvent::MouseButtonPress) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                if (mouse->button() == Qt::LeftButton && rect().contains(mouse->localPos().toPoint())) {
                    lastPoint = mouse->localPos().toPoint();
                    isPressed = true;
                }
            } else if (type == QEvent::MouseMove && isPressed) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                // Moves by the distance from the pressed point: at (100, 50), pressed at (5, 5)
                // and now at (9, 8), the button goes to (104, 53). The pressed point is then under
                // the cursor again, so lastPoint stays valid.
                move(pos() + mouse->localPos().toPoint() - lastPoint);
                return true;
            } else if (type == QEvent::MouseButtonRelease) {
                isPressed = false;
            }
        }
        // Clicks are reported on press, for any mouse button and also at the start of a drag. Qt
        // delivers a press before a double click, so clicked() precedes doubleClicked().
        if (type == QEvent::MouseButtonPress)
            emit clicked();
        else if (type == QEvent::MouseButtonDblClick)
            emit doubleClicked();
    }
    return QWidget::eventFilter(watched, event);
}

QRect DeviceButton::captionRect() const
{
    const int w = width();
    const int h = height();
    switch (m_buttonStyle) {
    // Multiplying before dividing keeps the fraction in integer arithmetic: at height 50 the
    // police caption starts at 50 * 30 / 60 = 25, and a bubble loses 50 * 8 / 60 = 6 at the
    // bottom.
    case ButtonStyle_Police: return QRect(0, h * 30 / 60, w, h - h * 30 / 60);
    case ButtonStyle_Bubble: return QRect(0, 0, w, h - h * 8 / 60);
    case ButtonStyle_Bubble2: return QRect(0, 0, w, h - h * 13 / 60);
    case ButtonStyle_Msg:
    case ButtonStyle_Msg2: return QRect(0, 0, w, h - h * 17 / 60);
    case ButtonStyle_Circle:
    default: return QRect(0, 0, w, h);
    }
}

QFont DeviceButton::captionFont() const
{
    // As large as 0.37 of the height, shrunk by whole points until the caption fits 0.8 of the
    // caption area's width and its height, never below 8 points.
    const QRect area = captionRect();
    QFont font = this->font();
    font.setWeight(QFont::Bold);
    // Height 50 starts at 18 points. Height 21 starts at 7, below the loop's limit, and stays
    // there; qMax() keeps the size valid for tiny heights.
    int size = qMax(1, int(height() * 0.37));
    font.setPointSize(size);
    while (size > 8) {
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(m_text) <= 0.8 * area.width() && metrics.height() <= area.height())
            break;
        font.setPointSize(--size);
    }
    return font;
}

int DeviceButton::captionPointSize() const
{
    return captionFont().pointSize();
}

void DeviceButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QRect area = captionRect();
    const QFont font = captionFont();
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Uses the same 0.8 limit as captionFont(), so only a caption still too wide at the smallest
    // size is shortened.
    const QString caption = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, int(0.8 * area.width()));
    painter.drawText(area, Qt::AlignCenter, caption);
}
