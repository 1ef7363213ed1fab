/*
 * Declares a row that shows a map position on a pad and converts it using the stored map size.
 */
#pragma once

#include "UICustomCombineControlBase.h"

class UICustomPostionWidget;

// Position row: the pad works in 0..100 per axis, the row in map units.
class FIELDKIT_EXPORT UICustomPostionControl : public UICustomCombineControlBase
{
    Q_OBJECT

public:
    explicit UICustomPostionControl(QWidget *parent = nullptr);

    void setCurrentMapSize(int width, int height);
    void setCurrentXPt(int x);
    void setCurrentYPt(int y);
    void setCurrentPostion(int x, int y);
    int getCurrentXPt() const;
    int getCurrentYPt() const;
    void getCurrentPostion(int &x, int &y) const;

    UICustomPostionWidget *postionWidget() const { return m_postionWidget; }

signals:
    // Carries the pad's percentages, not map units; use getCurrentPostion() for those.
    void postionValueChanged(double xValue, double yValue);

private:
    UICustomPostionWidget *m_postionWidget = nullptr;
    // With the default of 100, map units and percentages are the same numbers.
    int m_mapWidth = 100;
    int m_mapHeight = 100;
};
