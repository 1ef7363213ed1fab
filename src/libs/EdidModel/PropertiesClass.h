#ifndef PROPERTIESCLASS_H
#define PROPERTIESCLASS_H

#include "edidmodel_export.h"

// What a base block says about the display apart from its timings: identity, serial ID,
// version, input type, EDID 1.4 colour formats, the name, serial-number and range-limits
// descriptors and the extension count (VESA E-EDID 1.3/1.4). A plain value type.
class EDIDMODEL_EXPORT PropertiesClass
{
public:
    PropertiesClass();

    bool Read(const unsigned char *block, bool include);
    bool ReadVersion(const unsigned char *block);
    bool ReadDeviceID(const unsigned char *block);
    bool ReadSerialID(const unsigned char *block);
    bool ReadDigital(const unsigned char *block);
    bool ReadColorFormats(const unsigned char *block);
    bool ReadName(const unsigned char *block, bool include);
    bool ReadSerialNumber(const unsigned char *block, bool include);
    bool ReadRangeLimits(const unsigned char *block, bool include);
    bool ReadExtensions(const unsigned char *block);
    // The display descriptors of the block that the class does not edit (Read keeps them).
    bool ReadOtherDescriptors(const unsigned char *block);

    bool Write(unsigned char *block);
    bool WriteDeviceID(unsigned char *block);
    bool WriteSerialID(unsigned char *block);
    bool WriteColorFormats(unsigned char *block);
    bool WriteRangeLimits(unsigned char *block);
    bool WriteName(unsigned char *block);
    bool WriteSerialNumber(unsigned char *block);
    bool WriteOtherDescriptors(unsigned char *block);
    bool WriteResetID(unsigned char *out);

    bool IsDeviceID() const;
    bool IsResetID() const;
    bool IsValidDeviceID() const;
    bool IsValidSerialID() const;
    bool IsValidName() const;
    bool IsValidSerialNumber() const;
    bool IsValidRangeLimits() const;
    bool IsBlankRangeLimits() const;
    bool IsValidMinVRate() const;
    bool IsValidMaxVRate() const;
    bool IsValidMinHRate() const;
    bool IsValidMaxHRate() const;
    bool IsValidMaxPClock() const;
    bool IsValid() const;
    bool ColorFormatsSupported() const;

    bool ResetIncludes();
    bool FixIncludes(int slotsLeft);

    bool CopyPastePossible(PropertiesClass source) const;
    bool CopyPossible(PropertiesClass source) const;
    bool PastePossible(PropertiesClass source) const;
    bool Paste(PropertiesClass source);
    bool Import(PropertiesClass source);
    bool PasteImport(PropertiesClass source);

    int GetCount() const;
    bool GetText(int index, char *text, int size) const;
    bool GetRangeLimitsText(char *text, int size) const;
    bool GetNameText(char *text, int size) const;
    bool GetSerialNumberText(char *text, int size) const;
    static bool GetColorDepthText(int index, char *text, int size);

    int GetVersion() const;
    bool GetDigital() const;
    bool GetDeviceID(char *text, int size) const;
    bool SetDeviceID(const char *text);
    bool SetResetID(const char *text);
    bool ResetDeviceIDPossible() const;
    bool ResetDeviceID();
    long long GetSerialID() const;
    bool SetSerialID(long long value);
    int GetColorDepth() const;
    bool SetColorDepth(int depth);
    bool GetYCbCr422() const;
    bool SetYCbCr422(bool on);
    bool GetYCbCr444() const;
    bool SetYCbCr444(bool on);
    bool GetName(char *text, int size) const;
    bool SetName(const char *text);
    bool GetSerialNumber(char *text, int size) const;
    bool SetSerialNumber(const char *text);
    bool GetIncludeName() const;
    bool SetIncludeName(bool on);
    bool GetIncludeSerialNumber() const;
    bool SetIncludeSerialNumber(bool on);
    bool GetIncludeRangeLimits() const;
    bool SetIncludeRangeLimits(bool on);
    bool GetNameFound() const;
    bool GetSerialNumberFound() const;
    bool GetRangeLimitsFound() const;
    int GetMinVRate() const;
    bool SetMinVRate(int value);
    int GetMaxVRate() const;
    bool SetMaxVRate(int value);
    int GetMinHRate() const;
    bool SetMinHRate(int value);
    int GetMaxHRate() const;
    bool SetMaxHRate(int value);
    int GetMaxPClock() const;
    bool SetMaxPClock(int value);
    int GetExtRange() const;
    int GetExtensions() const;

    bool operator==(const PropertiesClass &other) const;
    bool operator!=(const PropertiesClass &other) const;

    static const char *const ColorDepthText[7];

private:
    struct Rates
    {
        int MinVRate, MaxVRate, MinHRate, MaxHRate, MaxPClock;
    };
    Rates GetRates() const;
    void SetRates(const Rates &rates);
    void ClearRates();
    static bool RatesValid(const Rates &rates, int extRange);
    static bool IsIDText(const char *text, bool strict);
    static int FindDescriptor(const unsigned char *block, unsigned char tag);
    static bool ReadText(const unsigned char *block, unsigned char tag, char *text);
    static bool WriteText(unsigned char *block, unsigned char tag, const char *text);
    bool RangeLimitsToWrite() const;
    bool NameToWrite() const;
    bool SerialNumberToWrite() const;
    bool FormatsSupportedWith(const PropertiesClass &other) const;
    static bool WriteID(const char *id, unsigned char *out);

    int Version;
    char DeviceID[8];
    char ResetID[8];
    long long SerialID;
    bool Digital;
    int ColorDepth;
    bool YCbCr422;
    bool YCbCr444;
    char Name[14];
    bool IncludeName;
    bool NameFound;
    char SerialNumber[14];
    bool IncludeSerialNumber;
    bool SerialNumberFound;
    int ExtRange;
    int MinVRate;
    int MaxVRate;
    int MinHRate;
    int MaxHRate;
    int MaxPClock;
    bool IncludeRangeLimits;
    bool RangeLimitsFound;
    int Extensions;
    // Byte 24 bit 0 as read and whether range limits were found then (-1: no block read): the
    // bit is kept while range limits are written exactly when they were read.
    int ContinuousRead;
    int RangeLimitsRead;
    // Bytes 10-17 of the range-limits descriptor read (formula and its parameters), kept.
    bool RangeLimitsTailRead;
    unsigned char RangeLimitsTail[8];
    // Descriptors kept as read, in their order: text, vendor and other display descriptors,
    // and a second name or serial-number descriptor. Written after the descriptors above
    // into the slots still free.
    int OtherCount;
    unsigned char OtherDescriptors[4][18];
};

#endif
