/*
 * Starts the holder with an invalid variant.
 */
#include "NDAttributeData.h"

NDAttributeData::NDAttributeData()
{
    m_data.clear();
}

NDAttributeData::~NDAttributeData() = default;
