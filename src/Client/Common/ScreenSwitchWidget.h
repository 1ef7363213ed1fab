#pragma once

#include <QRadioButton>
#include <QWidget>

class QToolButton;

namespace Ui {
class ScreenSwitchWidget;
}

// One wall tab: the group's name (elided, full name as tool tip) and a close button.
class ScreenSwitchButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit ScreenSwitchButton(QWidget *parent = nullptr);
    ScreenSwitchButton(const QString &text, QWidget *parent = nullptr);

    void setTextEx(const QString &text);
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    void setToolButtonVisible(bool visible);
    void setToolButtonIcon(const QIcon &icon);

    QToolButton *toolButton() const { return m_toolButton; }

signals:
    void clickedToolButton();

private:
    int m_index = 0;
    QToolButton *m_toolButton = nullptr;
};

// Horizontal bar of wall tabs, one per screen-group index, with paging buttons.
class ScreenSwitchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenSwitchWidget(QWidget *parent = nullptr);
    ~ScreenSwitchWidget() override;

    void add(const QString &text, int index, bool closable);
    void remove(int index);
    void clear();
    void setCurrentIndex(int index);
    // Renames the tab of the list's current item.
    void setCurrentText(const QString &text);
    // The group index of the list's current item, -1 when there is none.
    int getCurrentIndex() const;
    // Shows or hides the close buttons of all tabs but the first.
    void setClosable(bool closable);
    void setItemText(int index, const QString &text);

    // The group index last made current (-1 after construction and clear()).
    int currentIndex() const { return m_currentIndex; }
    int count() const;
    ScreenSwitchButton *button(int position) const;
    Ui::ScreenSwitchWidget *ui() const { return m_ui; }

signals:
    void currentIndexChanged(int index);
    void deleteIndex(int index);

private slots:
    void on_toolButtonPageUp_clicked();
    void on_toolButtonPageDown_clicked();

private:
    Ui::ScreenSwitchWidget *m_ui;
    int m_currentIndex = -1;
};
