/*
 * Holds one EDID image as bytes and moves it to and from the lists and properties that edit it.
 * The read methods load the lists from the image, the init methods do the same and also update the
 * undo state, and the write methods put the lists back into the image. A full write-back runs in a
 * fixed order: DisplayWrite, then the properties, then CalculateChecksums, because DisplayWrite
 * zeroes the checksums and the properties still change bytes after it. Copy, paste and the copy
 * checks work on the image from byte 35 on, so they call DisplayWrite first or DisplayRead
 * afterwards.
 */
#include "DisplayClass.h"

#include "DetailedResolutionClass.h"
#include "EDIDListClass.h"

#include <cstring>
#include <functional>
#include <memory>
#include <strings.h>

// VESA E-EDID 1.4, 3.1: block layout.
static const unsigned char Header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// The slots are 18 bytes apart and the last one ends at 108 + 18 = 126, right before the extension
// count.
static const int DescriptorOffsets[4] = {54, 72, 90, 108};
// Byte 35 is the first established timing byte, so a copy carries timings and extensions but
// leaves the identity, screen size and colour bytes 0 to 34 out. The size is 1024 - 35 = 989
// bytes.
static const int CopyOffset = 35;
static const int CopySize = DisplayClass::ImageSize - CopyOffset;

// The limit of 32 standard timings is the 8 of the base block plus 6 in each of the four
// descriptor slots (8 + 4 * 6). The image starts zeroed, so IsValidData rejects it until something
// is loaded.
DisplayClass::DisplayClass()
    : ActiveData{}
    , Data{}
    , InitialData{}
    , ReadData{}
    , DeviceID{}
    , InstanceID{}
    , DriverName{}
    , ActiveStatus(false)
    , OverrideStatus(false)
    , Matched(false)
    , Deleted(false)
    , RestartRequired(false)
    , DetailedList(4)
    , StandardList(32)
    , ExtensionList(7)
    , FindingCount(0)
    , Findings{}
{
}

DisplayClass::~DisplayClass() = default;

const unsigned char *DisplayClass::GetData() const
{
    return Data;
}

// Bytes changed through this pointer do not reach the lists until DisplayRead runs; a DisplayWrite
// before that writes the old list contents over them.
unsigned char *DisplayClass::GetWorkingData()
{
    return Data;
}

const unsigned char *DisplayClass::GetActiveData() const
{
    return ActiveData;
}

// ---- write-back ----

bool DisplayClass::DetailedWrite()
{
    // Resets the four slots to the dummy descriptor (tag 0x10 in byte 3) before the list is
    // written. StandardWrite covers the same slots, so it has to run after this method or its
    // timings there would be wiped.
    for (int offset : DescriptorOffsets) {
        memset(Data + offset, 0, 18);
        Data[offset + 3] = 0x10;
    }
    const bool result = DetailedList.Write(Data + 54, 72);
    // Must follow the list's write, since it patches the descriptors that now stand in the image.
    FitImageSizes();
    return result;
}

bool DisplayClass::StandardWrite()
{
    // The 88 bytes run from 38 to 125: 16 bytes for the eight standard timings, then the 72 bytes
    // of descriptor slots, which can hold further standard timings.
    return StandardList.Write(Data + 38, 88);
}

bool DisplayClass::EstablishedWrite()
{
    return EstablishedList.Write(Data + 35, 3);
}

bool DisplayClass::ExtensionWrite()
{
    // The range starts at the extension count in byte 126, so it also spans the base checksum in
    // byte 127 before the first extension block.
    const bool result = ExtensionList.Write(Data + 126, ImageSize - 126);
    FitImageSizes();
    return result;
}

// Calls visit with each detailed timing descriptor of a block: the four slots of the base
// block, the timings of a CTA-861 block up to the first padding, those of a VTB-EXT block.
static void ForEachDetailed(unsigned char *block, int number, const std::function<void(unsigned char *)> &visit)
{
    // A descriptor whose first two bytes are zero has no pixel clock and is a display descriptor,
    // not a timing.
    auto timing = [](const unsigned char *descriptor) { return descriptor[0] != 0 || descriptor[1] != 0; };
    if (number == 0) {
        for (int offset : DescriptorOffsets) {
            if (timing(block + offset))
                visit(block + offset);
        }
    } else if (block[0] == 0x02) {
        // Byte 2 gives the offset of the first timing, and a value below 4 means there is none.
        // Byte 127 is the checksum, so a timing must end at or before it: starting from 4, six
        // fit, the last at 94 to 111.
        for (int offset = block[2]; offset >= 4 && offset + 18 <= 127 && timing(block + offset); offset += 18)
            visit(block + offset);
    } else if (block[0] == 0x10) {
        // Byte 2 is a count taken from the image, so the size test bounds it too: the sixth timing
        // ends at 5 + 108 = 113, and a seventh would need 131.
        for (int index = 0; index < block[2] && 5 + 18 * (index + 1) <= 127; index++)
            visit(block + 5 + 18 * index);
    }
}

// A detailed timing states its image size. One read from a file keeps it while its active
// size is unchanged (the timing writes it back as read); a new timing, or one whose active
// size was edited, gets HActive/4 x VActive/4 mm, and when the base block carries a screen
// size (bytes 21 and 22, in cm) it follows that size instead, so that what the model writes
// agrees with its own screen size.
bool DisplayClass::FitImageSizes()
{
    // With either screen dimension zero there is no size to follow, and the descriptors stay as
    // the lists wrote them.
    if (Data[21] == 0 || Data[22] == 0)
        return false;
    // Centimetres become millimetres, at most 2550, which fits the 12-bit fields. A 60 x 34 cm
    // screen gives 600 (0x258) and 340 (0x154), stored as 0x58, 0x54 and the shared high nibbles
    // 0x21.
    const int width = Data[21] * 10;
    const int height = Data[22] * 10;
    // Active size (with the interlace bit) and image size of a descriptor.
    auto sameSize = [](const unsigned char *a, const unsigned char *b) {
        static const int bytes[5] = {2, 5, 12, 13, 14};
        for (int index = 0; index < 5; index++) {
            if (a[bytes[index]] != b[bytes[index]])
                return false;
        }
        // Only the high nibbles of bytes 4 and 7 belong to the active size; the low ones are
        // blanking, so an edit of blanking or pixel clock does not count as a new size.
        return (a[4] & 0xF0) == (b[4] & 0xF0) && (a[7] & 0xF0) == (b[7] & 0xF0) && (a[17] & 0x80) == (b[17] & 0x80);
    };
    // The count byte can say up to 255, but the image has room for seven extension blocks.
    const int blocks = Data[126] < 7 ? Data[126] : 7;
    for (int k = 0; k <= blocks; k++) {
        unsigned char *read = ReadData + BlockSize * k;
        ForEachDetailed(Data + BlockSize * k, k, [&](unsigned char *descriptor) {
            // The descriptor is compared with each timing of the same block as last read, not just
            // the one in its slot, so reordering timings within a block keeps their image sizes.
            bool kept = false;
            ForEachDetailed(read, k, [&](unsigned char *before) { kept = kept || sameSize(descriptor, before); });
            if (kept)
                return;
            descriptor[12] = static_cast<unsigned char>(width & 0xFF);
            descriptor[13] = static_cast<unsigned char>(height & 0xFF);
            descriptor[14] = static_cast<unsigned char>((width >> 8 & 0x0F) << 4 | (height >> 8 & 0x0F));
        });
    }
    return true;
}

// DetailedWrite comes before StandardWrite because it resets the slots both use. The checksum
// bytes are left at zero, which lets the clipboard checks compare images without checksum
// differences.
bool DisplayClass::DisplayWrite()
{
    DetailedWrite();
    StandardWrite();
    EstablishedWrite();
    ExtensionWrite();
    return ClearChecksums();
}

bool DisplayClass::CalculateChecksums()
{
    // Covers the eight blocks whether counted or not; a block of zeros gets checksum 0 and so
    // stays zero.
    for (int k = 0; k < ImageSize / BlockSize; k++) {
        unsigned char *block = Data + BlockSize * k;
        int sum = 0;
        for (int index = 0; index < BlockSize - 1; index++)
            sum += block[index];
        // Brings the block's sum to a multiple of 256. A sum of 1000 leaves 232, so the checksum
        // is 24 and the total 1024; the outer modulo turns 256 into 0 when the sum already fits.
        block[BlockSize - 1] = static_cast<unsigned char>((256 - sum % 256) % 256);
    }
    return true;
}

bool DisplayClass::ClearChecksums()
{
    for (int k = 0; k < ImageSize / BlockSize; k++)
        Data[BlockSize * k + BlockSize - 1] = 0;
    return true;
}

// ---- lists ----

DetailedResolutionListClass &DisplayClass::DetailedResolutions()
{
    // Every six standard timings beyond eight take one descriptor slot.
    DetailedList.SetMaxCount(4 - (StandardList.GetCount() - 3) / 6);
    // With 8 standard timings (8 - 3) / 6 is 0 and four slots remain; with 9 it is 1 and three
    // remain.
    return DetailedList;
}

StandardResolutionListClass &DisplayClass::StandardResolutions()
{
    // The counterpart of the limit in DetailedResolutions: four detailed timings leave 32 - 24 =
    // 8. The limit is set when the list is fetched, so fetch it again after the other list has
    // changed.
    StandardList.SetMaxCount(32 - 6 * DetailedList.GetCount());
    return StandardList;
}

EstablishedResolutionListClass &DisplayClass::EstablishedResolutions()
{
    return EstablishedList;
}

ExtensionBlockListClass &DisplayClass::ExtensionBlocks()
{
    return ExtensionList;
}

PropertiesClass &DisplayClass::Properties()
{
    return CurrentProperties;
}

bool DisplayClass::GetProperties(PropertiesClass &properties) const
{
    properties = CurrentProperties;
    return true;
}

bool DisplayClass::SetProperties(const PropertiesClass &properties)
{
    CurrentProperties = properties;
    return true;
}

bool DisplayClass::DetailedRead()
{
    // Keeps the bytes as read for FitImageSizes; without this copy, timings from a file would look
    // edited and lose their own image size. ExtensionRead does the same for the remaining blocks.
    memcpy(ReadData, Data, BlockSize);
    return DetailedList.Read(Data + 54, 72);
}

bool DisplayClass::StandardRead()
{
    return StandardList.Read(Data + 38, 88);
}

bool DisplayClass::EstablishedRead()
{
    return EstablishedList.Read(Data + 35, 3);
}

bool DisplayClass::ExtensionRead()
{
    memcpy(ReadData + BlockSize, Data + BlockSize, ImageSize - BlockSize);
    return ExtensionList.Read(Data + 126, ImageSize - 126);
}

bool DisplayClass::DisplayRead()
{
    // The results are stored first so that the four reads run even if an early one fails; chaining
    // the calls with && would leave later lists stale.
    const bool detailed = DetailedRead();
    const bool standard = StandardRead();
    const bool established = EstablishedRead();
    const bool extensions = ExtensionRead();
    return detailed && standard && established && extensions;
}

bool DisplayClass::DetailedInit()
{
    const bool result = DetailedRead();
    // This call is what separates the init methods from the read methods; DisplayPaste and Import
    // use the latter and so do not make it.
    DetailedList.UpdateUndo();
    return result;
}

bool DisplayClass::StandardInit()
{
    const bool result = StandardRead();
    StandardList.UpdateUndo();
    return result;
}

bool DisplayClass::EstablishedInit()
{
    const bool result = EstablishedRead();
    EstablishedList.Bits().UpdateUndo();
    return result;
}

bool DisplayClass::ExtensionInit()
{
    const bool result = ExtensionRead();
    ExtensionList.UpdateUndo();
    return result;
}

bool DisplayClass::DisplayInit()
{
    const bool detailed = DetailedInit();
    const bool standard = StandardInit();
    const bool established = EstablishedInit();
    const bool extensions = ExtensionInit();
    return detailed && standard && established && extensions;
}

bool DisplayClass::IsValidData(const unsigned char *data)
{
    // Checks the eight header bytes only, not the checksum or the version.
    return data != nullptr && memcmp(data, Header, sizeof(Header)) == 0;
}

bool DisplayClass::IsDigital() const
{
    return (Data[20] & 0x80) != 0;
}

bool DisplayClass::GetNative(DetailedResolutionClass &timing)
{
    if (!DetailedList.GetNative(timing))
        return false;
    timing.CalculateNative(IsDigital());
    return true;
}

bool DisplayClass::DetailedGetStandardText(int index, char *text, int size)
{
    return DetailedList.GetStandardText(index, text, size, StandardList.GetSlotsLeft());
}

// ---- host display (this system reads no EDID from the host) ----

static bool CopyOut(const char *source, char *text, int size)
{
    // A text that is cut still gets written and terminated, but the result is false: "ABC" into 3
    // bytes leaves "AB".
    if (text == nullptr || size <= 0)
        return false;
    const int length = static_cast<int>(strlen(source));
    snprintf(text, static_cast<size_t>(size), "%s", source);
    return length < size;
}

bool DisplayClass::GetDeviceID(char *text, int size) const
{
    return CopyOut(DeviceID, text, size);
}

bool DisplayClass::GetInstanceID(char *text, int size) const
{
    return CopyOut(InstanceID, text, size);
}

bool DisplayClass::GetDriverName(char *text, int size) const
{
    return CopyOut(DriverName, text, size);
}

bool DisplayClass::GetActiveStatus() const
{
    return ActiveStatus;
}

bool DisplayClass::GetOverrideStatus() const
{
    return OverrideStatus;
}

bool DisplayClass::Load(const char *deviceID, const char *instanceID)
{
    const char *device = deviceID != nullptr ? deviceID : "";
    snprintf(DeviceID, sizeof(DeviceID), "%s", device);
    // The instance ID is stored only when the device ID fits with its terminator, that is, up to
    // 255 characters.
    if (strlen(device) < sizeof(DeviceID))
        snprintf(InstanceID, sizeof(InstanceID), "%s", instanceID != nullptr ? instanceID : "");
    return false;
}

bool DisplayClass::LoadDriverName()
{
    return false;
}

bool DisplayClass::LoadActiveStatus()
{
    return false;
}

bool DisplayClass::LoadActiveData()
{
    return false;
}

bool DisplayClass::LoadOverrideData()
{
    return false;
}

bool DisplayClass::LoadDefaultData()
{
    return false;
}

bool DisplayClass::SaveActiveData()
{
    return false;
}

bool DisplayClass::SaveOverrideData()
{
    return false;
}

bool DisplayClass::DeleteData()
{
    return false;
}

bool DisplayClass::Init()
{
    // With an override, the working image is compared with the active one before FixData changes
    // it; a difference means the display does not yet run on the override.
    if (OverrideStatus) {
        RestartRequired = memcmp(ActiveData, Data, BlockSize) != 0;
        for (int k = 1; k < ImageSize / BlockSize && !RestartRequired; k++) {
            const int offset = BlockSize * k;
            // A block with tag 0 on either side counts as absent and is not compared.
            if (ActiveData[offset] != 0 && Data[offset] != 0
                && memcmp(ActiveData + offset, Data + offset, BlockSize) != 0)
                RestartRequired = true;
        }
        FixData(Data, true);
    } else {
        memcpy(Data, ActiveData, ImageSize);
        CurrentProperties = ActiveProperties;
        FixData(Data, false);
    }
    // Passing the image through the lists and back gives it the form that ExportFile will also
    // produce, so an unedited display still equals InitialData there.
    DisplayInit();
    DisplayWrite();
    // Called for its side effect: it sets the limit of the detailed list from the standard
    // timings, which GetSlotsLeft on the next line depends on.
    DetailedResolutions();
    CurrentProperties.FixIncludes(DetailedList.GetSlotsLeft());
    CurrentProperties.Write(Data);
    CalculateChecksums();
    memcpy(InitialData, Data, ImageSize);
    InitialProperties = CurrentProperties;
    return true;
}

bool DisplayClass::FixData(unsigned char *image, bool override)
{
    if (!IsValidData(image))
        return false;
    // Bytes 12 to 15 are the serial number.
    memset(image + 12, 0, 4);
    // Versions other than 1.4 are set to 1.3. A digital input then keeps only bit 7 of byte 20,
    // because the lower bits mean something else in 1.4; 0xA5 becomes 0x80.
    if (!(image[18] == 1 && image[19] == 4)) {
        image[18] = 1;
        image[19] = 3;
        if (image[20] & 0x80)
            image[20] = 0x80;
    }
    image[24] |= 0x02;
    // A single extension that holds nothing is dropped from the count: an empty CTA block (02 03
    // and zeros) in an override, or 127 bytes of FF in an active image. Its checksum byte is not
    // compared, and the base checksum has to be recalculated afterwards.
    if (image[126] == 1) {
        unsigned char lone[BlockSize - 1];
        if (override) {
            memset(lone, 0, sizeof(lone));
            lone[0] = 0x02;
            lone[1] = 0x03;
        } else {
            memset(lone, 0xFF, sizeof(lone));
        }
        if (memcmp(image + BlockSize, lone, sizeof(lone)) == 0)
            image[126] = 0;
    }
    return true;
}

bool DisplayClass::Save()
{
    if (Deleted)
        return false;
    DisplayWrite();
    CurrentProperties.Write(Data);
    CalculateChecksums();
    return false;
}

// ---- clipboard ----

unsigned char *DisplayClass::ClipboardData(bool allocate)
{
    // Kept for the life of the process once allocated.
    static std::unique_ptr<unsigned char[]> clipboard;
    // Null without allocation tells the callers that nothing has been copied yet. The buffer is
    // static and so shared by the displays.
    if (!clipboard && allocate) {
        clipboard.reset(new unsigned char[CopySize]);
        memset(clipboard.get(), 0, CopySize);
    }
    return clipboard.get();
}

PropertiesClass &DisplayClass::ClipboardProperties()
{
    static PropertiesClass properties;
    return properties;
}

bool DisplayClass::DisplayCopyPossible()
{
    const unsigned char *clipboard = ClipboardData(false);
    if (clipboard == nullptr)
        return true;
    // Brings the image up to date and zeroes its checksums, as DisplayCopy did for the clipboard,
    // so only real differences show.
    DisplayWrite();
    if (memcmp(Data + CopyOffset, clipboard, CopySize) != 0)
        return true;
    return CurrentProperties.CopyPossible(ClipboardProperties());
}

bool DisplayClass::DisplayCopy()
{
    unsigned char *clipboard = ClipboardData(true);
    DisplayWrite();
    memcpy(clipboard, Data + CopyOffset, CopySize);
    ClipboardProperties() = CurrentProperties;
    return true;
}

bool DisplayClass::DisplayPastePossible()
{
    const unsigned char *clipboard = ClipboardData(false);
    if (clipboard == nullptr)
        return false;
    DisplayWrite();
    if (memcmp(Data + CopyOffset, clipboard, CopySize) != 0)
        return true;
    return CurrentProperties.PastePossible(ClipboardProperties());
}

bool DisplayClass::DisplayPaste()
{
    const unsigned char *clipboard = ClipboardData(false);
    if (clipboard == nullptr)
        return false;
    // DisplayRead has to follow, or the next DisplayWrite would replace the pasted bytes with the
    // old list contents.
    memcpy(Data + CopyOffset, clipboard, CopySize);
    CurrentProperties.Paste(ClipboardProperties());
    DisplayRead();
    return true;
}

bool DisplayClass::DisplayDeletePossible() const
{
    return !Deleted;
}

bool DisplayClass::DisplayDelete()
{
    // Only a mark, which DisplayRestore takes back; meanwhile Save returns early.
    Deleted = true;
    return true;
}

bool DisplayClass::DisplayRestore()
{
    Deleted = false;
    return true;
}

// ---- matching ----

bool DisplayClass::MatchFullActive(EDIDListClass &list)
{
    // Once matched, a display is skipped by the later matchers, so the order in which they are
    // called sets their priority. The result is true whether or not a match was found.
    if (ActiveStatus && !Matched)
        Matched = list.MatchFullActive(ActiveData);
    return true;
}

bool DisplayClass::MatchFullOverride(EDIDListClass &list)
{
    if (ActiveStatus && OverrideStatus && !Matched)
        Matched = list.MatchFullOverride(ActiveData, Data);
    return true;
}

bool DisplayClass::MatchPartialOverride(EDIDListClass &list)
{
    if (ActiveStatus && OverrideStatus && !Matched)
        Matched = list.MatchPartialOverride(ActiveData, Data);
    return true;
}

bool DisplayClass::MatchFirstActive(EDIDListClass &list)
{
    if (ActiveStatus && !Matched)
        Matched = list.MatchFirstActive(ActiveData);
    return true;
}

// ---- texts ----

bool DisplayClass::GetText(char *text, int size, bool status) const
{
    if (text == nullptr || size <= 0)
        return false;
    char device[8];
    char name[14];
    CurrentProperties.GetDeviceID(device, sizeof(device));
    CurrentProperties.GetName(name, sizeof(name));
    const char *shown = name[0] != 0 ? name : DriverName[0] != 0 ? DriverName : "Unknown Display";
    const char *suffix = "";
    // One state is shown, in this order: deleted, restart required, override, plain active.
    if (status) {
        if (Deleted)
            suffix = " (delete)";
        else if (ActiveStatus)
            suffix = RestartRequired ? " (restart required)" : OverrideStatus ? " (active)*" : " (active)";
        else
            suffix = OverrideStatus ? "*" : "";
    }
    snprintf(text, static_cast<size_t>(size), "%s - %s%s", device, shown, suffix);
    return true;
}

bool DisplayClass::Compare(DisplayClass *first, DisplayClass *second)
{
    // std::less gives pointers a total order, so two displays with the same text still sort
    // consistently by address.
    if (first == nullptr || second == nullptr)
        return std::less<DisplayClass *>()(first, second);
    if (first->ActiveStatus != second->ActiveStatus)
        return first->ActiveStatus;
    char a[300];
    char b[300];
    first->GetText(a, sizeof(a), false);
    second->GetText(b, sizeof(b), false);
    const int order = strcasecmp(a, b);
    if (order != 0)
        return order < 0;
    return std::less<DisplayClass *>()(first, second);
}

// ---- findings ----

void DisplayClass::ClearFindings()
{
    FindingCount = 0;
}

void DisplayClass::AddFinding(const char *text)
{
    // Findings beyond the sixteenth are dropped, and longer texts are cut to 95 characters.
    if (FindingCount >= MaxFindings)
        return;
    snprintf(Findings[FindingCount], FindingSize, "%s", text);
    FindingCount++;
}

int DisplayClass::GetFindingCount() const
{
    return FindingCount;
}

bool DisplayClass::GetFindingText(int index, char *text, int size) const
{
    if (text == nullptr || size <= 0 || index < 0 || index >= FindingCount)
        return false;
    snprintf(text, static_cast<size_t>(size), "%s", Findings[index]);
    return true;
}

// Notes what the image as taken from a file deviates in, before the clean-up changes it.
void DisplayClass::CollectFindings()
{
    char text[FindingSize];
    const int declared = Data[126];
    if (declared > 7) {
        snprintf(text, sizeof(text), "Extension count %d exceeds 7; the first 7 blocks are kept", declared);
        AddFinding(text);
    }
    const int blocks = declared < 7 ? declared : 7;
    for (int k = 0; k <= blocks; k++) {
        const unsigned char *block = Data + BlockSize * k;
        // The sum includes the checksum byte, so an intact block gives a multiple of 256.
        int sum = 0;
        for (int index = 0; index < BlockSize; index++)
            sum += block[index];
        if (sum % 256 != 0) {
            snprintf(text, sizeof(text), "Block %d: checksum %02X is wrong, written back corrected", k,
                     block[BlockSize - 1]);
            AddFinding(text);
        }
        if (k > 0 && block[0] == 0) {
            snprintf(text, sizeof(text), "Block %d: counted in byte 126 but empty", k);
            AddFinding(text);
        }
    }
    for (int slot = 0; slot < 4; slot++) {
        const unsigned char *descriptor = Data + DescriptorOffsets[slot];
        if (descriptor[0] == 0 && descriptor[1] == 0)
            continue;
        // A trial read and write shows whether the model can hold the timing; the image itself is
        // not changed.
        DetailedResolutionClass timing(0);
        unsigned char bytes[18];
        if (!timing.Read(descriptor, 18) || !timing.Write(bytes, 18)) {
            snprintf(text, sizeof(text),
                     "Block 0 descriptor %d: detailed timing outside the model's limits, kept as read", slot + 1);
            AddFinding(text);
        }
    }
}
