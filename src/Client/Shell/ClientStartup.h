#pragma once

#include <QString>

class QApplication;
class QCoreApplication;
class QtSingleApplication;

// The steps of the Client's start-up and restart, in the order main() runs them.
namespace ClientStartup {

// Exit code of the event loop that asks for a fresh Client process.
constexpr int kRestartCode = 773;

// "Advance/Language" (-1 system, 0 English, 1 Simplified, 2 Traditional Chinese) to the code
// appended to the catalogue names; only the exact system names "zh_CN" and "zh_HK" pick Chinese.
QString languageCode(int setting, const QString &systemLocaleName);
// The settings file holds the passwords a site sets (board link, media-board telnet, decoder
// login): it is created readable and writable by its owner only, and an existing one is made so
// (the settings store keeps a file's permissions when it rewrites it). False, with a warning,
// when that fails.
bool protectSettingsFile();

// The code for the stored setting (default -1) and the system locale.
QString storedLanguageCode();

// Catalogue resources in load order, each followed by the language code.
QStringList catalogueNames(const QString &code);
// Installs the catalogues of `code` in place of those of the language loaded before.
void loadCatalogues(const QString &code);

// Sets ":/qss/classic" (Latin-1 up to its first zero byte) as the application style sheet;
// false and "open qss file fail" in the log when it cannot be opened.
bool applyStyleSheet(QApplication *app, const QString &resource = QStringLiteral(":/qss/classic"));

// Registers the resources of the static ClientLib that start-up reads.
void initResources();

// Steps 3 to 12 of start-up: codec, log file, kit settings, media log off, language, emptied
// skin, theme and StyleKit colours, catalogues, style sheet.
void prepare(QApplication *app);

// After the first login: creates the main window, makes it the window a second start raises,
// announces the finished login on the link and shows the window.
void showMainWindow(QtSingleApplication *app);

// SIGTERM and SIGINT end the event loop as closing the Client does, so that what is cleaned up at a
// normal exit (the board link's temporary folder, the log file) is cleaned up; a second signal
// ends the process at once. The signal is logged.
void quitOnTerminationSignals(QCoreApplication *app);

// Shows the login dialog, runs the event loop, tears the pages down and, for the restart code,
// starts a new Client.
int run(QtSingleApplication *app);

// After the event loop, while the application lives: deletes the main window with its pages and
// the canvas managers with their items.
void tearDown();

// After the event loop: for the restart code gives the single-instance guard up and starts
// `program` detached without arguments, then 0; any other code unchanged.
int finish(QtSingleApplication *app, int code, const QString &program);

} // namespace ClientStartup
