/*
 * Converts three bytes to and from 24 on/off entries, with entry 0 in the top bit of the first
 * byte. Read and Write use the same bit order, and the mask is applied while reading.
 */
#include "EstablishedResolutionListClass.h"

const unsigned char EstablishedResolutionListClass::PossibleMask[3] = {0x2F, 0xCF, 0x00};

EstablishedResolutionListClass::EstablishedResolutionListClass()
    : List(3, PossibleMask)
{
}

bool EstablishedResolutionListClass::Read(const unsigned char *data, int length)
{
    if (data == nullptr || length < 3)
        return false;
    for (int index = 0; index < 24; index++) {
        // Index 8 tests 0x80 of byte 1, which the mask lets through; index 10 tests 0x20 there,
        // which 0xCF lacks, so it reads as off. Indexes 16 to 23 also read as off.
        const unsigned char bit = static_cast<unsigned char>(0x80 >> (index % 8));
        List.Set(index, (data[index / 8] & PossibleMask[index / 8] & bit) != 0);
    }
    return true;
}

bool EstablishedResolutionListClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || length < 3)
        return false;
    for (int byte = 0; byte < 3; byte++) {
        unsigned char value = 0;
        for (int bit = 0; bit < 8; bit++) {
            if (List.Get(8 * byte + bit))
                value |= static_cast<unsigned char>(0x80 >> bit);
        }
        data[byte] = value;
    }
    return true;
}

bool EstablishedResolutionListClass::Get(int index) const
{
    if (index < 0 || index >= 24)
        return false;
    return List.Get(index);
}

bool EstablishedResolutionListClass::Set(int index, bool on)
{
    if (index < 0 || index >= 24)
        return false;
    return List.Set(index, on);
}

BitListClass &EstablishedResolutionListClass::Bits()
{
    return List;
}
