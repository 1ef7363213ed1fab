#include "CameraUri.h"

#include <QRegularExpression>

namespace CameraUri {

namespace {

constexpr char kMask[] = "******";

struct MakeTemplates {
    int make;
    const char *mainStream;
    const char *subStream;
};

// Makes 1 to 11; make 4's sub stream ends with a blank, which Ok trims away.
constexpr MakeTemplates kTemplates[] = {
    {1, "rtsp://%2:%3@%1:%4/h264/ch1/main/av_stream", "rtsp://%2:%3@%1:%4/h264/ch1/sub/av_stream"},
    {2, "rtsp://%2:%3@%1:%4/cam/realmonitor?channel=1&subtype=0", "rtsp://%2:%3@%1:%4/cam/realmonitor?channel=1&subtype=1"},
    {3, "rtsp://%2:%3@%1:%4/video1", "rtsp://%2:%3@%1:%4/video2"},
    {4, "rtsp://%2:%3@%1:%4/1/h264major", "rtsp://%2:%3@%1:%4/1/h264minor "},
    {5, "rtsp://%2:%3@%1:%4/1/1", "rtsp://%2:%3@%1:%4/1/2"},
    {6, "rtsp://%2:%3@%1:%4/LiveMedia/ch1/Media1", "rtsp://%2:%3@%1:%4/LiveMedia/ch1/Media2"},
    {7, "rtsp://%1:%4/user=%2&password=%3&channel=1&stream=0.sdp?real_stream",
     "rtsp://%1:%4/user=%2&password=%3&channel=1&stream=1.sdp?real_stream"},
    {8, "rtsp://%2:%3@%1:%4/snl/live/1/1", "rtsp://%2:%3@%1:%4/snl/live/1/2"},
    {9, "rtsp://%2:%3@%1:%4/mpeg4", "rtsp://%2:%3@%1:%4/mpeg4cif"},
    {10, "rtsp://%2:%3@%1:%4/profile2/media.smp", "rtsp://%2:%3@%1:%4/profile3/media.smp"},
    {11, "rtsp://%2:%3@%1:%4/media/video1", "rtsp://%2:%3@%1:%4/media/video2"},
};

} // namespace

bool templates(int make, QString *mainStream, QString *subStream)
{
    for (const MakeTemplates &entry : kTemplates) {
        if (entry.make != make)
            continue;
        *mainStream = QString::fromLatin1(entry.mainStream);
        *subStream = QString::fromLatin1(entry.subStream);
        return true;
    }
    return false;
}

QString fill(const QString &pattern, const QString &ip, const QString &user, const QString &password, int port)
{
    const QString values[4] = {ip, user, password, QString::number(port)};
    QString out;
    out.reserve(pattern.size() + ip.size() + user.size() + password.size() + 5);
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int n = pattern.at(i + 1).digitValue();
            if (n >= 1 && n <= 4) {
                out += values[n - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString masked(const QString &uri, const QString &password)
{
    QString shown = uri;
    // The password where the templates put it, also when it holds "@", ":" or "/".
    if (!password.isEmpty()) {
        shown.replace(QLatin1Char(':') + password + QLatin1Char('@'), QLatin1Char(':') + QLatin1String(kMask) + QLatin1Char('@'));
        shown.replace(QLatin1String("password=") + password, QLatin1String("password=") + QLatin1String(kMask));
    }
    // A password the fields do not know: the user-info part up to the last "@" before the path,
    // and a "password=" value.
    static const QRegularExpression userInfo(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://[^:/@]*:)([^/]*)@"));
    const QRegularExpressionMatch match = userInfo.match(shown);
    if (match.hasMatch() && match.capturedLength(2) > 0 && match.captured(2) != QLatin1String(kMask))
        shown.replace(match.capturedStart(2), match.capturedLength(2), QLatin1String(kMask));
    static const QRegularExpression query(QStringLiteral("(password=)([^&?#]+)"), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator it = query.globalMatch(shown);
    QList<QPair<int, int>> spans;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) != QLatin1String(kMask))
            spans.prepend(qMakePair(m.capturedStart(2), m.capturedLength(2)));
    }
    for (const auto &span : qAsConst(spans))
        shown.replace(span.first, span.second, QLatin1String(kMask));
    return shown;
}

bool breaksUserInfo(const QString &text)
{
    return text.contains(QLatin1Char('@')) || text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('/'));
}

} // namespace CameraUri
