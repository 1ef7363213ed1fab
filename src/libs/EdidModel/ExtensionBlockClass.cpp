/*
 * Holds one 128-byte extension block both as raw bytes in CurrentBlock and as decoded lists, and
 * converts between the two according to Type: 0 is CTA-861, 1 VTB-EXT, 2 and 3 DisplayID, 4 the
 * default block, and 5 any other tag, kept as raw bytes. Read decodes the bytes, rebuilds them
 * from the lists and keeps the result as ResetBlock. Later edits go to the lists through the
 * accessors, and CurrentBlock follows only when ExtensionWrite runs, which Write and the copy and
 * comparison methods do first. In CTA-861 and VTB-EXT blocks two lists share the same room, so the
 * size of one limits the other.
 */
#include "ExtensionBlockClass.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Tags of the extension blocks (VESA E-EDID 1.4, 2.2.4 and its block map).
static const unsigned char TagCTA = 0x02;
static const unsigned char TagVTB = 0x10;
static const unsigned char TagDisplayID = 0x70;
static const unsigned char TagDefault = 0x00;

// CTA-861-H, 7.3: data blocks from byte 4 to d - 1, detailed timings from d to 126.
static const int CTAArea = 123;
// VESA VTB-EXT: timings from byte 5 to 126.
static const int VTBArea = 122;
// DisplayID: section data from byte 5 to 125.
static const int DIDArea = 121;

// Indexed by Type, so type 5 has no entry here.
const char *const ExtensionBlockClass::TypeText[5] = {"CTA-861", "VTB-EXT", "DisplayID 1.3", "DisplayID 2.0",
                                                      "Default"};

ExtensionBlockClass::ExtensionBlockClass()
    : ResetBlock{}
    , CurrentBlock{}
    , Type(0)
    , DetailedList(6)
    , DataBlocks(123)
    , StandardList(61)
    , DisplayIDData(40)
    , TypeRead(-1)
    , VersionRead(0)
    , FlagsRead(0)
    , FlagsDerivedRead(0)
{
    // These bytes form an empty CTA-861 block: the tag, version 3, and a timing offset of 4,
    // meaning that no data blocks come before the timings. TypeRead is still -1, so a rebuild
    // before any read uses the default version and flags.
    const unsigned char start[3] = {TagCTA, 0x03, 0x04};
    memcpy(ResetBlock, start, 3);
    memcpy(CurrentBlock, start, 3);
}

ExtensionBlockClass::ExtensionBlockClass(const ExtensionBlockClass &other)
    : ItemClass()
    , ResetBlock{}
    , CurrentBlock{}
    , Type(0)
    , DetailedList(6)
    , DataBlocks(123)
    , StandardList(61)
    , DisplayIDData(40)
    , TypeRead(-1)
    , VersionRead(0)
    , FlagsRead(0)
    , FlagsDerivedRead(0)
{
    Copy(other);
}

ExtensionBlockClass &ExtensionBlockClass::operator=(const ExtensionBlockClass &other)
{
    Copy(other);
    return *this;
}

ExtensionBlockClass::~ExtensionBlockClass() = default;

bool ExtensionBlockClass::Copy(const ExtensionBlockClass &other)
{
    if (this == &other)
        return true;
    memcpy(ResetBlock, other.ResetBlock, BlockSize);
    memcpy(CurrentBlock, other.CurrentBlock, BlockSize);
    Type = other.Type;
    ColorFormatList = other.ColorFormatList;
    DetailedList = other.DetailedList;
    DataBlocks = other.DataBlocks;
    StandardList = other.StandardList;
    DisplayIDData = other.DisplayIDData;
    DisplayIDData.SetVersion(other.DisplayIDData.GetVersion());
    TypeRead = other.TypeRead;
    VersionRead = other.VersionRead;
    FlagsRead = other.FlagsRead;
    FlagsDerivedRead = other.FlagsDerivedRead;
    return true;
}

bool ExtensionBlockClass::Read(const unsigned char *data, int length)
{
    if (data == nullptr || length < BlockSize)
        return false;
    // The bytes held afterwards can differ from data, because ExtensionInit rebuilds them from the
    // decoded lists.
    memcpy(CurrentBlock, data, BlockSize);
    return ExtensionInit();
}

bool ExtensionBlockClass::Write(unsigned char *data, int length)
{
    if (data == nullptr || length < BlockSize)
        return false;
    ExtensionWrite();
    memcpy(data, CurrentBlock, BlockSize);
    return true;
}

// Returns the bytes as last loaded or rebuilt; list edits made since then do not show until
// ExtensionWrite has run.
const unsigned char *ExtensionBlockClass::GetBlock() const
{
    return CurrentBlock;
}

bool ExtensionBlockClass::ReadType()
{
    switch (CurrentBlock[0]) {
    case TagCTA:
        Type = 0;
        break;
    case TagVTB:
        Type = 1;
        break;
    case TagDisplayID:
        // The high digit of the version byte decides: 0x13 gives type 2 and 0x20 gives type 3. The
        // list is told its version here, before DIDDataRead parses the data.
        Type = CurrentBlock[1] >= 0x20 ? 3 : 2;
        DisplayIDData.SetVersion(Type == 3 ? 2 : 1);
        break;
    case TagDefault:
        Type = 4;
        break;
    default:
        Type = 5;
        break;
    }
    return true;
}

// Lists that the block's type does not use are emptied, so that a block object reused for
// several reads never carries the lists of an earlier block.
bool ExtensionBlockClass::ReadLists(bool takeUndo)
{
    // The order matters. Type selects what each reader does, ReadCTAData needs the size of the
    // timings already read, and the colour formats depend on HDMI support found in the data
    // blocks.
    ReadType();
    DetailedRead();
    CEADataRead();
    StandardRead();
    DIDDataRead();
    if (Type == 0 && DataBlocks.HDMISupported())
        ColorFormatsRead();
    // Only a fresh load calls UpdateUndo. Paste and reset pass false and leave that step out.
    if (takeUndo) {
        DetailedList.UpdateUndo();
        DataBlocks.UpdateUndo();
        StandardList.UpdateUndo();
        DisplayIDData.UpdateUndo();
        if (Type == 0 && DataBlocks.HDMISupported())
            ColorFormatList.UpdateUndo();
    }
    // These four values are the baseline for ExtensionWrite, which keeps the version and flags
    // read as long as the type and the derived flags have not changed.
    TypeRead = Type;
    VersionRead = CurrentBlock[1];
    FlagsRead = CurrentBlock[3];
    FlagsDerivedRead = DerivedFlags();
    return true;
}

// CTA-861 byte 3 as the lists give it: the YCbCr bits of the colour formats (with HDMI
// support), basic audio (bit 6) and underscan (bit 7); the native count (bits 3-0) is 0.
unsigned char ExtensionBlockClass::DerivedFlags()
{
    unsigned char flags = 0;
    if (DataBlocks.HDMISupported())
        ColorFormatList.Write(&flags);
    if (DataBlocks.AudioSupported())
        flags |= 0x40;
    if (DataBlocks.UnderscanSupported())
        flags |= 0x80;
    return flags;
}

bool ExtensionBlockClass::ExtensionInit()
{
    ReadLists(true);
    // Rebuilding before the copy puts ResetBlock in the same layout that later rebuilds produce.
    // Otherwise an unedited block with, say, different padding would be reported as resettable.
    ExtensionWrite();
    memcpy(ResetBlock, CurrentBlock, BlockSize);
    return true;
}

bool ExtensionBlockClass::ExtensionRead()
{
    return ReadLists(false);
}

bool ExtensionBlockClass::ReadCTADetailed()
{
    const int d = CurrentBlock[2];
    // Byte 2 is the offset of the timings. Below 4 it would point into the header, and the block
    // is taken to hold neither timings nor data blocks.
    if (d < 4) {
        DetailedList.DeleteAll();
        return true;
    }
    const int start = d < 127 ? d : 127;
    // The timings end at the first 18 zero bytes: the rest of the block is padding.
    int length = 0;
    // Byte 127 is never part of a timing. With d = 4 the loop accepts at most six timings: they
    // end at 4 + 108 = 112, and a seventh would end at 130.
    while (start + length + 18 <= 127) {
        const unsigned char *piece = CurrentBlock + start + length;
        bool zero = true;
        for (int index = 0; index < 18 && zero; index++)
            zero = piece[index] == 0;
        if (zero)
            break;
        length += 18;
    }
    return DetailedList.Read(CurrentBlock + start, length);
}

bool ExtensionBlockClass::ReadCTAData()
{
    const int d = CurrentBlock[2];
    if (d < 4) {
        DataBlocks.DeleteAll();
        return true;
    }
    // A block that byte 2 cuts through (the offset of the timings lies inside it) is read to its
    // own length while the timings read from that offset still fit behind it; it is written back
    // whole and the timings after it.
    const int area = d >= 128 ? CTAArea : d - 4;
    // With d = 30 the area is 26 bytes. The last argument is the room left by the timings: if they
    // take 36 bytes, it is 123 - 36 = 87. An offset of 128 or more yields no timings, so the whole
    // area is searched for data blocks.
    return DataBlocks.Read(CurrentBlock + 4, area, CTAArea - DetailedList.GetSize());
}

bool ExtensionBlockClass::ReadVTBDetailed()
{
    // Byte 2 is a count, not a length. Seven timings would need 126 bytes, so the length is cut to
    // the 122 available.
    int length = 18 * CurrentBlock[2];
    if (length > VTBArea)
        length = VTBArea;
    return DetailedList.Read(CurrentBlock + 5, length);
}

bool ExtensionBlockClass::ReadVTBStandard()
{
    // The standard timings follow the 18-byte timings counted in byte 2 and the 3-byte entries
    // counted in byte 3, which are stepped over. With counts of 2, 1 and 4, they start at 5 + 36 +
    // 3 = 44 and take 8 bytes. Both clamps keep the range below byte 127 when the counts are too
    // large.
    int s = 5 + 18 * CurrentBlock[2] + 3 * CurrentBlock[3];
    if (s > 127)
        s = 127;
    int length = 2 * CurrentBlock[4];
    if (length > 127 - s)
        length = 127 - s;
    return StandardList.ReadExtension(CurrentBlock + s, length);
}

bool ExtensionBlockClass::ReadDID()
{
    // Byte 2 gives the length of the section data; larger values are cut so that reading stops
    // before byte 126, where the section checksum is.
    int length = CurrentBlock[2];
    if (length > DIDArea)
        length = DIDArea;
    return DisplayIDData.Read(CurrentBlock + 5, length);
}

bool ExtensionBlockClass::DetailedRead()
{
    if (Type == 0)
        return ReadCTADetailed();
    if (Type == 1)
        return ReadVTBDetailed();
    DetailedList.DeleteAll();
    return true;
}

bool ExtensionBlockClass::CEADataRead()
{
    if (Type == 0)
        return ReadCTAData();
    DataBlocks.DeleteAll();
    return true;
}

bool ExtensionBlockClass::ColorFormatsRead()
{
    return ColorFormatList.Read(CurrentBlock + 3);
}

bool ExtensionBlockClass::StandardRead()
{
    if (Type == 1)
        return ReadVTBStandard();
    StandardList.DeleteAll();
    return true;
}

bool ExtensionBlockClass::DIDDataRead()
{
    if (Type == 2 || Type == 3)
        return ReadDID();
    DisplayIDData.DeleteAll();
    return true;
}

// The Init methods reread one list from CurrentBlock and then call UpdateUndo on it, whatever the
// read returned. Edits to that list that were not yet written to CurrentBlock are replaced.
bool ExtensionBlockClass::DetailedInit()
{
    const bool result = DetailedRead();
    DetailedList.UpdateUndo();
    return result;
}

bool ExtensionBlockClass::CEADataInit()
{
    const bool result = CEADataRead();
    DataBlocks.UpdateUndo();
    return result;
}

bool ExtensionBlockClass::ColorFormatsInit()
{
    const bool result = ColorFormatsRead();
    ColorFormatList.UpdateUndo();
    return result;
}

bool ExtensionBlockClass::StandardInit()
{
    const bool result = StandardRead();
    StandardList.UpdateUndo();
    return result;
}

bool ExtensionBlockClass::DIDDataInit()
{
    const bool result = DIDDataRead();
    DisplayIDData.UpdateUndo();
    return result;
}

bool ExtensionBlockClass::DetailedWrite()
{
    if (Type == 0) {
        int c = DataBlocks.GetSize();
        if (c > CTAArea)
            c = CTAArea;
        // The timings go directly behind the data blocks and must fit whole. With 26 bytes of data
        // blocks they start at byte 30 and have 97 bytes, enough for five timings of 18 bytes.
        if (DetailedList.GetSize() > CTAArea - c)
            return false;
        return DetailedList.Write(CurrentBlock + 4 + c, CTAArea - c);
    }
    if (Type == 1) {
        int length = DetailedList.GetSize();
        if (length > VTBArea)
            length = VTBArea;
        if (!DetailedList.Write(CurrentBlock + 5, length))
            return false;
        // The count is stored only after a successful write; ReadVTBDetailed and ReadVTBStandard
        // both derive their positions from it.
        CurrentBlock[2] = static_cast<unsigned char>(DetailedList.GetCount());
        return true;
    }
    return true;
}

bool ExtensionBlockClass::CEADataWrite()
{
    if (Type != 0)
        return true;
    int c = DataBlocks.GetSize();
    if (c > CTAArea)
        c = CTAArea;
    if (!DataBlocks.Write(CurrentBlock + 4, c))
        return false;
    // This offset must agree with where DetailedWrite puts the timings, so both methods compute c
    // in the same way. It is set even when there are no timings; with no data blocks it is 4.
    CurrentBlock[2] = static_cast<unsigned char>(c + 4);
    return true;
}

bool ExtensionBlockClass::ColorFormatsWrite()
{
    return ColorFormatList.Write(CurrentBlock + 3);
}

bool ExtensionBlockClass::StandardWrite()
{
    if (Type != 1)
        return true;
    // The standard timings start where the detailed ones end: after 36 bytes of those, at byte 41
    // with 86 bytes left.
    int start = DetailedList.GetSize();
    if (start > VTBArea)
        start = VTBArea;
    if (!StandardList.WriteExtension(CurrentBlock + 5 + start, VTBArea - start))
        return false;
    CurrentBlock[4] = static_cast<unsigned char>(StandardList.GetCount());
    return true;
}

bool ExtensionBlockClass::DIDDataWrite()
{
    if (Type != 2 && Type != 3)
        return true;
    if (!DisplayIDData.Write(CurrentBlock + 5, DIDArea))
        return false;
    // The section always claims the full 121 bytes, whatever the list uses, which fixes the
    // checksum at byte 5 + 121 = 126.
    CurrentBlock[2] = DIDArea;
    return DIDDataChecksum(126);
}

bool ExtensionBlockClass::DIDDataChecksum(int n)
{
    if (n < 1 || n >= BlockSize)
        return false;
    int sum = 0;
    for (int index = 1; index < n; index++)
        sum += CurrentBlock[index];
    // Makes bytes 1 to n add up to a multiple of 256; the tag in byte 0 is not counted. A sum of
    // 300 gives 256 - 44 = 212. The outer remainder turns 256 into 0 when the sum is already a
    // multiple.
    CurrentBlock[n] = static_cast<unsigned char>((256 - sum % 256) % 256);
    return true;
}

bool ExtensionBlockClass::ExtensionWrite()
{
    // Leaving before the block is cleared is what preserves the bytes of an unrecognised
    // extension.
    if (Type == 5)
        return true;
    // DisplayID bytes 3 and 4 (product type, extension count) are kept as read.
    const bool wasDisplayID = CurrentBlock[0] == TagDisplayID;
    const unsigned char productType = CurrentBlock[3];
    const unsigned char extensionCount = CurrentBlock[4];
    // Clears what an earlier, longer content left behind. ReadCTADetailed relies on zero padding
    // to find the end of the timings. Byte 127 is not filled in afterwards and stays 0.
    memset(CurrentBlock, 0, BlockSize);
    switch (Type) {
    case 0: {
        CurrentBlock[0] = TagCTA;
        CurrentBlock[1] = TypeRead == 0 ? VersionRead : 0x03;
        DetailedWrite();
        CEADataWrite();
        // Each flag of byte 3 keeps its value read while what the lists say of it is
        // unchanged; the native count is kept as read.
        const unsigned char derived = DerivedFlags();
        // A set bit in changed means that the lists now decide that flag. If 0xC1 was read with
        // 0x40 derived, and audio support is then removed, changed is 0x40 and the result is 0x81:
        // underscan and the native count survive. For a block that was not read as CTA-861, all
        // bits come from the lists.
        const unsigned char changed = TypeRead == 0 ? static_cast<unsigned char>(derived ^ FlagsDerivedRead) : 0xFF;
        CurrentBlock[3] = static_cast<unsigned char>((FlagsRead & ~changed) | (derived & changed));
        break;
    }
    case 1:
        CurrentBlock[0] = TagVTB;
        CurrentBlock[1] = 0x01;
        DetailedWrite();
        StandardWrite();
        break;
    case 2:
    case 3:
        CurrentBlock[0] = TagDisplayID;
        // The version read stays while the block keeps its type (1.x or 2.x).
        CurrentBlock[1] = TypeRead == Type ? VersionRead : Type == 2 ? 0x12 : 0x20;
        // Under another tag these two bytes had a different meaning, so after a change of type
        // they stay 0.
        if (wasDisplayID) {
            CurrentBlock[3] = productType;
            CurrentBlock[4] = extensionCount;
        }
        // Must come last, because the checksum it computes covers bytes 1, 3 and 4 set above.
        DIDDataWrite();
        break;
    // A default block stays entirely zero, its tag included.
    default:
        break;
    }
    return true;
}

int ExtensionBlockClass::GetType() const
{
    // Type 5, the raw pass-through, is reported as -1.
    return Type < 5 ? Type : -1;
}

bool ExtensionBlockClass::IsValidType() const
{
    return Type >= 0 && Type < 5;
}

// Narrower than IsValidType: the default block is valid but has no lists to edit.
bool ExtensionBlockClass::IsSupported() const
{
    return Type >= 0 && Type < 4;
}

bool ExtensionBlockClass::SetType(int type)
{
    // Only the type and the lists change here. CurrentBlock keeps its old bytes until
    // ExtensionWrite, and the values remembered from the read stay, so going back to the type read
    // brings its version back.
    Type = type;
    // When both lists do not fit together, the detailed timings are kept and the other list is
    // emptied as a whole. For example, 108 bytes of timings and 20 of data blocks make 128, over
    // the limit of 123.
    if (type == 0 && DetailedList.GetSize() + DataBlocks.GetSize() > CTAArea)
        DataBlocks.DeleteAll();
    if (type == 1 && DetailedList.GetSize() + StandardList.GetSize() > VTBArea)
        StandardList.DeleteAll();
    if (type == 2 || type == 3)
        DisplayIDData.SetVersion(type == 2 ? 1 : 2);
    return true;
}

bool ExtensionBlockClass::GetTypeText(int index, char *text, int size)
{
    if (text == nullptr || size <= 0 || index < 0 || index > MaxType)
        return false;
    snprintf(text, static_cast<size_t>(size), "%s", TypeText[index]);
    return true;
}

static const char *Plural(int count)
{
    return count == 1 ? "" : "s";
}

bool ExtensionBlockClass::GetText(char *text, int size)
{
    if (text == nullptr || size <= 0)
        return false;
    const size_t n = static_cast<size_t>(size);
    // The tag byte in CurrentBlock selects the text, while the counts come from the lists. After
    // SetType the old kind is therefore described until the block is rebuilt.
    switch (CurrentBlock[0]) {
    case 0x00:
        snprintf(text, n, "Default extension block");
        break;
    case TagCTA: {
        const int detailed = DetailedList.GetCount();
        const int blocks = DataBlocks.GetCount();
        // Tested from the newest HDMI version down, so that the most specific label wins.
        const char *hdmi = DataBlocks.HDMI21Supported() ? " (HDMI 2.1)"
            : DataBlocks.HDMI2Supported()               ? " (HDMI 2.0)"
            : DataBlocks.HDMISupported()                ? " (HDMI)"
                                                        : "";
        snprintf(text, n, "%s: %d detailed resolution%s, %d data block%s%s", TypeText[0], detailed, Plural(detailed),
                 blocks, Plural(blocks), hdmi);
        break;
    }
    case TagVTB: {
        const int detailed = DetailedList.GetCount();
        const int standard = StandardList.GetCount();
        snprintf(text, n, "%s: %d detailed resolution%s, %d standard resolution%s", TypeText[1], detailed,
                 Plural(detailed), standard, Plural(standard));
        break;
    }
    case 0x20:
        snprintf(text, n, "EDID 2.0 extension block");
        break;
    case 0x40:
        snprintf(text, n, "DI-EXT: Display Information");
        break;
    case 0x50:
        snprintf(text, n, "LS-EXT: Localized String");
        break;
    case 0x60:
        snprintf(text, n, "DPVL-EXT: Digital Packet Video Link");
        break;
    case TagDisplayID: {
        const int blocks = DisplayIDData.GetCount();
        snprintf(text, n, "%s: %d data block%s", TypeText[Type == 3 ? 3 : 2], blocks, Plural(blocks));
        break;
    }
    case 0xF0:
        snprintf(text, n, "Extension block map");
        break;
    default:
        snprintf(text, n, "Other extension block (%d)", CurrentBlock[0]);
        break;
    }
    return true;
}

int ExtensionBlockClass::ExtensionGetBytesLeft()
{
    switch (Type) {
    case 0:
        // Computed from the lists, so unwritten edits count: 36 bytes of timings and 30 of data
        // blocks leave 57.
        return CTAArea - DetailedList.GetSize() - DataBlocks.GetSize();
    case 1:
        return VTBArea - DetailedList.GetSize() - StandardList.GetSize();
    case 2:
    case 3:
        return DIDArea - DisplayIDData.GetSize();
    default:
        // Default and pass-through blocks have nothing to edit.
        return 0;
    }
}

// The accessor sets the list's limit from the current size of the list it shares the block with.
// Fetch the list through it again after changing the other one, since a reference held from before
// keeps the older limit.
DetailedResolutionListClass &ExtensionBlockClass::DetailedResolutions()
{
    if (Type == 0)
        DetailedList.SetMaxSize(CTAArea - DataBlocks.GetSize());
    else if (Type == 1)
        DetailedList.SetMaxSize(VTBArea - StandardList.GetSize());
    return DetailedList;
}

CEADataListClass &ExtensionBlockClass::CEAData()
{
    if (Type == 0)
        DataBlocks.SetMaxSize(CTAArea - DetailedList.GetSize());
    return DataBlocks;
}

StandardResolutionListClass &ExtensionBlockClass::StandardResolutions()
{
    if (Type == 1)
        StandardList.SetMaxSize(VTBArea - DetailedList.GetSize());
    return StandardList;
}

DIDDataListClass &ExtensionBlockClass::DIDData()
{
    if (Type == 2 || Type == 3)
        DisplayIDData.SetMaxSize(DIDArea);
    return DisplayIDData;
}

ColorFormatListClass &ExtensionBlockClass::ColorFormats()
{
    return ColorFormatList;
}

bool ExtensionBlockClass::DetailedGetExtensionText(int index, char *text, int size)
{
    if (Type == 1)
        return DetailedList.GetExtensionStandardText(index, text, size, StandardList.GetSlotsLeft());
    if (Type == 0)
        return DetailedList.GetExtensionText(index, text, size, DataBlocks.GetBytesLeft());
    return false;
}

unsigned char *ExtensionBlockClass::Clipboard(bool allocate)
{
    // Kept for the life of the process once allocated.
    static std::unique_ptr<unsigned char[]> clipboard;
    if (!clipboard && allocate) {
        clipboard.reset(new unsigned char[BlockSize]);
        memset(clipboard.get(), 0, BlockSize);
    }
    return clipboard.get();
}

bool ExtensionBlockClass::ExtensionCopyPossible()
{
    const unsigned char *clipboard = Clipboard(false);
    if (clipboard == nullptr)
        return true;
    // The lists are written out first so that pending edits take part in the comparison. This
    // means that even asking the question updates CurrentBlock.
    ExtensionWrite();
    return memcmp(CurrentBlock, clipboard, BlockSize) != 0;
}

bool ExtensionBlockClass::ExtensionCopy()
{
    unsigned char *clipboard = Clipboard(true);
    ExtensionWrite();
    memcpy(clipboard, CurrentBlock, BlockSize);
    return true;
}

bool ExtensionBlockClass::ExtensionPastePossible()
{
    const unsigned char *clipboard = Clipboard(false);
    // An empty clipboard means no here, whereas ExtensionCopyPossible answers yes.
    if (clipboard == nullptr)
        return false;
    ExtensionWrite();
    return memcmp(CurrentBlock, clipboard, BlockSize) != 0;
}

bool ExtensionBlockClass::ExtensionPaste()
{
    const unsigned char *clipboard = Clipboard(false);
    if (clipboard == nullptr)
        return false;
    memcpy(CurrentBlock, clipboard, BlockSize);
    // Decodes the pasted bytes into the lists and makes their type, version and flags the new
    // baseline. ResetBlock is untouched, so a reset still returns to the block that was loaded.
    return ExtensionRead();
}

bool ExtensionBlockClass::ExtensionResetPossible()
{
    ExtensionWrite();
    // Compares rebuilt bytes with rebuilt bytes, so an edit that was later reversed no longer
    // counts as a change.
    return memcmp(CurrentBlock, ResetBlock, BlockSize) != 0;
}

bool ExtensionBlockClass::ExtensionReset()
{
    memcpy(CurrentBlock, ResetBlock, BlockSize);
    // The lists must be decoded again, or the next ExtensionWrite would put the discarded edits
    // back into the block.
    return ExtensionRead();
}
