#include "DecoderControlWidget.h"

#include "Common/WaitScope.h"
#include "DecoderCommunication.h"
#include "Common/MessageBoxDialog.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "VideoSourceItem.h"
#include "ui_DecoderControlWidget.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPushButton>

#include <vector>

using com::kq::protobuf::VideoSource;

DecoderControlWidget *DecoderControlWidget::m_instance = nullptr;

namespace {

DecoderCommunication *link()
{
    return DecoderCommunication::getInstance();
}

_MSG_DECODER_CONTROL_TYPE ptzCode(int value)
{
    switch (value) {
    case 1: return DECODER_PTZ_UP;
    case 2: return DECODER_PTZ_LEFT;
    case 3: return DECODER_PTZ_DOWN;
    case 4: return DECODER_PTZ_RIGHT;
    default: return DECODER_PTZ_STOP;
    }
}

// Channels a decoder has at most: those of the largest grid, 8 x 8.
constexpr int kMaxChannels = 8 * 8;

// Keeps of the decoder's channels those below `count`, one per channel number (the first entry
// with a source, else the first entry) with only its first source, which is all the grid shows.
// One pass, however long the list the decoder sent.
void keepChannels(com::kq::protobuf::Decoder *decoder, int count)
{
    const auto &channels = decoder->channels();
    std::vector<int> chosen(size_t(qBound(0, count, kMaxChannels)), -1);
    for (int i = 0; i < channels.size(); ++i) {
        const int index = channels.Get(i).index();
        if (index < 0 || index >= int(chosen.size()))
            continue;
        int &pick = chosen[size_t(index)];
        if (pick < 0 || (channels.Get(pick).videosources_size() == 0 && channels.Get(i).videosources_size() > 0))
            pick = i;
    }
    google::protobuf::RepeatedPtrField<com::kq::protobuf::Channel> kept;
    for (size_t index = 0; index < chosen.size(); ++index) {
        if (chosen[index] < 0)
            continue;
        const com::kq::protobuf::Channel &from = channels.Get(chosen[index]);
        com::kq::protobuf::Channel *channel = kept.Add();
        channel->set_index(from.index());
        if (from.videosources_size() > 0)
            *channel->add_videosources() = from.videosources(0);
    }
    decoder->mutable_channels()->Swap(&kept);
}

} // namespace

DecoderControlWidget::DecoderControlWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DecoderControlWidget)
{
    initUi();
    initConnect();
    m_instance = this;
}

DecoderControlWidget::~DecoderControlWidget()
{
    if (m_instance == this)
        m_instance = nullptr;
    delete m_ui;
}

DecoderControlWidget *DecoderControlWidget::getInstance()
{
    return m_instance;
}

void DecoderControlWidget::initUi()
{
    m_ui->setupUi(this);
    m_scene = new QGraphicsScene(m_ui->graphicsView);
    m_scene->setBackgroundBrush(Qt::transparent);
    m_ui->graphicsView->setScene(m_scene);
}

void DecoderControlWidget::initConnect()
{
    DecoderCommunication *decoder = link();
    connect(decoder, &DecoderCommunication::connected, this, [this] {
        refresh();
        arrayScreen();
    });
    connect(decoder, &DecoderCommunication::disconnected, this, [this] {
        m_decoder.Clear();
        m_ptzTarget.clear();
        arrayScreen();
    });
}

void DecoderControlWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager || !m_cellConnections.isEmpty())
        return;
    // Every tile reports through the one manager: only this page's cells count here. A drop or a
    // double click is handled once the tile's own event handler has returned, so that a request
    // that rebuilds the grid never deletes a tile inside its handler; the cell is then found again
    // by its channel.
    m_cellConnections << connect(manager, qOverload<UICanvasScreenItem *, QVariant>(&UICanvasItemManager::droppedScreen),
                                 this, [this](UICanvasScreenItem *item, const QVariant &data) {
                                     const int channel = channelOf(item);
                                     if (channel < 0)
                                         return;
                                     QMetaObject::invokeMethod(this, [this, channel, data] {
                                         if (UICanvasScreenItem *target = cell(channel))
                                             droppedScreen(target, data);
                                     }, Qt::QueuedConnection);
                                 });
    m_cellConnections << connect(manager, &UICanvasItemManager::doubleClickScreen, this,
                                 [this](UICanvasScreenItem *item) {
                                     const int channel = channelOf(item);
                                     if (channel < 0)
                                         return;
                                     QMetaObject::invokeMethod(this, [this, channel] {
                                         if (UICanvasScreenItem *target = cell(channel))
                                             doubleClickScreen(target);
                                     }, Qt::QueuedConnection);
                                 });
    m_cellConnections << connect(manager, &UICanvasItemManager::mousePressScreen, this,
                                 &DecoderControlWidget::mousePressScreen);
}

void DecoderControlWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    for (const QMetaObject::Connection &connection : qAsConst(m_cellConnections))
        disconnect(connection);
    m_cellConnections.clear();
}

void DecoderControlWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrayScreen();
}

UICanvasScreenItem *DecoderControlWidget::ptzTarget() const
{
    return m_ptzTarget.data();
}

int DecoderControlWidget::channelOf(UICanvasScreenItem *item)
{
    return item ? item->getScreenMapInfo().index : -1;
}

QList<UICanvasScreenItem *> DecoderControlWidget::cells() const
{
    QList<UICanvasScreenItem *> list;
    const QList<QGraphicsItem *> items = m_scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == UICanvasScreenItem::Type)
            list.append(static_cast<UICanvasScreenItem *>(item));
    }
    return list;
}

UICanvasScreenItem *DecoderControlWidget::cell(int channel) const
{
    if (channel < 0)
        return nullptr;
    const QList<QGraphicsItem *> items = m_scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() != UICanvasScreenItem::Type)
            continue;
        auto *tile = static_cast<UICanvasScreenItem *>(item);
        if (tile->getScreenMapInfo().index == channel)
            return tile;
    }
    return nullptr;
}

bool DecoderControlWidget::isBound(const UICanvasScreenItem *tile)
{
    if (!tile)
        return false;
    const QByteArray bytes = tile->data(SourceKey).toByteArray();
    VideoSource source;
    return !bytes.isEmpty() && VideoSourceItem::decode(bytes, &source);
}

VideoSource DecoderControlWidget::getVideoSource(int channel) const
{
    for (const auto &cached : m_decoder.channels()) {
        if (cached.index() == channel && cached.videosources_size() > 0)
            return cached.videosources(0);
    }
    return VideoSource();
}

void DecoderControlWidget::removeCachedChannel(int channel)
{
    auto *channels = m_decoder.mutable_channels();
    for (int i = 0; i < channels->size(); ++i) {
        if (channels->Get(i).index() == channel) {
            channels->DeleteSubrange(i, 1);
            return;
        }
    }
}

void DecoderControlWidget::refresh()
{
    com::kq::protobuf::Decoder decoder;
    if (!link()->getDecoder(&decoder)) {
        MessageBoxDialog::error(nullptr, tr("获取配置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    keepChannels(&decoder, kMaxChannels);
    m_decoder.Swap(&decoder);
    m_nStyle = m_decoder.windowstyle();
    if (!DecoderCommunication::isValidWindowStyle(m_nStyle)) {
        qWarning().noquote() << "decoder window style" << m_nStyle << "is outside 1..8: no channel grid";
        return;
    }
    if (auto *button = findChild<QPushButton *>(QStringLiteral("pushButtonStyle%1").arg(m_nStyle)))
        button->setChecked(true);
}

void DecoderControlWidget::arrayScreen()
{
    const int n = m_nStyle;
    const int channels = DecoderCommunication::isValidWindowStyle(n) ? n * n : 0;
    keepChannels(&m_decoder, channels);

    const double a = m_ui->graphicsView->width() - 2;
    const double b = m_ui->graphicsView->height() - 2;
    m_scene->clear();
    m_ptzTarget.clear();
    m_scene->setSceneRect(0, 0, a, b);
    if (channels == 0)
        return;

    const int w = int(a / n);
    const int h = int(b / n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int x = int(a / n * j);
            const int y = int(b / n * i);
            const int c = j + i * n;
            auto *tile = new UICanvasScreenItem(nullptr);
            m_scene->addItem(tile);
            tile->setMatrixFlag();
            tile->setPos(x, y);
            tile->setSize(w, h);
            tile->setItemMoveable(false);
            tile->setItemResizeable(false);
            tile->setScreenMapInfo(NET_SDK::SCREEN_MAP_INFO{c, -1, -1, x, y, w, h, 1.0});
            const VideoSource source = getVideoSource(c);
            tile->setData(SourceKey, VideoSourceItem::encode(source));
            tile->setText(QString::fromStdString(source.name()));
        }
    }
}

void DecoderControlWidget::setWindowStyle(int style)
{
    if (style == m_nStyle)
        return;
    WaitScope wait(this);
    if (!wait)
        return;
    if (!link()->setWindowStyle(static_cast<_DECODER_WINDOW_STYLE>(style))) {
        MessageBoxDialog::error(nullptr, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        // The buttons show the decoder's style, not the refused one.
        auto *clicked = findChild<QPushButton *>(QStringLiteral("pushButtonStyle%1").arg(style));
        auto *current = findChild<QPushButton *>(QStringLiteral("pushButtonStyle%1").arg(m_nStyle));
        if (current) {
            current->setChecked(true);
        } else if (clicked) {
            clicked->setAutoExclusive(false);
            clicked->setChecked(false);
            clicked->setAutoExclusive(true);
        }
        return;
    }
    m_nStyle = style;
    arrayScreen();
}

void DecoderControlWidget::on_pushButtonStyle1_clicked() { setWindowStyle(1); }
void DecoderControlWidget::on_pushButtonStyle2_clicked() { setWindowStyle(2); }
void DecoderControlWidget::on_pushButtonStyle3_clicked() { setWindowStyle(3); }
void DecoderControlWidget::on_pushButtonStyle4_clicked() { setWindowStyle(4); }
void DecoderControlWidget::on_pushButtonStyle5_clicked() { setWindowStyle(5); }
void DecoderControlWidget::on_pushButtonStyle6_clicked() { setWindowStyle(6); }
void DecoderControlWidget::on_pushButtonStyle7_clicked() { setWindowStyle(7); }
void DecoderControlWidget::on_pushButtonStyle8_clicked() { setWindowStyle(8); }

bool DecoderControlWidget::droppedScreen(UICanvasScreenItem *item, const QVariant &data)
{
    if (!item || item->scene() != m_scene)
        return false;
    const QByteArray bytes = data.toByteArray();
    VideoSource source;
    if (!VideoSourceItem::decode(bytes, &source)) {
        MessageBoxDialog::error(nullptr, tr("视频源无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    return bindChannel(channelOf(item), bytes, source);
}

bool DecoderControlWidget::bindChannel(int channel, const QByteArray &bytes, const VideoSource &source)
{
    if (!link()->setChannelVideoSource(channel, source)) {
        MessageBoxDialog::error(nullptr, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    // Found again: the request let events through, which may have rebuilt the grid.
    if (UICanvasScreenItem *tile = cell(channel)) {
        tile->setData(SourceKey, bytes);
        tile->setText(QString::fromStdString(source.name()));
    }
    const int style = m_nStyle;
    if (DecoderCommunication::isValidWindowStyle(style) && channel < style * style) {
        removeCachedChannel(channel);
        com::kq::protobuf::Channel *bound = m_decoder.add_channels();
        bound->set_index(channel);
        *bound->add_videosources() = source;
    }
    return true;
}

bool DecoderControlWidget::doubleClickScreen(UICanvasScreenItem *item)
{
    if (!item || item->scene() != m_scene)
        return false;
    return closeChannel(channelOf(item));
}

bool DecoderControlWidget::closeChannel(int channel)
{
    // An unbound cell has nothing to close.
    if (!isBound(cell(channel)))
        return false;
    if (!link()->closeChannel(channel)) {
        MessageBoxDialog::error(nullptr, tr("设置失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    if (UICanvasScreenItem *again = cell(channel)) {
        again->setData(SourceKey, QVariant());
        again->setText(QString());
    }
    removeCachedChannel(channel);
    return true;
}

void DecoderControlWidget::mousePressScreen(UICanvasScreenItem *item)
{
    if (!item || item->scene() != m_scene)
        return;
    // The cells above the pressed one go below it, the highest first: the pressed cell ends on
    // top, those that were above it below it in reversed order.
    const QList<QGraphicsItem *> items = m_scene->items(Qt::DescendingOrder);
    for (QGraphicsItem *other : items) {
        if (other == item)
            break;
        if (!other->parentItem())
            other->stackBefore(item);
    }
    m_ptzTarget = item;
}

void DecoderControlWidget::on_pushButtonAuto_clicked()
{
    com::kq::protobuf::VideoSourceGroupManage groups;
    if (!link()->getVideoSource(&groups)) {
        MessageBoxDialog::error(nullptr, tr("获取视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QList<VideoSource> sources;
    for (const auto &group : groups.groups()) {
        for (const VideoSource &source : group.videosources())
            sources.append(source);
    }
    if (sources.isEmpty()) {
        MessageBoxDialog::error(nullptr, tr("请先配置视频源！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    WaitScope wait(this);
    if (!wait)
        return;
    // The channels in stacking order, taken once; each cell is found again before its turn.
    QList<int> channels;
    for (UICanvasScreenItem *tile : cells())
        channels.append(channelOf(tile));
    for (int k = 0; k < channels.size(); ++k) {
        if (!cell(channels.at(k)))
            break; // the grid was rebuilt without this channel
        const VideoSource &source = sources.at(k % sources.size());
        if (!bindChannel(channels.at(k), VideoSourceItem::encode(source), source))
            break;
        QCoreApplication::processEvents();
    }
}

void DecoderControlWidget::on_pushButtonClear_clicked()
{
    WaitScope wait(this);
    if (!wait)
        return;
    QList<int> channels;
    for (UICanvasScreenItem *tile : cells())
        channels.append(channelOf(tile));
    for (int channel : qAsConst(channels)) {
        // Unbound cells are passed over; a rebuilt grid may no longer hold the channel.
        if (!isBound(cell(channel)))
            continue;
        if (!closeChannel(channel))
            break;
        QCoreApplication::processEvents();
    }
}

void DecoderControlWidget::PtzControl(int value)
{
    if (!m_ptzTarget) {
        qWarning().noquote() << QStringLiteral("未选择解码通道！");
        return;
    }
    const QByteArray bytes = m_ptzTarget->data(SourceKey).toByteArray();
    VideoSource source;
    if (bytes.isEmpty() || !VideoSourceItem::decode(bytes, &source)) {
        qWarning().noquote() << QStringLiteral("通道未绑定视频源！");
        return;
    }
    if (source.type() != VideoSource::ONVIF)
        return;
    link()->ptzControl(ptzCode(value), source);
}
