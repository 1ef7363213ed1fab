#pragma once

#include <QPointer>
#include <QWidget>

class QListWidgetItem;
class QVBoxLayout;

namespace Media {
class VideoRenderer;
}

// One tile of the preview strip: shows the widget of a renderer lent by the preview manager
// (the tile does not own it) and, 100 ms after the pointer entered it, puts a snapshot of its
// picture on the tile's list item as the item's icon.
class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget *parent = nullptr);

    void setVideoRenderer(Media::VideoRenderer *renderer);
    // Null once the renderer is gone.
    Media::VideoRenderer *getVideoRenderer() const;
    void setItem(QListWidgetItem *item);
    QListWidgetItem *item() const { return m_item; }

protected:
    void enterEvent(QEvent *event) override;

private:
    void takeSnapshot();

    QVBoxLayout *m_layout = nullptr;
    Media::VideoRenderer *m_renderer = nullptr;
    // The renderer's widget; the renderer lives exactly as long as it.
    QPointer<QWidget> m_rendererWidget;
    QListWidgetItem *m_item = nullptr;
};
