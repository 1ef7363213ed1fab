/*
 * Declares the base for lists whose items are stored as bytes, with the limits, editing steps and
 * undo handling that derived lists can override. Three pairs of a count and a size describe three
 * buffers of BufferSize bytes, which the object owns and its destructor frees.
 */
#ifndef LISTCLASS_H
#define LISTCLASS_H

#include "edidmodel_export.h"

#include "ItemClass.h"

// A list of items kept as byte images in fixed-size slots, with one level of undo and redo.
class EDIDMODEL_EXPORT ListClass
{
public:
    ListClass(int capacity, int slotSize);
    ListClass(const ListClass &other);
    ListClass &operator=(const ListClass &other);

    bool Copy(const ListClass &other);
    // Releases the buffers, unlike Delete(int), which removes one item.
    void Delete();
    static bool ExchangeData(unsigned char *a, unsigned char *b, int count);

    virtual ~ListClass();
    virtual int GetCount();
    virtual int GetMaxCount();
    virtual int GetSize();
    virtual int GetMaxSize();
    virtual int GetSlotSize(int index);
    virtual int GetMaxSlotSize(int index);
    virtual int GetSlotsLeft();
    virtual int GetBytesLeft();
    virtual bool GetSlotsLeftText(const char *prefix, char *text, int size);
    virtual bool GetBytesLeftText(const char *prefix, char *text, int size);
    virtual bool UpdateSize();
    virtual bool SetMaxCount(int count);
    virtual bool SetMaxSize(int size);
    virtual bool AddPossible();
    virtual bool Add(ItemClass &item);
    virtual bool EditPossible(int index);
    virtual bool Get(int index, ItemClass &item);
    virtual bool Set(int index, ItemClass &item);
    virtual bool DeletePossible(int index);
    virtual bool Delete(int index);
    virtual bool DeleteAllPossible();
    virtual bool DeleteAll();
    virtual bool UpdateUndo();
    virtual bool UndoPossible();
    virtual bool Undo();
    virtual bool RedoPossible();
    virtual bool Redo();
    virtual bool ExchangePossible(int index1, int index2);
    virtual bool Exchange(int index1, int index2);

protected:
    // Does no bounds check: the caller must have tested index and Data.
    unsigned char *Slot(int index);
    bool Equal(const unsigned char *a, const unsigned char *b) const;

    int Count;
    int UndoCount;
    int RedoCount;
    // The current limit, which SetMaxCount moves but keeps at or below Capacity.
    int MaxCount;
    int Capacity;
    int SlotSize;
    int Size;
    int UndoSize;
    int RedoSize;
    int MaxSize;
    // Must stay declared before the buffers: members are initialised in this order and the
    // constructor sizes the buffers from it.
    int BufferSize;
    unsigned char *Data;
    unsigned char *UndoData;
    unsigned char *RedoData;
};

#endif
