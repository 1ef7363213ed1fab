#ifndef BITLISTCLASS_H
#define BITLISTCLASS_H

#include "edidmodel_export.h"

// A set of flags stored as bits, most significant bit first (bit i is bit 7 - i % 8 of
// byte i / 8), with the bits that may be set and one level of undo and redo.
class EDIDMODEL_EXPORT BitListClass
{
public:
    BitListClass(int byteCount, const unsigned char *possible);
    BitListClass(const BitListClass &other);
    BitListClass &operator=(const BitListClass &other);
    ~BitListClass();

    bool Copy(const BitListClass &other);
    void Delete();

    int GetByteCount() const;
    int GetBitCount() const;
    bool Get(int index) const;
    bool Set(int index, bool on);

    bool AllPossible();
    bool All();
    bool NonePossible();
    bool None();
    bool UpdateUndo();
    bool UndoPossible();
    bool Undo();
    bool RedoPossible();
    bool Redo();

private:
    bool Differ(const unsigned char *a, const unsigned char *b) const;

    int ByteCount;
    int BitCount;
    unsigned char *Possible;
    unsigned char *Current;
    unsigned char *UndoBits;
    unsigned char *RedoBits;
};

#endif
