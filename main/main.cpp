#include "main/commandlineoptions.h"
#include "platform/crashhandler.h"
#include "ui/shell/mainwindow.h"
#include "platform/phaselog.h"
#include "core/script/scriptrunner.h"
#include "platform/shellvalues.h"
#include "main/startupdispatch.h"
#include "main/startupsteps.h"
#include "ui/theme/theme.h"
#include "main/tortoiseargs.h"
#include "ui/shell/vcsexportfolders.h"
#include "main/translations.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

using namespace vexalo;

namespace {

// What every run but the elevated action does first: the crash handler, the names that choose the
// settings store, and the translations.
void prepareApplication(QCoreApplication* app)
{
    installCrashHandler(phaseLogFilePath());
    phaseLog("main start");

    QCoreApplication::setApplicationName(QStringLiteral("Vexalo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vexalo"));

    const QString lang = uiLanguage();
    loadQtTranslation(app, lang);
    loadAppTranslation(app, lang);
}

// Ends a windowless run once its files are written and closed: output is flushed, and the process
// ends without tearing down the application object and everything else it is about to drop.
[[noreturn]] void endWindowlessRun(int rc)
{
    std::fflush(nullptr);
    std::_Exit(rc);
}

// A version-control client waits for the diff: no platform plugin, no window icon, fonts or theme.
[[noreturn]] void runUnifiedDiffProcess(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TortoiseArgs tortoise = parseTortoiseArgs(QCoreApplication::arguments());
    prepareApplication(&app);
    endWindowlessRun(runUnifiedDiff(tortoise));
}

} // namespace

int main(int argc, char** argv)
{
    const RunKind kind = runKind(argumentList(argc, argv));
    if (kind == RunKind::UnifiedDiff)
        runUnifiedDiffProcess(argc, argv);

    chooseOffscreenWithoutDisplay(argc, argv);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();

    const int actionIndex = tortoiseActionIndex(arguments);
    if (actionIndex >= 0)
        return runElevatedTortoiseAction(arguments, actionIndex);

    const TortoiseArgs tortoise = parseTortoiseArgs(arguments);
    prepareApplication(&app);

    // Only a window shows the icon, the font and the theme.
    if (kind == RunKind::Window) {
        QApplication::setWindowIcon(loadWindowIcon());
        applyApplicationFont();
        applyTheme(&app);
    }

    QCommandLineParser parser;
    addCommandLineOptions(parser);

    if (!tortoise.tortoiseMode) {
        parser.process(app);
        if (parser.isSet(QStringLiteral("cli")) || parser.isSet(QStringLiteral("script"))) {
            if (!parser.isSet(QStringLiteral("script")))
                endWindowlessRun(0);
            // The runner's -1 for a failed script is exit status 255.
            int rc = 0;
            {
                ScriptRunner runner;
                rc = runner.runScript(parser.value(QStringLiteral("script")));
            }
            endWindowlessRun(rc);
        }
        if (parser.isSet(QStringLiteral("set-left"))) {
            endWindowlessRun(runSetLeft(parser.value(QStringLiteral("set-left"))));
        }
    } else if (tortoise.unifiedDiffRequested()) {
        endWindowlessRun(runUnifiedDiff(tortoise));
    }

    // Revision exports a crashed or killed earlier run left behind.
    VcsExportFolders::removeStale();
    MainWindow window;
    window.show();
    startTestHook(window);
    if (tortoise.tortoiseMode)
        dispatchTortoiseArgs(window, tortoise);
    else
        dispatchCommandLine(window, parser);

    const int rc = QApplication::exec();
    phaseLog(QByteArray("app exec returned rc=" + QByteArray::number(rc)).constData());
    return rc;
}
