#pragma once

#include "define.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

namespace Media {
class Error;
class GraphicsItemRenderer;
class Player;
class VideoRenderer;
} // namespace Media

// The process-wide live preview of the inputs: eight players on the processor's eight preview
// channels, the page of inputs the processor puts on them ("{Preview:"), and the renderers
// lent to the views that show a previewed input (preview strip tiles, canvas window items,
// the clip dialog).
//
// A lent renderer stays the manager's: the borrower shows it, holds it through a QPointer and
// gives it back with stop(), which deletes it. When the preview stops (a lost link), every
// borrower is told first (previewStopped()) and the renderers it did not give back are deleted
// after; a renderer that its scene or parent deleted is forgotten at once.
class PreviewManage : public QObject
{
    Q_OBJECT

public:
    static constexpr int ChannelCount = 8;

    static PreviewManage *getInstance();
    static bool isInitialized();

    // Creates the eight players once; later calls change nothing.
    void init();
    // Stops the preview, enables it and points the channels at the streams of `host`; then puts
    // the first page on the channels. Nothing plays yet.
    void setHostAddress(const QString &host);
    void startPlay();
    void stopPlay();
    bool isPreviewEnable() const { return m_enabled; }
    void stopPreview();

    // The next or previous page of inputs. True when the processor took a new page; false when
    // nothing changed ("list same") or the processor refused it (the page before stays).
    bool pageDown();
    bool pageUp();
    // The slots on the channels, ascending.
    QList<int> getChannel() const;
    bool isPreviewing(int input) const;

    // A new renderer fed by the channel that shows `input`, lent until stop(); null when no
    // channel shows it.
    Media::VideoRenderer *getWidgetRenderer(int input);
    Media::GraphicsItemRenderer *getGraphicsItemRenderer(int input);
    // Takes a lent renderer back and deletes it; anything else is ignored.
    void stop(Media::VideoRenderer *renderer);

    // The stream address of a channel: "rtsp://<host>/realmonitor?channel=<n>&subtype=0", the
    // host with the port of the setting "Preview/Port" when a site has one.
    static QString streamUrl(const QString &host, int channel);
    // The slots of the inputs (a 4K card takes two, a 4K60 card four, an IP decoder card two).
    static QList<int> slotList(const std::set<NET_SDK::_CARD_PORT_INFO> &ports);
    // The page after and the page before `current` in the slot list.
    static QList<int> nextPage(const QList<int> &list, const QList<int> &current);
    static QList<int> previousPage(const QList<int> &list, const QList<int> &current);

    // The player of a channel (null before init()).
    Media::Player *player(int channel) const { return m_players.value(channel, nullptr); }
    int errorCount(int channel) const { return m_errorCounts.value(channel, 0); }
    int lentCount() const { return m_lent.size(); }

public slots:
    void playError(const Media::Error &error);
    void onStarted();
    void onStopped();

signals:
    // The preview stopped: every lent renderer is about to be deleted. Borrowers give theirs
    // back now and show no live picture.
    void previewStopped();

private:
    struct Lent
    {
        QPointer<QObject> object;
        Media::Player *player = nullptr;
    };

    PreviewManage();
    ~PreviewManage() override;
    Q_DISABLE_COPY(PreviewManage)

    Media::Player *createPlayer();
    Media::Player *playerShowing(int input) const;
    void lend(Media::VideoRenderer *renderer, QObject *object, Media::Player *player);
    // Puts a page on the channels and tells the processor; on a refusal the map before stays.
    bool givePage(const QList<int> &page);
    int channelOf(QObject *player) const;

    static bool s_initialized;
    bool m_enabled = false;
    QMap<int, Media::Player *> m_players;
    QMap<int, int> m_errorCounts;
    QMap<int, int> m_channels;
    QHash<Media::VideoRenderer *, Lent> m_lent;
    QImage m_noSignal;
};
