#ifndef DIDDATALISTCLASS_H
#define DIDDATALISTCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

#include "DataBlockListClass.h"

// The data blocks of a DisplayID section (DisplayID 1.3, 4 and 2.0, 4): one block per
// 121-byte slot as stored, tag, revision and payload length first.
class EDIDMODEL_EXPORT DIDDataListClass : public DataBlockListClass
{
public:
    explicit DIDDataListClass(int capacity);
    ~DIDDataListClass() override;

    bool Read(const unsigned char *data, int length);
    int GetSlotType(int index);
    int GetSlotSize(int index) override;
    bool SetVersion(int version);
    int GetVersion() const;
    bool AddPossible() override;
    bool EditPossible(int index) override;
    bool GetSlotTypeText(int index, char *text, int size);
    bool GetSlotInfoText(int index, char *text, int size);

    static const char *const SlotTypeText[35];

private:
    int Version;
};

#endif
