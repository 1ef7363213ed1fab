/*
 * Declares the parts of a collapsible section. The title item holds the expanded flag, the content
 * item stacks the rows, and the group control joins them and is where callers set the title and
 * add rows. Folding hides the content item as a whole, so the rows keep their own visibility.
 */
#pragma once

#include "fieldkit_export.h"

#include <CustomWidget.h>

class QVBoxLayout;

// Title bar of a group: a plus (collapsed) or minus (expanded) box and the title.
class FIELDKIT_EXPORT UICustomGroupTitleItem : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomGroupTitleItem(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void customPaint(QPainter *painter) override;

    void setTitleText(const QString &text);
    QString titleText() const { return m_titleText; }
    bool isExpanded() const { return m_expanded; }

signals:
    // Carries the state after the click: true means the content is to be shown.
    void clickedTitle(bool isExpanded);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_titleText;
    // Starts true to match the content item, which is not hidden at first.
    bool m_expanded = true;
};

// Column of rows below a group title.
class FIELDKIT_EXPORT UICustomGroupContentItem : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomGroupContentItem(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    void addWidget(QWidget *widget);
    void insertWidget(int index, QWidget *widget);

private:
    QVBoxLayout *m_layout = nullptr;
};

// Collapsible section: a title item above a content item.
class FIELDKIT_EXPORT UICustomGroupControl : public CustomWidget
{
    Q_OBJECT

public:
    explicit UICustomGroupControl(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    void setTitleText(const QString &text);
    // The layout makes the widget a child of the content item, which then deletes it.
    void addContentWidget(QWidget *widget);
    void insertContentWidget(int index, QWidget *widget);

    UICustomGroupTitleItem *titleItem() const { return m_titleItem; }
    UICustomGroupContentItem *contentItem() const { return m_contentItem; }

public slots:
    void onClickedGroupTitleItem(bool isExpanded);

private:
    QVBoxLayout *m_layout = nullptr;
    UICustomGroupTitleItem *m_titleItem = nullptr;
    UICustomGroupContentItem *m_contentItem = nullptr;
};
