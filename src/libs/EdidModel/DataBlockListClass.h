#ifndef DATABLOCKLISTCLASS_H
#define DATABLOCKLISTCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

#include "ListClass.h"

// A list of variable-length data blocks, one block per slot as stored: the size of a slot is
// what its header says (GetSlotSize of the subclass), not the slot size, and the maximum
// count and the maximum size are limited apart from each other.
class EDIDMODEL_EXPORT DataBlockListClass : public ListClass
{
public:
    DataBlockListClass(int capacity, int slotSize);
    ~DataBlockListClass() override;

    bool Write(unsigned char *data, int length);
    const unsigned char *GetSlotData(int index);
    bool UpdateSize() override;
    bool SetMaxCount(int count) override;
    bool SetMaxSize(int size) override;
};

#endif
