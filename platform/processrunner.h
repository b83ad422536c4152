#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// How one program run ended.
struct ProcessResult {
    // 0 and up: the program's exit code; -2: it did not start; -1: it crashed or was killed.
    int exitCode = -2;
    bool started = false;
    bool timedOut = false;  // killed after the finish wait ran out
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs programs named by absolute path with argument lists, never through a shell. A program that
// is not an absolute path is not started (exit code -2). Tests install a recording runner.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Runs and waits: at most startTimeoutMs for the start and finishTimeoutMs (-1: no limit) for the
    // end; on timeout the program is killed. workingFolder is used when not empty.
    virtual ProcessResult run(const QString& program, const QStringList& arguments, const QString& workingFolder,
                              int startTimeoutMs, int finishTimeoutMs);
    // Starts without waiting; false when it did not start.
    virtual bool startDetached(const QString& program, const QStringList& arguments);

    // The exit code of a waited run (-2: did not start, -1: crashed or timed out); output when wanted.
    int execute(const QString& program, const QStringList& arguments, int finishTimeoutMs = -1,
                QByteArray* standardOutput = nullptr);

    // The runner in force (safe to use from any thread): the real one unless a test installed another.
    static ProcessRunner& current();
    // Puts runner (not owned; null: the real one) in force and returns the one it replaces.
    static ProcessRunner* install(ProcessRunner* runner);
};

// The absolute path of a Windows system tool: explorer.exe in the Windows folder, every other in
// System32; never looked up in the search path. Empty where the system has no such tool (Linux).
QString systemTool(const QString& name);

// The absolute path of a command-line tool found in the search path ("git", "svn", "tar"), empty
// when there is none.
QString searchPathTool(const QString& name);

} // namespace vexalo
