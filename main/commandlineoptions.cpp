/*
 * Works out from the raw arguments what kind of run is wanted, early enough to pick Qt's platform
 * before an application object exists. runKind tests the elevated action first, then the Tortoise
 * arguments, and only then the ordinary options, so the first match decides. The options are
 * declared in one function, so this early parse and the later one in main accept the same set.
 */
#include "main/commandlineoptions.h"

#include "main/tortoiseargs.h"

#include <QCommandLineParser>
#include <QObject>

namespace vexalo {

void addCommandLineOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QObject::tr("Vexalo - 跨平台文件/文件夹对比工具\n用法:\n"
                    "  vexalo                              启动 GUI\n"
                    "  vexalo <left> <right>               直接对比两文件/目录\n"
                    "  vexalo --script script.txt          静默执行脚本"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({{QStringLiteral("s"), QStringLiteral("script")}, QObject::tr("静默执行脚本文件"),
                      QObject::tr("script.txt")});
    parser.addOption({QStringLiteral("cli"), QObject::tr("命令行模式（不启动 GUI）")});
    parser.addOption({QStringLiteral("set-left"), QObject::tr("记录为左侧文件/目录（供右键菜单比较）"),
                      QObject::tr("path")});
    parser.addOption({QStringLiteral("compare-with"), QObject::tr("与已记录的左侧文件/目录比较"), QObject::tr("path")});
    parser.addOption({QStringLiteral("sync"), QObject::tr("打开文件夹同步会话（配合两个目录参数）")});
}

int tortoiseActionIndex(const QStringList& arguments)
{
    if (arguments.size() <= 3)
        return -1;
    // The flag counts only with two arguments after it, which runElevatedTortoiseAction reads at
    // index + 1 and index + 2 without a check of its own. With four arguments only position 1
    // qualifies.
    for (int i = 1; i <= arguments.size() - 3; ++i) {
        if (arguments.at(i) == QLatin1String("--tortoise-action"))
            return i;
    }
    return -1;
}

RunKind runKind(const QStringList& arguments)
{
    if (tortoiseActionIndex(arguments) >= 0)
        return RunKind::ElevatedAction;
    const TortoiseArgs tortoise = parseTortoiseArgs(arguments);
    if (tortoise.tortoiseMode)
        return tortoise.unifiedDiffRequested() ? RunKind::UnifiedDiff : RunKind::Window;
    QCommandLineParser parser;
    addCommandLineOptions(parser);
    // A parse error needs no window either: main's parser.process prints the message and exits.
    if (!parser.parse(arguments))
        return RunKind::Windowless;
    // compare-with and sync are left out because they open the main window.
    for (const char* name : {"help", "help-all", "version", "script", "cli", "set-left"}) {
        if (parser.isSet(QLatin1String(name)))
            return RunKind::Windowless;
    }
    return RunKind::Window;
}

bool isWindowlessRun(const QStringList& arguments)
{
    return runKind(arguments) != RunKind::Window;
}

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void chooseOffscreenWithoutDisplay(int argc, char** argv)
{
    // Qt takes an empty QT_QPA_PLATFORM for its default platform.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    for (int i = 0; i < argc; ++i) {
        // The caller chose Qt's platform plugin or the X display (Qt reads "-x" and "--x" alike).
        const char* option = qstrncmp(argv[i], "--", 2) == 0 ? argv[i] + 1 : argv[i];
        if (qstrcmp(option, "-platform") == 0 || qstrcmp(option, "-display") == 0)
            return;
    }
    // Reached only when neither the environment nor the arguments name a display or platform. A
    // run that needs a window is left alone, so Qt itself reports the missing display.
    if (isWindowlessRun(argumentList(argc, argv)))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace vexalo
