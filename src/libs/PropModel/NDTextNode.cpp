/*
 * Creates the four attributes as direct children of the node, so they are destroyed with it. They
 * join no group, so name lookup does not find them.
 */
#include "NDTextNode.h"

#include "NDAttributeTypes.h"

NDTextNode::NDTextNode(QObject *parent)
    : NDNodeBase(parent)
    , m_xPostion(new NDRealAttribute(this))
    , m_yPostion(new NDRealAttribute(this))
    , m_text(new NDStringAttribute(this))
    , m_textColor(new NDColorAttribute(this))
{
    // Labels are translated once, at construction; the names stay the same in every language.
    m_xPostion->setDisplayName(tr("X Postion: "));
    m_xPostion->setName(QStringLiteral("XPostion"));
    m_yPostion->setDisplayName(tr("Y Postion: "));
    m_yPostion->setName(QStringLiteral("YPostion"));
    m_text->setDisplayName(tr("Text Content: "));
    m_text->setName(QStringLiteral("text"));
    m_textColor->setDisplayName(tr("Text Color: "));
    m_textColor->setName(QStringLiteral("textColor"));
}
