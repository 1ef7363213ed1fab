#ifndef EXTENSIONBLOCKLISTCLASS_H
#define EXTENSIONBLOCKLISTCLASS_H

#include "edidmodel_export.h"

#include "ListClass.h"

// The extension blocks of a display as normalised 128-byte images: base-block byte 126
// (the count) and bytes 128 to 1023.
class EDIDMODEL_EXPORT ExtensionBlockListClass : public ListClass
{
public:
    explicit ExtensionBlockListClass(int capacity);
    ~ExtensionBlockListClass() override;

    // data points at base-block byte 126; length 898 covers bytes 126 to 1023.
    bool Read(const unsigned char *data, int length);
    bool Write(unsigned char *data, int length);
    static bool WriteBlankExtension(unsigned char *data, int length);
    bool EditPossible(int index) override;
    const unsigned char *GetBlock(int index);
};

#endif
