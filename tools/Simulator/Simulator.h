#pragma once

#include "ChassisDescription.h"
#include "DataFolder.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class FakeChassis;
class FakeDecoder;
class FakeFileStore;
class FakeMediaBoard;
class FakeProcessor;
class QTimer;
class QUdpSocket;
struct FakeRequest;
struct FakeResponse;

namespace TestSupport {
class RtspServer;
}

// A processor on 127.0.0.1 for trying the Client without a device: the simulated chassis
// of a chassis file with its file store behind the command port, the media board when the
// chassis has an advanced control card, an IP decoder card when it holds one, and the
// preview streams when GStreamer's RTSP server is installed. A wall's scene polling plays on
// its own: the plan's next scene each time the plan's cycle has passed.
class Simulator : public QObject
{
    Q_OBJECT

public:
    struct Options {
        quint16 port = 5000;
        quint16 boardPort = 5001;
        quint16 telnetPort = 0;  // the media board's telnet login; 0: a free port
        quint16 decoderPort = 0; // 0: a free port
        quint16 rtspPort = 0;
        QString dataFolder;      // empty: nothing survives the end of the program
        bool verbose = false;
    };

    explicit Simulator(QObject *parent = nullptr);
    ~Simulator() override;

    // Sets everything up and listens; false with errorString() when something cannot start.
    bool start(const ChassisDescription &chassis, const Options &options);
    QString errorString() const { return m_error; }

    quint16 port() const;
    quint16 boardPort() const;
    quint16 telnetPort() const;
    quint16 decoderPort() const;
    quint16 rtspPort() const;
    QString rtspProblem() const { return m_rtspProblem; }

    // Writes the Client's connection settings into an XDG settings folder, so that a Client
    // started with XDG_CONFIG_HOME set to it connects here.
    bool pointClient(const QString &configFolder, QString *error) const;

private:
    void observe(const FakeRequest &request, const FakeResponse &response);
    void readDatagrams();
    void log(const QString &text) const;
    // Moves every polling wall whose cycle is over on to its plan's next scene.
    void playPolling();

    Options m_options;
    QString m_error;
    QString m_rtspProblem;
    DataFolder m_data;
    bool m_persist = false;
    std::unique_ptr<FakeProcessor> m_fake;
    std::unique_ptr<FakeChassis> m_chassis;
    std::unique_ptr<FakeFileStore> m_store;
    std::unique_ptr<FakeMediaBoard> m_board;
    std::unique_ptr<FakeDecoder> m_decoder;
    std::unique_ptr<TestSupport::RtspServer> m_rtsp;
    QUdpSocket *m_udp = nullptr;
    bool m_matrix = false;
    QTimer *m_pollTimer = nullptr;
    QMap<int, QElapsedTimer> m_polled; // polling wall -> since its last scene
};
