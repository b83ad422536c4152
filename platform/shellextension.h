#pragma once

#include <QString>

class QObject;

namespace vexalo {

// The context-menu extension shipped beside the main program.
QString shellExtensionDllPath();

// Registers or unregisters a extension file through the system's regsvr32; false with the error
// text when the file is missing or regsvr32 did not succeed.
bool runRegsvr32(const QString& dll, bool unregister, QString* error);
bool registerShellExtensionDll(QString* error);
bool unregisterShellExtensionDll(QString* error);

// Ends the desktop shell and, 1.2 s later (while context lives), starts it again unless it is
// already back. Failures are not reported.
void restartExplorer(QObject* context);
void ensureExplorerRunning();

} // namespace vexalo
