/*
 * Runs a simulated processor on the loopback address: the fake that talks to the Client, its
 * chassis and file store, a preview stream server and, where the chassis description asks for
 * them, a board link and an IP decoder card. start() builds them in order, restoring a data folder
 * before the Client can connect. After that observe() logs and records commands, playPolling()
 * advances the polling walls and readDatagrams() answers the network query. pointClient() writes
 * the ports in use to the Client's settings, so it belongs after a successful start().
 */
#include "Simulator.h"

#include "FakeChassis.h"
#include "FakeDecoder.h"
#include "FakeFileStore.h"
#include "FakeMediaBoard.h"
#include "FakeProcessor.h"
#include "RtspServer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
// How often the polling walls are looked at; the plans' cycles are whole seconds.
constexpr int kPollingTickMs = 100;

// Words that change nothing a restart has to bring back: queries start with "Q"; these
// others only steer the link, the previews or a pass-through, or belong to the file store.
bool changesChassis(const QByteArray &word)
{
    // A word missing from this list counts as a change, so a new command that alters no chassis
    // state has to be added here or it is recorded and replayed at each restart.
    static const QList<QByteArray> stateless{"Subscribe", "Preview", "Echo", "SetExctrl", "Disconnect",
                                             "File", "Iedid", "Iedef", "Itextload", "Upgrade"};
    return !word.isEmpty() && !word.startsWith('Q') && !stateless.contains(word);
}

// The reply line of an answer (its last JSON line with "success").
QJsonObject replyOf(const FakeResponse &response)
{
    // The chunks are joined before splitting, because a line may run across two of them.
    QByteArray bytes;
    for (const FakeResponse::Chunk &chunk : response.chunks)
        bytes += chunk.bytes;
    const QList<QByteArray> lines = bytes.split('\n');
    // Searched from the end. A line that is not JSON parses to an empty object and is passed over.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QJsonObject object = QJsonDocument::fromJson(it->trimmed()).object();
        if (object.contains(QLatin1String("success")))
            return object;
    }
    // An empty object reads as "success" 0, so observe() treats a missing reply as not accepted.
    return QJsonObject();
}

} // namespace

Simulator::Simulator(QObject *parent)
    : QObject(parent)
{
}

Simulator::~Simulator()
{
    m_board.reset();
    m_decoder.reset();
    m_rtsp.reset();
    // Without start() there is no fake, and nothing further to take apart.
    if (!m_fake)
        return;
    // The fake answers on a thread of its own: once its connections are gone it calls neither
    // the chassis nor the store, which take their handlers from it as they go.
    m_fake->setRefuseConnections(true);
    m_fake->dropConnection();
    // The observer captures this and uses m_data, so it is removed before the members go.
    m_fake->setObserver(FakeObserver());
    m_store.reset();
    m_chassis.reset();
    m_fake.reset();
}

bool Simulator::start(const ChassisDescription &chassis, const Options &options)
{
    m_options = options;
    m_fake = std::make_unique<FakeProcessor>();
    m_fake->setRecording(false);
    m_chassis = std::make_unique<FakeChassis>(m_fake.get());
    m_store = std::make_unique<FakeFileStore>(m_fake.get());
    // The chassis keeps the scene folders and the matrix scene table, the store every other file.
    m_chassis->shareFiles([this] {
        // False until the replay in start() is over, so restoring the saved state does not write
        // it back.
        if (m_persist)
            m_data.saveStore(*m_store);
    });

    // The description is the starting point on which the recorded commands are replayed, so it is
    // applied before them.
    chassis.applyTo(m_chassis.get(), kLoopback);

    if (!options.dataFolder.isEmpty()) {
        if (!m_data.open(options.dataFolder)) {
            m_error = m_data.errorString();
            return false;
        }
        // The stored files go back first, then the commands run in the order they arrived.
        m_data.restore(m_store.get());
        for (const QByteArray &command : m_data.commands())
            m_chassis->replay(command);
        // From here on changes are saved. Set any earlier, the replay itself could trigger saves
        // of a half-restored state.
        m_persist = true;
    }
    // Installed after the replay and before listen(), so the Client's first command is already
    // seen and recorded.
    m_fake->setObserver([this](const FakeRequest &request, const FakeResponse &response) { observe(request, response); });
    if (options.verbose) {
        m_chassis->setExternalObserver([this](const FakeChassis::ExternalBytes &out) {
            // A message of 70 bytes is logged as its first 64 in hex and " ...", with the full
            // count of 70 beside it.
            const int shown = 64;
            QString hex = QString::fromLatin1(out.bytes.left(shown).toHex(' ').toUpper());
            if (out.bytes.size() > shown)
                hex += QStringLiteral(" ...");
            log(QStringLiteral("external port %1 -> %2 bytes at %3 baud: %4")
                    .arg(out.port).arg(out.bytes.size()).arg(out.rate).arg(hex));
        });
    }

    if (!m_fake->listen(QHostAddress::LocalHost, options.port)) {
        m_error = QStringLiteral("cannot listen on %1:%2 for the Client: %3")
                      .arg(kLoopback).arg(options.port).arg(m_fake->listenError());
        return false;
    }
    QJsonObject netprop = FakeProcessor::defaultNetprop();
    // The port the fake reports once it listens, not the requested one, goes into the network
    // properties the Client can query.
    netprop.insert(QStringLiteral("port"), int(m_fake->port()));
    m_fake->setNetprop(netprop);

    // The disconnect notice and the network query arrive as datagrams on the command port.
    m_udp = new QUdpSocket(this);
    // UDP and TCP ports are separate, so the same number can be bound for both. A failure here is
    // logged and does not stop the start, as the command link works without datagrams.
    if (m_udp->bind(QHostAddress::LocalHost, m_fake->port(),
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        connect(m_udp, &QUdpSocket::readyRead, this, &Simulator::readDatagrams);
    else
        log(QStringLiteral("no datagrams on port %1: %2").arg(m_fake->port()).arg(m_udp->errorString()));

    // Without this card m_board stays null: boardPort() and telnetPort() return 0, and
    // pointClient() removes their settings.
    if (chassis.advancedControlCard) {
        m_board = std::make_unique<FakeMediaBoard>(options.boardPort);
        // The constructor already tried to listen; port 0 is how a failure shows.
        if (!m_board->port()) {
            m_error = QStringLiteral("cannot listen on %1:%2 for the board link: %3")
                          .arg(kLoopback).arg(options.boardPort).arg(m_board->listenError());
            return false;
        }
        m_board->setRecording(false);
        QString why;
        if (!m_board->startTelnet(options.telnetPort, QStringLiteral("7203"), &why)) {
            m_error = QStringLiteral("cannot listen on %1:%2 for the board's telnet login: %3")
                          .arg(kLoopback).arg(options.telnetPort).arg(why);
            return false;
        }
        if (options.verbose) {
            m_board->setObserver([this](const FakeMediaBoard::Frame &frame, const FakeMediaBoard::Reply &reply) {
                log(QStringLiteral("board <- type %1 subtype %2, %3 bytes; code %4")
                        .arg(frame.type).arg(frame.subtype).arg(frame.body.size()).arg(reply.code));
            });
        }
    }

    TestSupport::RtspServer::Options streams;
    streams.shared = true;
    streams.moving = true;
    m_rtsp = std::make_unique<TestSupport::RtspServer>(streams);
    if (!m_rtsp->start(options.rtspPort)) {
        // Copied before the reset, which destroys the server that holds the text.
        const QString why = m_rtsp->errorString();
        m_rtsp.reset();
        // A port that cannot be used ends the start. Any other failure leaves m_rtsp null and the
        // reason in m_rtspProblem, and the simulator runs without previews. The two are told apart
        // by this wording, so it has to match the server's error text.
        if (why.contains(QLatin1String("cannot listen"))) {
            m_error = QStringLiteral("cannot listen on %1:%2 for the previews").arg(kLoopback).arg(options.rtspPort);
            return false;
        }
        m_rtspProblem = QStringLiteral("GStreamer's RTSP server is not installed (Debian: gir1.2-gst-rtsp-server-1.0, "
                                       "python3-gi, gstreamer1.0-plugins-ugly); the previews show no signal. %1")
                            .arg(why.simplified());
    }

    if (m_rtsp) {
        // The preview channels show the inputs the Client put on them.
        QPointer<Simulator> self(this);
        // The call is queued to the Simulator's own thread, since the chassis may report from the
        // fake's. By the time it runs the Simulator or the stream server may be gone, hence the
        // checks inside.
        m_chassis->setPreviewObserver([self](const QList<int> &inputs) {
            QMetaObject::invokeMethod(self, [self, inputs] {
                if (!self || !self->m_rtsp)
                    return;
                // The position in the list is the channel: inputs {5, 2} put input 5 on channel 0
                // and input 2 on channel 1.
                for (int channel = 0; channel < inputs.size(); ++channel)
                    self->m_rtsp->showInput(channel, inputs.at(channel));
            }, Qt::QueuedConnection);
        });
    }

    m_matrix = chassis.matrix;
    m_pollTimer = new QTimer(this);
    // The timer runs whether or not a wall is polling; playPolling() decides on each tick what is
    // due, so a scene changes about one tick late at worst.
    m_pollTimer->setInterval(kPollingTickMs);
    connect(m_pollTimer, &QTimer::timeout, this, &Simulator::playPolling);
    m_pollTimer->start();

    if (chassis.hasDecoderCard()) {
        m_decoder = std::make_unique<FakeDecoder>(options.decoderPort);
        // Created after the stream server, because the camera entries below take their addresses
        // from it.
        if (!m_decoder->port()) {
            m_error = QStringLiteral("cannot listen on %1:%2 for the IP decoder card: %3")
                          .arg(kLoopback).arg(options.decoderPort).arg(m_decoder->listenError());
            return false;
        }
        m_decoder->setRecording(false);
        com::kq::protobuf::NetworkConfig network;
        network.set_hostaddr(kLoopback.toStdString());
        network.set_submask("255.0.0.0");
        network.set_gateway("127.0.0.254");
        network.set_mac("00:1A:2B:3C:4D:60");
        network.set_port(m_decoder->port());
        m_decoder->setNetworkConfig(network);
        com::kq::protobuf::VersionInfo version;
        version.set_version("1.0.0");
        version.set_updatetime("2024-01-01");
        m_decoder->setVersion(version);
        // A 2 x 2 channel grid, nothing bound yet.
        com::kq::protobuf::DecoderManage decoders;
        com::kq::protobuf::Decoder *decoder = decoders.add_decoders();
        decoder->set_id(0);
        decoder->set_windowstyle(2);
        m_decoder->setDecoders(decoders);
        // What an ONVIF search of the card's network finds: two cameras on the loopback address.
        com::kq::protobuf::VideoSourceGroup found;
        for (int i = 0; i < 2; ++i) {
            com::kq::protobuf::VideoSource *camera = found.add_videosources();
            camera->set_name(QStringLiteral("ONVIF camera %1").arg(i + 1).toStdString());
            camera->set_type(com::kq::protobuf::VideoSource::ONVIF);
            camera->set_addr(kLoopback.toStdString());
            camera->set_onvifport(8080 + i);
            // Without the stream server the cameras are still found, but carry no media port or
            // stream address.
            if (m_rtsp) {
                camera->set_mediaport(m_rtsp->port());
                // Main and sub stream share one address, so either choice shows the same picture.
                camera->set_mainstreamuri(m_rtsp->url(i).toStdString());
                camera->set_substreamuri(m_rtsp->url(i).toStdString());
            }
        }
        m_decoder->setOnvifResult(found);
        if (m_rtsp) {
            // Two cameras: the first two preview streams.
            com::kq::protobuf::VideoSourceGroupManage sources;
            com::kq::protobuf::VideoSourceGroup *group = sources.add_groups();
            group->set_groupname("Simulated cameras");
            for (int i = 0; i < 2; ++i) {
                com::kq::protobuf::VideoSource *camera = group->add_videosources();
                // Ids and names count from 1 and streams from 0: camera 1 plays url(0), camera 2
                // plays url(1).
                camera->set_id(i + 1);
                camera->set_name(QStringLiteral("Camera %1").arg(i + 1).toStdString());
                camera->set_type(com::kq::protobuf::VideoSource::OTHER);
                camera->set_addr(kLoopback.toStdString());
                camera->set_mediaport(m_rtsp->port());
                camera->set_mainstreamuri(m_rtsp->url(i).toStdString());
                camera->set_substreamuri(m_rtsp->url(i).toStdString());
            }
            m_decoder->setVideoSources(sources);
        }
        if (options.verbose) {
            m_decoder->setObserver([this](const FakeDecoder::Request &request) {
                log(QStringLiteral("decoder <- type %1 subtype %2, %3 bytes")
                        .arg(request.head.MSG_TYPE).arg(request.head.MSG_SUBTYPE).arg(request.body.size()));
            });
        }
    }
    return true;
}

quint16 Simulator::port() const
{
    return m_fake ? m_fake->port() : 0;
}

quint16 Simulator::boardPort() const
{
    return m_board ? m_board->port() : 0;
}

quint16 Simulator::telnetPort() const
{
    return m_board ? m_board->telnetPort() : 0;
}

quint16 Simulator::decoderPort() const
{
    return m_decoder ? m_decoder->port() : 0;
}

quint16 Simulator::rtspPort() const
{
    return m_rtsp ? m_rtsp->port() : 0;
}

// Changes the connection keys and leaves the other settings in the file alone. Returns false with
// *error set when the file cannot be written; error must not be null.
bool Simulator::pointClient(const QString &configFolder, QString *error) const
{
    // The Client's settings: organisation "zq", application "Tessellon", in this folder.
    QSettings settings(QDir(configFolder).filePath(QStringLiteral("zq/Tessellon.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Communicate/CommunicateType"), false);
    settings.setValue(QStringLiteral("Communicate/IP"), kLoopback);
    settings.setValue(QStringLiteral("Communicate/Port"), int(port()));
    if (m_board) {
        settings.setValue(QStringLiteral("BoardLink/Port"), int(boardPort()));
        settings.setValue(QStringLiteral("BoardLink/TelnetPort"), int(telnetPort()));
    } else {
        // Ports left by an earlier run with a board would send the Client to a port nobody serves,
        // so they are removed. The decoder and preview keys below follow the same rule.
        settings.remove(QStringLiteral("BoardLink/Port"));
        settings.remove(QStringLiteral("BoardLink/TelnetPort"));
    }
    if (m_decoder)
        settings.setValue(QStringLiteral("Decoder/Port"), int(decoderPort()));
    else
        settings.remove(QStringLiteral("Decoder/Port"));
    if (m_rtsp)
        settings.setValue(QStringLiteral("Preview/Port"), int(rtspPort()));
    else
        settings.remove(QStringLiteral("Preview/Port"));
    // QSettings normally writes later; the sync forces it now, so that status() can report a
    // failure.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        *error = QStringLiteral("%1: the Client's settings cannot be written")
                     .arg(QDir::toNativeSeparators(settings.fileName()));
        return false;
    }
    return true;
}

// Sees each request together with its answer. The logging depends on the verbose option, the
// recording does not.
void Simulator::observe(const FakeRequest &request, const FakeResponse &response)
{
    const QJsonObject reply = replyOf(response);
    // A reply without a numeric "success" of 1 counts as refused.
    const bool accepted = reply.value(QLatin1String("success")).toInt() == 1;
    if (m_options.verbose) {
        QString text = request.raw ? QStringLiteral("<- %1 bytes of data").arg(request.line.size())
                                   : QStringLiteral("<- %1").arg(QString::fromUtf8(request.line));
        // A piece that the processor answers only together with the next one (the first
        // block of a two-block EDID) has no reply yet.
        if (reply.isEmpty() && response.rawFollows > 0)
            text += QStringLiteral(", waiting for %1 more").arg(response.rawFollows);
        else if (!accepted)
            text += QStringLiteral("   refused: %1").arg(reply.value(QLatin1String("message")).toString());
        log(text);
    }
    // Data blocks and refused commands stay out of the record, so a replay repeats just the
    // command lines that took effect.
    if (m_persist && !request.raw && accepted && changesChassis(request.word))
        m_data.addCommand(request.line);
}

// Plays the next scene on each wall whose cycle has run out. m_polled holds one running timer per
// polling wall, started when its last step was tried.
void Simulator::playPolling()
{
    QSet<int> running;
    for (int index : m_chassis->groupIndexes()) {
        // A copy taken before the step; the log line below asks the chassis again to show the
        // scene reached.
        const FakeChassis::Group wall = m_chassis->group(index);
        // A matrix processor polls the scenes of its current wall.
        if (!wall.polling || wall.plan.isEmpty() || (m_matrix && index != m_chassis->currentGroup()))
            continue;
        running.insert(index);
        const auto last = m_polled.constFind(index);
        // A wall without a timer has just begun and plays at once. A cycle of 5 waits 5000 ms; 0
        // or less is treated as one second, or a scene would change on each tick.
        if (last != m_polled.cend() && last->elapsed() < qint64(qMax(1, wall.timeCycle)) * 1000)
            continue;
        const bool played = m_matrix ? m_chassis->playNextScene() : m_chassis->pollStep(index);
        // Restarted even if nothing was played, so a failed step waits a full cycle instead of
        // being retried on the next tick.
        m_polled[index].start();
        if (played && m_options.verbose)
            log(QStringLiteral("polling wall %1: scene %2").arg(index + 1).arg(m_chassis->group(index).pollingIndex + 1));
    }
    // Forgets walls that no longer poll, so one switched on again starts without waiting. erase()
    // returns the next entry, which is why the loop advances by hand.
    for (auto it = m_polled.begin(); it != m_polled.end();) {
        if (running.contains(it.key())) {
            ++it;
            continue;
        }
        if (m_options.verbose)
            log(QStringLiteral("polling wall %1 stopped").arg(it.key() + 1));
        it = m_polled.erase(it);
    }
}

void Simulator::readDatagrams()
{
    // Reads until the socket is empty, as one signal can stand for several datagrams.
    while (m_udp->hasPendingDatagrams()) {
        QByteArray bytes(int(m_udp->pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        m_udp->readDatagram(bytes.data(), bytes.size(), &from, &fromPort);
        if (m_options.verbose)
            log(QStringLiteral("udp <- %1").arg(QString::fromUtf8(bytes.trimmed())));
        // Blanks and line ends around the query are ignored. Other datagrams are read and logged,
        // but get no answer.
        if (bytes.trimmed() == "{Qnet}") {
            const QJsonObject answer{{QStringLiteral("success"), 1},
                                     {QStringLiteral("message"), QString()},
                                     {QStringLiteral("netprop"), m_fake->netprop()}};
            // Sent from the command port back to the address and port the query came from.
            m_udp->writeDatagram(FakeProcessor::line(answer), from, fromPort);
        }
    }
}

void Simulator::log(const QString &text) const
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    // Flushed line by line, so the log keeps up when the output goes to a pipe or a file.
    std::fflush(stdout);
}
