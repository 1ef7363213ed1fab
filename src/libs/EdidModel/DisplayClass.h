#ifndef DISPLAYCLASS_H
#define DISPLAYCLASS_H

#include "edidmodel_export.h"

#include "DetailedResolutionListClass.h"
#include "EstablishedResolutionListClass.h"
#include "ExtensionBlockListClass.h"
#include "PropertiesClass.h"
#include "StandardResolutionListClass.h"

#include <cstdio>

#ifdef QT_CORE_LIB
#include <QString>
#endif

class DetailedResolutionClass;
class EDIDListClass;

// One display's EDID image (base block and up to seven extension blocks, 1024 bytes) kept in
// step with the lists and properties that edit it, and its files in several forms.
//
// Only structural faults (no file, too short for a block, no EDID header) stop an import;
// other deviations (bad checksums, a count that does not match the blocks, timings the model
// cannot hold) are accepted and noted as findings of the last import.
class EDIDMODEL_EXPORT DisplayClass
{
public:
    static const int ImageSize = 1024;
    static const int BlockSize = 128;
    static const int MaxFindings = 16;
    static const int FindingSize = 96;
    // Text forms (hexadecimal, CSV, table, INF) of an EDID are a few kilobytes; a larger
    // file is read only as raw bytes, so hostile input costs bounded time and memory.
    static const long MaxTextFileSize = 1L << 20;

    DisplayClass();
    ~DisplayClass();
    DisplayClass(const DisplayClass &) = delete;
    DisplayClass &operator=(const DisplayClass &) = delete;

    bool DisplayWrite();
    bool CalculateChecksums();
    bool ClearChecksums();
    DetailedResolutionListClass &DetailedResolutions();
    StandardResolutionListClass &StandardResolutions();
    EstablishedResolutionListClass &EstablishedResolutions();
    ExtensionBlockListClass &ExtensionBlocks();
    PropertiesClass &Properties();
    bool GetProperties(PropertiesClass &properties) const;
    bool SetProperties(const PropertiesClass &properties);

    bool DisplayRead();
    bool DisplayInit();
    bool DetailedRead();
    bool StandardRead();
    bool EstablishedRead();
    bool ExtensionRead();
    bool DetailedInit();
    bool StandardInit();
    bool EstablishedInit();
    bool ExtensionInit();
    bool DetailedWrite();
    bool StandardWrite();
    bool EstablishedWrite();
    bool ExtensionWrite();

    static bool IsValidData(const unsigned char *data);
    bool IsDigital() const;
    bool GetNative(DetailedResolutionClass &timing);
    bool DetailedGetStandardText(int index, char *text, int size);

    bool GetDeviceID(char *text, int size) const;
    bool GetInstanceID(char *text, int size) const;
    bool GetDriverName(char *text, int size) const;
    bool GetActiveStatus() const;
    bool GetOverrideStatus() const;
    bool Load(const char *deviceID, const char *instanceID);
    bool LoadDriverName();
    bool LoadActiveStatus();
    bool LoadActiveData();
    bool LoadOverrideData();
    bool LoadDefaultData();
    bool SaveActiveData();
    bool SaveOverrideData();
    bool DeleteData();
    bool Init();
    static bool FixData(unsigned char *image, bool override);
    bool Save();

    bool DisplayCopyPossible();
    bool DisplayCopy();
    bool DisplayPastePossible();
    bool DisplayPaste();
    bool DisplayDeletePossible() const;
    bool DisplayDelete();
    bool DisplayRestore();

    bool MatchFullActive(EDIDListClass &list);
    bool MatchFullOverride(EDIDListClass &list);
    bool MatchPartialOverride(EDIDListClass &list);
    bool MatchFirstActive(EDIDListClass &list);

    bool GetText(char *text, int size, bool status) const;
    static bool Compare(DisplayClass *first, DisplayClass *second);

    // Files (fileName in UTF-8).
    bool Import(const char *fileName, bool complete);
    bool ImportFile(FILE *file, bool complete, const char *pattern);
    bool ImportINF(FILE *file, bool complete);
    bool ImportEXE(FILE *file, bool complete);
    bool Export(const char *fileName, int type, const char *model);
    bool ExportFile(FILE *file, int type, const char *model);
    static const char *GetImportFormats();
    static const char *GetExportFormats();
    // Export type (1 BIN ... 6 EXE) of a file name by its suffix; 0 for any other suffix.
    static int GetExportType(const char *fileName);
#ifdef QT_CORE_LIB
    bool Import(const QString &fileName, bool complete)
    {
        return Import(fileName.toUtf8().constData(), complete);
    }
    bool Export(const QString &fileName, int type, const char *model)
    {
        return Export(fileName.toUtf8().constData(), type, model);
    }
#endif

    // Findings of the last import.
    int GetFindingCount() const;
    bool GetFindingText(int index, char *text, int size) const;

    // The working image (1024 bytes) and the active image.
    const unsigned char *GetData() const;
    unsigned char *GetWorkingData();
    const unsigned char *GetActiveData() const;

    // The magic that opens the data-only container written by export type 6.
    static const char ContainerMagic[16];

private:
    struct TakeState
    {
        bool Any = false;
        bool Base = false;
    };
    bool TakeBlock(int number, const unsigned char *bytes, bool complete, TakeState &state);
    bool FitImageSizes();
    void ClearFindings();
    void AddFinding(const char *text);
    void CollectFindings();
    bool WriteForm(FILE *file, int type, const unsigned char *source, int blocks, const char *model);
    static unsigned char *ClipboardData(bool allocate);
    static PropertiesClass &ClipboardProperties();

    unsigned char ActiveData[ImageSize];
    unsigned char Data[ImageSize];
    unsigned char InitialData[ImageSize];
    // The working image as the lists last read it: tells a detailed timing whose image size
    // was read from one that is new or was edited.
    unsigned char ReadData[ImageSize];
    char DeviceID[256];
    char InstanceID[256];
    char DriverName[256];
    bool ActiveStatus;
    bool OverrideStatus;
    bool Matched;
    bool Deleted;
    bool RestartRequired;
    PropertiesClass ActiveProperties;
    PropertiesClass CurrentProperties;
    PropertiesClass InitialProperties;
    DetailedResolutionListClass DetailedList;
    StandardResolutionListClass StandardList;
    EstablishedResolutionListClass EstablishedList;
    ExtensionBlockListClass ExtensionList;
    int FindingCount;
    char Findings[MaxFindings][FindingSize];
};

#endif
