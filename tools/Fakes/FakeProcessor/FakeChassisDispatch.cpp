/*
 * Turns one request into its whole response. answer() looks the command word up in a sorted table,
 * runs that entry's transfer, query and apply steps under m_mutex, and builds the reply once the
 * lock is released. Queued commands of another client go through applyLine(), which parses the
 * text itself and uses the same table but reaches only the apply step. Raw pieces skip the table
 * and go straight to rawPiece().
 */
#include "FakeChassis.h"

#include "FakeChassisCommand.h"
#include "FakeProcessor.h"

#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

// Command words are ASCII: compared byte by byte, as the table is sorted.
constexpr int compareWords(const char *a, const char *b)
{
    // Stops at the first difference or at the common end, so a word sorts before any longer word
    // it begins. "SetFanRpm" comes before "Setmode" because 'F' (70) is less than 'm' (109). The
    // unsigned casts give the same order as memcmp in compareWord(), which the search relies on.
    for (;; ++a, ++b) {
        if (*a != *b || *a == '\0')
            return int(static_cast<unsigned char>(*a)) - int(static_cast<unsigned char>(*b));
    }
}

int compareWord(const char *a, const QByteArray &b)
{
    const int size = int(std::strlen(a));
    const int d = std::memcmp(a, b.constData(), size_t(std::min(size, b.size())));
    // With equal leading bytes the shorter word is less: "Sx" against "Sxy" gives 2 - 3 = -1. Zero
    // therefore means the same bytes and the same length.
    return d != 0 ? d : size - b.size();
}

template<typename Entry, size_t N>
constexpr bool sortedByWord(const Entry (&table)[N])
{
    // Equal neighbours fail as well, so a word entered twice is caught along with a misplaced one.
    for (size_t i = 1; i < N; ++i) {
        if (compareWords(table[i - 1].word, table[i].word) >= 0)
            return false;
    }
    return true;
}

} // namespace

const FakeChassis::Reaction *FakeChassis::reactionTo(const QByteArray &word)
{
    using R = Reaction;
    // Sorted by word, byte by byte (capitals first). Words that are not here are taken as they
    // are and change nothing.
    static constexpr Reaction table[] = {
        R::command("Dctrl", &FakeChassis::setStandby),
        R::setting("Factory", &FakeChassis::factoryReset),
        R::transfer("File", &FakeChassis::beginFileWrite, &FakeChassis::sceneFolderFiles, &FakeChassis::unknownFile),
        R::command("Iaudiogain", &FakeChassis::setAudio, R::Input | R::Gain),
        R::command("Iaudiomute", &FakeChassis::setAudio, R::Input),
        R::command("Iedidcall", &FakeChassis::callEdid),
        R::command("Iedidlearn", &FakeChassis::learnEdid),
        R::command("Ifontpara", &FakeChassis::setInputFont),
        R::command("Isetnet", &FakeChassis::setDecoderAddress),
        R::command("Itextpara", &FakeChassis::placeInputCaption),
        R::command("Itextshow", &FakeChassis::showInputCaption),
        R::command("Ivcut", &FakeChassis::setInputClip),
        R::command("Oaudiogain", &FakeChassis::setAudio, R::Gain),
        R::command("Oaudiomute", &FakeChassis::setAudio),
        R::command("Oclosed", &FakeChassis::closeOutput),
        R::query("Oedidget", &FakeChassis::displayEdid, R::Any, &FakeChassis::refuseDisplayEdid),
        R::command("Oimgflag", &FakeChassis::setBackground),
        R::command("Ores", &FakeChassis::setOutputResolution),
        R::command("Oselect", &FakeChassis::markOutput),
        R::command("Otextpara", &FakeChassis::keepCaption),
        R::command("Otextshow", &FakeChassis::showCaption),
        R::command("Ovideomode", &FakeChassis::setVideoMode),
        R::command("Pdelete", &FakeChassis::deleteScenes),
        R::command("Pload", &FakeChassis::loadScene),
        R::command("Pplayback", &FakeChassis::setPolling),
        R::command("Pplaypara", &FakeChassis::setPollingPlan),
        R::command("Preview", &FakeChassis::setPreview),
        R::command("Psave", &FakeChassis::saveScene),
        R::query("Qdevprop", &FakeChassis::deviceProperties),
        R::query("Qinprop", &FakeChassis::portList, R::Input),
        R::query("Qinres", &FakeChassis::inputFormat),
        R::query("Qnet", &FakeChassis::networkSettings),
        R::query("Qoutprop", &FakeChassis::portList),
        R::query("Qpreset", &FakeChassis::sceneList),
        R::query("Qrect", &FakeChassis::groupList),
        R::query("Qscene", &FakeChassis::matrixSceneTable),
        R::query("Qstatus", &FakeChassis::routeList),
        R::query("Qtext", &FakeChassis::captionList),
        R::query("Qver", &FakeChassis::versionList),
        R::query("Qwnd", &FakeChassis::windowList),
        R::command("Reboot", &FakeChassis::reboot),
        R::command("Recover", &FakeChassis::recover),
        R::command("Rename", &FakeChassis::rename),
        R::command("Sbright", &FakeChassis::setBrightness),
        R::command("Sclear", &FakeChassis::clearCells),
        R::command("Screat", &FakeChassis::createGroup),
        R::command("Sdelete", &FakeChassis::deleteScenes, R::Matrix),
        R::setting("SetBaudrate", &FakeChassis::setBaudRate),
        R::command("SetDevMode", &FakeChassis::setDeviceMode),
        R::transfer("SetExctrl", &FakeChassis::beginExternalBytes),
        R::setting("SetFanRpm", &FakeChassis::setFan),
        R::command("Setmode", &FakeChassis::spliceOutputs),
        R::setting("Setnet", &FakeChassis::setNetwork),
        R::command("Sload", &FakeChassis::loadRouting),
        R::command("Smode", &FakeChassis::setGroupMode),
        R::command("Splayback", &FakeChassis::setCurrentPolling),
        R::command("Splaypara", &FakeChassis::setPollingPlan, R::Matrix),
        R::command("Sprop", &FakeChassis::setGroupLayout),
        R::command("Srect", &FakeChassis::addCells),
        R::command("Sres", &FakeChassis::setGroupResolution),
        R::command("Ssave", &FakeChassis::saveRouting),
        R::command("Sx", &FakeChassis::selectGroup),
        R::transfer("Upgrade", &FakeChassis::beginUpgrade),
        R::command("V", &FakeChassis::route),
        R::command("Wclear", &FakeChassis::clearWindows),
        R::command("Wmove", &FakeChassis::moveWindow),
        R::command("Wopen", &FakeChassis::openWindow),
        R::command("Wpreset", &FakeChassis::setWindowSync),
        R::command("Wprop", &FakeChassis::setWindowProperty),
        R::command("Wshut", &FakeChassis::shutWindow),
        R::command("Wxsrc", &FakeChassis::switchWindowSource),
        R::command("Wzindex", &FakeChassis::restackWindow),
    };
    // Checked at compile time because the binary search below could miss a misplaced word, and a
    // missed word is silently accepted without any effect.
    static_assert(sortedByWord(table), "the reactions are sorted by word");
    const Reaction *end = std::end(table);
    const Reaction *entry = std::lower_bound(std::begin(table), end, word, [](const Reaction &r, const QByteArray &w) {
        return compareWord(r.word, w) < 0;
    });
    // lower_bound yields the first entry that is not less than the word, which need not be a
    // match: "Sy" lands on "Upgrade". The entry returned lies in the static table, so the pointer
    // stays valid.
    return entry != end && compareWord(entry->word, word) == 0 ? entry : nullptr;
}

FakeResponse FakeChassis::answer(const FakeRequest &request)
{
    // Must come before the lock below, since rawPiece() takes m_mutex itself.
    if (request.raw)
        return rawPiece(request);
    const Reaction *reaction = reactionTo(request.word);
    Command command(request.word, request.params, reaction ? reaction->form : Reaction::Any);
    Outcome outcome = Accepted;
    QByteArray before;
    {
        // Held across all steps of the reaction, so the reactions work on the chassis state
        // without locking it themselves.
        QMutexLocker locker(&m_mutex);
        m_log.append(request.line);
        // A transfer that answers leaves here, so commands queued for this word and its refusal
        // counters stay untouched for a later request. One that declines, as "File" does for
        // anything but "W", goes on to the query and apply steps.
        if (reaction && reaction->beginTransfer) {
            if (std::optional<FakeResponse> response = (this->*reaction->beginTransfer)(request))
                return *response;
        }
        // Another client's command that the processor handles while this one waits.
        QList<QByteArray> &queued = m_before[request.word];
        // Each queued command is used up by one request. They run before the query, so its data
        // already shows their changes.
        while (!queued.isEmpty()) {
            QByteArray other = queued.takeFirst();
            if (other.endsWith("\r\n"))
                other.chop(2);
            // Only an accepted command is echoed; one that is refused or unknown leaves nothing in
            // the response.
            if (applyLine(other) == Accepted)
                before += FakeProcessor::echo(other);
        }
        if (reaction && reaction->answerQuery)
            (this->*reaction->answerQuery)(command);
        // Null, not empty, marks a query that gave no answer: networkSettings() sets empty data
        // and still counts as answered. An unanswered query falls through to its apply step, as
        // "File" does to unknownFile(). Answered queries use up no refusals.
        if (command.data.isNull() && command.raw.isNull()) {
            int &refusals = m_refuse[request.word];
            int &skip = m_refuseSkip[request.word];
            // The skip count runs down before refusals start. With one refusal and a skip of 2,
            // the first two commands reach apply(), the third is refused without changing any
            // state, and the fourth reaches apply() again.
            if (refusals > 0 && skip > 0) {
                --skip;
                outcome = apply(reaction, command);
            } else if (refusals > 0) {
                --refusals;
                outcome = Refused;
            } else {
                outcome = apply(reaction, command);
            }
        }
    }
    FakeResponse response;
    if (!before.isEmpty())
        response = FakeResponse::send(before);
    // The other client's echoes go out first and the reply follows after this delay; without
    // echoes it is not delayed.
    const int delay = before.isEmpty() ? 0 : 20;
    // A word missing from the table does not end up here, because apply() accepts it; a reaction
    // has to return Unknown itself.
    if (outcome == Unknown)
        return response.then(FakeProcessor::echo(request.line, 0, QStringLiteral("unknown command")), delay);
    if (outcome == Refused) {
        // The refusal counters are kept by word, so a word without a table entry can be refused
        // too and needs a message of its own.
        const QString why = QString::fromLatin1(reaction ? reaction->refusal : "refused");
        return response.then(FakeProcessor::echo(request.line, 0, why), delay);
    }
    QJsonObject reply = command.reply;
    // Inserted after the query's members, so these three win over members of the same name.
    reply.insert(QStringLiteral("success"), 1);
    reply.insert(QStringLiteral("message"), QString());
    reply.insert(QStringLiteral("data"), QString::fromUtf8(request.line + "\r\n"));
    if (command.close)
        return FakeResponse::send(FakeProcessor::line(reply)).close();
    if (!command.raw.isNull()) {
        // Counts the raw bytes alone, not the data lines in front. Two scene files with one and
        // two windows take 65 and 97 bytes and are announced as 162; a group without scenes
        // announces 0.
        reply.insert(QStringLiteral("filelen"), command.raw.size());
        return response.then(command.data + FakeProcessor::line(reply) + command.raw, delay);
    }
    return response.then(command.data + FakeProcessor::line(reply), delay);
}

// Applies a command the processor accepts; Refused for one it turns down, Unknown for one it
// does not know.
FakeChassis::Outcome FakeChassis::apply(const Reaction *reaction, Command &command)
{
    return reaction && reaction->apply ? (this->*reaction->apply)(command) : Accepted;
}

// Takes no lock: answer() calls it with m_mutex already held. It neither logs the line nor looks
// at the refusal counters.
FakeChassis::Outcome FakeChassis::applyLine(const QByteArray &text)
{
    const int open = text.indexOf('{');
    const int colon = text.indexOf(':');
    const int close = text.indexOf('}');
    // The word ends at the colon, or at the closing brace when there is none. "{V:3,1}" gives "V"
    // with "3" and "1", while "{Factory}" gives "Factory" and no parameters.
    const int end = colon >= 0 ? colon : close;
    // Text without an opening brace gives an empty word, which matches no entry and is accepted
    // without effect.
    const QByteArray word = open >= 0 && end > open ? text.mid(open + 1, end - open - 1) : QByteArray();
    // "{V:}" yields one empty parameter rather than none, which matters to reactions that check
    // count().
    const QList<QByteArray> params =
        colon >= 0 && close > colon ? text.mid(colon + 1, close - colon - 1).split(',') : QList<QByteArray>();
    const Reaction *reaction = reactionTo(word);
    Command command(word, params, reaction ? reaction->form : Reaction::Any);
    return apply(reaction, command);
}
