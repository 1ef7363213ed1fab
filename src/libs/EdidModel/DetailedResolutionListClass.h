#ifndef DETAILEDRESOLUTIONLISTCLASS_H
#define DETAILEDRESOLUTIONLISTCLASS_H

#include "edidmodel_export.h"

#include "ListClass.h"

class DetailedResolutionClass;

// The detailed timing descriptors of a block, one 18-byte descriptor per slot, packed from
// slot 0 (VESA E-EDID 1.4, 3.10.2). Four slots in a base block, six in an extension block.
class EDIDMODEL_EXPORT DetailedResolutionListClass : public ListClass
{
public:
    explicit DetailedResolutionListClass(int capacity);
    ~DetailedResolutionListClass() override;

    bool Read(const unsigned char *data, int length);
    bool Write(unsigned char *data, int length);
    bool GetNative(DetailedResolutionClass &item);
    bool GetStandardText(int index, char *text, int size, int slotsLeft);
    bool GetExtensionText(int index, char *text, int size, int bytesLeft);
    bool GetExtensionStandardText(int index, char *text, int size, int slotsLeft);

private:
    bool GivenUpText(int index, char *text, int size, const char *format, int whole, int left);
};

#endif
