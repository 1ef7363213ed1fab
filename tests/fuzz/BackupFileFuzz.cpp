// The configuration backup reader: the fuzz input is a backup file as the operator picks it.
// Properties: nothing crashes, hangs or reads out of bounds; a file that reads whole writes back
// to bytes that read whole again to the same bytes, and its content check runs over it.
#include "Settings/BackupFile.h"
#include "BackupSamples.h"
#include "FuzzSupport.h"

using FuzzSupport::check;

// The sample backups of the backup suites, of a splicing and of a matrix processor.
static void writeSeeds(const QString &folder)
{
    FuzzSupport::writeSeed(folder, QStringLiteral("splicing"), BackupSamples::splicing().toBytes());
    FuzzSupport::writeSeed(folder, QStringLiteral("matrix"), BackupSamples::matrix().toBytes());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::application();
    FuzzSupport::writeSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (qint64(size) > BackupFile::kMaxSize)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    BackupFile file;
    if (file.read(bytes) != BackupFile::Status::Valid)
        return 0;
    BackupFile::Limits limits;
    limits.inputs = 80;
    limits.outputs = 80;
    file.contentProblem(limits);
    const QByteArray once = file.toBytes();
    BackupFile again;
    check(again.read(once) == BackupFile::Status::Valid, "a backup that reads writes back readable");
    check(again.toBytes() == once, "a backup writes back the same twice");
    return 0;
}
