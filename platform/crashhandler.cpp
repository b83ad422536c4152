/*
 * Writes a crash report from inside a dying process. Installation fills one static context with
 * paths, module addresses and times while the process still runs normally, then sets up a separate
 * stack and hooks the signals and std::terminate. Both entry points lead to writeReport, which
 * formats into the context's buffer and appends it to the log files; the reporting flag lets only
 * the first entry through. The default signal action then ends the process.
 */
#include "platform/crashhandler.h"

#include "platform/usertempfolder.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

constexpr std::size_t reportSize = 16384;
// Stack lines stop once the report reaches this length. The 64 bytes left over hold a last line
// begun just below it, which takes about 25.
constexpr std::size_t stackLimit = 16320;
constexpr int maxFrames = 64;
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is gathered at installation, so that the handler itself only formats
// into fixed buffers and makes system calls.
struct CrashContext {
    char phaseLogPath[4096] = {};
    char tempFolder[4096] = {};
    char programFolder[4096] = {};
    char exePath[780] = {};
    char commandLine[4096] = {};
    char exeTime[80] = {};
    const void* exeModule = nullptr;
    const void* guiModule = nullptr;
    const void* widgetsModule = nullptr;
    const void* coreModule = nullptr;
    // Seconds east of UTC, taken at installation and added to the clock by localFields.
    long utcOffset = 0;
    char report[reportSize] = {};
    std::size_t length = 0;
};

CrashContext context;
// Set by the first entry and never cleared, so a second fault, in the report code or on another
// thread, starts no second report.
std::atomic_flag reporting = ATOMIC_FLAG_INIT;

// size must be at least 1, since size - 1 is unsigned. Longer text is cut, and the result is
// null-terminated either way.
void copyBounded(char* target, std::size_t size, const QByteArray& text)
{
    const std::size_t n = std::min(size - 1, static_cast<std::size_t>(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = '\0';
}

// Cuts a UTF-8 text at a character boundary so that it fits in limit bytes.
QByteArray fitUtf8(QByteArray text, int limit)
{
    if (text.size() <= limit)
        return text;
    int cut = limit;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the character's
    // first byte. A two-byte character with limit 1 is dropped whole: the byte at 1 is a
    // continuation, and the cut goes to 0.
    while (cut > 0 && (static_cast<unsigned char>(text.at(cut)) & 0xC0) == 0x80)
        --cut;
    text.truncate(cut);
    return text;
}

void append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void append(const char* format, ...)
{
    if (context.length >= reportSize - 1)
        return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(context.report + context.length, reportSize - context.length, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so the sum is capped: at 16380,
    // a line of 25 characters brings length to 16383, not 16405.
    if (n > 0)
        context.length = std::min(reportSize - 1, context.length + static_cast<std::size_t>(n));
}

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // write may take only part of the data; the loop offers the rest again. An interrupted
        // call is repeated, and any other failure ends the attempt silently.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Each destination stands alone: an empty path or a failed open skips it, and the others are still
// tried.
void appendReportTo(const char* path)
{
    if (path[0] == '\0')
        return;
    const int fd = openPrivateFile(path, true);
    if (fd < 0)
        return;
    writeAll(fd, context.report, context.length);
    ::close(fd);
}

// Local broken-down time from seconds since the epoch, without the time-zone lock of localtime().
void localFields(std::time_t now, int* fields)
{
    long long t = static_cast<long long>(now) + context.utcOffset;
    long long days = t / 86400;
    long long secs = t % 86400;
    // Division truncates towards zero, so a time before the epoch leaves a negative remainder: t =
    // -1 gives day 0 and -1 seconds, corrected to day -1 and 86399 seconds.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    days += 719468;
    // Days now count from 1 March of year 0, which puts a leap day at the end of its year; an era
    // is 400 years or 146097 days. For t = 0: days 719468, era 4, doe 135080, yoe 369, doy 306, mp
    // 10, which gives 1 January 1970.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    fields[0] = static_cast<int>(year);
    fields[1] = static_cast<int>(month);
    fields[2] = static_cast<int>(day);
    fields[3] = static_cast<int>(secs / 3600);
    fields[4] = static_cast<int>(secs / 60 % 60);
    fields[5] = static_cast<int>(secs % 60);
}

void writeReport(unsigned long code, const void* address, unsigned long flags)
{
    context.length = 0;
    append("\n=== CRASH code=%08lX addr=%p flags=%08lX ===\n", code, address, flags);
    append("exeTime=%s compile=%s %s\nexe=%s\ncmd=%s\n", context.exeTime, __DATE__, __TIME__,
           context.exePath, context.commandLine);
    // The load addresses allow the raw frame addresses below to be turned into offsets within a
    // module.
    append("modules exe=%p gui=%p widgets=%p core=%p\n", context.exeModule, context.guiModule,
           context.widgetsModule, context.coreModule);
    void* frames[maxFrames];
    const int count = ::backtrace(frames, maxFrames);
    for (int i = 0; i < count && context.length < stackLimit; ++i)
        append("  #%02u %p\n", static_cast<unsigned>(i), frames[i]);

    appendReportTo(context.phaseLogPath);

    int f[6];
    localFields(std::time(nullptr), f);
    char name[64];
    std::snprintf(name, sizeof name, "vx_crash_%04d%02d%02d_%02d%02d%02d.log", f[0], f[1], f[2], f[3],
                  f[4], f[5]);
    char path[4200];
    if (context.tempFolder[0] != '\0') {
        // The buffer holds the longest folder kept (4095 bytes), the slash and the name, 28
        // characters with a four-digit year.
        std::snprintf(path, sizeof path, "%s/%s", context.tempFolder, name);
        appendReportTo(path);
    }
    if (context.programFolder[0] != '\0') {
        std::snprintf(path, sizeof path, "%s/%s", context.programFolder, name);
        appendReportTo(path);
    }

    // Linux has no system message box to raise from a dying process; the same text goes to stderr.
    char message[6000];
    const int n = std::snprintf(message, sizeof message,
                                "Vexalo 崩溃\nVexalo 发生异常，即将退出。\n\n程序构建：%s\n程序：%s\n诊断日志：%s\n"
                                "（异常代码 0x%08lX）\n\n请把这些信息提供给开发者以便定位。\n",
                                context.exeTime, context.exePath, context.phaseLogPath, code);
    // The returned length counts text that did not fit, so it is capped at what the buffer holds
    // without its null.
    if (n > 0)
        writeAll(STDERR_FILENO, message, std::min(static_cast<std::size_t>(n), sizeof message - 1));
}

void onSignal(int signal, siginfo_t* info, void*)
{
    if (!reporting.test_and_set()) {
        // The signal number serves as the code and si_code as the flags. Going through unsigned
        // keeps a negative si_code to 32 bits: -6 is printed as FFFFFFFA.
        writeReport(static_cast<unsigned long>(signal), info ? info->si_addr : nullptr,
                    info ? static_cast<unsigned long>(static_cast<unsigned>(info->si_code)) : 0);
    }
    // The handler was reset on entry; the re-raised signal takes its default action when we return.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

[[noreturn]] void onTerminate()
{
    // An unhandled exception carries no fault record.
    if (!reporting.test_and_set())
        writeReport(0, nullptr, 0);
    // With the default action back in place, abort() ends the process without passing through
    // onSignal.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

int findModules(dl_phdr_info* info, std::size_t, void*)
{
    const void* base = reinterpret_cast<const void*>(info->dlpi_addr);
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    // The main program is visited first and has an empty name; the test of exeModule keeps a later
    // unnamed object from replacing it.
    if (name[0] == '\0' && !context.exeModule)
        context.exeModule = base;
    else if (std::strstr(name, "libQt5Gui.so"))
        context.guiModule = base;
    else if (std::strstr(name, "libQt5Widgets.so"))
        context.widgetsModule = base;
    else if (std::strstr(name, "libQt5Core.so"))
        context.coreModule = base;
    // Zero tells dl_iterate_phdr to go on to the next object.
    return 0;
}

void gatherContext(const QString& phaseLogPath)
{
    copyBounded(context.phaseLogPath, sizeof context.phaseLogPath, QFile::encodeName(phaseLogPath));
    copyBounded(context.tempFolder, sizeof context.tempFolder, QFile::encodeName(userTempFolder()));

    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink adds no terminating null, so its result gives the length. If it fails the path is
    // empty, the program folder stays empty and the time is written as zeros.
    const QByteArray exePath = n > 0 ? QByteArray(exe, static_cast<int>(n)) : QByteArray();
    copyBounded(context.exePath, sizeof context.exePath, fitUtf8(exePath, 779));
    const int slash = exePath.lastIndexOf('/');
    if (slash > 0)
        copyBounded(context.programFolder, sizeof context.programFolder, exePath.left(slash));

    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    QByteArray args;
    if (cmdline.open(QIODevice::ReadOnly))
        args = cmdline.readAll();
    // The arguments are separated by null bytes, and the first one would end the text when
    // printed. "vexalo\0a.txt\0" becomes "vexalo a.txt".
    while (args.endsWith('\0'))
        args.chop(1);
    args.replace('\0', ' ');
    copyBounded(context.commandLine, sizeof context.commandLine, fitUtf8(args, 4095));

    struct stat st;
    std::tm local = {};
    bool haveTime = false;
    if (!exePath.isEmpty() && ::stat(exePath.constData(), &st) == 0)
        haveTime = localtime_r(&st.st_mtime, &local) != nullptr;
    if (haveTime) {
        std::snprintf(context.exeTime, sizeof context.exeTime, "%04d-%02d-%02d %02d:%02d:%02d",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
    } else {
        std::snprintf(context.exeTime, sizeof context.exeTime, "%04d-%02d-%02d %02d:%02d:%02d", 0, 0, 0,
                      0, 0, 0);
    }

    // Taken now so that localFields needs arithmetic alone. If it fails the offset stays 0 and the
    // file names carry UTC.
    const std::time_t now = std::time(nullptr);
    std::tm nowLocal = {};
    if (localtime_r(&now, &nowLocal))
        context.utcOffset = nowLocal.tm_gmtoff;

    dl_iterate_phdr(findModules, nullptr);

    // The first backtrace() loads the unwinder; do it now rather than inside the handler.
    void* frames[4];
    ::backtrace(frames, 4);
}

} // namespace

void installCrashHandler(const QString& phaseLogPath)
{
    // Must be finished before the handlers are hooked, since a signal may arrive as soon as they
    // are.
    gatherContext(phaseLogPath);

    // A stack overflow leaves no stack for the handler: give it its own.
    static char alternateStack[64 * 1024];
    // sigaltstack applies to the calling thread alone. The buffer is static because it must
    // outlive this function.
    stack_t ss = {};
    ss.ss_sp = alternateStack;
    ss.ss_size = sizeof alternateStack;
    ::sigaltstack(&ss, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    // SA_SIGINFO passes the fault address and si_code, SA_RESETHAND restores the default action on
    // entry, and SA_ONSTACK selects the stack set above.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : crashSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(onTerminate);
}

} // namespace vexalo
