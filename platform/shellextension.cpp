/*
 * Locates the extension library beside the program and drives Windows tools to register it and to
 * restart the desktop shell. Registering and unregistering share runRegsvr32, which checks that
 * the file exists and then waits for the exit code. Programs are started through
 * ProcessRunner::current(), so an installed runner can stand in. restartExplorer only begins the
 * restart; ensureExplorerRunning completes it later from the event loop.
 */
#include "platform/shellextension.h"

#include "platform/processrunner.h"
#include "platform/programdir.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QTimer>

namespace vexalo {
namespace {

QString extensionFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("VexaloShellExt64.dll");
#else
    return QStringLiteral("VexaloShellExt64.so");
#endif
}

} // namespace

QString shellExtensionDllPath()
{
    return QDir(programDir()).absolutePath() + QLatin1Char('/') + extensionFileName();
}

bool runRegsvr32(const QString& dll, bool unregister, QString* error)
{
    if (!QFileInfo::exists(dll)) {
        if (error)
            *error = QObject::tr("未找到 %1。\n请确认外壳扩展 DLL 与主程序在同一目录。").arg(QFileInfo(dll).fileName());
        return false;
    }
    QStringList arguments;
    if (unregister)
        arguments << QStringLiteral("/u");
    // /s suppresses regsvr32's message boxes, which leaves the exit code as the report of the
    // outcome.
    arguments << QStringLiteral("/s") << QDir::toNativeSeparators(dll);
    const int result = ProcessRunner::current().execute(systemTool(QStringLiteral("regsvr32.exe")), arguments);
    if (result != 0) {
        if (error)
            *error = QObject::tr("regsvr32 执行失败（返回码 %1）。").arg(result);
        return false;
    }
    return true;
}

bool registerShellExtensionDll(QString* error)
{
    return runRegsvr32(shellExtensionDllPath(), false, error);
}

bool unregisterShellExtensionDll(QString* error)
{
    return runRegsvr32(shellExtensionDllPath(), true, error);
}

void restartExplorer(QObject* context)
{
    ProcessRunner::current().startDetached(systemTool(QStringLiteral("taskkill.exe")),
                                           {QStringLiteral("/f"), QStringLiteral("/im"), QStringLiteral("explorer.exe")});
    // taskkill is not waited for, so the delay gives it time to end the shell before the check.
    QTimer::singleShot(1200, context, [] { ensureExplorerRunning(); });
}

void ensureExplorerRunning()
{
    QByteArray output;
    ProcessRunner::current().execute(systemTool(QStringLiteral("tasklist.exe")),
                                     {QStringLiteral("/fi"), QStringLiteral("imagename eq explorer.exe"),
                                      QStringLiteral("/nh")},
                                     3000, &output);
    // Output without the name, as when tasklist did not start, counts as not running, so
    // explorer.exe is started.
    if (!QString::fromLocal8Bit(output).contains(QLatin1String("explorer.exe"), Qt::CaseInsensitive))
        ProcessRunner::current().startDetached(systemTool(QStringLiteral("explorer.exe")), {});
}

} // namespace vexalo
