#pragma once

#include "qcanpool_export.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

namespace QCanpool {

class FancyBarButton;

// Title bar of a frameless window or dialog. It follows the window's title, icon, state and
// window flags (minimise, maximise and close buttons appear as the flags ask), moves the window
// when dragged and maximises or restores it on a double click (when the flags offer maximise).
// Actions added with QWidget::addAction appear as buttons left of the window buttons.
class QCANPOOL_EXPORT FancyBar : public QWidget
{
    Q_OBJECT

public:
    enum FancyStyle {
        WindowStyle = 0,  // icon and title at the left
        ClassicStyle = 1, // title centred
        MergedStyle = 2,  // compact bar, icon and title at the left
        DialogStyle = 3,  // title only, no icon
    };

    // `mainWidget` is the window the bar serves (its parent widget).
    explicit FancyBar(QWidget *mainWidget);
    ~FancyBar() override;

    QWidget *mainWidget() const { return m_mainWidget; }

    void setFancyStyle(int style);
    int fancyStyle() const { return m_style; }

    void setHoverColor(const QColor &color);
    QColor hoverColor() const { return m_hoverColor; }
    void setPressColor(const QColor &color);
    QColor pressColor() const { return m_pressColor; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }

    // Whether the served window may be maximised by a double click (edge resizing is the frame's).
    void setWidgetResizable(bool resizable);
    bool widgetResizable() const { return m_resizable; }

    // Re-reads the served window's flags and shows the buttons they ask for.
    void updateWidgetFlags();

    QString title() const;
    QAbstractButton *minimizeButton() const;
    QAbstractButton *maximizeButton() const;
    QAbstractButton *closeButton() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void showMinimizedWindow();
    void toggleMaximized();
    void closeWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void actionEvent(QActionEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    void updateColors();
    void updateMaximizeButton();
    int barHeight() const;
    QRect titleArea() const;

    QWidget *m_mainWidget;
    QHBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_actionLayout = nullptr;
    FancyBarButton *m_minimizeButton = nullptr;
    FancyBarButton *m_maximizeButton = nullptr;
    FancyBarButton *m_closeButton = nullptr;
    int m_style = WindowStyle;
    bool m_resizable = true;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QColor m_hoverColor;
    QColor m_pressColor;
    QColor m_textColor;
    QColor m_backgroundColor;
};

} // namespace QCanpool
