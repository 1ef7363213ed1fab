#ifndef ITEMCLASS_H
#define ITEMCLASS_H

#include "edidmodel_export.h"

// An item of a slot list: a timing or a block that is kept in a list as its byte image.
class EDIDMODEL_EXPORT ItemClass
{
public:
    // Takes the item from bytes; true when they hold a valid item.
    virtual bool Read(const unsigned char *data, int length) = 0;
    // Stores the item; false when it does not fit or is invalid.
    virtual bool Write(unsigned char *data, int length) = 0;

protected:
    ~ItemClass() = default;
};

#endif
