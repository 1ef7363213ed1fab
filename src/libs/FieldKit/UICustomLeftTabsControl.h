#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

#include <QList>
#include <QPixmap>

class QSplitter;
class QStackedWidget;
class QVBoxLayout;

// One entry of the left navigation bar: selection marker, icon and text.
class FIELDKIT_EXPORT UICustomLeftItemWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomLeftItemWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    void setSelected(bool selected);
    bool isSelected() const;
    void setText(const QString &text);
    QString getText() const;
    void setIcon(const QString &path);
    bool hasIcon() const { return !m_icon.isNull(); }

signals:
    void clickedItem();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    QString m_text;
    QPixmap m_icon;
    int m_markerWidth = 5;
    int m_spacing = 2;
    int m_arrowUnit = 4;
};

// The navigation bar: entries stacked at the top.
class FIELDKIT_EXPORT UICutomLeftWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICutomLeftWidget(QWidget *parent = nullptr);

    void addItem(const QString &text, const QString &iconPath);
    void cleanAllSelected();
    // Selects entry `index` without clearing the others; sends nothing.
    void setCurrentSelected(int index);

    int count() const { return m_items.size(); }
    UICustomLeftItemWidget *item(int index) const { return m_items.value(index, nullptr); }

signals:
    void clickedItem(int index);

public slots:
    void onClickedItem(UICustomLeftItemWidget *item);

private:
    QList<UICustomLeftItemWidget *> m_items;
    QVBoxLayout *m_layout = nullptr;
};

// Page switcher with the navigation bar on the left and the pages on the right.
class FIELDKIT_EXPORT UICustomLeftTabsControl : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomLeftTabsControl(QWidget *parent = nullptr);

    void addWidget(QWidget *page, const QString &text, const QString &iconPath);
    // Marks the entry selected; the shown page stays.
    void setCurrentSelectedItem(int index);

    UICutomLeftWidget *leftWidget() const { return m_leftWidget; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    QSplitter *splitter() const { return m_splitter; }

public slots:
    void onClickedItem(int index);

private:
    QSplitter *m_splitter = nullptr;
    UICutomLeftWidget *m_leftWidget = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
};
