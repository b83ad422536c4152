#pragma once

#include <QString>
#include <QStringList>

namespace vexalo {

// How an elevated run of this program ended.
struct ElevatedResult {
    bool started = false;
    bool cancelled = false;  // the user declined the request for administrator rights
    int systemError = 0;     // why it did not start, when not cancelled
    bool timedOut = false;   // it did not end within the wait and was killed
    int exitCode = 1;        // when it ended
};

// Runs the main program again with administrator rights and the given arguments, and waits at most
// timeoutMs for it. The Windows body asks through the system's elevation prompt; the Linux body
// re-runs the program with the same rights. Tests install a double.
class ElevatedLauncher {
public:
    // program: what to run; empty means this program's own file.
    explicit ElevatedLauncher(const QString& program = QString());
    virtual ~ElevatedLauncher() = default;

    virtual ElevatedResult run(const QStringList& arguments, int timeoutMs);

    static ElevatedLauncher& current();
    // Puts launcher (not owned; null: the real one) in force and returns the one it replaces.
    static ElevatedLauncher* install(ElevatedLauncher* launcher);

private:
    QString m_program;
};

} // namespace vexalo
