/*
 * Checks how a sync plan is narrowed to selected paths and how the result is put into words. Each
 * table row writes a plan as short text, which is turned into plan items and passed through
 * filterSyncPlan; the kept items are turned back into text for the comparison. The same result
 * then feeds the nothing-to-sync message and the mirror delete question. Separate tables cover the
 * ancestor test on paths and the texts of a finished run.
 */
#include "ui/sync/syncplanfilter.h"
#include "ui/sync/syncrun.h"

#include <QTest>

using namespace vexalo;

namespace {

// "a:0" copies a left to right; "-b:2" an item whose source is absent; actions as numbers.
QVector<SyncPlanItem> planOf(const QString& description)
{
    QVector<SyncPlanItem> plan;
    for (const QString& part : description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Each part needs its colon, since f.at(1) is read without a check; "-b:2" gives "-b" and
        // "2".
        const QStringList f = part.split(QLatin1Char(':'));
        SyncPlanItem item;
        QString path = f.at(0);
        const bool noSource = path.startsWith(QLatin1Char('-'));
        if (noSource)
            path.remove(0, 1);
        // Only the source path stays unset for a '-' item. The target path is filled in for both
        // kinds, so keptOf can name an item that has no source.
        if (!noSource)
            item.source.relativePath = path;
        item.target.relativePath = path;
        item.action = SyncAction(f.at(1).toInt());
        plan.append(item);
    }
    return plan;
}

QString keptOf(const SyncPlanSelection& s)
{
    QStringList out;
    for (const SyncPlanItem& i : s.kept)
        out << i.target.relativePath;
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls a _data slot first and then the slot of the same name once per row, so column
// names and types must agree between the two.
class TestSyncPlanFilter : public QObject {
    Q_OBJECT
private slots:
    void ancestors_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("under");
        QTest::newRow("equal") << QStringList{"a/b"} << "a/b" << true;
        QTest::newRow("below") << QStringList{"a"} << "a/b/c.txt" << true;
        // Whole path segments count: "ab/c" starts with the text "a" but does not lie below it.
        QTest::newRow("name prefix is not an ancestor") << QStringList{"a"} << "ab/c" << false;
        QTest::newRow("sibling") << QStringList{"a/b"} << "a/c" << false;
        QTest::newRow("parent of a selection") << QStringList{"a/b"} << "a" << false;
        QTest::newRow("empty path") << QStringList{"a"} << "" << false;
        QTest::newRow("case-sensitive") << QStringList{"A"} << "a/x" << false;
        QTest::newRow("no selection") << QStringList{} << "a" << false;
    }
    void ancestors()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, path);
        QFETCH(bool, under);
        const QSet<QString> set(selected.begin(), selected.end());
        QCOMPARE(isUnderSelectedPaths(set, path), under);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("question");
        // An empty selection stands for the whole plan. Actions 4 and 5 drop out, the 5 is the one
        // conflict, and the 2 of e is the one delete.
        QTest::newRow("no selection: all but skips and conflicts")
            << "d:0 d/x:0 d/y:4 c:5 e:2" << QStringList{} << "d d/x e" << 1 << 1
            << "没有需要同步的项目。\n（有 1 项内容冲突，已跳过）" << "镜像会删除目标侧多余的 1 项，确定继续吗？";
        QTest::newRow("directory row: its item and all below")
            << "d:0 d/x:0 d/s/y:0 dz:0 e:0" << QStringList{"d"} << "d d/x d/s/y" << 0 << 0
            << "选中的内容中没有需要同步的项目。" << "镜像会删除选中范围内目标侧多余的 0 项，确定继续吗？";
        // The selected file is kept while the item of its directory is not, so a result can hold
        // "only/f" without "only".
        QTest::newRow("file in a one-sided directory without the directory's item")
            << "-only:0 -only/f:0 -only/g:0" << QStringList{"only/f"} << "only/f" << 0 << 0
            << "选中的内容中没有需要同步的项目。" << "镜像会删除选中范围内目标侧多余的 0 项，确定继续吗？";
        QTest::newRow("equal paths give one selected path")
            << "a:0 b:0" << QStringList{"a", "a"} << "a" << 0 << 0
            << "选中的内容中没有需要同步的项目。" << "镜像会删除选中范围内目标侧多余的 0 项，确定继续吗？";
        QTest::newRow("selected deletes match by target")
            << "-x:2 -y:3 z:0" << QStringList{"x", "y"} << "x y" << 0 << 2
            << "选中的内容中没有需要同步的项目。" << "镜像会删除选中范围内目标侧多余的 2 项，确定继续吗？";
        // c1 is selected but, being a conflict, is not kept. The count is still 2 because d/c2 is
        // included although it lies outside the selection.
        QTest::newRow("conflicts counted over the whole plan")
            << "c1:5 d/c2:5 d/x:0 y:0" << QStringList{"c1"} << "" << 2 << 0
            << "选中的内容中没有需要同步的项目。\n（有 2 项内容冲突，已跳过）"
            << "镜像会删除选中范围内目标侧多余的 0 项，确定继续吗？";
        QTest::newRow("nothing to do, no conflicts") << "a:4 b:4" << QStringList{} << "" << 0 << 0
                                                     << "没有需要同步的项目。" << "镜像会删除目标侧多余的 0 项，确定继续吗？";
    }
    void filter()
    {
        QFETCH(QString, plan);
        QFETCH(QStringList, selected);
        const SyncPlanSelection s = filterSyncPlan(planOf(plan), selected);
        // QTEST looks up the expected value by column name, so these columns need no QFETCH. Both
        // texts are checked for every row, even when items were kept or no delete is among them.
        QTEST(keptOf(s), "kept");
        QTEST(s.conflicts, "conflicts");
        QTEST(s.deletes, "deletes");
        QTEST(nothingToSyncText(s), "message");
        QTEST(mirrorDeleteQuestion(s), "question");
    }

    void outcomeTexts_data()
    {
        QTest::addColumn<int>("planned");
        QTest::addColumn<int>("executed");
        QTest::addColumn<int>("failed");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("report");
        QTest::newRow("all ran") << 3 << 3 << 0 << false << "同步完成" << "已处理 3 项。\n列表将重新扫描。";
        QTest::newRow("some failed") << 3 << 3 << 1 << false << "同步结束（部分失败）"
                                     << "已处理 3 项，其中 1 项失败。\n列表将重新扫描。";
        QTest::newRow("stopped") << 5 << 2 << 0 << true << "同步已停止" << "已停止：已处理 2 / 5 项。\n列表将重新扫描。";
        // Nothing failed and nobody stopped the run, yet 2 of 3 is not complete: the status tells
        // of partial failure while the report gives no failed count.
        QTest::newRow("fewer ran than planned is no success")
            << 3 << 2 << 0 << false << "同步结束（部分失败）" << "已处理 2 项。\n列表将重新扫描。";
    }
    void outcomeTexts()
    {
        SyncRunOutcome o;
        QFETCH(int, planned);
        QFETCH(int, executed);
        QFETCH(int, failed);
        QFETCH(bool, stopped);
        o.planned = planned;
        o.executed = executed;
        o.failed = failed;
        o.stopped = stopped;
        QTEST(o.statusText(), "status");
        QTEST(o.reportText(), "report");
    }
};

// A core application is enough, as no widget is made. The moc file is included because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSyncPlanFilter)
#include "tst_syncplanfilter.moc"
