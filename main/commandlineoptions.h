#pragma once

#include <QStringList>

class QCommandLineParser;

namespace vexalo {

// The program's description and options (help, version, script, cli, set-left, compare-with, sync).
void addCommandLineOptions(QCommandLineParser& parser);

// Position of "--tortoise-action" when the command line is an elevated Tortoise action (followed by
// the action word and the result file), else -1.
int tortoiseActionIndex(const QStringList& arguments);

// What a command line asks the process to do.
enum class RunKind {
    ElevatedAction,  // the elevated Tortoise action
    UnifiedDiff,     // the unified-diff mode of a version-control client
    Windowless,      // --script, --cli, --set-left, help, version or an unknown option
    Window,          // everything else: the main window opens
};
RunKind runKind(const QStringList& arguments);

// True when this command line ends without opening a window (any kind but Window).
bool isWindowlessRun(const QStringList& arguments);

// The argument list as the application object will see it, read before it exists.
QStringList argumentList(int argc, char** argv);

// Before the application object exists: a windowless run without a display uses Qt's offscreen
// platform, so that it works on a machine without one.
void chooseOffscreenWithoutDisplay(int argc, char** argv);

} // namespace vexalo
