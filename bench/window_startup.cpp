// Times the main program from its spawn to its first painted window: the "first paint" line of
// its phase log (VX_DEBUG=1), with empty settings and with 200 recent sessions, beside an empty
// QMainWindow (window_baseline) from its spawn to its first paint. Each run gets fresh HOME,
// XDG_CONFIG_HOME and TMPDIR; the program is ended once it has painted.
// Run under a display (xvfb-run) or offscreen: vexalo_window_startup [runs]   (default 20)
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// One run's private surroundings, removed with the object. The run functions declare it before
// their process, so it is still there while the process exists.
struct Home {
    QTemporaryDir dir;
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("VX_DEBUG"), QStringLiteral("1"));
        return env;
    }
    QString phaseLog() const
    {
        // Lies under the TMPDIR set above. For user id 1000 it is tmp/vexalo-1000/vx_phase.log; a
        // change to either path must be made in both.
        return dir.filePath(QStringLiteral("tmp/vexalo-%1/vx_phase.log").arg(geteuid()));
    }
};

void writeSessions(const Home& home, int count)
{
    QDir().mkpath(home.dir.filePath(QStringLiteral("config/Vexalo")));
    // Needed even without sessions, because TMPDIR points here and setting the variable doesn't
    // create the folder.
    QDir().mkpath(home.dir.filePath(QStringLiteral("tmp")));
    if (count == 0)
        return;
    QJsonArray sessions;
    for (int i = 0; i < count; ++i) {
        // Every third session is a folder comparison: of 200, 67 are folders and 133 are text.
        sessions.append(QJsonObject{{QStringLiteral("type"), i % 3 ? QStringLiteral("text") : QStringLiteral("folder")},
                                    {QStringLiteral("left"), QStringLiteral("/home/user/project-%1/left").arg(i)},
                                    {QStringLiteral("right"), QStringLiteral("/home/user/project-%1/right").arg(i)},
                                    {QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
    }
    // With XDG_CONFIG_HOME set to config, this is where Qt on Linux keeps the settings of an
    // organisation and application both named Vexalo. The file is written out when settings leaves
    // the scope, before the program is started.
    QSettings settings(home.dir.filePath(QStringLiteral("config/Vexalo/Vexalo.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("recent/sessions"), QJsonDocument(sessions).toJson(QJsonDocument::Compact));
}

// Milliseconds from the spawn until seen() holds; -1 after 10 s.
template <typename Seen>
double timeRun(QProcess& process, const QString& program, Seen seen)
{
    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    double ms = -1;
    while (clock.elapsed() < 10000) {
        if (seen()) {
            ms = clock.nsecsElapsed() / 1e6;
            break;
        }
        // Waits at most a millisecond between checks, which also sets the precision of the result.
        // The call lets QProcess do its work too, as no event loop runs here.
        process.waitForReadyRead(1);
    }
    // Also ends a program that ran into the time limit. Waiting for its end keeps it from
    // overlapping the next run or using a home that is being removed.
    process.kill();
    process.waitForFinished(5000);
    return ms;
}

double runProgram(int sessions)
{
    Home home;
    writeSessions(home, sessions);
    QProcess process;
    process.setProcessEnvironment(home.environment());
    const QString log = home.phaseLog();
    return timeRun(process, QStringLiteral(VEXALO_PROGRAM), [&]() {
        // The log is opened afresh at each check; until the program has created it, opening fails
        // and counts as not seen. The newline in the pattern keeps a half-written line from
        // matching.
        QFile file(log);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(" first paint\n");
    });
}

double runBaseline()
{
    Home home;
    writeSessions(home, 0);
    QProcess process;
    process.setProcessEnvironment(home.environment());
    QByteArray out;
    return timeRun(process, QStringLiteral(BASELINE_PROGRAM), [&]() {
        // Collected across checks, because the line may arrive in pieces.
        out += process.readAllStandardOutput();
        return out.contains("first paint\n");
    });
}

void report(const char* name, std::vector<double> ms)
{
    // After sorting, a failed run's -1 stands first, so a single failure marks the whole row: 310,
    // -1, 295 is reported as never painted. For an even count the median is the upper middle
    // value, with 20 runs the eleventh.
    std::sort(ms.begin(), ms.end());
    if (ms.empty() || ms.front() < 0) {
        std::printf("%-28s never painted\n", name);
        return;
    }
    std::printf("%-28s median %7.1f ms   min %7.1f ms   max %7.1f ms   (%zu runs)\n", name, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that isn't a number, which the max turns into one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    std::vector<double> empty, full, baseline;
    runProgram(0);  // warm the file cache
    runBaseline();
    for (int i = 0; i < runs; ++i) {
        // The three kinds take turns, so a change in the machine's load during the test affects
        // all of them alike.
        empty.push_back(runProgram(0));
        full.push_back(runProgram(200));
        baseline.push_back(runBaseline());
    }
    report("vexalo, empty settings", empty);
    report("vexalo, 200 recent sessions", full);
    report("empty QMainWindow", baseline);
    return 0;
}
