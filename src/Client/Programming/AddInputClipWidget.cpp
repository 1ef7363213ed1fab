/*
 * Edits one clip of an input in source pixels while a filter on the renderer draws it as a
 * rectangle. Showing the widget attaches a renderer, lent by the preview manager or else a private
 * one, and loads the source size and the stored clip into the spin boxes; hiding it releases the
 * renderer. A spin box change is bounded against its partner and ends in refresh(), which moves
 * the rectangle.
 */
#include "AddInputClipWidget.h"

#include "CustomVideoFilter.h"
#include "Common/MessageBoxDialog.h"
#include "Preview/PreviewManage.h"
#include "ProcLinkManage.h"
#include "RallBlockSignal.h"
#include "ui_AddInputClipWidget.h"

#include <WidgetRenderer.h>

#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>

AddInputClipWidget::AddInputClipWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::AddInputClipDialog)
{
    m_ui->setupUi(this);
    auto *layout = new QVBoxLayout(m_ui->PreviewWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 18);
    // The preview stopping (a lost link) takes the lent renderer back: the rectangle stays,
    // over black.
    connect(PreviewManage::getInstance(), &PreviewManage::previewStopped, this, [this] {
        if (!isBorrowed())
            return;
        releaseRenderer();
        // While hidden, nothing is attached: the next showEvent() finds renderer() null and does
        // it.
        if (isVisible())
            attachRenderer();
    });
}

AddInputClipWidget::~AddInputClipWidget()
{
    releaseRenderer();
    delete m_ui;
}

Media::VideoRenderer *AddInputClipWidget::renderer() const
{
    return m_rendererWidget ? m_renderer : nullptr;
}

void AddInputClipWidget::attachRenderer()
{
    PreviewManage *preview = PreviewManage::getInstance();
    // A null from getWidgetRenderer() also leads to the private renderer below.
    m_renderer = preview->isPreviewing(m_indexCard) ? preview->getWidgetRenderer(m_indexCard) : nullptr;
    m_borrowed = m_renderer != nullptr;
    if (!m_renderer) {
        auto *own = new Media::WidgetRenderer;
        own->setOutAspectRatioMode(Media::VideoRenderer::RendererAspectRatio);
        own->setQuality(Media::VideoRenderer::QualityDefault);
        m_player.setRenderer(own);
        m_renderer = own;
    }
    m_rendererWidget = m_renderer->widget();
    m_filter = new CustomVideoFilter(this);
    m_renderer->installFilter(m_filter);
    static_cast<QVBoxLayout *>(m_ui->PreviewWidget->layout())->insertWidget(0, m_rendererWidget);
    refresh();
}

void AddInputClipWidget::releaseRenderer()
{
    // The filter is a child of this widget, not of the renderer, so each attach makes one and each
    // release deletes it. On a repeated release the pointer is null and the delete does nothing.
    delete m_filter.data();
    // With its widget gone the renderer is gone too, so the raw pointer is dropped without being
    // used.
    if (!renderer()) {
        m_renderer = nullptr;
        return;
    }
    if (m_borrowed) {
        PreviewManage::getInstance()->stop(m_renderer);
    } else {
        // The player lets go of the renderer first, because deleting the widget ends the renderer
        // as well.
        m_player.removeVideoRenderer(m_renderer);
        delete m_rendererWidget.data();
    }
    m_renderer = nullptr;
    m_borrowed = false;
}

void AddInputClipWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!renderer())
        attachRenderer();

    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->getResolution(m_indexCard);
    const NET_SDK::CARD_PORT_INFO port = link->getInputCardPortInfo(m_indexCard);
    // Without a signal the processor's size means nothing.
    m_sourceWidth = port.signal ? port.width : 1920;
    m_sourceHeight = port.signal ? port.height : 1080;
    // The ranges come before the values, since a spin box cuts a value to its range. Lowering a
    // maximum can change a value and run the slots, which need the source size set above.
    m_ui->spinBoxX->setMaximum(m_sourceWidth);
    m_ui->spinBoxY->setMaximum(m_sourceHeight);
    m_ui->spinBoxWidth->setMaximum(m_sourceWidth);
    m_ui->spinBoxHeight->setMaximum(m_sourceHeight);
    // When no stored clip has this index, the boxes keep the values they held, cut to the new
    // ranges.
    for (const NET_SDK::_INPUTCARD_CLIP_INFO &clip : port.clips) {
        if (clip.index != m_indexClip)
            continue;
        // The stored clip as it is: no correction runs while it is loaded.
        const RallBlockSignal x(m_ui->spinBoxX);
        const RallBlockSignal y(m_ui->spinBoxY);
        const RallBlockSignal w(m_ui->spinBoxWidth);
        const RallBlockSignal h(m_ui->spinBoxHeight);
        m_ui->spinBoxX->setValue(clip.x);
        m_ui->spinBoxY->setValue(clip.y);
        m_ui->spinBoxWidth->setValue(clip.w);
        m_ui->spinBoxHeight->setValue(clip.h);
    }
    // The layout may size a newly inserted renderer widget only after this event, and the blocked
    // signals kept the loaded clip from reaching refresh(), so the rectangle is placed once more.
    QTimer::singleShot(100, this, &AddInputClipWidget::refresh);
}

void AddInputClipWidget::hideEvent(QHideEvent *event)
{
    releaseRenderer();
    QWidget::hideEvent(event);
}

void AddInputClipWidget::refresh()
{
    if (!renderer() || !m_filter || m_sourceWidth <= 0 || m_sourceHeight <= 0)
        return;
    // The division is done in double, as integers would give 0. A 1920 wide source on a 960 wide
    // widget maps X 480 to 480 / 1920 * 960 = 240.
    const double gw = m_rendererWidget->width();
    const double gh = m_rendererWidget->height();
    const double sw = m_sourceWidth;
    const double sh = m_sourceHeight;
    m_filter->setRect(QRectF(m_ui->spinBoxX->value() / sw * gw, m_ui->spinBoxY->value() / sh * gh,
                             m_ui->spinBoxWidth->value() / sw * gw, m_ui->spinBoxHeight->value() / sh * gh));
}

void AddInputClipWidget::on_spinBoxX_valueChanged(int value)
{
    // The offset gives way and the size stays: with width 1000 in a 1920 source, X 1000 goes back
    // to 920. setValue() runs this slot again, and that inner call passes the check.
    if (value + m_ui->spinBoxWidth->value() > m_sourceWidth)
        m_ui->spinBoxX->setValue(m_sourceWidth - m_ui->spinBoxWidth->value());
    refresh();
}

void AddInputClipWidget::on_spinBoxY_valueChanged(int value)
{
    if (value + m_ui->spinBoxHeight->value() > m_sourceHeight)
        m_ui->spinBoxY->setValue(m_sourceHeight - m_ui->spinBoxHeight->value());
    refresh();
}

void AddInputClipWidget::on_spinBoxWidth_valueChanged(int value)
{
    // Here the size gives way and the offset stays: X 1000 in a 1920 source limits the width to
    // 920.
    if (m_ui->spinBoxX->value() + value > m_sourceWidth)
        m_ui->spinBoxWidth->setValue(m_sourceWidth - m_ui->spinBoxX->value());
    refresh();
}

void AddInputClipWidget::on_spinBoxHeight_valueChanged(int value)
{
    if (m_ui->spinBoxY->value() + value > m_sourceHeight)
        m_ui->spinBoxHeight->setValue(m_sourceHeight - m_ui->spinBoxY->value());
    refresh();
}

void AddInputClipWidget::on_pushButtonOk_clicked()
{
    NET_SDK::_INPUTCARD_CLIP_INFO clip{};
    clip.index = m_indexClip;
    clip.x = m_ui->spinBoxX->value();
    clip.y = m_ui->spinBoxY->value();
    clip.w = m_ui->spinBoxWidth->value();
    clip.h = m_ui->spinBoxHeight->value();
    if (!ProcLinkManage::getInstance()->addClip(m_indexCard, clip)) {
        MessageBoxDialog::error(this, tr("保存输入信号裁剪方案失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Under a parent that is not a QDialog the clip is stored and nothing closes.
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->accept();
}

void AddInputClipWidget::on_pushButtonCancel_clicked()
{
    if (auto *frame = qobject_cast<QDialog *>(parentWidget()))
        frame->reject();
}
