#ifndef CEADATALISTCLASS_H
#define CEADATALISTCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

#include "DataBlockListClass.h"

// The data block collection of a CTA-861 extension block (CTA-861-H, 7.4): one data block
// per 32-byte slot as stored, header byte first.
class EDIDMODEL_EXPORT CEADataListClass : public DataBlockListClass
{
public:
    explicit CEADataListClass(int capacity);
    ~CEADataListClass() override;

    bool Read(const unsigned char *data, int length);
    // The same, but the last block that starts inside the length may run on up to reach bytes
    // (as a reader that takes every block to its own length sees it); reach <= length cuts it.
    bool Read(const unsigned char *data, int length, int reach);
    int GetSlotType(int index);
    int GetSlotSize(int index) override;
    bool GetSlotTypeText(int index, char *text, int size);
    bool GetSlotInfoText(int index, char *text, int size);
    bool EditPossible(int index) override;
    bool HDMISupported();
    bool HDMI2Supported();
    bool HDMI21Supported();
    bool AudioSupported();
    bool UnderscanSupported();

    static const char *const SlotTypeText[33];

private:
    bool HasType(int type);
};

#endif
