#pragma once

// Registers the pictures of the Programming page (card pictures, tree and tool bar icons). They
// live in the static ClientLib, whose resource object the linker keeps only when something
// calls this; the page and its panels call it before reading them. Safe to call again.
void initProgrammingResources();
