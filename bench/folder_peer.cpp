// Whole-process folder runs for the peer comparison (bench/folder_peers.py):
//   vexalo_folder mirror LEFT RIGHT     compare by time and size, then mirror left onto right
//   vexalo_folder copy LEFT RIGHT       first copy: right does not exist yet
//   vexalo_folder compare bytes|crc LEFT RIGHT
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "core/sync/foldersyncengine.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

using namespace vexalo;

namespace {

int count(const QVector<CompareResult>& children, const std::function<bool(const CompareResult&)>& pick)
{
    int n = 0;
    for (const CompareResult& c : children)
        n += (pick(c) ? 1 : 0) + count(c.children, pick);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: vexalo_folder mirror|copy|compare [bytes|crc] LEFT RIGHT\n");
        return 2;
    }
    const QString mode = args[1];
    const bool compareOnly = mode == QLatin1String("compare");
    const QString leftPath = args[compareOnly ? 3 : 2];
    const QString rightPath = args[compareOnly ? 4 : 3];
    auto left = std::make_shared<LocalDataSource>(leftPath);
    auto right = std::make_shared<LocalDataSource>(rightPath);
    FolderCompareEngine engine;
    engine.left = left;
    engine.right = right;
    if (compareOnly)
        engine.options.criterion = args[2] == QLatin1String("crc") ? CompareCriterion::Crc : CompareCriterion::Binary;
    const CompareResult tree = engine.compare();
    if (compareOnly) {
        const int differ = count(tree.children, [](const CompareResult& c) {
            return c.status != Same && c.status != SameContent && !(c.left.isDir || c.right.isDir);
        });
        std::printf("%d differ\n", differ);
        return 0;
    }
    FolderSyncEngine sync;
    sync.left = left;
    sync.right = right;
    SyncOptions options;
    options.mode = SyncMode::Mirror;
    sync.setOptions(options);
    const bool ok = sync.executePlan(sync.buildPlan(tree));
    return ok ? 0 : 1;
}
