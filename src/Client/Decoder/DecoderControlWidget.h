#pragma once

#include "DecoderProto.pb.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Ui {
class DecoderControlWidget;
}

class QGraphicsScene;
class UICanvasScreenItem;

// The decoder control tab: the logged-in decoder's output as N x N channel cells (N its window
// style, 1 to 8) in a scene of its own. Dropping a camera source on a cell binds it to that
// channel, a double click closes the channel, Auto fills every cell with the decoder's sources,
// Clear closes the bound channels; the cell pressed last is the PTZ pad's target. Every change
// goes to the decoder at once; the page keeps a copy of its channel table.
class DecoderControlWidget : public QWidget
{
    Q_OBJECT

public:
    // Item data key of a cell: its bound source in protobuf encoding.
    static constexpr int SourceKey = 256;

    explicit DecoderControlWidget(QWidget *parent = nullptr);
    ~DecoderControlWidget() override;

    // The grid of the page; null while no page exists.
    static DecoderControlWidget *getInstance();

    // Reads the decoder's window style and channels.
    void refresh();
    // Builds the cells from the style and the channel table.
    void arrayScreen();
    // The first source bound to `channel` in the channel table; an empty one for none.
    com::kq::protobuf::VideoSource getVideoSource(int channel) const;

    int windowStyle() const { return m_nStyle; }
    const com::kq::protobuf::Decoder &decoderCache() const { return m_decoder; }
    UICanvasScreenItem *ptzTarget() const;
    // The cells, bottom of the stack first.
    QList<UICanvasScreenItem *> cells() const;
    // The cell of `channel` in the current grid, null for none.
    UICanvasScreenItem *cell(int channel) const;
    QGraphicsScene *scene() const { return m_scene; }
    Ui::DecoderControlWidget *ui() const { return m_ui; }

public slots:
    bool droppedScreen(UICanvasScreenItem *item, const QVariant &data);
    bool doubleClickScreen(UICanvasScreenItem *item);
    void mousePressScreen(UICanvasScreenItem *item);
    void PtzControl(int value);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on_pushButtonStyle1_clicked();
    void on_pushButtonStyle2_clicked();
    void on_pushButtonStyle3_clicked();
    void on_pushButtonStyle4_clicked();
    void on_pushButtonStyle5_clicked();
    void on_pushButtonStyle6_clicked();
    void on_pushButtonStyle7_clicked();
    void on_pushButtonStyle8_clicked();
    void on_pushButtonAuto_clicked();
    void on_pushButtonClear_clicked();

private:
    void initUi();
    void initConnect();
    void setWindowStyle(int style);
    // Binds `source` (encoded as `bytes`) to `channel`.
    bool bindChannel(int channel, const QByteArray &bytes, const com::kq::protobuf::VideoSource &source);
    // Closes `channel`, when its cell holds a source.
    bool closeChannel(int channel);
    // The cell holds a bound source.
    static bool isBound(const UICanvasScreenItem *tile);
    void removeCachedChannel(int channel);
    static int channelOf(UICanvasScreenItem *item);

    Ui::DecoderControlWidget *m_ui;
    QGraphicsScene *m_scene = nullptr;
    int m_nStyle = 1;
    com::kq::protobuf::Decoder m_decoder;
    QPointer<UICanvasScreenItem> m_ptzTarget;
    QList<QMetaObject::Connection> m_cellConnections;

    static DecoderControlWidget *m_instance;
};
