/*
 * Exercises a slot-based list container, a bit list and an EDID image list through their public
 * calls. TagItem supplies a tiny item that can be refused, and tags() turns a list's content into
 * a vector so that a test can compare the whole state after a step. Each test builds its own
 * lists, so nothing passes from one test to the next. The undo checks depend on call order:
 * UpdateUndo() takes a snapshot, a later edit makes the list differ from it, and Undo() and Redo()
 * then move between the two states.
 */
#include "BitListClass.h"
#include "EDIDListClass.h"
#include "ListClass.h"

#include <QtTest>

#include <cstring>

namespace {

// A 4-byte item: a tag byte and three payload bytes; a zero tag is no item.
class TagItem : public ItemClass
{
public:
    explicit TagItem(unsigned char tag = 0)
        : Tag(tag)
    {
    }
    bool Read(const unsigned char *data, int length) override
    {
        // A refused read returns before Tag is assigned, so the item keeps the value it had.
        if (data == nullptr || length < 4 || data[0] == 0)
            return false;
        Tag = data[0];
        return true;
    }
    bool Write(unsigned char *data, int length) override
    {
        if (data == nullptr || length < 4 || Tag == 0)
            return false;
        data[0] = Tag;
        // The payload is the tag plus one, so items with different tags differ in all four bytes;
        // the cast wraps tag 255 to payload 0.
        data[1] = data[2] = data[3] = static_cast<unsigned char>(Tag + 1);
        return true;
    }
    unsigned char Tag;
};

// Reads the items back through Get() with a fresh TagItem for each index, so a failed read cannot
// show the tag of the item before it.
QVector<int> tags(ListClass &list)
{
    QVector<int> result;
    for (int index = 0; index < list.GetCount(); index++) {
        TagItem item;
        // Tags are unsigned, so -1 cannot be mistaken for an item and marks a slot that Get()
        // refused.
        result << (list.Get(index, item) ? item.Tag : -1);
    }
    return result;
}

// Builds a full-size image whose first 128 bytes hold fill and whose remaining bytes hold
// extensionFill. An extensionFill of 0 means "not given": the whole image then holds fill, and a
// caller that wants zeroed extensions has to clear them itself.
QByteArray image(unsigned char fill, unsigned char extensionFill = 0)
{
    QByteArray bytes(EDIDListClass::ImageSize, static_cast<char>(fill));
    if (extensionFill != 0)
        memset(bytes.data() + 128, extensionFill, EDIDListClass::ImageSize - 128);
    return bytes;
}

// The pointer is borrowed from the array, so it is valid only while that array lives and is not
// modified.
const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

} // namespace

class tst_ListClass : public QObject
{
    Q_OBJECT

private slots:
    void constructionAndCounts();
    void addGetSetDelete();
    void refusedItemLeavesCount();
    void maxCount();
    void slotsLeftText();
    void exchange();
    void undoRedo();
    void copyIsDeep();
    void bitList();
    void edidListMatching();
};

void tst_ListClass::constructionAndCounts()
{
    ListClass list(4, 18);
    QCOMPARE(list.GetCount(), 0);
    QCOMPARE(list.GetMaxCount(), 4);
    // Sizes are slots times slot size: 4 x 18 = 72 bytes.
    QCOMPARE(list.GetMaxSize(), 72);
    QCOMPARE(list.GetSlotsLeft(), 4);
    QCOMPARE(list.GetBytesLeft(), 72);
    // The slot capacity is reported even while the slot is unused, whereas the used size stays 0
    // until an item is there.
    QCOMPARE(list.GetMaxSlotSize(0), 18);
    QCOMPARE(list.GetSlotSize(0), 0);
    QVERIFY(list.AddPossible());
    QVERIFY(!list.DeleteAllPossible());
}

void tst_ListClass::addGetSetDelete()
{
    ListClass list(3, 4);
    TagItem a(1), b(2), c(3);
    QVERIFY(list.Add(a) && list.Add(b) && list.Add(c));
    QCOMPARE(tags(list), QVector<int>({1, 2, 3}));
    QCOMPARE(list.GetSize(), 12);
    QVERIFY(!list.AddPossible());
    TagItem d(4);
    QVERIFY(!list.Add(d));

    QVERIFY(list.Set(1, d));
    QCOMPARE(tags(list), QVector<int>({1, 4, 3}));
    // Three items use indices 0 to 2, so index 3 is refused: Set() replaces items and does not
    // append.
    QVERIFY(!list.Set(3, d));
    QVERIFY(!list.Get(-1, d));

    // Deleting the first item moves the others down, so {1, 4, 3} becomes {4, 3} and the size
    // falls from 12 to 8 bytes.
    QVERIFY(list.Delete(0));
    QCOMPARE(tags(list), QVector<int>({4, 3}));
    QCOMPARE(list.GetSize(), 8);
    QVERIFY(!list.Delete(2));
    // The freed slot is zeroed, so the list holds no stale bytes behind its count.
    QVERIFY(list.UpdateUndo());
    // The snapshot just taken still holds two items, so emptying the list leaves something to
    // undo.
    QVERIFY(list.DeleteAll());
    QCOMPARE(list.GetCount(), 0);
    QVERIFY(list.UndoPossible());
}

void tst_ListClass::refusedItemLeavesCount()
{
    ListClass list(2, 4);
    TagItem empty(0);
    // TagItem::Write() fails for tag 0, and the count must not grow for an item that was never
    // written.
    QVERIFY(!list.Add(empty));
    QCOMPARE(list.GetCount(), 0);
    // A slot too small for the item refuses it as well.
    ListClass tiny(2, 3);
    TagItem item(5);
    QVERIFY(!tiny.Add(item));
    QCOMPARE(tiny.GetCount(), 0);
}

void tst_ListClass::maxCount()
{
    ListClass list(4, 4);
    TagItem a(1), b(2);
    list.Add(a);
    list.Add(b);
    // Two items are stored, so a limit of one is refused and the old limit stays.
    QVERIFY(!list.SetMaxCount(1));
    QCOMPARE(list.GetMaxCount(), 4);
    // A limit above the four slots the list was built with is accepted but cut to 4.
    QVERIFY(list.SetMaxCount(9));
    QCOMPARE(list.GetMaxCount(), 4);
    // 11 bytes hold two whole 4-byte slots, so the limit becomes 2 and the maximum size 8, not 11.
    QVERIFY(list.SetMaxSize(11));
    QCOMPARE(list.GetMaxCount(), 2);
    QCOMPARE(list.GetMaxSize(), 8);
    QVERIFY(!list.AddPossible());
    // Index 2 now lies past the limit, so it has no capacity, although the list was built with
    // four slots.
    QCOMPARE(list.GetMaxSlotSize(2), 0);
}

void tst_ListClass::slotsLeftText()
{
    ListClass list(2, 4);
    char text[64];
    QVERIFY(list.GetSlotsLeftText("Detailed ", text, sizeof text));
    QCOMPARE(QByteArray(text), QByteArray("Detailed (2 slots left) "));
    // One of the two slots is now taken, which checks the singular "slot" and leaves 4 bytes.
    TagItem a(1);
    list.Add(a);
    QVERIFY(list.GetSlotsLeftText("", text, sizeof text));
    QCOMPARE(QByteArray(text), QByteArray("(1 slot left) "));
    QVERIFY(list.GetBytesLeftText("", text, sizeof text));
    QCOMPARE(QByteArray(text), QByteArray("(4 bytes left) "));
    // A limit equal to the current count is allowed and leaves no free bytes.
    QVERIFY(list.SetMaxCount(1));
    QVERIFY(list.GetBytesLeftText("", text, sizeof text));
    QCOMPARE(QByteArray(text), QByteArray("(0 bytes left) "));
    // At zero the slot text has its own wording, "no space left", unlike the byte text, which
    // prints "0 bytes".
    ListClass none(0, 4);
    QVERIFY(none.GetSlotsLeftText("x", text, sizeof text));
    QCOMPARE(QByteArray(text), QByteArray("x(no space left) "));
}

void tst_ListClass::exchange()
{
    ListClass list(4, 4);
    TagItem a(1), b(2), c(3);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    // Exchanging an item with itself succeeds and changes nothing.
    QVERIFY(list.Exchange(2, 2));
    QCOMPARE(tags(list), QVector<int>({1, 2, 3}));
    QVERIFY(!list.Exchange(0, list.GetCount()));
    QVERIFY(list.Exchange(0, 2));
    QCOMPARE(tags(list), QVector<int>({3, 2, 1}));
    unsigned char x[2] = {1, 2};
    QVERIFY(!ListClass::ExchangeData(x, nullptr, 2));
    // A length of 0 is a successful no-op; with length 1 the two bytes trade places and x[0]
    // becomes 2.
    QVERIFY(ListClass::ExchangeData(x, x + 1, 0));
    QVERIFY(ListClass::ExchangeData(x, x + 1, 1));
    QCOMPARE(x[0], 2);
}

void tst_ListClass::undoRedo()
{
    ListClass list(4, 4);
    TagItem a(1), b(2);
    list.Add(a);
    QVERIFY(list.UpdateUndo());
    // Right after the snapshot the list equals it, so there is nothing to undo; undo depends on a
    // difference, not on the snapshot being there.
    QVERIFY(!list.UndoPossible());
    QVERIFY(!list.RedoPossible());
    list.Add(b);
    QVERIFY(list.UndoPossible());
    QVERIFY(list.Undo());
    QCOMPARE(tags(list), QVector<int>({1}));
    QCOMPARE(list.GetSize(), 4);
    QVERIFY(!list.UndoPossible());
    QVERIFY(list.RedoPossible());
    QVERIFY(list.Redo());
    QCOMPARE(tags(list), QVector<int>({1, 2}));
    // The replaced state became the undo state again.
    QVERIFY(list.UndoPossible());
    QVERIFY(list.Undo());
    QCOMPARE(list.GetCount(), 1);

    // An edit in place (same count, other bytes) is undoable too.
    list.UpdateUndo();
    TagItem c(9);
    list.Set(0, c);
    QVERIFY(list.UndoPossible());
    list.Undo();
    QCOMPARE(tags(list), QVector<int>({1}));
}

void tst_ListClass::copyIsDeep()
{
    ListClass list(2, 4);
    TagItem a(1);
    list.Add(a);
    ListClass copy(list);
    TagItem b(7);
    copy.Set(0, b);
    QCOMPARE(tags(list), QVector<int>({1}));
    QCOMPARE(tags(copy), QVector<int>({7}));
    ListClass assigned(9, 9);
    // Assignment takes over the source's capacity as well as its items, so the 9 x 9 list ends
    // with two slots.
    assigned = copy;
    QCOMPARE(assigned.GetMaxCount(), 2);
    QCOMPARE(tags(assigned), QVector<int>({7}));
    // A list whose buffers were freed refuses every edit instead of touching them.
    assigned.Delete();
    QVERIFY(!assigned.Add(a));
    QVERIFY(!assigned.Get(0, a));
    // Equal indices succeed on a live list, so this refusal comes from the freed buffers.
    QVERIFY(!assigned.Exchange(0, 0));
    QVERIFY(!assigned.Undo());
}

void tst_ListClass::bitList()
{
    // The mask marks the bits that All() may set. Index 0 is the top bit of byte 0, so index 2 is
    // bit 5 (0x20), and 0x2F contains it.
    const unsigned char mask[3] = {0x2F, 0xCF, 0x00};
    BitListClass bits(3, mask);
    QCOMPARE(bits.GetBitCount(), 24);
    QVERIFY(bits.AllPossible());
    QVERIFY(!bits.NonePossible());
    QVERIFY(bits.Set(2, true)); // byte 0 bit 5
    QVERIFY(bits.Get(2));
    QVERIFY(!bits.Get(3));
    // Three bytes give indices 0 to 23, so 24 is refused.
    QVERIFY(!bits.Set(24, true));
    QVERIFY(bits.NonePossible());
    bits.UpdateUndo();
    QVERIFY(!bits.UndoPossible());
    QVERIFY(bits.All());
    QVERIFY(!bits.AllPossible());
    // 0xCF has bits 7 and 0 set, which are indices 8 and 15, but not bit 5, which is index 10;
    // All() therefore leaves 10 clear.
    QVERIFY(bits.Get(15) && bits.Get(8) && !bits.Get(10));
    QVERIFY(bits.UndoPossible());
    QVERIFY(bits.Undo());
    QVERIFY(bits.Get(2) && !bits.Get(15));
    QVERIFY(bits.RedoPossible());
    QVERIFY(bits.Redo());
    QVERIFY(bits.Get(15));
    BitListClass copy(bits);
    copy.None();
    QVERIFY(bits.Get(15));
    QVERIFY(!copy.NonePossible());
    BitListClass empty(0, nullptr);
    QVERIFY(!empty.AllPossible());
}

void tst_ListClass::edidListMatching()
{
    EDIDListClass list;
    // a and c share the same base block and differ only in their extensions, so a match on the
    // base block alone cannot tell them apart.
    const QByteArray a = image(1, 0x70);
    const QByteArray b = image(2, 0x71);
    const QByteArray c = image(1, 0x72);
    QVERIFY(list.Add(bytes(a)) && list.Add(bytes(b)) && list.Add(bytes(c)));
    QCOMPARE(list.GetCount(), 3);

    // A successful match removes the entry, which is why the same image is not found a second
    // time.
    QVERIFY(list.MatchFullActive(bytes(b)));
    QCOMPARE(list.GetCount(), 2);
    QVERIFY(!list.MatchFullActive(bytes(b)));

    // Override match: base block equal to the active image, extensions equal to the override.
    QByteArray active = image(1, 0x11);
    // Both a and c fit the active base block of 1s, but only c has the override's extensions. The
    // match copies c over active and removes it from the list, leaving a.
    QVERIFY(list.MatchFullOverride(reinterpret_cast<unsigned char *>(active.data()), bytes(c)));
    QCOMPARE(active, c);
    QCOMPARE(list.GetCount(), 1);

    // Partial: only blocks present (non-zero tag) in both count; one of them must be there.
    EDIDListClass partial;
    QByteArray stored = image(3, 0);
    // image() filled everything with 3 because its second argument was 0, so the extension area is
    // cleared here.
    memset(stored.data() + 128, 0, EDIDListClass::ImageSize - 128);
    stored[128] = 0x02;
    stored[129] = 0x55;
    QByteArray override = stored;
    override[128] = 0x02;
    override[129] = 0x55;
    override[256] = 0x70; // a block the stored image lacks
    partial.Add(bytes(stored));
    QByteArray target = image(3, 0x09);
    // Block 1 is present on both sides and equal; block 2 exists only in the override and is
    // ignored. The stored image then replaces target.
    QVERIFY(partial.MatchPartialOverride(reinterpret_cast<unsigned char *>(target.data()), bytes(override)));
    QCOMPARE(target, stored);
    QCOMPARE(partial.GetCount(), 0);

    // Without an extension block present on both sides there is no partial match.
    QByteArray noBlocks = stored;
    // Clearing the tag byte alone makes the block absent, though the 0x55 behind it remains.
    noBlocks[128] = 0;
    EDIDListClass none;
    none.Add(bytes(noBlocks));
    QVERIFY(!none.MatchPartialOverride(reinterpret_cast<unsigned char *>(noBlocks.data()), bytes(override)));
    QVERIFY(none.MatchFirstActive(reinterpret_cast<unsigned char *>(noBlocks.data())));
    // The first match used up the only entry, so there is nothing left to delete.
    QVERIFY(!none.Delete(0));

    EDIDListClass copy(list);
    QCOMPARE(copy.GetCount(), list.GetCount());
    // The copy owns its own image memory: the addresses differ while the bytes are equal.
    QVERIFY(copy.GetImage(0) != list.GetImage(0));
    QCOMPARE(memcmp(copy.GetImage(0), list.GetImage(0), EDIDListClass::ImageSize), 0);
}

// This main creates no application object, which is enough because the tests use no widgets or
// event loop.
QTEST_APPLESS_MAIN(tst_ListClass)
#include "tst_ListClass.moc"
