#ifndef EDIDLISTCLASS_H
#define EDIDLISTCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

#include <memory>
#include <vector>

// Whole 1024-byte EDID images (base block and up to seven extension blocks), matched
// against the active and override images of a display.
class EDIDMODEL_EXPORT EDIDListClass
{
public:
    static const int ImageSize = 1024;

    EDIDListClass();
    EDIDListClass(const EDIDListClass &other);
    EDIDListClass &operator=(const EDIDListClass &other);

    bool Add(const unsigned char *image);
    bool Delete(int index);
    int GetCount() const;
    const unsigned char *GetImage(int index) const;

    bool MatchFullActive(const unsigned char *image);
    bool MatchFullOverride(unsigned char *active, const unsigned char *override);
    bool MatchPartialOverride(unsigned char *active, const unsigned char *override);
    bool MatchFirstActive(unsigned char *active);

private:
    bool TakeExtensions(int index, unsigned char *active);

    std::vector<std::unique_ptr<unsigned char[]>> Images;
    int Count;
};

#endif
