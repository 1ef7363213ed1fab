/*
 * Reads the descriptive part of an EDID base block (IDs, color formats, name, serial number and
 * range limits) into fields, lets them be edited and writes them back. Descriptors that are not
 * edited here are kept as raw bytes and written after the edited ones. Write fills free slots, so
 * the block given to it must already hold dummy descriptors there. The Include flags say what is
 * wanted in the output, the Found flags what the last read contained. The ID, text and rate
 * setters do not validate; the IsValid methods and the writers do.
 */
#include "PropertiesClass.h"

#include "Common.h"

#include <cstdio>
#include <cstring>

// VESA E-EDID 1.4, 3.10.3: the four 18-byte descriptor slots of a base block.
static const int DescriptorOffsets[4] = {54, 72, 90, 108};
// The tags are byte 3 of a display descriptor. Its first two bytes are zero, which sets it apart
// from a detailed timing, where they hold the pixel clock.
static const unsigned char TagSerialNumber = 0xFF;
static const unsigned char TagName = 0xFC;
static const unsigned char TagRangeLimits = 0xFD;
// Marks a free slot: the writers search for this tag and overwrite the descriptor.
static const unsigned char TagDummy = 0x10;
static const unsigned char TagStandardTimings = 0xFA;
// Bytes 5 to 17 of a descriptor; a text buffer needs one more for the terminator.
static const int TextLength = 13;

// Indexed by the value of bits 4 to 6 of byte 20.
const char *const PropertiesClass::ColorDepthText[7] = {
    "Undefined",       "18-bit (6 bpc)",  "24-bit (8 bpc)",  "30-bit (10 bpc)",
    "36-bit (12 bpc)", "42-bit (14 bpc)", "48-bit (16 bpc)",
};

static void CopyText(char *target, int size, const char *source)
{
    if (target == nullptr || size <= 0)
        return;
    // Cuts the text to fit and terminates it; a null source gives an empty text.
    snprintf(target, static_cast<size_t>(size), "%s", source != nullptr ? source : "");
}

// Until the first Read, RangeLimitsRead -1 tells WriteRangeLimits that there is no earlier state
// of byte 24 to keep, and the absent Extensions lets ReadExtensions take the count.
PropertiesClass::PropertiesClass()
    : Version(0)
    , DeviceID{}
    , ResetID{}
    , SerialID(DecimalAbsent)
    , Digital(false)
    , ColorDepth(0)
    , YCbCr422(false)
    , YCbCr444(false)
    , Name{}
    , IncludeName(true)
    , NameFound(false)
    , SerialNumber{}
    , IncludeSerialNumber(false)
    , SerialNumberFound(false)
    , ExtRange(0)
    , MinVRate(IntegerAbsent)
    , MaxVRate(IntegerAbsent)
    , MinHRate(IntegerAbsent)
    , MaxHRate(IntegerAbsent)
    , MaxPClock(IntegerAbsent)
    , IncludeRangeLimits(false)
    , RangeLimitsFound(false)
    , Extensions(IntegerAbsent)
    , ContinuousRead(-1)
    , RangeLimitsRead(-1)
    , RangeLimitsTailRead(false)
    , RangeLimitsTail{}
    , OtherCount(0)
    , OtherDescriptors{}
{
}

// ---- reading ----

bool PropertiesClass::Read(const unsigned char *block, bool include)
{
    if (block == nullptr)
        return false;
    // Version comes first, then Digital: ReadColorFormats needs both, and ReadRangeLimits takes
    // its limit from Version. ReadOtherDescriptors relies on the Found flags and the texts, so it
    // follows the three descriptor reads. Their results are ignored because a descriptor may be
    // absent.
    ReadVersion(block);
    ReadDeviceID(block);
    ReadSerialID(block);
    ReadDigital(block);
    ReadColorFormats(block);
    ReadName(block, include);
    ReadSerialNumber(block, include);
    ReadRangeLimits(block, include);
    ReadExtensions(block);
    ReadOtherDescriptors(block);
    ContinuousRead = block[24] & 0x01;
    RangeLimitsRead = RangeLimitsFound ? 1 : 0;
    return true;
}

bool PropertiesClass::ReadVersion(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    // Just two cases are told apart: 1.4 gives 14 and everything else 13, so 1.2, 1.3 and 2.0 are
    // handled alike.
    Version = block[18] == 1 && block[19] == 4 ? 14 : 13;
    return true;
}

bool PropertiesClass::ReadDeviceID(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    // VESA E-EDID 1.4, 3.4.1: three 5-bit letters, big-endian; 3.4.2: product code, little-endian.
    const int word = block[8] << 8 | block[9];
    // The letters sit in bits 14-10, 9-5 and 4-0, with 1 for A. Bytes 04h 43h make 0443h, whose
    // fields 1, 2 and 3 give ABC. The field values 0 and 27 to 31 give characters outside A to Z,
    // which IsDeviceID accepts and IsValidDeviceID does not.
    for (int letter = 1; letter <= 3; letter++)
        DeviceID[letter - 1] = static_cast<char>(((word >> (15 - 5 * letter)) & 0x1F) | 0x40);
    DataToHex(block + 10, 2, DeviceID + 3, true);
    DeviceID[7] = 0;
    return true;
}

bool PropertiesClass::ReadSerialID(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    // Little-endian, and widened before the shift because a byte 15 of 80h or more would not fit
    // an int. Bytes 01h 02h 00h 00h give 513; zero stands for no serial ID.
    const long long value = static_cast<long long>(block[12]) | static_cast<long long>(block[13]) << 8
        | static_cast<long long>(block[14]) << 16 | static_cast<long long>(block[15]) << 24;
    SerialID = value == 0 ? DecimalAbsent : value;
    return true;
}

bool PropertiesClass::ReadDigital(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    Digital = (block[20] & 0x80) != 0;
    return true;
}

bool PropertiesClass::ReadColorFormats(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    if (Version >= 14 && Digital) {
        // VESA E-EDID 1.4, 3.6.1 (byte 20) and 3.6.4 (byte 24).
        ColorDepth = (block[20] >> 4) & 7;
        // A byte 20 of B5h gives (B5h >> 4) & 7 = 3, the 30-bit entry. The value 7 has no entry in
        // ColorDepthText and is taken as undefined.
        if (ColorDepth == 7)
            ColorDepth = 0;
        YCbCr422 = (block[24] & 0x10) != 0;
        YCbCr444 = (block[24] & 0x08) != 0;
    } else {
        // Clears what an earlier read of a digital EDID 1.4 block may have left.
        ColorDepth = 0;
        YCbCr422 = false;
        YCbCr444 = false;
    }
    return true;
}

int PropertiesClass::FindDescriptor(const unsigned char *block, unsigned char tag)
{
    // Returns the block offset of the first match in slot order. A second name descriptor, for
    // example, is not found here but is kept by ReadOtherDescriptors.
    for (int offset : DescriptorOffsets) {
        const unsigned char *slot = block + offset;
        if (slot[0] == 0 && slot[1] == 0 && slot[2] == 0 && slot[3] == tag)
            return offset;
    }
    return -1;
}

bool PropertiesClass::ReadText(const unsigned char *block, unsigned char tag, char *text)
{
    const int offset = FindDescriptor(block, tag);
    if (offset < 0)
        return false;
    // Stops at a zero, at a line feed or after 13 characters, so text needs 14 bytes. A descriptor
    // without text still returns true with an empty string, and the callers count it as found.
    int length = 0;
    for (; length < TextLength; length++) {
        const unsigned char c = block[offset + 5 + length];
        if (c == 0 || c == 0x0A)
            break;
        text[length] = static_cast<char>(c);
    }
    text[length] = 0;
    return true;
}

bool PropertiesClass::ReadName(const unsigned char *block, bool include)
{
    if (block == nullptr)
        return false;
    char text[TextLength + 1];
    // Without a descriptor the stored Name and IncludeName stay as they are and just the Found
    // flag drops. ReadSerialNumber works the same way.
    if (!ReadText(block, TagName, text)) {
        NameFound = false;
        return false;
    }
    memcpy(Name, text, sizeof(Name));
    // include can switch the flag on, but does not switch it off when false.
    if (include)
        IncludeName = true;
    NameFound = true;
    return true;
}

bool PropertiesClass::ReadSerialNumber(const unsigned char *block, bool include)
{
    if (block == nullptr)
        return false;
    char text[TextLength + 1];
    if (!ReadText(block, TagSerialNumber, text)) {
        SerialNumberFound = false;
        return false;
    }
    memcpy(SerialNumber, text, sizeof(SerialNumber));
    if (include)
        IncludeSerialNumber = true;
    SerialNumberFound = true;
    return true;
}

bool PropertiesClass::ReadRangeLimits(const unsigned char *block, bool include)
{
    if (block == nullptr)
        return false;
    // Rates may go up to ExtRange + 255, which is 510 in EDID 1.4 and 255 otherwise.
    ExtRange = Version >= 14 ? 255 : 0;
    // The rates held so far survive a block without usable range limits, provided they fit the new
    // limit.
    const Rates remembered = GetRates();
    const int offset = FindDescriptor(block, TagRangeLimits);
    if (offset < 0) {
        if (!RatesValid(remembered, ExtRange))
            ClearRates();
        RangeLimitsFound = false;
        return false;
    }
    // VESA E-EDID 1.4, 3.10.3.3: byte 4 bits 0-3 add 255 to the four rates.
    const unsigned char *slot = block + offset;
    // A byte of 45 with its flag set means 300. Outside EDID 1.4 that is over the limit of 255, so
    // the descriptor is rejected below. The clock byte counts steps of 10 MHz.
    const int flags = slot[4];
    MinVRate = slot[5] + ((flags & 1) ? 255 : 0);
    MaxVRate = slot[6] + ((flags & 2) ? 255 : 0);
    MinHRate = slot[7] + ((flags & 4) ? 255 : 0);
    MaxHRate = slot[8] + ((flags & 8) ? 255 : 0);
    MaxPClock = slot[9] * 10;
    if (RatesValid(GetRates(), ExtRange)) {
        // The bytes from 10 on are not edited; they are kept so that WriteRangeLimits can put them
        // back unchanged.
        memcpy(RangeLimitsTail, slot + 10, sizeof(RangeLimitsTail));
        RangeLimitsTailRead = true;
        if (include || (Version >= 14 && (block[24] & 1) != 0 && MinHRate == MaxHRate && slot[10] == 0x01))
            IncludeRangeLimits = true;
        RangeLimitsFound = true;
        return true;
    }
    // The fields were already overwritten, so a rejected descriptor has to be rolled back.
    SetRates(remembered);
    if (!RatesValid(remembered, ExtRange))
        ClearRates();
    RangeLimitsFound = false;
    return false;
}

bool PropertiesClass::ReadOtherDescriptors(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    // The descriptors the reads above took; a name or serial number without text is kept as
    // read, since an empty text is not written.
    const int name = NameFound && Name[0] != 0 ? FindDescriptor(block, TagName) : -1;
    const int serial = SerialNumberFound && SerialNumber[0] != 0 ? FindDescriptor(block, TagSerialNumber) : -1;
    const int range = RangeLimitsFound ? FindDescriptor(block, TagRangeLimits) : -1;
    OtherCount = 0;
    for (int offset : DescriptorOffsets) {
        const unsigned char *slot = block + offset;
        // Detailed timings, standard-timing descriptors (the standard list's) and dummies.
        if (slot[0] != 0 || slot[1] != 0 || slot[3] == TagDummy || slot[3] == TagStandardTimings)
            continue;
        // Compared by offset and not by tag, so a second descriptor with the same tag, or range
        // limits that were rejected above, is kept as raw bytes.
        if (offset == name || offset == serial || offset == range)
            continue;
        memcpy(OtherDescriptors[OtherCount++], slot, 18);
    }
    return true;
}

bool PropertiesClass::ReadExtensions(const unsigned char *block)
{
    if (block == nullptr)
        return false;
    // Set once: a later Read of another block does not replace the count.
    if (Extensions == IntegerAbsent)
        Extensions = block[126];
    return true;
}

// ---- writing ----

bool PropertiesClass::WriteID(const char *id, unsigned char *out)
{
    // out receives bytes 8-11: manufacturer letters (bit 15 zero) and the product code.
    const int a = static_cast<unsigned char>(id[0]);
    const int b = static_cast<unsigned char>(id[1]);
    const int c = static_cast<unsigned char>(id[2]);
    unsigned char product[2];
    // Converted first, so a bad product code leaves out untouched.
    if (!HexToData(id + 3, product, 2, true))
        return false;
    // Inverse of ReadDeviceID. For ABC (41h, 42h, 43h) the first byte is 04h | 00h = 04h and the
    // second 40h | 03h = 43h; the masks strip the 40h that turned the fields into characters.
    out[0] = static_cast<unsigned char>(((a << 2) & 0x7C) | ((b >> 3) & 0x03));
    out[1] = static_cast<unsigned char>(((b << 5) | (c & 0x1F)) & 0xFF);
    out[2] = product[0];
    out[3] = product[1];
    return true;
}

bool PropertiesClass::Write(unsigned char *block)
{
    if (block == nullptr)
        return false;
    // An ID of the wrong form leaves bytes 8 to 11 of the block as they are.
    if (IsDeviceID())
        WriteDeviceID(block);
    WriteSerialID(block);
    if (Version >= 14 && Digital)
        WriteColorFormats(block);
    // The order decides who gets a slot when dummies run short: range limits, name, serial number,
    // then the kept descriptors. The results are ignored, so Write returns true even if one of
    // them found no slot. Byte 127, the checksum, is not updated here.
    WriteRangeLimits(block);
    WriteName(block);
    WriteSerialNumber(block);
    WriteOtherDescriptors(block);
    return true;
}

bool PropertiesClass::WriteOtherDescriptors(unsigned char *block)
{
    if (block == nullptr)
        return false;
    for (int index = 0; index < OtherCount; index++) {
        // The copy replaces the dummy tag, so the next search moves on to another free slot. When
        // none is left, the descriptors copied so far stay.
        const int offset = FindDescriptor(block, TagDummy);
        if (offset < 0)
            return false;
        memcpy(block + offset, OtherDescriptors[index], 18);
    }
    return true;
}

bool PropertiesClass::WriteDeviceID(unsigned char *block)
{
    if (block == nullptr || !IsDeviceID())
        return false;
    return WriteID(DeviceID, block + 8);
}

bool PropertiesClass::WriteSerialID(unsigned char *block)
{
    if (block == nullptr)
        return false;
    // Absence is written as zero, which ReadSerialID turns back into absent. A number out of range
    // returns false and leaves the four bytes alone.
    if (SerialID == DecimalAbsent) {
        memset(block + 12, 0, 4);
        return true;
    }
    if (SerialID < 1 || SerialID > 4294967295LL)
        return false;
    for (int index = 0; index < 4; index++)
        block[12 + index] = static_cast<unsigned char>((SerialID >> (8 * index)) & 0xFF);
    return true;
}

bool PropertiesClass::WriteColorFormats(unsigned char *block)
{
    if (block == nullptr)
        return false;
    if (Version >= 14 && Digital) {
        // 8Fh keeps the digital bit and bits 0 to 3 of byte 20; E7h keeps byte 24 except for bits
        // 3 and 4.
        block[20] = static_cast<unsigned char>((block[20] & 0x8F) | ((ColorDepth & 7) << 4));
        block[24] = static_cast<unsigned char>((block[24] & 0xE7) | (YCbCr422 ? 0x10 : 0) | (YCbCr444 ? 0x08 : 0));
    }
    return true;
}

bool PropertiesClass::RangeLimitsToWrite() const
{
    // The blank test is needed on its own because RatesValid accepts five absent rates.
    return IncludeRangeLimits && IsValidRangeLimits() && !IsBlankRangeLimits();
}

bool PropertiesClass::NameToWrite() const
{
    // An empty name takes no slot even when it is included.
    const size_t length = strlen(Name);
    return IncludeName && length >= 1 && length <= TextLength;
}

bool PropertiesClass::SerialNumberToWrite() const
{
    const size_t length = strlen(SerialNumber);
    return IncludeSerialNumber && length >= 1 && length <= TextLength;
}

bool PropertiesClass::WriteRangeLimits(unsigned char *block)
{
    if (block == nullptr)
        return false;
    // Ends as -1 both when range limits are not wanted and when no dummy slot is free. Byte 24 is
    // updated in either case, so the early return has to come after it.
    const int offset = RangeLimitsToWrite() ? FindDescriptor(block, TagDummy) : -1;
    // Byte 24 bit 0 stays as read while range limits are written as they were read;
    // otherwise it is set exactly for EDID 1.4 range limits.
    if (RangeLimitsRead >= 0 && (offset >= 0) == (RangeLimitsRead == 1))
        block[24] = static_cast<unsigned char>((block[24] & 0xFE) | ContinuousRead);
    else
        block[24] = static_cast<unsigned char>((block[24] & 0xFE) | (offset >= 0 && ExtRange != 0 ? 0x01 : 0));
    if (offset < 0)
        return false;
    unsigned char *slot = block + offset;
    memset(slot, 0, 18);
    slot[3] = TagRangeLimits;
    const int values[4] = {MinVRate, MaxVRate, MinHRate, MaxHRate};
    for (int index = 0; index < 4; index++) {
        // Maps 1 to 255 onto itself and 256 to 510 onto 1 to 255 with the flag set: 300 gives 299
        // % 255 + 1 = 45, which reads back as 45 + 255. The flags are added to a byte that the
        // memset above has cleared.
        slot[5 + index] = static_cast<unsigned char>((values[index] - 1) % 255 + 1);
        if (values[index] >= 256)
            slot[4] |= static_cast<unsigned char>(1 << index);
    }
    slot[9] = static_cast<unsigned char>(MaxPClock / 10);
    // Once a valid descriptor has been read, its tail goes back as it came, even if the rates were
    // edited. The default bytes below serve when there was none.
    if (RangeLimitsTailRead) {
        memcpy(slot + 10, RangeLimitsTail, sizeof(RangeLimitsTail));
        return true;
    }
    slot[10] = ExtRange != 0 ? 0x01 : 0x00;
    slot[11] = 0x0A;
    memset(slot + 12, 0x20, 6);
    return true;
}

bool PropertiesClass::WriteText(unsigned char *block, unsigned char tag, const char *text)
{
    const int offset = FindDescriptor(block, TagDummy);
    if (offset < 0)
        return false;
    unsigned char *slot = block + offset;
    // The slot matched the dummy pattern, so bytes 0 to 2 are already zero. Writing the tag claims
    // the slot.
    slot[3] = tag;
    slot[4] = 0;
    int length = 0;
    for (; length < TextLength && text[length] != 0 && text[length] != 0x0A; length++)
        slot[5 + length] = static_cast<unsigned char>(text[length]);
    // A 7-character text fills bytes 5 to 11, the line feed goes to 12 and spaces to 13 to 17. A
    // text of 13 characters uses the whole field and gets no terminator.
    if (length < TextLength) {
        slot[5 + length] = 0x0A;
        for (int index = 6 + length; index < 18; index++)
            slot[index] = 0x20;
    }
    return true;
}

bool PropertiesClass::WriteName(unsigned char *block)
{
    if (block == nullptr || !NameToWrite())
        return false;
    return WriteText(block, TagName, Name);
}

bool PropertiesClass::WriteSerialNumber(unsigned char *block)
{
    if (block == nullptr || !SerialNumberToWrite())
        return false;
    return WriteText(block, TagSerialNumber, SerialNumber);
}

bool PropertiesClass::WriteResetID(unsigned char *out)
{
    if (out == nullptr || !IsResetID())
        return false;
    return WriteID(ResetID, out);
}

// ---- validation ----

bool PropertiesClass::IsIDText(const char *text, bool strict)
{
    // The length test comes first, so the fixed indexes below stay inside the text.
    if (strlen(text) != 7)
        return false;
    for (int index = 0; index < 3; index++) {
        const char c = text[index];
        // The loose range 40h to 5Fh covers whatever ReadDeviceID can build from 5 bits, so an
        // unusual ID read from a block can still be written back; strict asks for real letters.
        if (strict ? (c < 'A' || c > 'Z') : (c < 0x40 || c > 0x5F))
            return false;
    }
    for (int index = 3; index < 7; index++) {
        if (!IsHexDigit(text[index]))
            return false;
    }
    return true;
}

bool PropertiesClass::IsDeviceID() const
{
    return IsIDText(DeviceID, false);
}

bool PropertiesClass::IsResetID() const
{
    return IsIDText(ResetID, false);
}

bool PropertiesClass::IsValidDeviceID() const
{
    // Stricter than the test Write uses: the letters must be A to Z and a lowercase hex digit
    // fails.
    if (!IsIDText(DeviceID, true))
        return false;
    for (int index = 3; index < 7; index++) {
        if (IsLower(DeviceID[index]))
            return false;
    }
    return true;
}

bool PropertiesClass::IsValidSerialID() const
{
    return SerialID == DecimalAbsent || (SerialID >= 1 && SerialID <= 4294967295LL);
}

bool PropertiesClass::IsValidName() const
{
    return strlen(Name) < 14;
}

bool PropertiesClass::IsValidSerialNumber() const
{
    return strlen(SerialNumber) < 14;
}

PropertiesClass::Rates PropertiesClass::GetRates() const
{
    return Rates{MinVRate, MaxVRate, MinHRate, MaxHRate, MaxPClock};
}

void PropertiesClass::SetRates(const Rates &rates)
{
    MinVRate = rates.MinVRate;
    MaxVRate = rates.MaxVRate;
    MinHRate = rates.MinHRate;
    MaxHRate = rates.MaxHRate;
    MaxPClock = rates.MaxPClock;
}

void PropertiesClass::ClearRates()
{
    SetRates(Rates{IntegerAbsent, IntegerAbsent, IntegerAbsent, IntegerAbsent, IntegerAbsent});
}

bool PropertiesClass::RatesValid(const Rates &r, int extRange)
{
    const int limit = extRange + 255;
    // A missing MinVRate is valid just when the other four values are missing too.
    if (r.MinVRate == IntegerAbsent)
        return r.MaxVRate == IntegerAbsent && r.MinHRate == IntegerAbsent && r.MaxHRate == IntegerAbsent
            && r.MaxPClock == IntegerAbsent;
    // The clock is stored in one byte in steps of 10 MHz, hence 10 to 2550 without a remainder:
    // 300 passes, 305 does not.
    return r.MinVRate >= 1 && r.MinVRate <= limit && r.MaxVRate >= r.MinVRate && r.MaxVRate <= limit && r.MinHRate >= 1
        && r.MinHRate <= limit && r.MaxHRate >= r.MinHRate && r.MaxHRate <= limit && r.MaxPClock >= 10
        && r.MaxPClock <= 2550 && r.MaxPClock % 10 == 0;
}

bool PropertiesClass::IsValidRangeLimits() const
{
    return RatesValid(GetRates(), ExtRange);
}

bool PropertiesClass::IsBlankRangeLimits() const
{
    return MinVRate == IntegerAbsent && MaxVRate == IntegerAbsent && MinHRate == IntegerAbsent
        && MaxHRate == IntegerAbsent && MaxPClock == IntegerAbsent;
}

static bool InLimit(int value, int limit)
{
    return value >= 1 && value <= limit;
}

bool PropertiesClass::IsValidMinVRate() const
{
    const int limit = ExtRange + 255;
    // An end is blamed for a wrong order only if the other end is itself within the limit. With
    // limit 255, a range of 75 to 60 fails here and in IsValidMaxVRate, while 75 to 0 fails just
    // there. The next three methods follow the same pattern.
    return InLimit(MinVRate, limit) && (MinVRate <= MaxVRate || !InLimit(MaxVRate, limit));
}

bool PropertiesClass::IsValidMaxVRate() const
{
    const int limit = ExtRange + 255;
    return InLimit(MaxVRate, limit) && (MaxVRate >= MinVRate || !InLimit(MinVRate, limit));
}

bool PropertiesClass::IsValidMinHRate() const
{
    const int limit = ExtRange + 255;
    return InLimit(MinHRate, limit) && (MinHRate <= MaxHRate || !InLimit(MaxHRate, limit));
}

bool PropertiesClass::IsValidMaxHRate() const
{
    const int limit = ExtRange + 255;
    return InLimit(MaxHRate, limit) && (MaxHRate >= MinHRate || !InLimit(MinHRate, limit));
}

bool PropertiesClass::IsValidMaxPClock() const
{
    return MaxPClock >= 10 && MaxPClock <= 2550 && MaxPClock % 10 == 0;
}

bool PropertiesClass::IsValid() const
{
    // Uses the loose tests: an ID that passes IsDeviceID is enough, and blank range limits count
    // as valid.
    return IsDeviceID() && IsValidSerialID() && strlen(Name) <= TextLength && strlen(SerialNumber) <= TextLength
        && IsValidRangeLimits();
}

bool PropertiesClass::ColorFormatsSupported() const
{
    return Version >= 14 && Digital;
}

// ---- inclusion ----

bool PropertiesClass::ResetIncludes()
{
    // Goes back to what the last read contained.
    IncludeName = NameFound;
    IncludeSerialNumber = SerialNumberFound;
    IncludeRangeLimits = RangeLimitsFound;
    return true;
}

// Looks at the items in the order Write places them, as far as slotsLeft slots reach, and switches
// off the first one that is to be written but was not found by the last read. The other two flags
// then return to their Found state. With slotsLeft below 1 nothing changes.
bool PropertiesClass::FixIncludes(int slotsLeft)
{
    if (slotsLeft < 1)
        return true;
    int position = 1;
    if (RangeLimitsToWrite()) {
        if (!RangeLimitsFound) {
            IncludeRangeLimits = false;
            IncludeName = NameFound;
            IncludeSerialNumber = SerialNumberFound;
            return true;
        }
        if (slotsLeft < 2)
            return true;
        // The number of the slot the next item would take. With slotsLeft 2, range limits that
        // were found and a name that was not, the name is switched off; if the name was found too,
        // 2 >= 2 ends the walk before the serial number.
        position = 2;
    }
    if (NameToWrite()) {
        if (!NameFound) {
            IncludeName = false;
            IncludeSerialNumber = SerialNumberFound;
            IncludeRangeLimits = RangeLimitsFound;
            return true;
        }
        if (position >= slotsLeft)
            return true;
    }
    if (SerialNumberToWrite() && !SerialNumberFound) {
        IncludeSerialNumber = false;
        IncludeName = NameFound;
        IncludeRangeLimits = RangeLimitsFound;
    }
    return true;
}

// ---- copy and paste ----

bool PropertiesClass::FormatsSupportedWith(const PropertiesClass &other) const
{
    return ColorFormatsSupported() && other.ColorFormatsSupported();
}

bool PropertiesClass::CopyPastePossible(PropertiesClass source) const
{
    // The texts are not compared, because Paste does not carry them over either.
    return IncludeName != source.IncludeName || IncludeSerialNumber != source.IncludeSerialNumber;
}

static bool RatesDiffer(int a1, int a2, int a3, int a4, int a5, int b1, int b2, int b3, int b4, int b5)
{
    return a1 != b1 || a2 != b2 || a3 != b3 || a4 != b4 || a5 != b5;
}

bool PropertiesClass::CopyPossible(PropertiesClass source) const
{
    if (CopyPastePossible(source))
        return true;
    // Counts as a difference here but not in PastePossible, since Paste leaves Version and Digital
    // alone.
    if (ColorFormatsSupported() != source.ColorFormatsSupported())
        return true;
    if (FormatsSupportedWith(source)
        && (ColorDepth != source.ColorDepth || YCbCr422 != source.YCbCr422 || YCbCr444 != source.YCbCr444))
        return true;
    if (source.IncludeRangeLimits
        && RatesDiffer(MinVRate, MaxVRate, MinHRate, MaxHRate, MaxPClock, source.MinVRate, source.MaxVRate,
                       source.MinHRate, source.MaxHRate, source.MaxPClock))
        return true;
    return IncludeRangeLimits != source.IncludeRangeLimits;
}

bool PropertiesClass::PastePossible(PropertiesClass source) const
{
    if (CopyPastePossible(source))
        return true;
    if (FormatsSupportedWith(source)
        && (ColorDepth != source.ColorDepth || YCbCr422 != source.YCbCr422 || YCbCr444 != source.YCbCr444))
        return true;
    // Judged by the limit of this object, as in Paste: a source maximum of 300 Hz passes with
    // ExtRange 255 and fails with 0. A failing source is treated as one without range limits, so
    // what then matters is whether this object includes its own.
    const bool pass = RatesValid(source.GetRates(), ExtRange);
    if (pass && source.IncludeRangeLimits
        && RatesDiffer(MinVRate, MaxVRate, MinHRate, MaxHRate, MaxPClock, source.MinVRate, source.MaxVRate,
                       source.MinHRate, source.MaxHRate, source.MaxPClock))
        return true;
    return IncludeRangeLimits != (pass && source.IncludeRangeLimits);
}

bool PropertiesClass::Paste(PropertiesClass source)
{
    if (FormatsSupportedWith(source)) {
        ColorDepth = source.ColorDepth;
        YCbCr422 = source.YCbCr422;
        YCbCr444 = source.YCbCr444;
    }
    IncludeName = source.IncludeName;
    IncludeSerialNumber = source.IncludeSerialNumber;
    // Rates that do not fit here are not taken; the present ones stay in the fields but are no
    // longer included.
    if (!RatesValid(source.GetRates(), ExtRange)) {
        IncludeRangeLimits = false;
        return true;
    }
    // A source that does not include its rates leaves the present ones in place.
    if (source.IncludeRangeLimits)
        SetRates(source.GetRates());
    IncludeRangeLimits = source.IncludeRangeLimits;
    return true;
}

bool PropertiesClass::Import(PropertiesClass source)
{
    return Paste(source);
}

bool PropertiesClass::PasteImport(PropertiesClass source)
{
    return Paste(source);
}

// ---- texts ----

int PropertiesClass::GetCount() const
{
    // Counts the items that are ready to be written, whether or not a slot is free for them. It is
    // no bound for GetText, whose indexes are fixed: with just a name the count is 1 and the text
    // is at index 1.
    return (RangeLimitsToWrite() ? 1 : 0) + (NameToWrite() ? 1 : 0) + (SerialNumberToWrite() ? 1 : 0);
}

bool PropertiesClass::GetText(int index, char *text, int size) const
{
    switch (index) {
    case 0:
        return GetRangeLimitsText(text, size);
    case 1:
        return GetNameText(text, size);
    case 2:
        return GetSerialNumberText(text, size);
    default:
        return false;
    }
}

bool PropertiesClass::GetRangeLimitsText(char *text, int size) const
{
    if (text == nullptr || size <= 0 || !RangeLimitsToWrite())
        return false;
    snprintf(text, static_cast<size_t>(size), "Range limits: %d-%d Hz, %d-%d kHz, %d MHz", MinVRate, MaxVRate, MinHRate,
             MaxHRate, MaxPClock);
    return true;
}

bool PropertiesClass::GetNameText(char *text, int size) const
{
    if (text == nullptr || size <= 0 || !NameToWrite())
        return false;
    snprintf(text, static_cast<size_t>(size), "Name: %s", Name);
    return true;
}

bool PropertiesClass::GetSerialNumberText(char *text, int size) const
{
    if (text == nullptr || size <= 0 || !SerialNumberToWrite())
        return false;
    snprintf(text, static_cast<size_t>(size), "Serial number: %s", SerialNumber);
    return true;
}

bool PropertiesClass::GetColorDepthText(int index, char *text, int size)
{
    if (text == nullptr || size <= 0 || index < 0 || index > 6)
        return false;
    CopyText(text, size, ColorDepthText[index]);
    return true;
}

// ---- accessors ----

int PropertiesClass::GetVersion() const
{
    return Version;
}

bool PropertiesClass::GetDigital() const
{
    return Digital;
}

bool PropertiesClass::GetDeviceID(char *text, int size) const
{
    CopyText(text, size, DeviceID);
    return true;
}

static void SetID(char *target, const char *text)
{
    // Cuts to 7 characters before trimming; target needs 8 bytes. The form is not checked here but
    // by IsDeviceID and IsResetID before a write.
    snprintf(target, 8, "%.7s", text != nullptr ? text : "");
    Trim(target);
    ToUpper(target);
}

bool PropertiesClass::SetDeviceID(const char *text)
{
    SetID(DeviceID, text);
    return true;
}

bool PropertiesClass::SetResetID(const char *text)
{
    // This name does not have the form of an ID, so a fixed one of three letters and four hex
    // digits stands in for it and passes IsResetID.
    if (text != nullptr && strcmp(text, "Default_Monitor") == 0)
        snprintf(ResetID, sizeof(ResetID), "PNP09FF");
    else
        SetID(ResetID, text);
    return true;
}

bool PropertiesClass::ResetDeviceIDPossible() const
{
    return strcmp(DeviceID, ResetID) != 0;
}

bool PropertiesClass::ResetDeviceID()
{
    // Taken over unchecked; if ResetID has the wrong form, Write then leaves the ID bytes of the
    // block alone.
    memcpy(DeviceID, ResetID, sizeof(DeviceID));
    return true;
}

long long PropertiesClass::GetSerialID() const
{
    return SerialID;
}

bool PropertiesClass::SetSerialID(long long value)
{
    // Stored unchecked. WriteSerialID refuses a value outside 1 to 4294967295, except
    // DecimalAbsent, which it writes as zero.
    SerialID = value;
    return true;
}

int PropertiesClass::GetColorDepth() const
{
    return ColorDepth;
}

bool PropertiesClass::SetColorDepth(int depth)
{
    // Refuses 7, which has no text, and refuses a block without color format bits, where the
    // fields keep the cleared state from ReadColorFormats.
    if (!ColorFormatsSupported() || depth < 0 || depth > 6)
        return false;
    ColorDepth = depth;
    return true;
}

bool PropertiesClass::GetYCbCr422() const
{
    return YCbCr422;
}

bool PropertiesClass::SetYCbCr422(bool on)
{
    if (!ColorFormatsSupported())
        return false;
    YCbCr422 = on;
    return true;
}

bool PropertiesClass::GetYCbCr444() const
{
    return YCbCr444;
}

bool PropertiesClass::SetYCbCr444(bool on)
{
    if (!ColorFormatsSupported())
        return false;
    YCbCr444 = on;
    return true;
}

bool PropertiesClass::GetName(char *text, int size) const
{
    CopyText(text, size, Name);
    return true;
}

bool PropertiesClass::SetName(const char *text)
{
    // Cuts to the 13 characters a descriptor holds; null gives an empty name, which NameToWrite
    // rejects.
    snprintf(Name, sizeof(Name), "%.13s", text != nullptr ? text : "");
    return true;
}

bool PropertiesClass::GetSerialNumber(char *text, int size) const
{
    CopyText(text, size, SerialNumber);
    return true;
}

bool PropertiesClass::SetSerialNumber(const char *text)
{
    snprintf(SerialNumber, sizeof(SerialNumber), "%.13s", text != nullptr ? text : "");
    return true;
}

bool PropertiesClass::GetIncludeName() const
{
    return IncludeName;
}

bool PropertiesClass::SetIncludeName(bool on)
{
    IncludeName = on;
    return true;
}

bool PropertiesClass::GetIncludeSerialNumber() const
{
    return IncludeSerialNumber;
}

bool PropertiesClass::SetIncludeSerialNumber(bool on)
{
    IncludeSerialNumber = on;
    return true;
}

bool PropertiesClass::GetIncludeRangeLimits() const
{
    return IncludeRangeLimits;
}

bool PropertiesClass::SetIncludeRangeLimits(bool on)
{
    // The flag alone is not enough: RangeLimitsToWrite also asks for valid, non-blank rates.
    IncludeRangeLimits = on;
    return true;
}

bool PropertiesClass::GetNameFound() const
{
    return NameFound;
}

bool PropertiesClass::GetSerialNumberFound() const
{
    return SerialNumberFound;
}

bool PropertiesClass::GetRangeLimitsFound() const
{
    return RangeLimitsFound;
}

int PropertiesClass::GetMinVRate() const
{
    return MinVRate;
}

bool PropertiesClass::SetMinVRate(int value)
{
    // Stored unchecked like the other rates, so a range may be invalid for a moment while its two
    // ends are set one after the other. RangeLimitsToWrite judges the result.
    MinVRate = value;
    return true;
}

int PropertiesClass::GetMaxVRate() const
{
    return MaxVRate;
}

bool PropertiesClass::SetMaxVRate(int value)
{
    MaxVRate = value;
    return true;
}

int PropertiesClass::GetMinHRate() const
{
    return MinHRate;
}

bool PropertiesClass::SetMinHRate(int value)
{
    MinHRate = value;
    return true;
}

int PropertiesClass::GetMaxHRate() const
{
    return MaxHRate;
}

bool PropertiesClass::SetMaxHRate(int value)
{
    MaxHRate = value;
    return true;
}

int PropertiesClass::GetMaxPClock() const
{
    return MaxPClock;
}

bool PropertiesClass::SetMaxPClock(int value)
{
    MaxPClock = value;
    return true;
}

int PropertiesClass::GetExtRange() const
{
    return ExtRange;
}

int PropertiesClass::GetExtensions() const
{
    return Extensions;
}

bool PropertiesClass::operator==(const PropertiesClass &other) const
{
    if (Version != other.Version || strcmp(DeviceID, other.DeviceID) != 0 || SerialID != other.SerialID
        || Digital != other.Digital)
        return false;
    // Version and Digital are equal by now, so testing this side covers both.
    if (ColorFormatsSupported()
        && (ColorDepth != other.ColorDepth || YCbCr422 != other.YCbCr422 || YCbCr444 != other.YCbCr444))
        return false;
    // Texts and rates count even when they are not included. ResetID, the Found flags, Extensions
    // and the kept descriptors take no part.
    return strcmp(Name, other.Name) == 0 && IncludeName == other.IncludeName
        && strcmp(SerialNumber, other.SerialNumber) == 0 && IncludeSerialNumber == other.IncludeSerialNumber
        && MinVRate == other.MinVRate && MaxVRate == other.MaxVRate && MinHRate == other.MinHRate
        && MaxHRate == other.MaxHRate && MaxPClock == other.MaxPClock && IncludeRangeLimits == other.IncludeRangeLimits;
}

bool PropertiesClass::operator!=(const PropertiesClass &other) const
{
    return !(*this == other);
}
