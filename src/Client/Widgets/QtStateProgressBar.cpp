/*
 * Paints a row of steps in layers: grey circles and bars for all steps, coloured ones over those
 * reached, then the bubble, and numbers or ticks on top. All sizes come from layoutFor, computed
 * anew from the widget size and step count at each paint. The painter is moved to the centre of
 * step 0, so step i lies at x = i * stepDistance, y = 0, and negative y is above the row. Value
 * counts the reached steps, which makes step value - 1 the current one.
 */
#include "QtStateProgressBar.h"

#include <QPainter>
#include <QPolygon>

QtStateProgressBar::QtStateProgressBar(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent replaces the size with one that follows the circles, so the 10 points don't
    // affect the drawn text.
    setFont(QFont(QStringLiteral("SimSun"), 10));
}

void QtStateProgressBar::setValue(int value)
{
    // Values out of range are ignored, not clamped. 0 means that no step is reached and m_maximum
    // that all are.
    if (value < 0 || value > m_maximum || value == m_value)
        return;
    m_value = value;
    update();
}

void QtStateProgressBar::setMaximum(int max)
{
    if (max <= 0 || max == m_maximum)
        return;
    // Lowering the maximum to the value or below leaves the last step unreached: value 5 with a
    // new maximum of 3 becomes 2.
    if (m_value >= max)
        m_value = max - 1;
    m_maximum = max;
    update();
}

void QtStateProgressBar::setTip(QString tip) { assign(m_tip, tip); }
void QtStateProgressBar::setNotes(const QStringList &notes) { assign(m_notes, notes); }
void QtStateProgressBar::setStates(const QStringList &states) { assign(m_states, states); }
void QtStateProgressBar::setBarColor(const QColor &color) { assign(m_barColor, color); }
void QtStateProgressBar::setBarBackColor(const QColor &color) { assign(m_barBackColor, color); }
void QtStateProgressBar::setNoteColor(const QColor &color) { assign(m_noteColor, color); }
void QtStateProgressBar::setStateColor(const QColor &color) { assign(m_stateColor, color); }
void QtStateProgressBar::setTipColor(const QColor &color) { assign(m_tipColor, color); }
void QtStateProgressBar::setTipBackColor(const QColor &color) { assign(m_tipBackColor, color); }

void QtStateProgressBar::setType(Type type)
{
    m_type = type;
}

QSize QtStateProgressBar::sizeHint() const
{
    return QSize(width(), width() / 5);
}

QSize QtStateProgressBar::minimumSizeHint() const
{
    return QSize(125 * m_maximum, 25 * m_maximum);
}

QtStateProgressBar::Layout QtStateProgressBar::layoutFor(int width, int height, int steps)
{
    Layout l;
    // All sizes stay 0, which also keeps the division below away from a zero step count.
    if (steps <= 0)
        return l;
    // Each step takes 5 units of width and the row 4.5 units of height; the tighter one decides.
    // For 500 x 100 and 5 steps that is min(20, 22) = 20, giving radii 10 and 8, bars 2 and 1 high
    // and a step distance of 100.
    l.unit = qMin(width / (5 * steps), 2 * height / 9);
    l.bigRadius = l.unit / 2;
    l.smallRadius = l.bigRadius * 4 / 5;
    l.barHeight = l.unit / 10;
    l.innerBarHeight = l.barHeight * 4 / 5;
    l.stepDistance = l.unit * 5;
    return l;
}

QPoint QtStateProgressBar::origin() const
{
    const int stepDistance = layoutFor(width(), height(), m_maximum).stepDistance;
    const bool raised = !m_notes.isEmpty() || !m_tip.isEmpty();
    // Half a step distance centres each step in its own slot: at 500 wide with 5 steps, they lie
    // at 50 to 450.
    return QPoint(stepDistance / 2, raised ? height() / 2 : height() / 4);
}

void QtStateProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const Layout l = layoutFor(width(), height(), m_maximum);
    const int R = l.bigRadius;
    const int r = l.smallRadius;
    const int S = l.stepDistance;
    const int H = l.barHeight;
    const int hIn = l.innerBarHeight;

    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Window));
    p.drawRect(rect());
    if (R <= 0)
        return; // too small to draw any step

    QFont f = p.font();
    f.setPixelSize(R);
    p.setFont(f);
    p.translate(origin());

    for (int i = 0; i < m_maximum; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_barBackColor);
        p.drawEllipse(QRectF(i * S - R, -R, 2 * R, 2 * R));
        // Joins this step to the one before. A QRect made from two points includes both, hence the
        // - 1: with S = 100 and H = 2, step 1 gets x 0 to 99 and y -1 to 0.
        if (i > 0)
            p.drawRect(QRect(QPoint(S * (i - 1), -(H / 2)), QPoint(i * S - 1, H - H / 2 - 1)));
        drawStepTexts(p, i, l, m_barBackColor, m_barBackColor);
    }

    for (int i = 0; i < m_value; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_barColor);
        p.drawEllipse(QRectF(i * S - r, -r, 2 * r, 2 * r));
        const bool current = i + 1 == m_value;
        if (!current || m_value != m_maximum) {
            // The bar of the current step stops half way to the next one, e.g. 100 to 149 for i =
            // 1 and S = 100. If all steps are reached, the last has no bar.
            const int right = current ? i * S + S / 2 - 1 : (i + 1) * S - 1;
            p.drawRect(QRect(QPoint(i * S, -(hIn / 2)), QPoint(right, hIn - hIn / 2 - 1)));
        }
        drawStepTexts(p, i, l, m_noteColor, m_stateColor);
    }

    // Comes after the texts because the bubble covers the place of the current step's note.
    if (m_value > 0)
        drawTipBubble(p, m_value - 1, l);

    // Drawn last, since the circles of both passes above would hide the marks.
    for (int i = 0; i < m_maximum; ++i) {
        if (m_type == Check && i < m_value) {
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(i * S, r / 3), QPointF(i * S - r / 3, 0));
            p.drawLine(QPointF(i * S, r / 3), QPointF(i * S + r / 2, -(r / 3)));
        } else {
            p.setPen(Qt::white);
            p.drawText(QRect(i * S - R, -R, 2 * R, 2 * R), Qt::AlignCenter, QStringLiteral("%1").arg(i + 1));
        }
    }
}

void QtStateProgressBar::drawStepTexts(QPainter &p, int step, const Layout &l, const QColor &noteColor,
                                       const QColor &stateColor)
{
    const int R = l.bigRadius;
    const int x = step * l.stepDistance;
    // The lists may be shorter than the step count; steps beyond their end get no text.
    if (step < m_notes.size()) {
        const QString &note = m_notes.at(step);
        const int tw = p.fontMetrics().horizontalAdvance(note);
        p.setPen(noteColor);
        p.drawText(QRectF(x - 0.75 * tw, -4 * R, 1.5 * tw, 2 * R), Qt::AlignCenter, note);
    }
    if (step < m_states.size()) {
        const QString &state = m_states.at(step);
        const int tw = p.fontMetrics().horizontalAdvance(state);
        p.setPen(stateColor);
        p.drawText(QRectF(x - 0.75 * tw, 3 * R / 2, 1.5 * tw, 2 * R), Qt::AlignCenter, state);
    }
}

void QtStateProgressBar::drawTipBubble(QPainter &p, int step, const Layout &l)
{
    // The step's own note wins; the common tip shows only where that note is missing or empty.
    const QString text = step < m_notes.size() && !m_notes.at(step).isEmpty() ? m_notes.at(step) : m_tip;
    if (text.isEmpty())
        return;

    const int R = l.bigRadius;
    const int x = step * l.stepDistance;
    // The width is measured before the font turns bold. The bubble is twice as wide, which leaves
    // room for the broader letters, and never narrower than 4 * R.
    const int bw = qMax(p.fontMetrics().horizontalAdvance(text), 2 * R);
    const QRectF bubble(x - bw, -4 * R, 2 * bw, 2 * R);

    // Without the save and restore, the bold font would carry over to the step numbers drawn
    // afterwards.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(m_tipBackColor);
    p.drawRoundedRect(bubble, R / 2, R / 2);
    // Pointer from the bubble's lower edge down towards the circle: for R = 10 its base is at y =
    // -20 and its tip at -15.
    p.drawPolygon(QPolygon({QPoint(x, -3 * R / 2), QPoint(x - R / 2, -2 * R), QPoint(x + R / 2, -2 * R)}));

    QFont bold = p.font();
    bold.setWeight(QFont::Bold);
    p.setFont(bold);
    p.setPen(m_tipColor);
    p.drawText(bubble, Qt::AlignCenter, text);
    p.restore();
}
