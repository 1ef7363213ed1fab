#ifndef EXTENSIONBLOCKCLASS_H
#define EXTENSIONBLOCKCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

#include "CEADataListClass.h"
#include "ColorFormatListClass.h"
#include "DIDDataListClass.h"
#include "DetailedResolutionListClass.h"
#include "ItemClass.h"
#include "StandardResolutionListClass.h"

// One 128-byte EDID extension block: CTA-861 (tag 02h), VTB-EXT (10h) and DisplayID
// (70h) blocks are split into the lists that edit them and rebuilt from those lists; a
// block of tag 00h is written back empty and every other tag passes through byte for byte.
class EDIDMODEL_EXPORT ExtensionBlockClass : public ItemClass
{
public:
    static const int BlockSize = 128;

    ExtensionBlockClass();
    ExtensionBlockClass(const ExtensionBlockClass &other);
    ExtensionBlockClass &operator=(const ExtensionBlockClass &other);
    ~ExtensionBlockClass();
    bool Copy(const ExtensionBlockClass &other);

    bool Read(const unsigned char *data, int length) override;
    bool Write(unsigned char *data, int length) override;

    bool ExtensionInit();
    bool ExtensionRead();
    bool ExtensionWrite();
    bool ReadType();
    int GetType() const;
    bool IsValidType() const;
    bool IsSupported() const;
    bool SetType(int type);
    static bool GetTypeText(int index, char *text, int size);
    bool GetText(char *text, int size);
    int ExtensionGetBytesLeft();

    DetailedResolutionListClass &DetailedResolutions();
    CEADataListClass &CEAData();
    StandardResolutionListClass &StandardResolutions();
    DIDDataListClass &DIDData();
    ColorFormatListClass &ColorFormats();

    bool DetailedInit();
    bool CEADataInit();
    bool ColorFormatsInit();
    bool StandardInit();
    bool DIDDataInit();
    bool DetailedRead();
    bool CEADataRead();
    bool ColorFormatsRead();
    bool StandardRead();
    bool DIDDataRead();
    bool DetailedWrite();
    bool CEADataWrite();
    bool ColorFormatsWrite();
    bool StandardWrite();
    bool DIDDataWrite();
    bool DIDDataChecksum(int n);
    bool DetailedGetExtensionText(int index, char *text, int size);

    bool ExtensionCopyPossible();
    bool ExtensionCopy();
    bool ExtensionPastePossible();
    bool ExtensionPaste();
    bool ExtensionResetPossible();
    bool ExtensionReset();

    const unsigned char *GetBlock() const;

    static const int MinType = 0;
    static const int MaxType = 4;
    static const char *const TypeText[5];

private:
    bool ReadLists(bool takeUndo);
    bool ReadCTADetailed();
    bool ReadCTAData();
    bool ReadVTBDetailed();
    bool ReadVTBStandard();
    bool ReadDID();
    unsigned char DerivedFlags();
    static unsigned char *Clipboard(bool allocate);

    unsigned char ResetBlock[BlockSize];
    unsigned char CurrentBlock[BlockSize];
    int Type;
    ColorFormatListClass ColorFormatList;
    DetailedResolutionListClass DetailedList;
    CEADataListClass DataBlocks;
    StandardResolutionListClass StandardList;
    DIDDataListClass DisplayIDData;
    // What the last read found beside the lists: the type, CTA-861 byte 1 (revision) and
    // byte 3 (flags and native count) or the DisplayID version, and the flags the lists gave
    // then. A flag stays as read until the lists say otherwise; a block that was never read
    // (TypeRead -1) or whose type was changed gets them from the lists.
    int TypeRead;
    unsigned char VersionRead;
    unsigned char FlagsRead;
    unsigned char FlagsDerivedRead;
};

#endif
