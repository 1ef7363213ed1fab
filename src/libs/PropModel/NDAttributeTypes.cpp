/*
 * Gives each attribute type its starting value and keeps its editor settings. Constructors write
 * m_value directly, so the first later setValue still counts as the first assignment.
 */
#include "NDAttributeTypes.h"

NDBoolAttribute::NDBoolAttribute(NDNodeBase *node)
    : NDAttributeBase(node)
{
    m_value = true;
}

NDIntAttribute::NDIntAttribute(NDNodeBase *node)
    : NDAttributeBase(node)
{
    m_value = 0;
}

// Stored as given: the limits are not swapped if reversed, and the current value is not pulled
// into the new range.
void NDIntAttribute::setValueRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

void NDIntAttribute::getValueRange(int &min, int &max) const
{
    min = m_min;
    max = m_max;
}

void NDIntAttribute::setSingleStep(int step)
{
    m_singleStep = step;
}

void NDIntAttribute::getSingleStep(int &step) const
{
    step = m_singleStep;
}

NDRealAttribute::NDRealAttribute(NDNodeBase *node)
    : NDAttributeBase(node)
{
    // An integer-typed default: the first real value written replaces the variant type.
    m_value = 0;
}

void NDRealAttribute::setValueRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void NDRealAttribute::getValueRange(double &min, double &max) const
{
    min = m_min;
    max = m_max;
}

NDStringAttribute::NDStringAttribute(NDNodeBase *node)
    : NDAttributeBase(node)
{
    // A typed empty string, so the variant is valid and holds a string from the start.
    m_value = QString();
}

void NDStringAttribute::setShowButton(bool show)
{
    m_showButton = show;
}

bool NDStringAttribute::isShowButton() const
{
    return m_showButton;
}

void NDStringAttribute::setButtonString(const QString &text)
{
    m_buttonString = text;
}

QString NDStringAttribute::getButtonString() const
{
    return m_buttonString;
}

void NDStringAttribute::setButtonFunction(ButtonFunction function)
{
    m_buttonFunction = std::move(function);
}

// Returns a copy, which may be empty; test it before calling.
NDStringAttribute::ButtonFunction NDStringAttribute::getButtonFunction() const
{
    return m_buttonFunction;
}

NDColorAttribute::NDColorAttribute(NDNodeBase *node)
    : NDAttributeBase(node)
{
    // The variant is valid although the colour inside it is not, so check QColor::isValid after
    // reading.
    m_value = QColor();
}
