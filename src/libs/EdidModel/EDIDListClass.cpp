/*
 * Keeps an owning list of 1024-byte images and pairs them with the images of displays. Each match
 * method scans from the front, removes the first entry that fits and returns true, so one entry
 * answers one call and duplicates can answer later ones. Except for the full active match, a hit
 * also copies the entry's extension blocks into the caller's active buffer before removal.
 */
#include "EDIDListClass.h"

#include <cstring>

static const int BlockSize = 128;

EDIDListClass::EDIDListClass()
    : Count(0)
{
}

EDIDListClass::EDIDListClass(const EDIDListClass &other)
    : Count(0)
{
    *this = other;
}

EDIDListClass &EDIDListClass::operator=(const EDIDListClass &other)
{
    // Without this check, clearing Images would destroy the very images about to be copied.
    if (this == &other)
        return *this;
    Images.clear();
    Count = 0;
    for (const auto &image : other.Images)
        Add(image.get());
    return *this;
}

bool EDIDListClass::Add(const unsigned char *image)
{
    if (image == nullptr)
        return false;
    std::unique_ptr<unsigned char[]> copy(new unsigned char[ImageSize]);
    memcpy(copy.get(), image, ImageSize);
    Images.push_back(std::move(copy));
    Count = static_cast<int>(Images.size());
    return true;
}

bool EDIDListClass::Delete(int index)
{
    if (index < 0 || index >= Count)
        return false;
    Images.erase(Images.begin() + index);
    Count = static_cast<int>(Images.size());
    return true;
}

int EDIDListClass::GetCount() const
{
    return Count;
}

// The pointer is borrowed: it stays valid until that entry is deleted or the list is assigned to
// or destroyed. Adding entries does not move the arrays.
const unsigned char *EDIDListClass::GetImage(int index) const
{
    return index >= 0 && index < Count ? Images[static_cast<size_t>(index)].get() : nullptr;
}

bool EDIDListClass::TakeExtensions(int index, unsigned char *active)
{
    // Copies bytes 128 to 1023 and must precede Delete, which frees the source. Callers have
    // already checked index and active.
    memcpy(active + BlockSize, Images[static_cast<size_t>(index)].get() + BlockSize, ImageSize - BlockSize);
    return Delete(index);
}

bool EDIDListClass::MatchFullActive(const unsigned char *image)
{
    if (image == nullptr)
        return false;
    for (int index = 0; index < Count; index++)
        if (memcmp(Images[static_cast<size_t>(index)].get(), image, ImageSize) == 0)
            return Delete(index);
    return false;
}

bool EDIDListClass::MatchFullOverride(unsigned char *active, const unsigned char *override)
{
    if (active == nullptr || override == nullptr)
        return false;
    for (int index = 0; index < Count; index++) {
        const unsigned char *image = Images[static_cast<size_t>(index)].get();
        if (memcmp(image, active, BlockSize) == 0
            && memcmp(image + BlockSize, override + BlockSize, ImageSize - BlockSize) == 0)
            return TakeExtensions(index, active);
    }
    return false;
}

bool EDIDListClass::MatchPartialOverride(unsigned char *active, const unsigned char *override)
{
    if (active == nullptr || override == nullptr)
        return false;
    for (int index = 0; index < Count; index++) {
        const unsigned char *image = Images[static_cast<size_t>(index)].get();
        if (memcmp(image, active, BlockSize) != 0)
            continue;
        int compared = 0;
        bool equal = true;
        for (int block = 1; block < ImageSize / BlockSize && equal; block++) {
            const unsigned char *ours = image + block * BlockSize;
            const unsigned char *theirs = override + block * BlockSize;
            // A block whose first byte is 0 on either side is skipped, so an image using blocks 1
            // and 2 matches an override that has only block 1.
            if (ours[0] == 0 || theirs[0] == 0)
                continue;
            compared++;
            equal = memcmp(ours, theirs, BlockSize) == 0;
        }
        // At least one block must have been compared, or an equal base block alone would count as
        // a match.
        if (equal && compared > 0)
            return TakeExtensions(index, active);
    }
    return false;
}

bool EDIDListClass::MatchFirstActive(unsigned char *active)
{
    if (active == nullptr)
        return false;
    for (int index = 0; index < Count; index++)
        if (memcmp(Images[static_cast<size_t>(index)].get(), active, BlockSize) == 0)
            return TakeExtensions(index, active);
    return false;
}
