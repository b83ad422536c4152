/*
 * Runs programs through QProcess, with or without waiting, and turns each waited run into a
 * ProcessResult. execute goes through the virtual run, so a runner put in force by install sees
 * those calls too. The installed pointer is shared by all callers and is read and swapped
 * atomically; the runner behind it must outlive its use.
 */
#include "platform/processrunner.h"

#include <QAtomicPointer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vexalo {
namespace {

QAtomicPointer<ProcessRunner>& installed()
{
    static QAtomicPointer<ProcessRunner> runner;
    return runner;
}

bool isAbsoluteProgram(const QString& program)
{
    return !program.isEmpty() && QFileInfo(program).isAbsolute();
}

} // namespace

ProcessResult ProcessRunner::run(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                 int startTimeoutMs, int finishTimeoutMs)
{
    ProcessResult result;
    // Returned untouched, result still holds exitCode -2 and started false.
    if (!isAbsoluteProgram(program))
        return result;
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(startTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.started = true;
    // Gives the program end-of-file on its input, so one that reads standard input does not wait
    // for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(finishTimeoutMs)) {
        // waitForFinished also returns false when the program is already over, so the state tells
        // a real timeout apart; it must be read before kill changes it.
        result.timedOut = process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished(5000);
        result.exitCode = -1;
    } else {
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

bool ProcessRunner::startDetached(const QString& program, const QStringList& arguments)
{
    return isAbsoluteProgram(program) && QProcess::startDetached(program, arguments);
}

int ProcessRunner::execute(const QString& program, const QStringList& arguments, int finishTimeoutMs,
                           QByteArray* standardOutput)
{
    // The 30 s start wait is separate from finishTimeoutMs, so a caller passing 3000 can block for
    // longer than 3 s.
    const ProcessResult result = run(program, arguments, QString(), 30000, finishTimeoutMs);
    if (standardOutput)
        *standardOutput = result.standardOutput;
    return result.exitCode;
}

ProcessRunner& ProcessRunner::current()
{
    static ProcessRunner real;
    // The acquire pairs with the ordered exchange in install: a thread that sees the new pointer
    // also sees the runner as it was set up before.
    ProcessRunner* runner = installed().loadAcquire();
    return runner ? *runner : real;
}

ProcessRunner* ProcessRunner::install(ProcessRunner* runner)
{
    return installed().fetchAndStoreOrdered(runner);
}

QString systemTool(const QString& name)
{
#ifdef Q_OS_WIN
    const QString root = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    if (name.compare(QLatin1String("explorer.exe"), Qt::CaseInsensitive) == 0)
        return QDir::cleanPath(QDir::fromNativeSeparators(root) + QLatin1Char('/') + name);
    return QDir::cleanPath(QDir::fromNativeSeparators(root) + QStringLiteral("/System32/") + name);
#else
    Q_UNUSED(name);
    return QString();
#endif
}

QString searchPathTool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace vexalo
