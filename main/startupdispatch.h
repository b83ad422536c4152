#pragma once

#include <QStringList>

class QCommandLineParser;

namespace vexalo {

class MainWindow;
struct TortoiseArgs;

// The elevated Tortoise action at the given position of the argument list: carries it out, writes
// "OK\n" + log or "ERR\n" + error to the result file and returns the exit code (0 or 1).
int runElevatedTortoiseAction(const QStringList& arguments, int index);

// The unified-diff mode, without a window: writes the diff and returns 0, or prints the error (a
// missing old file, new file or target among them) on standard error and returns 2.
int runUnifiedDiff(const TortoiseArgs& args);

// `--set-left`: records the path and returns 0, or prints why it could not on standard error and
// returns 1.
int runSetLeft(const QString& path);

// Opens what a Tortoise-style command line asks for (the patch viewer, a merge or a text comparison).
void dispatchTortoiseArgs(MainWindow& window, const TortoiseArgs& args);

// Opens what an ordinary command line asks for: a folder sync, a comparison with the remembered left
// side, or the positional paths. The parser has processed the arguments.
void dispatchCommandLine(MainWindow& window, const QCommandLineParser& parser);

// With VX_TEST_PATH set, opens a text comparison of that file 1500 ms after the window is shown.
void startTestHook(MainWindow& window);

} // namespace vexalo
