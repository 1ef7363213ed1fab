#include "DecoderBackend.h"

#include "MediaLog.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <atomic>
#include <mutex>

#include <dlfcn.h>

// Not switched off with the media log: without the back end there is no live picture at all.
Q_LOGGING_CATEGORY(lcMediaBackend, "tessellon.media.backend")

namespace Media {
namespace Internal {

namespace {

std::atomic<DecoderBackend *> s_backend{nullptr};

QString ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&decoderBackend), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

DecoderBackend *load()
{
    const QString path = decoderBackendPath();
    // Never unloaded (a QLibrary going away leaves the module loaded): sessions run code of the
    // module until the process ends.
    static QLibrary library;
    library.setFileName(path);
    const auto entry = reinterpret_cast<BackendEntry>(library.resolve(MEDIAKIT_BACKEND_ENTRY_NAME));
    if (!entry) {
        qCCritical(lcMediaBackend).noquote()
            << "cannot load the media back end" << path << ":" << library.errorString()
            << "- no live pictures";
        return nullptr;
    }
    DecoderBackend *backend = entry();
    if (!backend) {
        qCCritical(lcMediaBackend).noquote() << "the media back end" << path << "did not start - no live pictures";
        return nullptr;
    }
    backend->setLogEnabled(isLogEnabled());
    qCDebug(lcMedia).noquote() << "media back end loaded from" << path;
    return backend;
}

} // namespace

QString decoderBackendPath()
{
    const QString configured = qEnvironmentVariable("TESSELLON_MEDIA_BACKEND");
    if (!configured.isEmpty())
        return configured;
    return QDir(ownFolder()).filePath(QStringLiteral(MEDIAKIT_BACKEND_FILE));
}

DecoderBackend *decoderBackend()
{
    static std::once_flag once;
    std::call_once(once, [] { s_backend.store(load()); });
    return s_backend.load();
}

DecoderBackend *loadedDecoderBackend()
{
    return s_backend.load();
}

} // namespace Internal
} // namespace Media
