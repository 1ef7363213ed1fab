#ifndef COLORFORMATLISTCLASS_H
#define COLORFORMATLISTCLASS_H

// Internal to the library (exported for its suites only).

#include "edidmodel_export.h"

// The YCbCr 4:2:2 and 4:4:4 flags of CTA-861 extension byte 3 (CTA-861-H, 7.3), with one
// level of undo and redo.
class EDIDMODEL_EXPORT ColorFormatListClass
{
public:
    ColorFormatListClass();

    bool Read(const unsigned char *flags);
    bool Write(unsigned char *flags) const;
    bool Get(ColorFormatListClass &other) const;
    bool Set(const ColorFormatListClass &other);
    bool GetYCbCr422() const;
    bool SetYCbCr422(bool on);
    bool GetYCbCr444() const;
    bool SetYCbCr444(bool on);
    bool UpdateUndo();
    bool UndoPossible() const;
    bool RedoPossible() const;
    bool Undo();
    bool Redo();

private:
    bool YCbCr422;
    bool UndoYCbCr422;
    bool RedoYCbCr422;
    bool YCbCr444;
    bool UndoYCbCr444;
    bool RedoYCbCr444;
};

#endif
