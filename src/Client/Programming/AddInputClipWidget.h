#pragma once

#include "CustomVideoFilter.h"

#include <Player.h>

#include <QPointer>
#include <QWidget>

namespace Media {
class VideoRenderer;
}

namespace Ui {
class AddInputClipDialog;
}

// The content of the input clip dialog: the preview with the clip rectangle over it, the clip's
// X, Y, width and height in source pixels (kept inside the source), Ok and Cancel.
class AddInputClipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AddInputClipWidget(QWidget *parent = nullptr);
    ~AddInputClipWidget() override;

    void setIndexCard(int index) { m_indexCard = index; }
    void setIndexClip(int index) { m_indexClip = index; }
    int getIndexCard() const { return m_indexCard; }
    int getIndexClip() const { return m_indexClip; }

    // Places the rectangle over the preview: the clip mapped from source pixels to the pixels
    // of the renderer's widget.
    void refresh();

    Ui::AddInputClipDialog *ui() const { return m_ui; }
    QSize sourceSize() const { return QSize(m_sourceWidth, m_sourceHeight); }
    Media::VideoRenderer *renderer() const;
    CustomVideoFilter *filter() const { return m_filter; }
    // The renderer is one the preview manager lent (the input is previewed).
    bool isBorrowed() const { return renderer() && m_borrowed; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_spinBoxX_valueChanged(int value);
    void on_spinBoxY_valueChanged(int value);
    void on_spinBoxWidth_valueChanged(int value);
    void on_spinBoxHeight_valueChanged(int value);

private:
    void attachRenderer();
    void releaseRenderer();

    Ui::AddInputClipDialog *m_ui;
    int m_indexCard = -1;
    int m_indexClip = -1;
    int m_sourceWidth = -1;
    int m_sourceHeight = -1;
    // Owns the private renderer of an input that is not previewed; it never plays.
    Media::Player m_player;
    Media::VideoRenderer *m_renderer = nullptr;
    QPointer<QWidget> m_rendererWidget;
    bool m_borrowed = false;
    QPointer<CustomVideoFilter> m_filter;
};
