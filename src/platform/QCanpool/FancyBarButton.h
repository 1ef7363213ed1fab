#pragma once

#include <QAbstractButton>
#include <QColor>

class QAction;

namespace QCanpool {

// A title-bar button that paints itself (glyph or action icon, hover and pressed colours), so
// no application style sheet can change the title bar.
class FancyBarButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum Kind { Minimize, Maximize, Restore, Close, Action };

    FancyBarButton(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    void setAction(QAction *action);
    QAction *action() const { return m_action; }

    void setColors(const QColor &hover, const QColor &press, const QColor &text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void syncFromAction();

    Kind m_kind;
    QAction *m_action = nullptr;
    QColor m_hover;
    QColor m_press;
    QColor m_text;
};

} // namespace QCanpool
