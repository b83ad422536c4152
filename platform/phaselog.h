#pragma once

#include <QString>

namespace vexalo {

// Appends "HH:mm:ss.zzz message" to the phase-log file when the environment variable VX_DEBUG is
// set (read once per process); does nothing otherwise. message is UTF-8 text.
void phaseLog(const char* message);

// The phase-log file: vx_phase.log in this user's temporary folder; empty when that folder is unsafe.
QString phaseLogFilePath();

} // namespace vexalo
