#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// Row of numbered steps joined by bars: reached steps are highlighted, a note is drawn
// above and a state text below each step, and a bubble marks the current step.
class QtStateProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum Type { Number = 0, Check = 1 };
    Q_ENUM(Type)

    // Sizes of one paint, derived from the widget size and the step count.
    struct Layout
    {
        int unit = 0;
        int bigRadius = 0;
        int smallRadius = 0;
        int barHeight = 0;
        int innerBarHeight = 0;
        int stepDistance = 0;
    };

    explicit QtStateProgressBar(QWidget *parent = nullptr);

    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    QString tip() const { return m_tip; }
    QStringList notes() const { return m_notes; }
    QStringList states() const { return m_states; }
    Type type() const { return m_type; }
    QColor barColor() const { return m_barColor; }
    QColor barBackColor() const { return m_barBackColor; }
    QColor noteColor() const { return m_noteColor; }
    QColor stateColor() const { return m_stateColor; }
    QColor tipColor() const { return m_tipColor; }
    QColor tipBackColor() const { return m_tipBackColor; }

    static Layout layoutFor(int width, int height, int steps);
    // Where step 0 is centred: half way down with notes or a tip, else a quarter.
    QPoint origin() const;

    void setTip(QString tip);
    void setNotes(const QStringList &notes);
    void setStates(const QStringList &states);
    void setBarColor(const QColor &color);
    void setBarBackColor(const QColor &color);
    void setNoteColor(const QColor &color);
    void setStateColor(const QColor &color);
    void setTipColor(const QColor &color);
    void setTipBackColor(const QColor &color);
    // Takes effect at the next paint; schedules none itself.
    void setType(Type type);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setValue(int value);
    void setMaximum(int max);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawStepTexts(QPainter &p, int step, const Layout &l, const QColor &noteColor, const QColor &stateColor);
    void drawTipBubble(QPainter &p, int step, const Layout &l);

    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }

    int m_maximum = 5;
    int m_value = 0;
    QString m_tip;
    QStringList m_notes;
    QStringList m_states;
    Type m_type = Number;
    QColor m_barColor {255, 104, 124};
    QColor m_barBackColor {100, 100, 100};
    QColor m_noteColor {100, 177, 243};
    QColor m_stateColor {255, 104, 124};
    QColor m_tipColor {Qt::white};
    QColor m_tipBackColor {24, 189, 155};
};
