#pragma once

#include "qcanpool_export.h"

#include <QIcon>
#include <QWidget>

class QBoxLayout;
class QStackedWidget;

namespace QCanpool {

class TinyTabBar;

// Tab widget with a painted tab strip (icon and/or text tabs) and a stack of pages. Tab
// positions: 0 top, 1 bottom, 2 left, 3 right, 4 top with tabs of at least 120 x 40.
// Adding the first tab makes it current; removing a tab does not delete its page; a page that
// is deleted takes its tab with it.
class QCANPOOL_EXPORT TinyTabWidget : public QWidget
{
    Q_OBJECT

public:
    enum TabPosition { North = 0, South = 1, West = 2, East = 3, NorthWide = 4 };

    explicit TinyTabWidget(QWidget *parent = nullptr);
    ~TinyTabWidget() override;

    int addTab(QWidget *widget, const QString &label);
    int addTab(QWidget *widget, const QIcon &icon, const QString &label);
    int insertTab(int index, QWidget *widget, const QString &label);
    int insertTab(int index, QWidget *widget, const QIcon &icon, const QString &label);
    void removeTab(int index);
    void clear();

    int count() const;
    int currentIndex() const;
    QWidget *currentWidget() const;
    QWidget *widget(int index) const;
    int indexOf(QWidget *widget) const;

    void setTabText(int index, const QString &text);
    QString tabText(int index) const;
    void setTabIcon(int index, const QIcon &icon);
    QIcon tabIcon(int index) const;
    void setTabToolTip(int index, const QString &tip);
    QString tabToolTip(int index) const;
    void setTabEnabled(int index, bool enabled);
    bool isTabEnabled(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;

    // One of TabPosition (QTabWidget::TabPosition values are accepted too).
    void setTabPosition(int position);
    int tabPosition() const;

    TinyTabBar *tabBar() const { return m_bar; }

    void setHoverColor(const QColor &color);
    void setPressColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setSelectedTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setNormalColor(const QColor &color);
    void setSlideColor(const QColor &color);

public slots:
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *widget);

signals:
    void currentChanged(int index);
    void tabBarClicked(int index);

private:
    void onBarCurrentChanged(int index);
    void onPageRemoved(int index);

    TinyTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QBoxLayout *m_layout = nullptr;
};

} // namespace QCanpool
