// EDID files: raw bytes, hexadecimal text, CSV, table (DAT), Windows monitor INF and a
// data-only container, read into and written from a DisplayClass.
#include "DisplayClass.h"

#include "Common.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// The sixteen characters fill the array without a terminating zero, so it must be compared by size
// and not as a string.
const char DisplayClass::ContainerMagic[16] = {'T', 'S', 'L', 'N', '-', 'E', 'D', 'I',
                                               'D', '-', 'I', 'M', 'A', 'G', 'E', 0x1A};

// Small reading programs for ImportFile: b is a raw block, h a hex byte of up to two digits, x a
// whole hex number, c one skipped character, l a skipped line, s a skipped word, o a hex offset,
// and parentheses enclose the part to repeat. Import tries them in this order until one yields a
// block.
static const char *const Patterns[7] = {
    "(b)",
    "(hhhhhhhhhhhhhhhh)",
    "l(hhhhhhhhhhhhhhhh)",
    "(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)",
    "l(xcxcxcxcxcxcxcxcxcxcxcxcxcxcxcxc)",
    "lll(oshhhhhhhhhhhhhhhh)",
    "lll(sshhhhhhhhhh)",
};

const char *DisplayClass::GetImportFormats()
{
    return "EDID Files (*.bin *.dat *.inf);;TXT Files (*.txt);;CSV Files (*.csv);;EXE Files (*.exe);;All Files (*.*)";
}

const char *DisplayClass::GetExportFormats()
{
    return "BIN File (*.bin);;DAT File (*.dat);;INF File (*.inf);;TXT File (*.txt);;CSV File (*.csv);;EXE File (*.exe)";
}

int DisplayClass::GetExportType(const char *fileName)
{
    if (fileName == nullptr)
        return 0;
    const char *dot = strrchr(fileName, '.');
    const char *slash = strrchr(fileName, '/');
    // A dot before the last slash belongs to a directory, so "/a.b/file" has no suffix and gives
    // 0.
    if (dot == nullptr || (slash != nullptr && dot < slash))
        return 0;
    // The order fixes the type numbers: index + 1 must agree with the cases in WriteForm.
    static const char *const suffixes[6] = {".bin", ".dat", ".inf", ".txt", ".csv", ".exe"};
    for (int index = 0; index < 6; index++) {
        if (strcasecmp(dot, suffixes[index]) == 0)
            return index + 1;
    }
    return 0;
}

// ---- import ----

bool DisplayClass::TakeBlock(int number, const unsigned char *bytes, bool complete, TakeState &state)
{
    // Nothing in the image has changed when this method returns false, which lets Import go on to
    // try another format.
    if (number < 0 || number >= ImageSize / BlockSize)
        return false;
    if (number == 0) {
        if (!IsValidData(bytes))
            return false;
        // A complete import replaces the whole base block; otherwise bytes 0 to 34 stay and only
        // 35 to 127 come from the file.
        if (complete)
            memcpy(Data, bytes, BlockSize);
        else
            memcpy(Data + 35, bytes + 35, BlockSize - 35);
        // The first block taken from a file clears the extension area, so no block of the previous
        // image survives. Later blocks skip this, or they would erase those just taken.
        if (!state.Any)
            memset(Data + BlockSize, 0, ImageSize - BlockSize);
        // The properties are decoded into a copy, so that a partial import can merge them through
        // Import instead of replacing the current ones.
        PropertiesClass read = CurrentProperties;
        read.Read(Data, true);
        read.ResetIncludes();
        if (complete)
            CurrentProperties = read;
        else
            CurrentProperties.Import(read);
        state.Base = true;
    } else {
        // Until a base block has come from the file, the count is raised to cover the highest
        // extension taken: block 2 alone makes it 2. After a base block, the file's own count
        // stands.
        if (!state.Base && Data[126] < number)
            Data[126] = static_cast<unsigned char>(number);
        if (!state.Any)
            memset(Data + BlockSize, 0, ImageSize - BlockSize);
        memcpy(Data + BlockSize * number, bytes, BlockSize);
    }
    state.Any = true;
    return true;
}

bool DisplayClass::ImportFile(FILE *file, bool complete, const char *pattern)
{
    if (file == nullptr || pattern == nullptr)
        return false;
    // Several formats are tried on the same open file, so each attempt starts from the beginning.
    rewind(file);
    TakeState state;
    unsigned char block[BlockSize];
    int k = 0;
    int p = 0;
    const char *loop = nullptr;
    const char *at = pattern;
    char word[256];
    for (;;) {
        const char c = *at;
        bool filled = false;
        // The parentheses only move the pattern position. The repetition has no count and ends
        // when a read fails, a block is refused or the image is full.
        if (c == '(') {
            loop = at + 1;
            at++;
        } else if (c == ')') {
            if (loop == nullptr)
                break;
            at = loop;
        } else if (c == 'b') {
            // An incomplete last block is dropped: a file of 300 bytes gives two blocks and the
            // remaining 44 are ignored.
            if (fread(block, 1, BlockSize, file) != static_cast<size_t>(BlockSize))
                break;
            p = BlockSize;
            filled = true;
            at++;
        } else if (c == 'h' || c == 'x') {
            // The two-digit limit splits unseparated text such as "00FF" into 00 and FF, while x
            // takes the whole number and rejects values above 255.
            unsigned int value = 0;
            if (fscanf(file, c == 'h' ? "%2x" : "%x", &value) != 1)
                break;
            if (c == 'x' && value > 255)
                break;
            // The index stays below 128, because a full block either resets it to 0 or ends the
            // loop.
            block[p++] = static_cast<unsigned char>(value & 0xFF);
            filled = p == BlockSize;
            at++;
        } else if (c == 'c') {
            if (fgetc(file) == EOF)
                break;
            at++;
        } else if (c == 'l') {
            // Takes at most 255 characters, so a longer line needs more than one l.
            if (fgets(word, sizeof(word), file) == nullptr)
                break;
            at++;
        } else if (c == 's') {
            if (fscanf(file, "%255s", word) != 1)
                break;
            at++;
        } else if (c == 'o') {
            unsigned int offset = 0;
            if (fscanf(file, "%x", &offset) != 1)
                break;
            // The row must continue at the byte expected next, so a missing row within a block
            // ends the import. The block number may not go back either.
            if (static_cast<int>(offset % BlockSize) != p || offset / BlockSize < static_cast<unsigned int>(k))
                break;
            // At the start of a block the offset may jump forward: 0x100 is 256, which sets the
            // block to 2 and leaves block 1 out.
            if (p == 0)
                k = static_cast<int>(offset / BlockSize);
            at++;
        } else {
            break;
        }
        if (filled) {
            if (k >= ImageSize / BlockSize || !TakeBlock(k, block, complete, state))
                break;
            p = 0;
            k++;
        }
        if (k >= ImageSize / BlockSize)
            break;
    }
    // One block is enough for success; blocks taken before a read error stay in the image.
    return state.Any;
}

// Splits a line into tokens at comma, space, double quote, CR and LF; empty tokens drop out.
static int Tokenise(char *line, char **tokens, int capacity)
{
    // Splits in place: the tokens point into the line and hold only until the next line is read
    // into it.
    int count = 0;
    char *at = line;
    while (*at != 0) {
        // The test for zero is needed because strchr also finds the terminator; without it the
        // loop would run past the end of the line.
        while (*at != 0 && strchr(", \"\r\n", *at) != nullptr)
            at++;
        if (*at == 0)
            break;
        // A count above the capacity tells the caller that there were too many tokens, instead of
        // passing a cut list off as complete.
        if (count >= capacity)
            return capacity + 1;
        tokens[count++] = at;
        while (*at != 0 && strchr(", \"\r\n", *at) == nullptr)
            at++;
        if (*at != 0)
            *at++ = 0;
    }
    return count;
}

static bool HexToken(const char *token, unsigned long &value)
{
    if (token == nullptr || *token == 0)
        return false;
    char *end = nullptr;
    // strtoul reports overflow only through errno and does not clear it on success, so it is reset
    // first. The end test then demands that the whole token was a number: "1F" and "0x1F" pass,
    // "1G" does not.
    errno = 0;
    value = strtoul(token, &end, 16);
    return errno == 0 && end != token && *end == 0;
}

bool DisplayClass::ImportINF(FILE *file, bool complete)
{
    if (file == nullptr)
        return false;
    rewind(file);
    TakeState state;
    // A line as WriteForm writes it needs about 670 characters: 128 bytes at five characters each
    // plus the leading fields.
    char line[1024];
    bool first = true;
    // Four leading tokens, 128 bytes and one more to notice a 129th.
    char *tokens[4 + BlockSize + 1];
    while (fgets(line, sizeof(line), file) != nullptr) {
        first = false;
        if (strchr(line, 0x7F) != nullptr)
            break;
        const int count = Tokenise(line, tokens, 4 + BlockSize + 1);
        // Lines of another kind are skipped, including the bare "HKR,EDID_OVERRIDE" of the DelReg
        // section, which has only two tokens.
        if (count < 4 || strcasecmp(tokens[0], "HKR") != 0 || strcasecmp(tokens[1], "EDID_OVERRIDE") != 0)
            continue;
        char *end = nullptr;
        const long number = strtol(tokens[2], &end, 10);
        unsigned long one = 0;
        // The block number must be 0 to 7, and the value type must be 1, the INF flag for binary
        // data.
        if (end == tokens[2] || *end != 0 || number < 0 || number > 7 || !HexToken(tokens[3], one) || one != 1)
            continue;
        // From here on the line is known to be an EDID block, so a wrong byte count or a bad value
        // ends the import instead of being skipped.
        if (count != 4 + BlockSize)
            break;
        unsigned char block[BlockSize];
        bool good = true;
        for (int index = 0; index < BlockSize && good; index++) {
            unsigned long value = 0;
            good = HexToken(tokens[4 + index], value) && value <= 255;
            block[index] = static_cast<unsigned char>(value);
        }
        if (!good || !TakeBlock(static_cast<int>(number), block, complete, state))
            break;
    }
    if (first)
        return false;
    return state.Any;
}

bool DisplayClass::ImportEXE(FILE *file, bool complete)
{
    if (file == nullptr)
        return false;
    rewind(file);
    char magic[sizeof(ContainerMagic)];
    if (fread(magic, 1, sizeof(magic), file) != sizeof(magic) || memcmp(magic, ContainerMagic, sizeof(magic)) != 0)
        return false;
    // At the end of the file fgetc gives EOF, which is negative, so the range test rejects it too.
    const int blocks = fgetc(file);
    if (blocks < 1 || blocks > ImageSize / BlockSize)
        return false;
    TakeState state;
    unsigned char block[BlockSize];
    // Reads the layout of export type 6; a short or refused block ends the loop, and those before
    // it are kept.
    for (int k = 0; k < blocks; k++) {
        if (fread(block, 1, BlockSize, file) != static_cast<size_t>(BlockSize) || !TakeBlock(k, block, complete, state))
            break;
    }
    return state.Any;
}

bool DisplayClass::Import(const char *fileName, bool complete)
{
    if (fileName == nullptr)
        return false;
    FILE *file = fopen(fileName, "rb");
    if (file == nullptr)
        return false;
    ClearFindings();
    // Only regular files: a device or pipe could feed the line readers without end.
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        fclose(file);
        AddFinding("Not a regular file");
        return false;
    }
    const long fileSize = static_cast<long>(status.st_size);
    const bool textAllowed = fileSize >= 0 && fileSize <= MaxTextFileSize;
    // Puts pending list edits into the image first, because a file with extension blocks only
    // keeps the present base block.
    DisplayWrite();
    // Starts the count at zero so that TakeBlock can raise it. If the import fails, the lists are
    // still as they were, since they are reloaded only on success.
    Data[126] = 0;
    // Raw bytes are tried first and at any file size. Text does not begin with the EDID header, so
    // it falls through to the other forms.
    bool taken = ImportFile(file, complete, Patterns[0]);
    for (int index = 1; index < 7 && !taken && textAllowed; index++)
        taken = ImportFile(file, complete, Patterns[index]);
    if (!taken && textAllowed)
        taken = ImportINF(file, complete);
    // Also tried on large files, because it reads at most 16 + 1 + 1024 bytes.
    if (!taken)
        taken = ImportEXE(file, complete);
    fclose(file);
    if (!taken) {
        if (!textAllowed)
            AddFinding("File too large for a text form and not a raw EDID");
        return false;
    }
    // The order matters: the findings describe the bytes as taken, FixData then changes them, and
    // DisplayRead loads the lists from the result. Checksums are recalculated later, by Save or
    // ExportFile.
    CollectFindings();
    if (IsValidData(Data))
        FixData(Data, true);
    DisplayRead();
    return true;
}

// ---- export ----

// Text placed into the INF between double quotes: quotes doubled, CR, LF and % dropped.
static void InfText(const char *source, char *target, int size)
{
    int length = 0;
    // Stopping at size - 2 leaves room for the terminator. A null source gives an empty text, and
    // % is dropped because an INF uses it to enclose string names.
    for (const char *at = source != nullptr ? source : ""; *at != 0 && length < size - 2; at++) {
        if (*at == '\r' || *at == '\n' || *at == '%')
            continue;
        if (*at == '"') {
            // A doubled quote is written whole or not at all: with size 512, a quote at length 509
            // would reach 511 and so ends the text.
            if (length + 2 >= size - 1)
                break;
            target[length++] = '"';
        }
        target[length++] = *at;
    }
    target[length] = 0;
}

static bool Put(FILE *file, const char *text)
{
    return fputs(text, file) >= 0;
}

bool DisplayClass::WriteForm(FILE *file, int type, const unsigned char *source, int blocks, const char *model)
{
    const int bytes = blocks * BlockSize;
    bool ok = true;
    char line[64];
    switch (type) {
    case 1:
        return fwrite(source, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes);
    case 2: {
        // Up to two blocks have 16 rows, numbered by one hex digit; more blocks use three. The
        // fixed 0 after the row number turns it into a byte offset, so row 15 shows as F0, or 00F0
        // with three digits.
        const int w = blocks <= 2 ? 1 : 3;
        // These three lines are what the lll in the import pattern skips; the o and s there then
        // take the offset and the bar of each row.
        ok = Put(file, "EDID BYTES:\r\n");
        ok = ok && fprintf(file, "0x %*s 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n", w, "") >= 0;
        ok = ok && fprintf(file, "%*s   ------------------------------------------------\r\n", w, "") >= 0;
        for (int row = 0; row < 8 * blocks && ok; row++) {
            ok = fprintf(file, "%0*X0 |", w, row) >= 0;
            for (int index = 0; index < 16 && ok; index++)
                ok = fprintf(file, " %02X", source[16 * row + index]) >= 0;
            ok = ok && Put(file, "\r\n");
        }
        return ok;
    }
    case 3: {
        char device[256];
        char id[512];
        char name[512];
        CurrentProperties.GetDeviceID(device, sizeof(device));
        InfText(device, id, sizeof(id));
        InfText(model, name, sizeof(name));
        static const char *const head = "[Version]\r\nSignature=\"$Windows "
                                        "NT$\"\r\nClass=Monitor\r\nClassGUID={4d36e96e-e325-11ce-bfc1-08002be10318}\r\n"
                                        "Provider=%MFR%\r\n\r\n[Manufacturer]\r\n%MFR%=Monitor,NTx86,NTamd64\r\n";
        ok = Put(file, head);
        // The same model entry is needed once for 32-bit and once for 64-bit Windows.
        for (const char *section : {"[Monitor.NTx86]", "[Monitor.NTamd64]"})
            ok = ok && fprintf(file, "\r\n%s\r\n%%MODEL%%=Monitor.Install,MONITOR\\%s\r\n", section, id) >= 0;
        // The DelReg section removes an earlier override before AddReg writes the new one, so
        // blocks of an older installation do not remain.
        static const char *const middle =
            "\r\n[Monitor.Install]\r\nDelReg=Monitor.DelReg\r\n\r\n[Monitor.Install.HW]\r\nDelReg=Monitor.DelReg\r\n"
            "AddReg=Monitor.AddReg\r\n\r\n[Monitor.DelReg]\r\nHKR,EDID_OVERRIDE\r\nHKR,MODES\r\nHKR,,DPMS\r\nHKR,,"
            "ICMProfile\r\n"
            "HKR,,MaxResolution\r\nHKR,,PreferredMode\r\n\r\n[Monitor.AddReg]\r\n";
        ok = ok && Put(file, middle);
        for (int k = 0; k < blocks && ok; k++) {
            const unsigned char *block = source + BlockSize * k;
            // Empty extension blocks get no line, but the others keep their own number, so
            // ImportINF puts them back in the same place.
            if (k >= 1 && block[0] == 0)
                continue;
            ok = fprintf(file, "HKR,EDID_OVERRIDE,\"%d\",0x01", k) >= 0;
            for (int index = 0; index < BlockSize && ok; index++)
                ok = fprintf(file, ",0x%02X", block[index]) >= 0;
            ok = ok && Put(file, "\r\n");
        }
        ok = ok && Put(file, "\r\n[Strings]\r\nMFR=\"EDID Override\"\r\n");
        ok = ok && fprintf(file, "MODEL=\"%s\"\r\n", name) >= 0;
        return ok;
    }
    // Sixteen bytes to a line, which the second import pattern reads back.
    case 4:
        for (int row = 0; row < 8 * blocks && ok; row++) {
            for (int index = 0; index < 16 && ok; index++) {
                snprintf(line, sizeof(line), index == 0 ? "%02X" : " %02X", source[16 * row + index]);
                ok = Put(file, line);
            }
            ok = ok && Put(file, "\r\n");
        }
        return ok;
    case 5:
        for (int k = 0; k < blocks && ok; k++) {
            for (int index = 0; index < BlockSize && ok; index++) {
                // One line per block. On import, c takes the comma or the CR after each number,
                // and the scan for the next number skips the LF.
                snprintf(line, sizeof(line), index == 0 ? "%02X" : ",%02X", source[BlockSize * k + index]);
                ok = Put(file, line);
            }
            ok = ok && Put(file, "\r\n");
        }
        return ok;
    // ImportEXE expects exactly this order: magic, one count byte, blocks.
    case 6: {
        // Data only: the magic, the block count and the blocks; nothing that would run.
        const unsigned char count = static_cast<unsigned char>(blocks);
        return fwrite(ContainerMagic, 1, sizeof(ContainerMagic), file) == sizeof(ContainerMagic)
            && fputc(count, file) != EOF
            && fwrite(source, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes);
    }
    default:
        return false;
    }
}

bool DisplayClass::ExportFile(FILE *file, int type, const char *model)
{
    if (file == nullptr || type < 1 || type > 6)
        return false;
    // The same steps as in Init, so that the comparison with InitialData below finds only real
    // edits.
    DisplayWrite();
    CurrentProperties.Write(Data);
    CalculateChecksums();
    unsigned char *source = Data;
    // If nothing was edited and there is no override, the active image is exported as it is,
    // without the changes FixData and the lists made.
    if (!OverrideStatus && memcmp(Data, InitialData, ImageSize) == 0 && CurrentProperties == InitialProperties)
        source = ActiveData;
    int last = 0;
    // Finds the last block with a tag; empty blocks between used ones are kept, so the positions
    // do not shift.
    for (int k = ImageSize / BlockSize - 1; k >= 1; k--) {
        if (source[BlockSize * k] != 0) {
            last = k;
            break;
        }
    }
    int blocks = last + 1;
    const int extensions = CurrentProperties.GetExtensions();
    // For the INF and the container, a blank extension is added when the properties ask for
    // extensions and the image counts none.
    if ((type == 3 || type == 6) && source == Data && Data[126] == 0 && extensions != 0 && extensions != IntegerAbsent
        && last + 2 <= ImageSize / BlockSize) {
        Data[126] = 1;
        // The count rose by one, so the checksum falls by one and the block's sum stays a multiple
        // of 256.
        Data[127] = static_cast<unsigned char>(Data[127] - 1);
        ExtensionBlockListClass::WriteBlankExtension(Data + BlockSize, BlockSize);
        blocks = last + 2;
    }
    // Byte 126 counts the blocks written: a trailing block with tag 00 that byte 126 counted
    // is left out, and so is its count (the base checksum moves with it).
    if (source[126] != blocks - 1) {
        unsigned char written[ImageSize];
        memcpy(written, source, ImageSize);
        // Works on a copy, so neither the working nor the active image changes. If the count drops
        // from 2 to 1, a checksum of 0x10 becomes 0x11.
        written[127] = static_cast<unsigned char>(written[127] + written[126] - (blocks - 1));
        written[126] = static_cast<unsigned char>(blocks - 1);
        return WriteForm(file, type, written, blocks, model);
    }
    return WriteForm(file, type, source, blocks, model);
}

bool DisplayClass::Export(const char *fileName, int type, const char *model)
{
    // The type is settled before anything is opened, and the file is written under a
    // temporary name and renamed at the end: a refused type or a failed write never
    // truncates the file that is there.
    if (fileName == nullptr || *fileName == 0 || type < 1 || type > 6)
        return false;
    const size_t length = strlen(fileName);
    char *temporary = static_cast<char *>(malloc(length + 8));
    if (temporary == nullptr)
        return false;
    // Eight extra bytes hold the dot, the six X and the terminator. The temporary file lies in the
    // target's directory, so the rename stays within one file system.
    snprintf(temporary, length + 8, "%s.XXXXXX", fileName);
    const int descriptor = mkstemp(temporary);
    if (descriptor < 0) {
        free(temporary);
        return false;
    }
    struct stat existing;
    // mkstemp creates the file readable by its owner only, so the mode of the existing file is
    // carried over, or 0644 set for a new one.
    fchmod(descriptor, stat(fileName, &existing) == 0 ? (existing.st_mode & 07777) : 0644);
    FILE *file = fdopen(descriptor, "wb");
    // Until fdopen succeeds, the descriptor has to be closed by hand; afterwards fclose closes it
    // as well.
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary);
        free(temporary);
        return false;
    }
    bool ok = ExportFile(file, type, model);
    // The call stands before && ok so that flush, sync and close run even after a failure, while
    // the failure is still remembered.
    ok = fflush(file) == 0 && ok;
    // The data reaches the disk before the rename, so a crash does not leave the target name on an
    // incomplete file.
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (ok)
        ok = rename(temporary, fileName) == 0;
    // Covers a failed rename as well as a failed write: the temporary file goes and the existing
    // target stays as it was.
    if (!ok)
        unlink(temporary);
    free(temporary);
    return ok;
}
