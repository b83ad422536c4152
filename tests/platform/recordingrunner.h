/*
 * Takes the place of the process runner during a test. Constructing it installs it and keeps the
 * runner that was there, and destroying it puts that runner back, so nested instances must end in
 * reverse order. Runs and detached starts go under a mutex into one list in call order.
 */
#pragma once

#include "platform/processrunner.h"

#include <QMutex>
#include <QVector>

// A process runner that starts nothing: it records each run and answers from a script.
class RecordingRunner : public vexalo::ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        bool detached = false;
        // Stays -1 for a detached start, which takes no finish timeout.
        int finishTimeoutMs = -1;
    };
    // Set before the code under test starts; run copies what it finds here.
    int exitCode = 0;
    QByteArray output;

    RecordingRunner() { m_previous = vexalo::ProcessRunner::install(this); }
    ~RecordingRunner() override { vexalo::ProcessRunner::install(m_previous); }

    vexalo::ProcessResult run(const QString& program, const QStringList& arguments, const QString&, int,
                              int finishTimeoutMs) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({program, arguments, false, finishTimeoutMs});
        vexalo::ProcessResult result;
        result.started = true;
        result.exitCode = exitCode;
        result.standardOutput = output;
        return result;
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({program, arguments, true, -1});
        return true;
    }
    QVector<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    vexalo::ProcessRunner* m_previous = nullptr;
    mutable QMutex m_mutex;
    QVector<Call> m_calls;
};
