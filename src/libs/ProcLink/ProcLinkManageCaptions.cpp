// Wall captions and background pictures: the text commands around the picture
// transfers of the board link, and the caption cache.

#include "ProcLinkManage.h"

#include "ProcLinkLog.h"
#include "ProcLinkReply.h"

#include <QFont>

namespace {

// Logs which text was turned down and returns false, so a caller can log and fail in one return
// statement.
bool refuseText(const QString &what)
{
    qCWarning(lcProcLink).noquote() << what << "holds line, brace or control characters; not sent";
    return false;
}

} // namespace

// Commands count groups from 1 while the cache counts from 0: showing the caption of group 0 sends
// {Otextshow:1,1}. The cached caption changes only after a good reply, so a failed request leaves
// it as it was.
bool ProcLinkManage::setScreenOSDVisible(bool visible)
{
    const int current = m_cache.currentGroup();
    const Reply reply = request(QStringLiteral("{Otextshow:%1,%2}").arg(current + 1).arg(visible ? 1 : 0));
    if (!reply)
        return false;
    // The group may have no cached caption yet. In that case the command has still been sent, but
    // no record is created here.
    if (NET_SDK::_SCREEN_OSD_INFO *osd = m_cache.findCaption(current)) {
        osd->index = current;
        osd->visible = visible;
    }
    return true;
}

NET_SDK::SCREEN_OSD_INFO ProcLinkManage::getScreenOSDInfo()
{
    return getScreenOSDInfo(m_cache.currentGroup());
}

bool ProcLinkManage::setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &info, const QString &suffix)
{
    // All texts are checked before anything is sent, because they are pasted unescaped into a
    // command delimited by braces.
    if (!isCommandText(info.content))
        return refuseText(QStringLiteral("caption text"));
    if (!isCommandText(info.font.family()) || !isCommandText(suffix))
        return refuseText(QStringLiteral("caption font or screen list"));
    // The style is a bit sum: 1 bold, 2 italic or oblique, 4 struck out, 8 underlined, so bold and
    // underlined gives 9. A weight of exactly 57 does not count as bold yet.
    const int style = (info.font.weight() > 57 ? 1 : 0) | (info.font.style() != QFont::StyleNormal ? 2 : 0)
                      | (info.font.strikeOut() ? 4 : 0) | (info.font.underline() ? 8 : 0);
    QStringList values;
    // The fields are positional, so adding or moving one shifts everything after it. The leading
    // number counts the UTF-8 bytes of the text, not its characters, and the one-based group comes
    // last.
    values << QString::number(info.content.toUtf8().size()) << info.content << info.font.family()
           << QString::number(info.font.pointSize()) << QString::number(style) << QString::number(info.x)
           << QString::number(info.y) << QString::number(info.w) << QString::number(info.h)
           << QString::number(info.uploadFlag ? 1 : 0) << QString::number(info.visible ? 1 : 0)
           << QString::number(info.transparent ? 1 : 0) << QString::number(info.mode) << QString::number(info.speed)
           << QString::number(info.foreground.red()) << QString::number(info.foreground.green())
           << QString::number(info.foreground.blue()) << QString::number(info.background.red())
           << QString::number(info.background.green()) << QString::number(info.background.blue())
           << QString::number(info.width) << QString::number(info.height) << QString::number(m_cache.currentGroup() + 1);
    // The suffix follows the group number directly, so a caller passing a screen list must include
    // its leading separator. Joining with + instead of arg() keeps a "%1" inside the caption text
    // literal.
    const Reply reply = request(QStringLiteral("{Otextpara:") + values.join(QLatin1Char(',')) + suffix + QLatin1Char('}'));
    if (!reply)
        return false;
    // The cached copy is filed under the current group, whatever index the caller left in info.
    // The suffix is not kept.
    NET_SDK::_SCREEN_OSD_INFO stored = info;
    stored.index = m_cache.currentGroup();
    m_cache.setCaption(stored.index, stored);
    return true;
}

// Only the group is shifted to one-based; the other values go out as given. With group 0, kind 1,
// extra 0, phase 1 and a 640 by 480 picture, the command is {Otrans:1,1,0,1,640,480}.
bool ProcLinkManage::setImageTransFlag(int kind, int extra, int phase, int width, int height)
{
    return bool(request(QStringLiteral("{Otrans:%1,%2,%3,%4,%5,%6}")
                            .arg(kind)
                            .arg(m_cache.currentGroup() + 1)
                            .arg(extra)
                            .arg(phase)
                            .arg(width)
                            .arg(height)));
}

// Both piece and output are zero-based here and one-based in the command: piece 0 on output 2 at
// 640 by 480 sends {Oimg:1,3,640,480}.
bool ProcLinkManage::setImageArgs(int piece, int output, int width, int height)
{
    return bool(request(QStringLiteral("{Oimg:%1,%2,%3,%4}").arg(piece + 1).arg(output + 1).arg(width).arg(height)));
}

bool ProcLinkManage::setImageSnap(const QString &text)
{
    if (!isCommandText(text))
        return refuseText(QStringLiteral("caption placement"));
    QString command = QStringLiteral("{Otextsnap:") + text;
    // Closes up an empty field in the caller's list, so "1,,2" is sent as "1,2".
    command.replace(QStringLiteral(",,"), QStringLiteral(","));
    return bool(request(command + QLatin1Char('}')));
}

bool ProcLinkManage::setScreenBKGFlag(bool on)
{
    const int current = m_cache.currentGroup();
    const Reply reply = request(QStringLiteral("{Oimgflag:%1,%2,0}").arg(current + 1).arg(on ? 1 : 0));
    if (!reply)
        return false;
    NET_SDK::_SCREEN_GROUP_INFO group = getScreenGroupInfo();
    // The record is filed under the group the command named, which was read before the wait for
    // the reply.
    group.index = current;
    group.bkgValid = on;
    m_cache.replaceGroup(group);
    return true;
}

// Unlike most commands here, output and source are sent without adding 1. A negative source drops
// the second field, so setSW(3, -1) sends {Oswitch:3}.
bool ProcLinkManage::setSW(int output, int source)
{
    if (source >= 0)
        return bool(request(QStringLiteral("{Oswitch:%1,%2}").arg(output).arg(source)));
    return bool(request(QStringLiteral("{Oswitch:%1}").arg(output)));
}
