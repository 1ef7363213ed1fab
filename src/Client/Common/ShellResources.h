#pragma once

// Registers the shell's resources (skin pictures, theme files, dialog and mode icons, the
// built-in input EDIDs ":/edid/edid-hdmi" and ":/edid/edid-dvi", the pictures and the display
// power codes of the Peripherals tab, the decoder pages' card, folder and camera icons). They live
// in the static ClientLib, whose resource object the linker keeps only when something calls this;
// every user of those resources does so before reading them. Safe to call again.
void initShellResources();
