/*
 * Draws a fixed 140 x 34 px pill by hand and lays two child widgets over it, a flat icon button
 * and a text label. The painted disc and the children use separate fixed coordinates, so a change
 * of size has to be made in both initUi() and paintEvent().
 */
#include "Thumbnail.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

Thumbnail::Thumbnail(QWidget *parent)
    : QWidget(parent)
{
    initUi();
}

void Thumbnail::initUi()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(140, 34);

    m_button = new QPushButton(this);
    m_button->setFlat(true);
    m_button->setFixedSize(20, 20);
    m_button->setIconSize(QSize(20, 20));
    m_button->setStyleSheet(QStringLiteral("QPushButton{border:0px solid rgb(0, 0, 0);}"));
    m_button->setFocusPolicy(Qt::NoFocus);
    // A 20 px button at 7,7 has its centre at 17,17, the same as the 24 px disc painted at 5,5.
    m_button->move(7, 7);

    m_label = new QLabel(this);
    m_label->setFixedSize(100, 20);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("Microsoft YaHei"), 8);
    font.setWeight(QFont::Normal);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("QLabel{color:rgba(255, 255, 255, 255); border:0px solid rgb(0, 0, 0);}"));
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setTextFormat(Qt::PlainText);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(34, 0, 0, 2);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
}

void Thumbnail::setupthumbnail(QIcon icon, QString text)
{
    m_button->setIcon(icon);
    const QFontMetrics metrics(font());
    m_label->setText(metrics.horizontalAdvance(text) > 100 ? metrics.elidedText(text, Qt::ElideRight, 100) : text);
}

void Thumbnail::setIconSize(int size)
{
    // Only the icon is resized; the button keeps its fixed 20 x 20 px.
    m_button->setIconSize(QSize(size, size));
}

void Thumbnail::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF disc(5, 5, 24, 24);
    QPainterPath pill;
    // The disc lies inside the pill, so odd-even filling leaves it out. The translucent white
    // painted next therefore does not mix with the blue.
    pill.setFillRule(Qt::OddEvenFill);
    pill.addRoundedRect(rect(), 17, 17);
    pill.addEllipse(disc);
    painter.fillPath(pill, QColor(114, 164, 250, 200));
    QPainterPath hole;
    hole.addEllipse(disc);
    painter.fillPath(hole, QColor(255, 255, 255, 200));
}
