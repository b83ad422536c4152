/*
 * Executes a line-based script that compares and synchronises folders and writes reports.
 * runScript clears the state, splits the file and feeds each line to executeLine, which picks the
 * command method by its first word. The commands share the options, the filter and the last loaded
 * comparison: criteria and filter change what later comparisons use, load stores a result, and
 * export needs that stored result. sync makes a comparison of its own and leaves the stored one
 * alone. The first command that returns non-zero ends the script.
 */
#include "core/script/scriptrunner.h"

#include "core/foldercompare/comparisonexport.h"
#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"
#include "core/datasource/localdatasource.h"
#include "core/datasource/rootrelation.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <utility>

namespace vexalo {
namespace {

const QString kLoadUsage = QStringLiteral("用法: load <left> <right>");
const QString kSyncUsage = QStringLiteral("用法: sync <update|mirror|bidirectional> <source> <target>");
const QString kCriteriaUsage = QStringLiteral("用法: criteria <time|crc|binary|rules>");
const QString kExportUsage = QStringLiteral("用法: export <html|text|csv> <output>");

struct Counts {
    int same = 0;
    int different = 0;
    int leftOnly = 0;
    int rightOnly = 0;
};

// Walks the tree below the given node, which is not counted itself. A child that has children
// counts under its own status and its children are added to the totals too.
void countNodes(const CompareResult& node, Counts& counts)
{
    for (const CompareResult& child : node.children) {
        switch (child.status) {
        case Same:
        case SameContent:
        case Similar: ++counts.same; break;
        case Different: ++counts.different; break;
        case LeftOnly: ++counts.leftOnly; break;
        case RightOnly: ++counts.rightOnly; break;
        // Other statuses, such as Error, go into no total, but the children below are still
        // visited.
        default: break;
        }
        countNodes(child, counts);
    }
}

// An empty text when the path is an existing folder, else why it cannot be synchronised.
QString folderProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("文件夹不存在: %1").arg(path);
    if (!info.isDir())
        return QStringLiteral("不是文件夹: %1").arg(path);
    return QString();
}

} // namespace

ScriptRunner::ScriptRunner(QTextStream* output)
    : m_out(output)
{
    // m_out is the pointer used for printing in both cases. m_stdout owns a stream only when the
    // caller gave none, so a caller's stream is not deleted here.
    if (!m_out) {
        m_stdout = std::make_unique<QTextStream>(stdout, QIODevice::WriteOnly);
        m_out = m_stdout.get();
    }
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::printLine(const QString& text)
{
    *m_out << text << Qt::endl;
}

// Returns to the state of a new runner, so nothing a former script set or loaded reaches the next
// one. The output stream stays.
void ScriptRunner::reset()
{
    m_options = CompareOptions();
    m_filter = FileFilter();
    m_loaded = false;
    m_lastLoad = CompareResult();
    m_lastLeft.clear();
    m_lastRight.clear();
    m_quitRequested = false;
}

int ScriptRunner::runScript(const QString& scriptPath)
{
    reset();
    // Read whole and then split: a pipe, a fifo or standard input gives its lines only as they
    // come, and a line may end in CR LF, LF or a lone CR.
    QFile file(scriptPath);
    QByteArray bytes;
    // The comma expression reads the file first and then tests its error state, so a read that
    // breaks off halfway runs no command at all.
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        printLine(QStringLiteral("无法打开脚本: %1").arg(scriptPath));
        return -1;
    }
    // CR LF must come before the lone CR in the pattern. Otherwise one Windows line end would
    // match twice, and the extra empty lines would spoil the line numbers reported below.
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\n|\\r"));
    const QStringList lines = QString::fromUtf8(bytes).split(lineEnd);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int result = executeLine(line);
        if (result != 0) {
            // Blank and comment lines count too, so the number matches what an editor shows.
            // Passing both values in one arg call keeps a "%1" inside the script line from being
            // replaced.
            printLine(QStringLiteral("脚本错误 (行 %1): %2").arg(QString::number(i + 1), line));
            return result;
        }
        // Tested after each command, so quit ends the script with success and later lines are not
        // even parsed.
        if (m_quitRequested)
            return 0;
    }
    return 0;
}

int ScriptRunner::executeLine(const QString& line)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList words = line.split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return 0;
    // Only the command word is lower-cased here. The remaining words keep their case, since they
    // may be paths or patterns.
    const QString command = words.takeFirst().toLower();
    if (command == QLatin1String("load"))
        return load(words);
    if (command == QLatin1String("sync"))
        return sync(words);
    if (command == QLatin1String("criteria"))
        return criteria(words);
    if (command == QLatin1String("filter"))
        return filter(words);
    if (command == QLatin1String("export"))
        return exportReport(words);
    if (command == QLatin1String("log")) {
        // The words were split at white space, so a run of spaces in the message comes out as one.
        printLine(words.join(QLatin1Char(' ')));
        return 0;
    }
    if (command == QLatin1String("quit") || command == QLatin1String("exit")) {
        m_quitRequested = true;
        return 0;
    }
    printLine(QStringLiteral("未知命令: %1").arg(command));
    return -1;
}

bool ScriptRunner::requireFolders(const QString& left, const QString& right)
{
    // A mistyped root must never read as an empty folder: a mirror would empty the other side.
    for (const QString& root : {left, right}) {
        const QString problem = folderProblem(root);
        if (!problem.isEmpty()) {
            printLine(problem);
            return false;
        }
    }
    return true;
}

CompareResult ScriptRunner::compareFolders(const std::shared_ptr<DataSource>& left,
                                           const std::shared_ptr<DataSource>& right) const
{
    // A new engine for each comparison takes the options and filter as they are now. A later
    // criteria or filter command therefore does not alter a tree that was already built.
    FolderCompareEngine engine;
    engine.left = left;
    engine.right = right;
    engine.options = m_options;
    engine.filter = m_filter;
    return engine.compare();
}

int ScriptRunner::load(const QStringList& args)
{
    // No quoting: a path with white space arrives as more words than the command takes.
    if (args.size() != 2) {
        printLine(kLoadUsage);
        return -1;
    }
    if (!requireFolders(args[0], args[1]))
        return -1;
    printLine(QStringLiteral("加载: %1 \u2194 %2").arg(args[0], args[1]));
    CompareResult tree = compareFolders(std::make_shared<LocalDataSource>(args[0]),
                                        std::make_shared<LocalDataSource>(args[1]));
    if (tree.status == Error) {
        printLine(tree.errorMessage);
        return -1;
    }
    // The stored result is replaced only after every check has passed. When load is called
    // directly and fails, the earlier comparison and its two paths still belong together and can
    // be exported.
    m_lastLoad = std::move(tree);
    m_lastLeft = args[0];
    m_lastRight = args[1];
    m_loaded = true;
    Counts counts;
    countNodes(m_lastLoad, counts);
    printLine(QStringLiteral("对比完成: 相同=%1  不同=%2  仅左=%3  仅右=%4")
                  .arg(counts.same)
                  .arg(counts.different)
                  .arg(counts.leftOnly)
                  .arg(counts.rightOnly));
    return 0;
}

int ScriptRunner::sync(const QStringList& args)
{
    if (args.size() != 3) {
        printLine(kSyncUsage);
        return -1;
    }
    // The mode is settled before any folder is looked at, so a mistyped mode prints the usage and
    // touches nothing.
    const QString modeWord = args[0].toLower();
    SyncMode mode;
    if (modeWord == QLatin1String("update"))
        mode = SyncMode::Update;
    else if (modeWord == QLatin1String("mirror"))
        mode = SyncMode::Mirror;
    else if (modeWord == QLatin1String("bidirectional"))
        mode = SyncMode::Bidirectional;
    else {
        printLine(kSyncUsage);
        return -1;
    }
    if (!requireFolders(args[1], args[2]))
        return -1;

    std::shared_ptr<DataSource> left = std::make_shared<LocalDataSource>(args[1]);
    std::shared_ptr<DataSource> right = std::make_shared<LocalDataSource>(args[2]);
    // A non-empty text is the reason why these two roots cannot be synchronised with each other.
    // It must be asked before the plan exists, because executing the plan changes files.
    const QString related = rootRelationProblem(*left, *right);
    if (!related.isEmpty()) {
        printLine(related);
        return -1;
    }
    const CompareResult tree = compareFolders(left, right);
    // A root that could not be listed is not an empty folder: nothing is planned from it.
    if (tree.status == Error) {
        printLine(tree.errorMessage);
        return -1;
    }

    // The sync engine works on the same two data sources that the comparison read, so the paths in
    // the plan refer to the same roots.
    FolderSyncEngine syncEngine;
    syncEngine.left = left;
    syncEngine.right = right;
    SyncOptions options;
    options.mode = mode;
    options.direction = SyncDirection::LeftToRight;
    options.createDirectories = true;
    options.conflictPolicy = ConflictPolicy::Skip;
    syncEngine.setOptions(options);
    const QVector<SyncPlanItem> plan = syncEngine.buildPlan(tree);
    printLine(QStringLiteral("同步计划: %1 项").arg(plan.size()));
    // Connected before executePlan so that each item is reported as it is done. The connection
    // ends with the local syncEngine, so the captured runner outlives it.
    QObject::connect(&syncEngine, &FolderSyncEngine::itemExecuted, [this](const SyncPlanItem& item, bool ok) {
        QString line = QStringLiteral("  [%1] %2 \u2192 %3")
                           .arg(ok ? QStringLiteral("OK") : QStringLiteral("FAIL"), item.source.relativePath,
                                item.target.relativePath);
        if (!ok && !item.note.isEmpty())
            line += QStringLiteral(": ") + item.note;
        printLine(line);
    });
    const bool ok = syncEngine.executePlan(plan);
    // An engine error is printed in addition to the item lines, and the closing line and the
    // return value still follow from ok.
    if (!syncEngine.errorText().isEmpty())
        printLine(syncEngine.errorText());
    printLine(QStringLiteral("同步完成: %1").arg(ok ? QStringLiteral("全部成功") : QStringLiteral("有失败项")));
    return ok ? 0 : -1;
}

int ScriptRunner::criteria(const QStringList& args)
{
    // Without arguments the command just shows its usage and counts as success, so it does not
    // stop a script. A wrong word or a surplus one does.
    if (args.isEmpty()) {
        printLine(kCriteriaUsage);
        return 0;
    }
    static const struct {
        QLatin1String word;
        CompareCriterion criterion;
    } kWords[] = {
        {QLatin1String("time"), CompareCriterion::Time},
        {QLatin1String("crc"), CompareCriterion::Crc},
        {QLatin1String("binary"), CompareCriterion::Binary},
        {QLatin1String("rules"), CompareCriterion::Rules},
    };
    const QString word = args[0].toLower();
    const auto known = std::find_if(std::begin(kWords), std::end(kWords),
                                    [&word](const auto& entry) { return entry.word == word; });
    if (known == std::end(kWords) || args.size() > 1) {
        printLine(kCriteriaUsage);
        return -1;
    }
    // Starts again from default options, so nothing but the chosen criterion differs from a fresh
    // runner.
    m_options = CompareOptions();
    m_options.criterion = known->criterion;
    printLine(QStringLiteral("设置比较准则: %1").arg(args.join(QLatin1Char(' '))));
    return 0;
}

int ScriptRunner::filter(const QStringList& args)
{
    // Replaces the whole filter; patterns of an earlier filter command are not kept.
    m_filter = filterFromPatterns(args);
    printLine(QStringLiteral("文件过滤器: %1").arg(args.join(QLatin1Char(' '))));
    return 0;
}

int ScriptRunner::exportReport(const QStringList& args)
{
    if (args.size() != 2 || !ComparisonExport::isFormat(args[0])) {
        printLine(kExportUsage);
        return -1;
    }
    // An explicit flag is needed because an empty m_lastLoad could also be the honest result of
    // comparing two empty folders.
    if (!m_loaded) {
        printLine(QStringLiteral("导出失败: 没有可导出的比较结果, 请先执行 load"));
        return -1;
    }
    QString why;
    // Writes the stored tree without comparing again, so the report shows the folders as they were
    // at load time, under the paths as the script wrote them.
    if (!ComparisonExport::write(m_lastLoad, args[0], m_lastLeft, m_lastRight, args[1], &why)) {
        printLine(QStringLiteral("导出失败: 无法写入 %1 (%2)").arg(args[1], why));
        return -1;
    }
    printLine(QStringLiteral("导出报告 (%1) -> %2").arg(args[0], args[1]));
    return 0;
}

} // namespace vexalo
