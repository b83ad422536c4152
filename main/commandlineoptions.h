#pragma once

#include <QStringList>

class QCommandLineParser;

namespace vexalo {

// The program's description and options (help, version, script, cli, set-left, compare-with, sync).
void addCommandLineOptions(QCommandLineParser& parser);

// Position of "--tortoise-action" when the command line is an elevated Tortoise action (followed by
// the action word and the result file), else -1.
int tortoiseActionIndex(const QStringList& arguments);

// True when this command line ends without opening a window: the elevated Tortoise action, the
// unified-diff mode, --script, --cli, --set-left, help, version or an unknown option.
bool isWindowlessRun(const QStringList& arguments);

// Before the application object exists: a windowless run without a display uses Qt's offscreen
// platform, so that it works on a machine without one.
void chooseOffscreenWithoutDisplay(int argc, char** argv);

} // namespace vexalo
