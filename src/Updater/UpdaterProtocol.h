#ifndef UPDATERPROTOCOL_H
#define UPDATERPROTOCOL_H

// What the Client and the Updater agree on when the Client has a background picture cut into
// one tile per screen. Header only, so both programs include it without linking anything.

namespace UpdaterProtocol {

// First argument of every launch. It keeps the Updater from running when started by hand or by
// another program; it is not a secret, but it is never written to a log either.
constexpr char AccessToken[] = "TessellonCut";

// Arguments after the program name: token, picture, wall width, wall height, group, work folder.
constexpr int ArgumentCount = 6;

// Exit codes: refused (wrong argument count or token, nothing read or written) and done.
constexpr int ExitRefused = 0;
constexpr int ExitDone = 1;

// File in the work folder that lists the screen rectangles, and its array per screen group.
constexpr char InfoFileName[] = "Info.dat";
constexpr char ScreenGroupArray[] = "ScreenGroup%1";

// Tile of screen %2 of group %1, appended to the work folder.
constexpr char TileNamePattern[] = "/%1_%2.jpg";

// Largest picture side the Updater decodes; bigger pictures are refused before decoding.
constexpr int MaxPictureSide = 32768;

} // namespace UpdaterProtocol

#endif // UPDATERPROTOCOL_H
