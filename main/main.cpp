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
#include "main/translations.h"

#include <QApplication>
#include <QCommandLineParser>

using namespace vexalo;

int main(int argc, char** argv)
{
    chooseOffscreenWithoutDisplay(argc, argv);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();

    const int actionIndex = tortoiseActionIndex(arguments);
    if (actionIndex >= 0)
        return runElevatedTortoiseAction(arguments, actionIndex);

    const TortoiseArgs tortoise = parseTortoiseArgs(arguments);

    installCrashHandler(phaseLogFilePath());
    phaseLog("main start");

    QApplication::setApplicationName(QStringLiteral("Vexalo"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Vexalo"));

    const QString lang = uiLanguage();
    loadQtTranslation(&app, lang);
    loadAppTranslation(&app, lang);

    QApplication::setWindowIcon(loadWindowIcon());
    applyApplicationFont();
    applyTheme(&app);

    QCommandLineParser parser;
    addCommandLineOptions(parser);

    if (!tortoise.tortoiseMode) {
        parser.process(app);
        if (parser.isSet(QStringLiteral("cli")) || parser.isSet(QStringLiteral("script"))) {
            if (!parser.isSet(QStringLiteral("script")))
                return 0;
            // The runner's -1 for a failed script is exit status 255.
            ScriptRunner runner;
            return runner.runScript(parser.value(QStringLiteral("script")));
        }
        if (parser.isSet(QStringLiteral("set-left"))) {
            return runSetLeft(parser.value(QStringLiteral("set-left")));
        }
    } else if (tortoise.unifiedDiffRequested()) {
        return runUnifiedDiff(tortoise);
    }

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
