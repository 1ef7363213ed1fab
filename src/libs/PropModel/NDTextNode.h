/*
 * Gives typed access to the text node's attributes. The getters are the way to reach them, since
 * getAttribute searches groups.
 */
#pragma once

#include "NDNodeBase.h"

class NDRealAttribute;
class NDStringAttribute;
class NDColorAttribute;

// A text node with four ungrouped attributes. Internal to the library.
class NDTextNode : public NDNodeBase
{
    Q_OBJECT

public:
    explicit NDTextNode(QObject *parent = nullptr);

    NDRealAttribute *getXPostionAttr() const { return m_xPostion; }
    NDRealAttribute *getYPostionAttr() const { return m_yPostion; }
    NDStringAttribute *getTextAttr() const { return m_text; }
    NDColorAttribute *getTextColorAttr() const { return m_textColor; }

private:
    // These pointers are set once in the constructor; the node owns the objects, so callers must
    // not delete them.
    NDRealAttribute *m_xPostion;
    NDRealAttribute *m_yPostion;
    NDStringAttribute *m_text;
    NDColorAttribute *m_textColor;
};
