#ifndef ESTABLISHEDRESOLUTIONLISTCLASS_H
#define ESTABLISHEDRESOLUTIONLISTCLASS_H

#include "edidmodel_export.h"

#include "BitListClass.h"

// Established timings I and II, base-block bytes 35-37 (VESA E-EDID 1.4, 3.8); only the
// eleven timings of the possible mask 2F CF 00 are kept when read.
class EDIDMODEL_EXPORT EstablishedResolutionListClass
{
public:
    EstablishedResolutionListClass();

    bool Read(const unsigned char *data, int length);
    bool Write(unsigned char *data, int length);
    bool Get(int index) const;
    bool Set(int index, bool on);
    BitListClass &Bits();

    static const unsigned char PossibleMask[3];

private:
    BitListClass List;
};

#endif
