// Prints what the EDID model keeps of an image in a fixed form: the golden files beside the
// sample EDIDs and the comparisons with edid-decode are made of these lines.
#ifndef EDIDMODELDUMP_H
#define EDIDMODELDUMP_H

#include "CEADataListClass.h"
#include "Common.h"
#include "DIDDataListClass.h"
#include "DetailedResolutionClass.h"
#include "DisplayClass.h"
#include "ExtensionBlockClass.h"
#include "StandardResolutionClass.h"

#include <cstdio>
#include <string>

namespace EdidModelDump {

// Established timings the model keeps: bit index and the VESA DMT id edid-decode names.
struct Established {
    // The index passed to EstablishedResolutions().Get() to ask whether this timing is set.
    int Index;
    int Dmt;
    const char *Text;
};
// Dump() prints the entries in this order, so reordering the table changes its output. Only the
// listed indexes are asked for; 0, 1, 3, 10 and 11 are not among them.
static const Established EstablishedTimings[] = {
    {2, 0x04, "640x480@60"}, {4, 0x05, "640x480@72"}, {5, 0x06, "640x480@75"}, {6, 0x08, "800x600@56"},
    {7, 0x09, "800x600@60"}, {8, 0x0a, "800x600@72"}, {9, 0x0b, "800x600@75"}, {12, 0x10, "1024x768@60"},
    {13, 0x11, "1024x768@70"}, {14, 0x12, "1024x768@75"}, {15, 0x24, "1280x1024@75"},
};

// Every argument is passed as long long, so a format may use only %lld and at most five of them;
// %d would not match. Arguments the format does not use are ignored, and the result is cut at 511
// characters.
inline std::string Format(const char *format, long long a = 0, long long b = 0, long long c = 0, long long d = 0, long long e = 0)
{
    char text[512];
    snprintf(text, sizeof(text), format, a, b, c, d, e);
    return text;
}

// Gives front porch, sync and back porch for each direction, followed by P or N for the sync
// polarity. An interlaced size gets an i, as in 1920x1080i.
inline std::string Timing(DetailedResolutionClass &t)
{
    char text[256];
    snprintf(text, sizeof(text), "%dx%d%s clock %lld h %d %d %d %c v %d %d %d %c", t.GetHActive(), t.GetVActive(),
             t.GetInterlaced() ? "i" : "", t.GetActualPClock(), t.GetHFront(), t.GetHSync(), t.GetHBack(),
             t.GetHPolarity() ? 'P' : 'N', t.GetVFront(), t.GetVSync(), t.GetVBack(), t.GetVPolarity() ? 'P' : 'N');
    return text;
}

// Keeps a string from the image on one line and unambiguous between the quotes that Dump() puts
// round it. A line feed becomes \x0a and a quote \x27; the backslash is escaped too, so an escape
// cannot be confused with the same characters in the text.
inline std::string Text(const char *text)
{
    std::string result;
    for (const char *at = text; *at != 0; at++) {
        // Without the cast a byte of 0x80 or more could be negative where char is signed, and
        // would print with leading f digits instead of two.
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c >= 0x7F || c == '\\' || c == '\'') {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\x%02x", c);
            result += escaped;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

// Writes the base block first, then each extension block with its lists, then the findings.
// Wording, order and spacing are all part of the format, so a change to any of them means new
// golden files.
inline std::string Dump(DisplayClass &display)
{
    std::string out;
    PropertiesClass &p = display.Properties();
    // Shared by all the text getters below, so each result has to be added to the output before
    // the next call overwrites it.
    char text[256];
    out += Format("version %lld\n", p.GetVersion());
    p.GetDeviceID(text, sizeof(text));
    out += std::string("device ") + text + "\n";
    // A missing serial number prints as a dash, so the marker value is never shown as if it were a
    // number.
    out += p.GetSerialID() == DecimalAbsent ? std::string("serial -\n") : Format("serial %lld\n", p.GetSerialID());
    out += Format("digital %lld\n", p.GetDigital());
    // Lines for optional fields appear only when the field was found, so a missing line tells an
    // absent name from an empty one, which prints as ''.
    if (p.GetNameFound()) {
        p.GetName(text, sizeof(text));
        out += "name '" + Text(text) + "'\n";
    }
    if (p.GetSerialNumberFound()) {
        p.GetSerialNumber(text, sizeof(text));
        out += "serial text '" + Text(text) + "'\n";
    }
    if (p.GetRangeLimitsFound())
        out += Format("range %lld-%lld Hz %lld-%lld kHz %lld MHz\n", p.GetMinVRate(), p.GetMaxVRate(), p.GetMinHRate(), p.GetMaxHRate(),
                      p.GetMaxPClock());
    if (p.ColorFormatsSupported())
        out += Format("color depth %lld ycbcr422 %lld ycbcr444 %lld\n", p.GetColorDepth(), p.GetYCbCr422(), p.GetYCbCr444());
    out += "established";
    for (const Established &e : EstablishedTimings) {
        if (display.EstablishedResolutions().Get(e.Index))
            out += std::string(" ") + e.Text;
    }
    out += "\n";
    StandardResolutionListClass &standard = display.StandardResolutions();
    for (int index = 0; index < standard.GetCount(); index++) {
        StandardResolutionClass s;
        standard.Get(index, s);
        out += Format("standard %lldx%lld@%lld\n", s.GetWidth(), s.GetHeight(), s.GetRate());
    }
    DetailedResolutionListClass &detailed = display.DetailedResolutions();
    for (int index = 0; index < detailed.GetCount(); index++) {
        DetailedResolutionClass t(0);
        detailed.Get(index, t);
        out += "dtd " + Timing(t) + "\n";
    }
    ExtensionBlockListClass &extensions = display.ExtensionBlocks();
    for (int index = 0; index < extensions.GetCount(); index++) {
        ExtensionBlockClass block;
        extensions.Get(index, block);
        block.GetText(text, sizeof(text));
        // Extension blocks count from 1, since the base block is block 0 of an EDID.
        out += Format("block %lld: ", index + 1) + text + "\n";
        DetailedResolutionListClass &timings = block.DetailedResolutions();
        for (int t = 0; t < timings.GetCount(); t++) {
            DetailedResolutionClass timing(0);
            timings.Get(t, timing);
            // The two leading spaces tell a timing of an extension block from one of the base
            // block, which otherwise has the same form.
            out += "  dtd " + Timing(timing) + "\n";
        }
        // The CTA, standard and DisplayID lists are all walked for every block, whatever its kind;
        // an empty list simply adds no lines.
        CEADataListClass &cta = block.CEAData();
        for (int b = 0; b < cta.GetCount(); b++) {
            char info[128];
            cta.GetSlotTypeText(b, text, sizeof(text));
            cta.GetSlotInfoText(b, info, sizeof(info));
            // The comma and the details are left out when the info text is empty, so such a line
            // ends after the type name.
            out += Format("  data %lld size %lld: ", cta.GetSlotType(b), cta.GetSlotSize(b)) + text + (info[0] ? std::string(", ") + info : "") + "\n";
        }
        StandardResolutionListClass &vtb = block.StandardResolutions();
        for (int s = 0; s < vtb.GetCount(); s++) {
            StandardResolutionClass timing;
            vtb.Get(s, timing);
            out += Format("  standard %lldx%lld@%lld\n", timing.GetWidth(), timing.GetHeight(), timing.GetRate());
        }
        DIDDataListClass &did = block.DIDData();
        for (int b = 0; b < did.GetCount(); b++) {
            char info[128];
            did.GetSlotTypeText(b, text, sizeof(text));
            did.GetSlotInfoText(b, info, sizeof(info));
            out += Format("  displayid %lld size %lld: ", did.GetSlotType(b), did.GetSlotSize(b)) + text + (info[0] ? std::string(", ") + info : "") + "\n";
        }
    }
    // Findings come last, one per line in the order of the model's own index.
    for (int index = 0; index < display.GetFindingCount(); index++) {
        display.GetFindingText(index, text, sizeof(text));
        out += std::string("finding ") + text + "\n";
    }
    return out;
}

} // namespace EdidModelDump

#endif
