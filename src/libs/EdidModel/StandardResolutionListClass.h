#ifndef STANDARDRESOLUTIONLISTCLASS_H
#define STANDARDRESOLUTIONLISTCLASS_H

#include "edidmodel_export.h"

#include "ListClass.h"

// Two-byte standard timings: bytes 38-53 of a base block and the standard-timing descriptors
// (tag FAh) in its descriptor slots, or the timings of a VTB-EXT block.
class EDIDMODEL_EXPORT StandardResolutionListClass : public ListClass
{
public:
    explicit StandardResolutionListClass(int capacity);
    ~StandardResolutionListClass() override;

    // data points at base-block byte 38, length 64 (bytes 38 to 101 and on to 125).
    bool Read(const unsigned char *data, int length);
    bool Write(unsigned char *data, int length);
    bool ReadExtension(const unsigned char *data, int length);
    bool WriteExtension(unsigned char *data, int length);

private:
    void TakePair(const unsigned char *pair);
};

#endif
