// Report lines through the report parser; the signals and the deferred work they announce.

#include "ProcLinkManage.h"

#include "ProcLinkLog.h"
#include "ReportParser.h"

#include <QJsonDocument>
#include <QTimer>

// Turns report lines from the device into signals and follow-up reads. A line is parsed as JSON,
// m_parser works through the object and fills a list of announcements, and announce() then walks
// that list in order. Signals about windows, scenes and names go out at once, inside the call that
// brought the report. Device-state signals and anything that must query the device again are put
// on timers, so that they run from the event loop.
void ProcLinkManage::parsingData(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // Broken text and a top-level array both end here; the log gets at most 200 characters of the
    // line.
    if (!doc.isObject()) {
        qCDebug(lcProcLink).noquote() << "report is no JSON object:" << line.left(200);
        return;
    }
    applyReport(doc.object());
}

// The body is defined here, so code that sees just the class declaration can pass an Announced by
// reference but cannot create one.
struct ProcLinkManage::Announced {
    ReportParser::Announcements list;
};

void ProcLinkManage::parsingCardData(const QString &line)
{
    // Unlike parsingData() this does not stop at bad text: a failed parse or a missing CardChanged
    // gives an empty object, and the parser is called with that.
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    Announced announced;
    m_parser->parseCardEvent(object.value(QLatin1String("CardChanged")).toObject(), announced.list);
    announce(announced);
}

void ProcLinkManage::applyReport(const QJsonObject &object, const QString &data)
{
    // The list is local, so a receiver that causes another report to be applied fills a list of
    // its own and does not disturb the loop in announce().
    Announced announced;
    m_parser->parse(object, announced.list, data);
    announce(announced);
}

void ProcLinkManage::announce(const Announced &announced)
{
    using A = ReportParser::Announcement;
    for (const A &a : announced.list) {
        // There is no default branch: a new kind in ReportParser needs a case here, or it passes
        // without a signal.
        switch (a.kind) {
        case A::PresetLoaded:
            emit presetLoaded(a.index);
            break;
        case A::PollingStatus:
            emit pollingStatus(a.index, a.flag);
            break;
        case A::OpenWindow:
            emit syncOpenWindow(a.window());
            break;
        case A::WindowProp:
            emit syncWindowProp(a.window());
            break;
        case A::CloseWindow:
            emit syncCloseWindow(a.window());
            break;
        case A::MoveWindow:
            emit syncMoveWindow(a.window());
            break;
        case A::ChangeSource:
            emit syncChangeSource(a.window());
            break;
        case A::BottomWindow:
            emit syncBottomWindow(a.window());
            break;
        case A::TopWindow:
            emit syncTopWindow(a.window());
            break;
        case A::SwitchScreen:
            emit syncSwitchScreen(a.index);
            break;
        case A::ClearWindow:
            emit syncClearWindow(a.index);
            break;
        case A::OSDInfo:
            emit syncOSDInfo(a.caption());
            break;
        case A::SceneSave:
            emit syncSceneSave(a.scene());
            break;
        case A::SceneInfo:
            emit syncSceneInfo(a.scene());
            break;
        case A::ScenePollingPara:
            emit syncScenePollingPara();
            break;
        case A::DeleteScreen:
            emit syncDeleteScreen(a.index);
            break;
        case A::ScreenRename:
            emit syncScreenRename(a.index, a.text());
            break;
        case A::InputRename:
            emit syncInputRename(a.index, a.text());
            break;
        case A::OutputRename:
            emit syncOutputRename(a.index, a.text());
            break;
        case A::ClipChanged:
            emit syncClipChanged();
            break;
        case A::SwitchVideo:
            emit syncSwitchVideo();
            break;
        // The device-state signals come from the event loop, so that their receivers may send.
        case A::Standby:
            // Passing this as the context object drops the call if the manager is destroyed before
            // the timer fires.
            QTimer::singleShot(0, this, [this] { emit syncStandby(); });
            break;
        case A::Wakeup:
            QTimer::singleShot(0, this, [this] { emit syncWakeup(); });
            break;
        case A::MatrixSplicing:
            QTimer::singleShot(0, this, [this] { emit syncMatrixSplicing(); });
            break;
        case A::DeviceMode:
            QTimer::singleShot(0, this, [this] { emit syncDeviceMode(); });
            break;
        // So do the reads a report asks for: inside a request the link is taken.
        case A::ReReadGroups:
            // The groups are read before syncSaveScreen goes out, so its receivers find the
            // outcome of that read.
            QTimer::singleShot(0, this, [this] {
                getScreenGroupInfoList(true);
                emit syncSaveScreen();
            });
            break;
        case A::RouteOneToOne:
            // The order matters: both port lists are asked for first, then the routing is set from
            // the cache, and the signal comes last so that receivers see the new routes.
            QTimer::singleShot(0, this, [this] {
                getInputCardPortList(false);
                getOutputCardPortList(false);
                m_cache.routeOneToOne();
                emit syncSwitchVideo();
            });
            break;
        case A::ReReadCard: {
            // Copied out of the announcement because a refers into a list that is gone by the time
            // the timer fires.
            const int card = a.index;
            const bool input = a.flag;
            QTimer::singleShot(m_timings.cardRereadDelay, this, [this, card, input] { rereadCard(input, card); });
            break;
        }
        case A::CardsChanged: {
            const bool input = a.flag;
            // Each announcement starts its own timer, so two changes close together give two
            // signals. Nothing is read here; the rereading is a separate announcement with its own
            // delay.
            QTimer::singleShot(m_timings.cardAnnounceDelay, this, [this, input] {
                if (input)
                    emit inputcardChanged();
                else
                    emit outputcardChanged();
            });
            break;
        }
        }
    }
}
