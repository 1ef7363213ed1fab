/*
 * Shows a lent renderer's widget at the top of a tile's layout and turns the pointer's visit into
 * a still picture for the list item. The renderer pointer is raw, so getVideoRenderer() judges it
 * by the guarded widget pointer, which clears itself when the widget is deleted.
 */
#include "PreviewWidget.h"

#include <VideoRenderer.h>

#include <QIcon>
#include <QListWidgetItem>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

PreviewWidget::PreviewWidget(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(2, 2, 2, 0);
}

void PreviewWidget::setVideoRenderer(Media::VideoRenderer *renderer)
{
    m_renderer = renderer;
    m_rendererWidget = renderer ? renderer->widget() : nullptr;
    if (m_rendererWidget)
        m_layout->insertWidget(0, m_rendererWidget);
}

Media::VideoRenderer *PreviewWidget::getVideoRenderer() const
{
    return m_rendererWidget ? m_renderer : nullptr;
}

void PreviewWidget::setItem(QListWidgetItem *item)
{
    m_item = item;
    m_layout->setContentsMargins(2, 2, 2, 0);
}

void PreviewWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    // Not cancelled when the pointer leaves: a short visit still leaves its snapshot.
    QTimer::singleShot(100, this, &PreviewWidget::takeSnapshot);
}

void PreviewWidget::takeSnapshot()
{
    // The renderer may be given back during the 100 ms wait, so the widget is tested when the
    // timer fires, not when it starts.
    if (!m_rendererWidget || !m_item)
        return;
    QImage image(m_rendererWidget->size(), QImage::Format_RGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read for scaling.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        m_rendererWidget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    const QImage scaled = image.scaled(176, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_item->setIcon(QIcon(QPixmap::fromImage(scaled)));
}
