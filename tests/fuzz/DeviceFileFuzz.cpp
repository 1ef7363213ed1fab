// The device list files as the processor's file store hands them out: the fuzz input is the
// stored file of "Sg.dat", "User.dat", "Res.dat" or "Layout.dat" (or a resolution list file, or
// a layout file to import), served through the fake processor's store in whole or in chunks,
// cut short or with a report behind it, and read by the list manager over the link.
// Properties: nothing crashes, hangs or reads out of bounds; a list that loads streams back to
// bytes that load to the same stream form; an accepted resolution list reaches the store
// unchanged.
#include "DeviceFileStore.h"
#include "FakeFileStore.h"
#include "FakeProcessor.h"
#include "FuzzSupport.h"
#include "InputGroupManager.h"
#include "ProcLinkManage.h"
#include "ResolutionManager.h"
#include "UserManager.h"
#include "VirtualScreenManager.h"

using FuzzSupport::check;


namespace {

FakeProcessor *fake = nullptr;
FakeFileStore *store = nullptr;

// Checks that the store holds exactly what the link reported as written, saying where it differs.
void checkStored(const QString &name, const QByteArray &written, const char *what)
{
    const QByteArray stored = store->content(name);
    if (stored == written)
        return;
    int at = 0;
    while (at < stored.size() && at < written.size() && stored.at(at) == written.at(at))
        ++at;
    std::fprintf(stderr, "%s: %d bytes stored, %d written, first difference at %d\n",
                 qPrintable(name), int(stored.size()), int(written.size()), at);
    check(false, what);
}

// Loads the file through the manager, then streams what it holds back and reads that again.
template<typename Manager, typename Items>
void loadAndRoundTrip(Manager *manager, Items items)
{
    manager->loadData();
    if (manager->lastLoadStatus() != DeviceListStatus::Loaded)
        return;
    const QByteArray once = Manager::serialize(items(manager));
    decltype(items(manager)) again;
    check(Manager::parse(once, again) == DeviceListStatus::Loaded, "a loaded list reads back");
    check(Manager::serialize(again) == once, "a loaded list streams back the same");
}

// The four list files with a few records each, and the built-in resolution list, as a whole
// read and as one cut into chunks, and as files to import.
void writeSeeds(const QString &folder)
{
    NET_SDK::INPUT_GROUP_INFO lobby;
    lobby.index = 0;
    lobby.name = QStringLiteral("Lobby");
    lobby.inputs = {1, 2};
    NET_SDK::INPUT_GROUP_INFO unnamed;
    unnamed.index = 3;
    NET_SDK::USER_INFO admin;
    admin.index = 0;
    admin.name = QStringLiteral("admin");
    admin.password = QStringLiteral("secret");
    admin.comment = QStringLiteral("管理员");
    admin.flags[0] = true;
    NET_SDK::WINDOW_INFO window;
    window.windowIndex = 1;
    window.source = 2;
    window.w = 960;
    window.h = 540;
    VirtualScreenManager::SCREEN_GROUP_SPLIT_INFO layout;
    layout.index = 0;
    layout.windows = {window};
    QFile resource(QStringLiteral(":/data/resolutions.dat"));
    check(resource.open(QIODevice::ReadOnly), "the built-in resolution list opens");
    const QByteArray files[] = {InputGroupManager::serialize({lobby, unnamed}), UserManager::serialize({admin}),
                                resource.readAll(), VirtualScreenManager::serialize({layout})};
    for (int kind = 0; kind <= 5; ++kind) {
        const QByteArray &content = files[kind < 4 ? kind : (kind == 4 ? 2 : 3)];
        for (int mode = 0; mode <= 1; ++mode) {
            FuzzSupport::Seed seed;
            seed.integer(kind, 0, 5).integer(mode, 0, 3).integer(0, 0, 255).rest(content);
            FuzzSupport::writeSeed(folder, QStringLiteral("kind%1-mode%2").arg(kind).arg(mode), seed.bytes());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    fake = new FakeProcessor;
    store = new FakeFileStore(fake);
    fake->setRecording(false);
    check(fake->listen(), "the fake listens");
    ProcLinkManage::Timings timings;
    timings.heartInterval = 600000;
    timings.commandWait = 200;
    timings.receiveWait = 100;
    timings.reconnectDelay = 50;
    ProcLinkManage *link = ProcLinkManage::getInstance();
    link->setTimings(timings);
    check(link->connectTcpServer(fake->host(), fake->port()), "the link connects");
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int kind = input.ConsumeIntegralInRange<int>(0, 5);
    const int mode = input.ConsumeIntegralInRange<int>(0, 3);
    const int parameter = input.ConsumeIntegralInRange<int>(0, 255);
    const QByteArray content = FuzzSupport::rest(input);

    static const FakeFileStore::ReadMode modes[] = {FakeFileStore::ReadMode::Whole,
                                                    FakeFileStore::ReadMode::Chunked,
                                                    FakeFileStore::ReadMode::Truncated,
                                                    FakeFileStore::ReadMode::ReportBehind};
    // A few chunks at most: each costs the fake a pause.
    const int chunk = qMax(1, (content.size() + DeviceFileStore::kHeaderSize) / 8 + parameter);
    store->setReadMode(modes[mode], modes[mode] == FakeFileStore::ReadMode::Chunked ? chunk : parameter);

    ProcLinkManage *link = ProcLinkManage::getInstance();
    if (!link->isLinkOpen())
        FuzzSupport::pumpUntil([link] { return link->isLinkOpen(); }, 2000);

    switch (kind) {
    case 0:
        store->setContent(QStringLiteral("Sg.dat"), content);
        loadAndRoundTrip(InputGroupManager::getInstance(), [](InputGroupManager *m) { return m->items(); });
        break;
    case 1:
        store->setContent(QStringLiteral("User.dat"), content);
        loadAndRoundTrip(UserManager::getInstance(), [](UserManager *m) { return m->getAllUser(); });
        break;
    case 2:
        store->setContent(QStringLiteral("Res.dat"), content);
        loadAndRoundTrip(ResolutionManager::getInstance(), [](ResolutionManager *m) { return m->items(); });
        break;
    case 3:
        store->setContent(QStringLiteral("Layout.dat"), content);
        loadAndRoundTrip(VirtualScreenManager::getInstance(), [](VirtualScreenManager *m) { return m->items(); });
        break;
    case 4: {
        // A resolution list file the operator picked: taken only when it reads whole.
        store->setReadMode(FakeFileStore::ReadMode::Whole);
        ResolutionManager *manager = ResolutionManager::getInstance();
        manager->clear();
        store->remove(QStringLiteral("Res.dat"));
        if (manager->import(content))
            checkStored(QStringLiteral("Res.dat"), content, "an imported list is stored unchanged");
        break;
    }
    default:
        VirtualScreenManager::getInstance()->clear();
        store->remove(QStringLiteral("Layout.dat"));
        if (VirtualScreenManager::getInstance()->import(content))
            checkStored(QStringLiteral("Layout.dat"), content, "an imported layout is stored unchanged");
        break;
    }
    return 0;
}
