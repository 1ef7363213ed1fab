#pragma once

#include "DeviceCache.h"
#include "define.h"
#include "proclink_export.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDate>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSerialPort>
#include <QSharedPointer>
#include <QSize>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QIODevice;
class QJsonArray;
class QTcpSocket;
class QUdpSocket;
class ReplyScanner;
class ReportParser;

// The process-wide link to one video wall processor: a TCP or serial link that
// carries one text command at a time and matches its JSON reply line, keeps the
// link alive with a heartbeat, reconnects a dropped TCP link, hands report lines
// to the report parser, and finds processors on the local networks by UDP.
class PROCLINK_EXPORT ProcLinkManage : public QObject
{
    Q_OBJECT

public:
    // Waits and intervals of the link. The defaults are the processor's; tests
    // shorten them.
    struct Timings {
        int heartInterval = 5000;    // heartbeat period
        int heartReplyWait = 3000;   // reply wait of the heartbeat's "{Qnet}"
        int commandWait = 6000;      // reply wait of an ordinary command
        int recoverWait = 20000;     // reply wait of "{Recover:"
        int receiveWait = 6000;      // wait for the rest of a report outside a request
        int connectWait = 6000;      // wait for the TCP connection
        int reconnectDelay = 3000;   // first reconnect attempt after a drop
        int reconnectRetry = 1000;   // delay between failed attempts
        int reconnectWait = 1000;    // wait for the connection of one attempt
        int cardRereadDelay = 1000;  // re-read of a card whose type a card event changed
        int cardAnnounceDelay = 1300; // announce of the sides a card event listed
        int perItemWait = 300;       // added per window of a scene load, per scene of a clear
        int groupClearPause = 600;   // applying a group: after its old cells are cleared
        int groupCellPause = 200;    // applying a group: after its cells are sent
    };

    // Bytes a device may announce for one reply or payload.
    static constexpr qint64 kMaxPayload = 16 * 1024 * 1024;

    static ProcLinkManage *getInstance();

    void setTimings(const Timings &timings);
    Timings timings() const { return m_timings; }

    // Connection
    bool connectTcpServer(const QString &host, quint16 port);
    // Why the last connectTcpServer failed (QAbstractSocket::UnknownSocketError when it did not),
    // as the socket code and as the socket's own text.
    QAbstractSocket::SocketError lastConnectError() const { return m_connectError; }
    QString lastConnectErrorString() const { return m_connectErrorString; }
    // The processor this link goes to: "host:port" for TCP, the port name for a serial link.
    QString peerName() const;
    bool openSerialPort(const QString &portName);
    void closeConnection();
    // TCP rather than serial since the last successful connect or open; kept after a close.
    bool isTcpLink() const { return m_bTcp; }
    // From a successful connect or open until closeConnection() (every loss of the link ends there).
    bool isLinkOpen() const { return m_bConnected; }
    void startHeart();
    void stopHeart();
    void setAutoHeart(bool on);
    bool isAutoHeart() const;

    // What a request's bytes are: Detect takes a request that starts with a
    // brace (other than "{File") for a command, logged as text; Payload is raw
    // file content, logged by size only whatever its first byte.
    enum class RequestKind { Detect, Payload };

    // One request: writes command and, with wantReply, waits for its reply. The wait is the
    // request's whole time, however the bytes of its reply arrive.
    bool sendData(const QByteArray &command, bool wantReply, QByteArray &reply, int timeoutMs = 6000,
                  RequestKind kind = RequestKind::Detect);

    // How a request ended.
    enum class Outcome {
        NotSent,    // nothing written: closed or busy link, socket not connected
        Unanswered, // written (or partly), neither answered nor refused within its wait
        Refused,    // answered with "success" 0
        Answered,   // answered with "success" 1
    };
    // sendData with a reply wanted, telling how the request ended.
    Outcome sendRequest(const QByteArray &command, QByteArray &reply, int timeoutMs,
                        RequestKind kind = RequestKind::Detect);

    // Discovery
    void initBroadcast();
    bool searchDevice();
    bool setNetCfgBroadcast(const NET_SDK::_NET_CFG &cfg);
    bool setDisconnectFlagBroadcast(const QString &address);
    bool sendDataBroadcast(const QByteArray &data);
    // Where discovery datagrams go and which port the sockets bind; the
    // processor's broadcast address and port 5000 unless changed.
    void setBroadcastTarget(const QHostAddress &address, quint16 port);
    void setBroadcastBindPort(quint16 port);

    // Device properties, network settings and maintenance
    NET_SDK::PDEV_INFO getDevInfo(bool force);
    bool isMatrix() const;
    // The current screen group, 0-based.
    int currentGroupIndex() const { return m_cache.currentGroup(); }
    QPair<QDate, QTime> getDevTime();
    bool getNetCfg(NET_SDK::_NET_CFG *out);
    bool setNetCfg(const NET_SDK::_NET_CFG &cfg);
    bool setReportFlag(bool on);
    bool setRecoverFlag(bool on);
    bool reboot();
    bool restoreFactory();

    // Report parser
    void parsingData(const QString &line);
    void parsingCardData(const QString &line);

    // Cached device model and the command set (ProcLinkManage<Area>.cpp)
    std::set<NET_SDK::_CARD_PORT_INFO> getInputCardPortList(bool force);
    std::set<NET_SDK::_CARD_SLOT_INFO> getInputCardList(bool force);
    NET_SDK::CARD_SLOT_INFO getInputCardInfo(int card) const;
    NET_SDK::CARD_PORT_INFO getInputCardPortInfo(int port) const;
    bool updateInputCardInfo(int card);
    int getInputImageIndex() const;
    std::set<NET_SDK::_CARD_PORT_INFO> getOutputCardPortList(bool force);
    std::set<NET_SDK::_CARD_SLOT_INFO> getOutputCardList(bool force);
    NET_SDK::CARD_SLOT_INFO getOutputCardInfo(int card) const;
    NET_SDK::CARD_PORT_INFO getOutputCardPortInfo(int port) const;
    bool updateOutputCardInfo(int card);
    void parsingInputCardPortData(const QString &reply);
    bool reNameCardPort(const NET_SDK::_CARD_PORT_INFO &port, const QString &name);
    bool setOutputCardVideoMode(const NET_SDK::_CARD_PORT_INFO &port);
    bool getResolution(int port);
    bool setOSDPara(const NET_SDK::_CARD_PORT_INFO &port);
    bool setInputCardOSDVisable(int port, bool visible);
    bool deleteClip(int port, int clip);
    bool addClip(int port, const NET_SDK::_INPUTCARD_CLIP_INFO &clip);
    bool setInputAudioMute(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio);
    bool setInputAudioVolume(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio);
    bool setOutputAudioMute(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio);
    bool setOutputAudioVolume(int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio);
    void parsingOutputCardPortData(const QString &reply);

    const std::set<NET_SDK::_WINDOW_INFO> &getWindowInfoListAll(bool force);
    std::set<NET_SDK::_WINDOW_INFO> getWindowInfoList(int group) const;
    std::set<NET_SDK::_WINDOW_INFO> getWindowInfoList() const;
    bool topWindow(const NET_SDK::WINDOW_INFO &info, bool send);
    bool bottomWindow(const NET_SDK::WINDOW_INFO &info, bool send);
    int getFreeWindowIndex() const;
    int getMaxWindowCount() const;
    bool setWindowSyncFlag(bool on);
    bool openWindow(const NET_SDK::WINDOW_INFO &info);
    bool closeWindow(const NET_SDK::WINDOW_INFO &info);
    bool bottomWindowBKG(const NET_SDK::WINDOW_INFO &info);
    bool moveWindow(const NET_SDK::WINDOW_INFO &info);
    bool changeWindowSource(const NET_SDK::WINDOW_INFO &info);
    bool setWindowAttribut(const NET_SDK::WINDOW_INFO &info, const QString &name, bool on);
    bool setScreenSelected(int output, bool on);

    const std::set<NET_SDK::_SCREEN_GROUP_INFO> &getScreenGroupInfoList(bool force);
    bool getScreenOSD(bool force);
    bool isAdvanceCtrlCard() const;
    void setAdvanceCtrlCard(bool on);
    NET_SDK::SCREEN_GROUP_INFO getScreenGroupInfo() const;
    NET_SDK::SCREEN_GROUP_INFO getScreenGroupInfo(int index) const;
    NET_SDK::SCREEN_OSD_INFO getScreenOSDInfo(int group);
    bool setCurrentGroupIndex(int index);
    bool clearWindow();
    bool setCurrentGroupSplitLayout(int layout);
    // What applying a wall does to its split layout: Reset starts it afresh (no split, its stored
    // rectangles in "Layout.dat" emptied); FromRecord gives the wall the record's split layout
    // choice and leaves the stored rectangles alone (a configuration restore).
    enum class SplitLayout { Reset, FromRecord };
    bool setScreenGroupInfo(const NET_SDK::_SCREEN_GROUP_INFO &info, SplitLayout layout = SplitLayout::Reset);
    bool deleteScreenGroup(int index);
    bool reNameScreenGroup(int index, const QString &name);
    int getFreeIndex() const;
    int getMaxGroupCount() const;
    // Removes the background tiles of one group ("<group>_<screen>_<port>.jpg") from a folder.
    static void removeDownloadedTiles(const QString &folder, int group);
    NET_SDK::SCREEN_OSD_INFO getScreenOSDInfo();
    bool setScreenOSDVisible(bool visible);
    bool setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &info, const QString &suffix);
    bool setImageTransFlag(int kind, int extra, int phase, int width, int height);
    bool setImageArgs(int piece, int output, int width, int height);
    bool setImageSnap(const QString &text);
    bool setScreenBKGFlag(bool on);
    bool setSW(int output, int source);
    // Wall brightness from the device's 0..255 scale to 0..100.
    static int brightnessFromDevice(int value);

    const std::set<NET_SDK::_SCENE_INFO> &getSceneInfoListAll(bool force);
    const std::map<int, int> &getMatrixStatus(bool force);
    // Reads the routing map again ("{Qstatus}"); when the read fails the cached map stays as it
    // was and false is returned.
    bool reloadMatrixStatus();
    NET_SDK::SCENE_INFO getSceneInfo(int index) const;
    std::set<NET_SDK::_SCENE_INFO> getSceneInfoList(int group) const;
    std::set<NET_SDK::_SCENE_INFO> getSceneInfoList() const;
    bool callScene(int index, bool send);
    bool saveScene(int index, const QString &name);
    bool reNameScene(int index, const QString &name);
    bool deleteScene(int index, bool send);
    bool clearScene(bool send);
    int getFreeSceneIndex() const;
    bool pollingScene(const std::list<int> &scenes, int timeCycle, bool send);
    bool startPollingScene();
    bool stopPollingScene();
    bool isPollingScene() const;
    bool isPollingSceneCurrent() const;
    bool setSceneInfoList(const std::set<NET_SDK::_SCENE_INFO> &scenes);
    QSize getScreenSize(int index) const;
    QSize getScreenSize() const;
    // The bytes of one scene file as the processor stores it.
    static QByteArray sceneFileData(const NET_SDK::SCENE_INFO &scene);

    bool setFanSpeed(NET_SDK::_FAN_SPEED speed);
    int fanSpeed() const;
    bool setBrightness(int group, int value);
    int brightness(int group) const;
    // Wall brightness from 0..100 to the device's 0..255 scale.
    static int brightnessToDevice(int value);
    bool setPreview(const QList<int> &inputs);
    int getExctrlBaudRate() const;
    bool setExctrlBaudRate(int rate);
    bool sendDataEx(const QByteArray &data, int rate);
    bool sendEcho(const QString &text);
    bool setDeviceMode(int mode);
    bool setDeviceStatus(int status);
    bool setOutputStatus(int port, int closed);
    bool setOutputResolution(int port, int index);
    bool setResolutionCustom(const NET_SDK::RESOLUTION_INFO &r);
    bool getOutputEdid(int port, QByteArray &edid);
    bool setInputEdid(int port, int number);
    bool setInputEdidLearn(int port, int output);
    bool setLcdText(int line, const QString &text);
    bool setCustomEdidName(int slot, const QString &name);
    bool setIpCardNetCfg(int port, QString address, bool send);

    bool switchVideo(int input, const QList<int> &outputs);
    bool switchVideos(const std::map<int, int> &routing);
    bool switchVideoOneByOne(const QList<int> &inputs, const QList<int> &outputs);
    bool setMatrixSplicing(int enable, int rows, int cols);

    bool getInitData();
    const NET_SDK::_NET_CFG *getNetCfg(bool force);
    bool getVersionInfo();

    // Texts placed into command lines must not break the line framing nor carry control
    // characters.
    static bool isCommandText(const QString &text);
    static bool isCommandChar(QChar c);

    bool m_bTcp = true;
    bool m_bConnected = false;

signals:
    void findDevice(QSharedPointer<NET_SDK::NET_CFG> cfg);
    void disconnected();
    // A dropped TCP link was connected again to the same processor; the cached state is
    // still the one read before the drop.
    void reconnected();
    void Initialized();
    void inputcardChanged();
    void outputcardChanged();
    void presetLoaded(int index);
    void dataProcessing(QStringList strDataList);
    void pollingStatus(int screen, bool flag);
    void exctrlData(QByteArray data);
    void syncOpenWindow(NET_SDK::WINDOW_INFO info);
    void syncWindowProp(NET_SDK::WINDOW_INFO info);
    void syncCloseWindow(NET_SDK::WINDOW_INFO info);
    void syncMoveWindow(NET_SDK::WINDOW_INFO info);
    void syncChangeSource(NET_SDK::WINDOW_INFO info);
    void syncBottomWindow(NET_SDK::WINDOW_INFO info);
    void syncTopWindow(NET_SDK::WINDOW_INFO info);
    void syncSwitchScreen(int index);
    void syncClearWindow(int index);
    void syncOSDInfo(NET_SDK::SCREEN_OSD_INFO info);
    void syncSceneSave(NET_SDK::SCENE_INFO info);
    void syncSceneInfo(NET_SDK::SCENE_INFO info);
    void syncScenePollingPara();
    void syncDeleteScreen(int index);
    void syncSaveScreen();
    void syncScreenRename(int index, QString text);
    void syncInputRename(int index, QString text);
    void syncOutputRename(int index, QString text);
    void syncClipChanged();
    void syncSwitchVideo();
    void syncStandby();
    void syncWakeup();
    void syncMatrixSplicing();
    void syncDeviceMode();

public slots:
    // Reads every datagram pending on one of the broadcast sockets.
    void readDataBroadcast(QUdpSocket *socket);
    void disconnect();
    void readData();
    void keepLife();
    void reConnect();

private slots:
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSerialError(QSerialPort::SerialPortError error);

private:
    ProcLinkManage();
    ~ProcLinkManage() override;
    Q_DISABLE_COPY(ProcLinkManage)

    void initData();
    void initConnect();
    void initConfig();
    void initTcpSocket();
    void initSerialPort();

    QIODevice *currentDevice() const;
    bool waitForInput(QIODevice *device, int timeoutMs);

    // The answer to one request of a command function, and a hold on the reports behind replies
    // (ProcLinkReply.h).
    class Reply;
    class ReportHold;
    struct Exchange {
        QByteArray reply;
        int payloadAt = 0;
        int payloadSize = 0;
        Outcome outcome = Outcome::NotSent;
    };
    struct ReportLine {
        // An echo is read from its text alone: its object is not kept, so that a long pass does not
        // hold one parsed document per line.
        ReportLine(QJsonObject &&object, QString &&echo)
            : object(echo.isNull() ? std::move(object) : QJsonObject()), echo(std::move(echo))
        {
        }
        ReportLine(const QJsonObject &object, const QString &echo)
            : object(echo.isNull() ? object : QJsonObject()), echo(echo)
        {
        }
        QJsonObject object;
        QString echo; // the "data" text of a line that can only be an echo (ReportParser::parse)
    };
    bool exchangeData(const QByteArray &command, bool wantReply, int timeoutMs, RequestKind kind, Exchange &exchange);
    // One command line (CR LF added) with its reply, the ordinary wait unless given. Reports read
    // behind the reply apply once the returned Reply, and every other one alive, is gone.
    Reply request(const QString &command, int timeoutMs = -1);
    Reply requestBytes(const QByteArray &bytes, int timeoutMs = -1, RequestKind kind = RequestKind::Detect);
    void applyInFront(const QJsonObject &object, const QString &data);
    void applyBehind(std::vector<ReportLine> &reports);
    void keepSpare(std::vector<ReportLine> &reports);
    void releaseReply();
    // One request or receive handler run, in which window reports may keep a layer tally.
    void beginReceivePass();
    void endReceivePass();
    void scheduleReconnect(int delayMs);
    void connectBoardLink();
    // Clears a group's background and caption on an advanced control card.
    bool clearGroupPictures(int index);
    void storeClearedCaption(int index);
    bool setAudio(const char *word, bool input, int port, int type, const NET_SDK::_CARD_AUDIO_INFO &audio, bool gain);
    // One report line (its object, parsed once) through the parser, and what it announces.
    void applyReport(const QJsonObject &object, const QString &data = QString());
    // What one report asks the link to announce (the parser's announcements).
    struct Announced;
    void announce(const Announced &announced);
    // The port list of one side, read when forced or not loaded; one card's ports read again.
    std::set<NET_SDK::_CARD_PORT_INFO> readPortList(bool input, bool force);
    bool rereadCard(bool input, int card);
    // Steps of the scene query: the presets, then the matrix table or the scene files.
    bool readPresets();
    bool readMatrixScenes();
    bool readSceneFiles();
    // Starts or stops the polling of the current group's scenes.
    bool setPolling(bool on);

    QTimer m_heartTimer;
    bool m_bAutoHeart = true;
    int m_nHeartFail = 0;
    QTcpSocket *m_pTcpSocket = nullptr;
    QSerialPort *m_pSerialPort = nullptr;
    bool m_bPollingSerial = false; // a wait of no time for bytes already at the serial port
    QList<QUdpSocket *> m_listUdpSocket;
    QMutex m_mutex;
    QString m_strHost;
    quint16 m_nPort = 0;
    bool m_bClosed = false;
    DeviceCache m_cache; // the device state the getters read

    Timings m_timings;
    QAbstractSocket::SocketError m_connectError = QAbstractSocket::UnknownSocketError;
    QString m_connectErrorString;
    int m_nReconnectTimes = 0;
    quint64 m_nLinkGeneration = 0; // counts closes, so stale reconnects are dropped
    bool m_bReportOn = false;       // reports were subscribed when the link last succeeded
    std::unique_ptr<ReplyScanner> m_scanner; // reads what the processor sends
    std::unique_ptr<ReportParser> m_parser;   // applies reports to m_cache
    int m_nReplyHolds = 0;                       // replies of command functions alive
    std::vector<ReportLine> m_heldReports;        // reports that wait for those replies to go
    std::vector<ReportLine> m_spareReports;       // storage a pass hands to the next
    QHostAddress m_broadcastAddress = QHostAddress(QHostAddress::Broadcast);
    quint16 m_nBroadcastPort = 5000;
    quint16 m_nBroadcastBindPort = 5000;

};

Q_DECLARE_METATYPE(QSharedPointer<NET_SDK::NET_CFG>)
