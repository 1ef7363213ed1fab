// Identifies the EDID model in logs.
const char *edidModelLibraryName()
{
    return "EdidModel";
}
