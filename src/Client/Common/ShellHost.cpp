#include "ShellHost.h"

namespace {

// Set and read on the GUI thread only, as the widgets it leads to.
ShellHost *g_host = nullptr;

} // namespace

ShellHost *ShellHost::current()
{
    return g_host;
}

void ShellHost::setCurrent(ShellHost *host)
{
    g_host = host;
}
