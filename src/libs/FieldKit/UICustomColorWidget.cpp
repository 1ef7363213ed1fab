/*
 * Shows one colour in a hue circle, six slider rows and a preview swatch, and keeps them in step.
 * Changes from the circle, a row or a custom swatch end in takeColor, which stores the colour and
 * pushes it to the other views. The setters it uses send no change signals back, so an update does
 * not loop. A separate set of custom swatches is loaded at construction and saved as a whole after
 * an addition or a drop. OK and Cancel are passed on as signals.
 */
#include "UICustomColorWidget.h"

#include "UICustomColorCircle.h"
#include "UICustomColorSlider.h"
#include "UICustomColorViewWidget.h"
#include "UICustomCustomColorOperator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

UICustomColorWidget::UICustomColorWidget(QWidget *parent)
    : CustomWidget(parent)
{
    // Created first, because building the custom swatches below already loads their colours
    // through it.
    m_colorOperator = new UICustomCustomColorOperator(this);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);

    auto *top = new QWidget;
    top->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_topLayout = new QHBoxLayout(top);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    initColorCircle(m_topLayout);
    initColorSliderWidget(m_topLayout);
    m_mainLayout->addWidget(top);

    initColorButtonWidget();

    connect(m_colorCircle, &UICustomColorCircle::colorChanged, this, &UICustomColorWidget::onColorChanged);
}

// Rows and swatches can still signal while the children are being destroyed (a focused spin box
// finishes its edit): the half-destroyed panel must not hear them.
UICustomColorWidget::~UICustomColorWidget()
{
    for (int i = 0; i < 6; ++i)
        slider(i)->disconnect(this);
    for (UICustomColorViewWidget *custom : qAsConst(m_customColorViews))
        custom->disconnect(this);
    m_colorCircle->disconnect(this);
}

void UICustomColorWidget::initColorCircle(QHBoxLayout *row)
{
    auto *container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(2, 2, 2, 2);
    m_colorCircle = new UICustomColorCircle;
    m_colorCircle->setFixedSize(300, 300);
    layout->addWidget(m_colorCircle);
    row->addWidget(container);
}

void UICustomColorWidget::initColorSliderWidget(QHBoxLayout *row)
{
    auto *container = new QWidget;
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    initColorRGBSliderWidget();
    initColorHSVSliderWidget();
    layout->addWidget(m_rgbGroup);
    layout->addWidget(m_hsvGroup);
    layout->addStretch();
    row->addWidget(container);
}

void UICustomColorWidget::initColorRGBSliderWidget()
{
    m_rgbGroup = new QGroupBox(QStringLiteral("RGB"));
    auto *layout = new QVBoxLayout(m_rgbGroup);
    const QString tags[] = {QStringLiteral("R: "), QStringLiteral("G: "), QStringLiteral("B: ")};
    // Addresses of the member pointers let one loop create the rows and fill the members.
    UICustomColorSlider **rows[] = {&m_rSlider, &m_gSlider, &m_bSlider};
    for (int i = 0; i < 3; ++i) {
        auto *slider = new UICustomColorSlider;
        slider->setTagText(tags[i]);
        slider->setValueRange(0, 255);
        layout->addWidget(slider);
        // The slot ignores the signal's number and reads the three rows again.
        connect(slider, &UICustomColorSlider::valueChanged, this, &UICustomColorWidget::onSliderColorChanged);
        *rows[i] = slider;
    }
    const int r = m_currentColor.red();
    const int g = m_currentColor.green();
    const int b = m_currentColor.blue();
    m_rSlider->setStartColor(QColor(0, g, b));
    m_rSlider->setEndColor(QColor(255, g, b));
    m_gSlider->setStartColor(QColor(r, 0, b));
    m_gSlider->setEndColor(QColor(r, 255, b));
    m_bSlider->setStartColor(QColor(r, g, 0));
    m_bSlider->setEndColor(QColor(r, g, 255));
}

void UICustomColorWidget::initColorHSVSliderWidget()
{
    m_hsvGroup = new QGroupBox(QStringLiteral("HSV"));
    auto *layout = new QVBoxLayout(m_hsvGroup);
    const QString tags[] = {QStringLiteral("H: "), QStringLiteral("S: "), QStringLiteral("V: ")};
    UICustomColorSlider **rows[] = {&m_hSlider, &m_sSlider, &m_vSlider};
    for (int i = 0; i < 3; ++i) {
        auto *slider = new UICustomColorSlider;
        slider->setTagText(tags[i]);
        // Hue stops at 359, since 360 would be the same red as 0.
        slider->setValueRange(0, i == 0 ? 359 : 255);
        layout->addWidget(slider);
        connect(slider, &UICustomColorSlider::valueChanged, this, &UICustomColorWidget::onHSVSliderColorChanged);
        *rows[i] = slider;
    }
    // The hue bar shows hue colours that do not depend on the current colour, so no end colours
    // are set for it.
    m_hSlider->setHVisible(true);
}

void UICustomColorWidget::initColorButtonWidget()
{
    auto *bottom = new QWidget;
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    initColorCustomWidget(row);

    m_currentColorView = new UICustomColorViewWidget;
    m_currentColorView->setFixedSize(120, 120);
    // A press on the preview starts a drag, so its colour can be dropped on a custom swatch.
    m_currentColorView->setDragVisible(true);
    row->addWidget(m_currentColorView);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    auto *add = new QPushButton(tr("AddToCustom"));
    auto *ok = new QPushButton(tr("OK"));
    auto *cancel = new QPushButton(tr("Cannel"));
    for (QPushButton *button : {add, ok, cancel}) {
        button->setFixedSize(120, 30);
        buttons->addWidget(button);
    }
    row->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &UICustomColorWidget::onClickedAddCustomColor);
    // The panel does not close or hide itself here; both buttons just emit its signals.
    connect(ok, &QPushButton::clicked, this, &UICustomColorWidget::clickedOKButton);
    connect(cancel, &QPushButton::clicked, this, &UICustomColorWidget::clickedCannelButton);
    m_mainLayout->addWidget(bottom);
}

void UICustomColorWidget::initColorCustomWidget(QHBoxLayout *row)
{
    m_customGroup = new QGroupBox(tr("Custom Color"));
    auto *grid = new QGridLayout(m_customGroup);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int i = 0; i < CustomColorCount; ++i) {
        auto *view = new UICustomColorViewWidget;
        view->setFixedSize(70, 30);
        view->setAcceptDrops(true);
        // Seven to a row: index 9 goes to row 1, column 2.
        grid->addWidget(view, i / 7, i % 7);
        // mousePressed carries no sender, so the lambda captures the swatch.
        connect(view, &UICustomColorViewWidget::mousePressed, this, [this, view] { onClickedColorView(view); });
        connect(view, &UICustomColorViewWidget::dropSignal, this, &UICustomColorWidget::onDropSignal);
        m_customColorViews.append(view);
    }
    row->addWidget(m_customGroup);
    // Loading comes last because it fills the swatches created in the loop.
    loadCustomColor();
}

UICustomColorSlider *UICustomColorWidget::slider(int index) const
{
    // The index order is R, G, B, H, S, V; other indexes give null.
    const UICustomColorSlider *const rows[] = {m_rSlider, m_gSlider, m_bSlider, m_hSlider, m_sSlider, m_vSlider};
    if (index < 0 || index >= 6)
        return nullptr;
    return const_cast<UICustomColorSlider *>(rows[index]);
}

UICustomColorViewWidget *UICustomColorWidget::customColorView(int index) const
{
    // value() returns the default instead of asserting when the index is out of range.
    return m_customColorViews.value(index, nullptr);
}

void UICustomColorWidget::setCurrentColor(const QColor &color)
{
    takeColor(color, true);
}

QColor UICustomColorWidget::getCurrentColor() const
{
    return m_currentColor;
}

void UICustomColorWidget::takeColor(const QColor &color, bool toCircle)
{
    // The circle is skipped when it is the source: it already holds the colour and its own ring
    // hue.
    if (toCircle)
        m_colorCircle->setCurrentColor(color);
    m_currentColorView->setCurrentColor(color);
    m_currentColor = color;
    // Runs after m_currentColor is set, because the rows are computed from it.
    updateForColorSlider();
}

void UICustomColorWidget::onColorChanged()
{
    takeColor(m_colorCircle->getCurrentColor(), false);
}

void UICustomColorWidget::onSliderColorChanged()
{
    takeColor(QColor(m_rSlider->getCurrentValue(), m_gSlider->getCurrentValue(), m_bSlider->getCurrentValue()), true);
}

void UICustomColorWidget::onHSVSliderColorChanged()
{
    // An HSV colour keeps its hue when saturation or value is 0, so the hue row and the ring do
    // not jump while those rows pass through 0.
    takeColor(QColor::fromHsv(m_hSlider->getCurrentValue(), m_sSlider->getCurrentValue(),
                              m_vSlider->getCurrentValue(), 255),
              true);
}

void UICustomColorWidget::onClickedColorView(UICustomColorViewWidget *view)
{
    // Clearing the others first keeps at most one swatch selected, which onClickedAddCustomColor
    // relies on.
    for (UICustomColorViewWidget *custom : qAsConst(m_customColorViews))
        custom->setSelected(false);
    view->setSelected(true);
    takeColor(view->getCurrentColor(), true);
}

void UICustomColorWidget::onClickedAddCustomColor()
{
    // The current colour goes into the selected swatch. With none selected the swatches stay as
    // they are and the list is still saved.
    for (UICustomColorViewWidget *custom : qAsConst(m_customColorViews)) {
        if (custom->getSelected()) {
            custom->setCurrentColor(m_currentColor);
            break;
        }
    }
    saveCustomColor();
}

void UICustomColorWidget::onDropSignal()
{
    // The swatch stored the dropped colour before it signalled, so the whole list can be written
    // now.
    saveCustomColor();
}

void UICustomColorWidget::loadCustomColor()
{
    QList<QColor> colors;
    m_colorOperator->loadCustomColors(colors);
    // The file may hold more entries than there are swatches: those are left out.
    const int count = qMin(colors.size(), m_customColorViews.size());
    // With fewer entries than swatches the remaining ones keep their colour.
    for (int i = 0; i < count; ++i)
        m_customColorViews.at(i)->setCurrentColor(colors.at(i));
}

void UICustomColorWidget::saveCustomColor()
{
    QList<QColor> colors;
    // The list follows the grid order, and loading relies on it: entry i belongs to swatch i.
    for (UICustomColorViewWidget *custom : qAsConst(m_customColorViews))
        colors.append(custom->getCurrentColor());
    m_colorOperator->saveCustomColors(colors);
}

void UICustomColorWidget::updateForColorSlider()
{
    const int r = m_currentColor.red();
    const int g = m_currentColor.green();
    const int b = m_currentColor.blue();
    // -1 for a grey; fromHsv accepts it and gives greys for both ends of the saturation bar.
    const int h = m_currentColor.hsvHue();
    const int s = m_currentColor.hsvSaturation();
    const int v = m_currentColor.value();
    // A bar runs through the colours its row can reach while the others stay fixed: for (10, 20,
    // 30) the red bar goes from (0, 20, 30) to (255, 20, 30).
    m_rSlider->setStartColor(QColor(0, g, b));
    m_rSlider->setEndColor(QColor(255, g, b));
    m_gSlider->setStartColor(QColor(r, 0, b));
    m_gSlider->setEndColor(QColor(r, 255, b));
    m_bSlider->setStartColor(QColor(r, g, 0));
    m_bSlider->setEndColor(QColor(r, g, 255));
    m_sSlider->setStartColor(QColor::fromHsv(h, 0, v));
    m_sSlider->setEndColor(QColor::fromHsv(h, 255, v));
    m_vSlider->setStartColor(QColor::fromHsv(h, s, 0));
    m_vSlider->setEndColor(QColor::fromHsv(h, s, 255));
    updateForColorSliderValue();
}

void UICustomColorWidget::updateForColorSliderValue()
{
    m_rSlider->setCurrentValue(m_currentColor.red());
    m_gSlider->setCurrentValue(m_currentColor.green());
    m_bSlider->setCurrentValue(m_currentColor.blue());
    // A grey has hue -1, which lies outside 0..359; the row ignores it and keeps the hue it
    // showed.
    m_hSlider->setCurrentValue(m_currentColor.hsvHue());
    m_sSlider->setCurrentValue(m_currentColor.hsvSaturation());
    m_vSlider->setCurrentValue(m_currentColor.value());
}
