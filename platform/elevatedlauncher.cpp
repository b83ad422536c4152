/*
 * Runs a program as a child process, waits for it within a time limit and reports the outcome in
 * an ElevatedResult. Callers reach the launcher through current(), which gives the installed
 * replacement or else a real one built on first need.
 */
#include "platform/elevatedlauncher.h"

#include <QCoreApplication>
#include <QProcess>

namespace vexalo {
namespace {

ElevatedLauncher*& installed()
{
    static ElevatedLauncher* launcher = nullptr;
    return launcher;
}

} // namespace

ElevatedLauncher::ElevatedLauncher(const QString& program)
    : m_program(program)
{
}

ElevatedResult ElevatedLauncher::run(const QStringList& arguments, int timeoutMs)
{
    ElevatedResult result;
    QProcess process;
    process.setProgram(m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(30000)) {
        // QProcess::FailedToStart is 0, so 1 is added to keep it apart from no error.
        result.systemError = static_cast<int>(process.error()) + 1;
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.started = true;
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // waitForFinished also returns false for a process that has already ended; only one still
        // running counts as timed out.
        if (process.state() != QProcess::NotRunning) {
            result.timedOut = true;
            process.kill();
            process.waitForFinished(5000);
            return result;
        }
    }
    // A crashed child has no meaningful exit code and is reported as 1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
    return result;
}

ElevatedLauncher& ElevatedLauncher::current()
{
    static ElevatedLauncher real;
    return installed() ? *installed() : real;
}

ElevatedLauncher* ElevatedLauncher::install(ElevatedLauncher* launcher)
{
    ElevatedLauncher* previous = installed();
    installed() = launcher;
    return previous;
}

} // namespace vexalo
