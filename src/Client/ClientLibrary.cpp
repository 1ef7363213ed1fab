// Identifies the Client's own code in logs.
const char *clientLibraryName()
{
    return "Client";
}
