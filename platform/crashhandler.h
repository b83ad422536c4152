#pragma once

#include <QString>

namespace vexalo {

// Installs the process-wide crash handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT or an
// unhandled exception (std::terminate) it writes a plain-text report of the fault, the program and
// the stack, appended to the phase-log file, to vx_crash_<date>_<time>.log in this user's temporary
// folder and to the same name in the program's folder, prints where the diagnostics are on standard
// error, and lets the default action end the process.
void installCrashHandler(const QString& phaseLogPath);

} // namespace vexalo
