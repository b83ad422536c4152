#pragma once

// Runs hostile inputs in a child process under an address-space limit, with a wall-clock alarm,
// so that a reader that regresses into a runaway allocation fails its test instead of taking the
// machine down, and a hang fails instead of stalling the suite. The alarm is no speed target: it
// is set far beyond what any of these runs needs.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace boundedrun {

// Under AddressSanitizer the shadow memory takes terabytes of address space: no limit there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif
#else
constexpr bool kLimitMemory = true;
#endif

constexpr qint64 kDefaultMemory = qint64(1536) << 20;
constexpr int kDefaultSeconds = 120;

// Applies the limits to the calling process; meant for a freshly forked child.
inline void applyLimits(qint64 memoryBytes, int seconds)
{
    if (kLimitMemory) {
        const rlimit limit{rlim_t(memoryBytes), rlim_t(memoryBytes)};
        setrlimit(RLIMIT_AS, &limit);
    }
    alarm(unsigned(seconds));
}

inline QString describeStatus(int status, int seconds)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGALRM)
            return QStringLiteral("no end within %1 s").arg(seconds);
        return QStringLiteral("killed by signal %1 (%2)").arg(sig).arg(QString::fromLocal8Bit(strsignal(sig)));
    }
    return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
}

// Runs `body` in a forked child. It returns an empty string when everything it checked held, else
// what failed. The result is empty when the child ended that way, else what went wrong in it.
inline QString inChild(const std::function<QString()>& body, qint64 memoryBytes = kDefaultMemory,
                       int seconds = kDefaultSeconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("pipe failed");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return QStringLiteral("fork failed");
    if (pid == 0) {
        close(fds[0]);
        applyLimits(memoryBytes, seconds);
        QByteArray failure;
        try {
            failure = body().toUtf8();
        } catch (const std::bad_alloc&) {
            failure = "std::bad_alloc";
        }
        const char* p = failure.constData();
        qsizetype left = failure.size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, size_t(left));
            if (n <= 0)
                break;
            p += n;
            left -= n;
        }
        _exit(failure.isEmpty() ? 0 : 1);
    }
    close(fds[1]);
    QByteArray message;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, int(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return QString();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && !message.isEmpty())
        return QString::fromUtf8(message);
    return describeStatus(status, seconds);
}

// A program started under the same limits.
class LimitedProcess : public QProcess {
public:
    explicit LimitedProcess(qint64 memoryBytes = kDefaultMemory, int seconds = kDefaultSeconds)
        : m_memory(memoryBytes), m_seconds(seconds)
    {
    }

protected:
    void setupChildProcess() override { applyLimits(m_memory, m_seconds); }

private:
    qint64 m_memory;
    int m_seconds;
};

} // namespace boundedrun
