#pragma once

#include "stylekit_export.h"

#include <QWidget>

class QPainter;

// Widget base that paints its named look (background, border; see CustomStyleConfig) and then
// hands a painter whose pen carries the look's text colour to customPaint().
class STYLEKIT_EXPORT CustomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CustomWidget(QWidget *parent = nullptr);
    ~CustomWidget() override;

    // Draws the widget's own content on top of its look. The base draws nothing.
    virtual void customPaint(QPainter *painter);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
