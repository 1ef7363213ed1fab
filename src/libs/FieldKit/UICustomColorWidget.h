/*
 * Declares a panel in which several kinds of editor share one stored colour, m_currentColor. Edits
 * come in through the public slots, and the two button signals go out to whoever hosts the panel.
 * The child widget types are only forward declared here, so code that calls into a returned
 * circle, slider or view must include that type's own header.
 */
#pragma once

#include <CustomWidget.h>

#include <QColor>
#include <QVector>

class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class UICustomColorCircle;
class UICustomColorSlider;
class UICustomColorViewWidget;
class UICustomCustomColorOperator;

// Colour picker panel: hue ring with saturation/value field, RGB and HSV slider rows, the
// current colour and 14 custom colours kept in the custom colour file. Internal to the library.
class UICustomColorWidget : public CustomWidget
{
    Q_OBJECT

public:
    static constexpr int CustomColorCount = 14;

    explicit UICustomColorWidget(QWidget *parent = nullptr);
    ~UICustomColorWidget() override;

    void setCurrentColor(const QColor &color);
    // Returned by value, so a caller's copy does not follow later edits.
    QColor getCurrentColor() const;

    // Hands out the panel's own widget, not a copy, so changes made through it act on the live
    // panel.
    UICustomColorCircle *colorCircle() const { return m_colorCircle; }
    // R, G, B, H, S, V in this order.
    UICustomColorSlider *slider(int index) const;
    UICustomColorViewWidget *currentColorView() const { return m_currentColorView; }
    UICustomColorViewWidget *customColorView(int index) const;

signals:
    // Carries no colour, so a receiver has to ask getCurrentColor() for the value.
    void clickedOKButton();
    void clickedCannelButton();

public slots:
    void onColorChanged();
    void onSliderColorChanged();
    void onHSVSliderColorChanged();
    void onClickedColorView(UICustomColorViewWidget *view);
    void onClickedAddCustomColor();
    void onDropSignal();

private:
    void initColorCircle(QHBoxLayout *row);
    void initColorSliderWidget(QHBoxLayout *row);
    void initColorRGBSliderWidget();
    void initColorHSVSliderWidget();
    void initColorButtonWidget();
    void initColorCustomWidget(QHBoxLayout *row);
    void loadCustomColor();
    void saveCustomColor();
    void takeColor(const QColor &color, bool toCircle);
    void updateForColorSlider();
    void updateForColorSliderValue();

    UICustomColorCircle *m_colorCircle = nullptr;
    QGroupBox *m_rgbGroup = nullptr;
    QGroupBox *m_hsvGroup = nullptr;
    QGroupBox *m_customGroup = nullptr;
    UICustomColorSlider *m_rSlider = nullptr;
    UICustomColorSlider *m_gSlider = nullptr;
    UICustomColorSlider *m_bSlider = nullptr;
    UICustomColorSlider *m_hSlider = nullptr;
    UICustomColorSlider *m_sSlider = nullptr;
    UICustomColorSlider *m_vSlider = nullptr;
    UICustomColorViewWidget *m_currentColorView = nullptr;
    // Plain pointers: destroying or clearing the vector does not delete the views.
    QVector<UICustomColorViewWidget *> m_customColorViews;
    UICustomCustomColorOperator *m_colorOperator = nullptr;
    // Starts as opaque black, a valid colour, rather than as the invalid colour a default QColor
    // would be.
    QColor m_currentColor = QColor(0, 0, 0);
    QHBoxLayout *m_topLayout = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
};
