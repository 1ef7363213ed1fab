#pragma once

// Registers the pictures of the matrix page (tool bar and list icons, the picture of a scene
// without snapshot), which live in the static ClientLib; it also registers the Programming
// page's pictures the matrix panels share. Safe to call again.
void initMatrixResources();
