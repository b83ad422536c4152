#include "ui/folder/copyjob.h"
#include "ui/folder/copyprogress.h"

#include "tests/core/comparefixture.h"
#include "tests/ui/folder/filecommandtestutil.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <sys/stat.h>

#include <thread>
#include <unistd.h>

using namespace vexalo;
using filetest::manifest;
using filetest::TestSource;

namespace {

using Pairs = QVector<QPair<QString, QString>>;

// "a>b;c>d" as pairs; a lone "a" stands for "a>a".
Pairs parsePairs(const QString& text)
{
    Pairs pairs;
    for (const QString& p : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList two = p.split(QLatin1Char('>'));
        pairs.append({two.first(), two.last()});
    }
    return pairs;
}

QSharedPointer<CopyJob> makeJob(std::shared_ptr<DataSource> source, std::shared_ptr<DataSource> target,
                                const Pairs& pairs, bool move, bool toRight = true)
{
    auto job = QSharedPointer<CopyJob>::create();
    job->toRight = toRight;
    job->move = move;
    job->source = std::move(source);
    job->target = std::move(target);
    job->pairs = pairs;
    return job;
}

// A job with counters as given, for the poll's sums and texts.
QSharedPointer<CopyJob> recordedJob(bool toRight, bool move, bool done, int total, int processed, int ok, int failed)
{
    auto job = QSharedPointer<CopyJob>::create();
    job->toRight = toRight;
    job->move = move;
    job->total = total;
    job->processed = processed;
    job->succeeded = ok;
    job->failed = failed;
    job->done = done;
    return job;
}

// The entries of a manifest below one path, relative to it.
QMap<QString, QByteArray> below(const QMap<QString, QByteArray>& m, const QString& path)
{
    QMap<QString, QByteArray> out;
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        if (it.key() == path)
            out.insert(QString(), it.value());
        else if (it.key().startsWith(path + "/"))
            out.insert(it.key().mid(path.size() + 1), it.value());
    }
    return out;
}

} // namespace

class TestFolderCopyJob : public QObject {
    Q_OBJECT

private slots:
    // Copies checked with diff -rq; moves: the source is gone and the target equals the source's
    // manifest taken before.
    void scenarios_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("succeeded");
        QTest::addColumn<int>("failed");
        // More files than one batch of the copy, in folders of a few chunks each.
        QString many;
        for (int d = 0; d < 12; ++d) {
            for (int f = 0; f < 800; ++f)
                many += QStringLiteral("m/d%1/f%2=%3|").arg(d).arg(f).arg(d * 1000 + f);
        }
        QTest::newRow("move many files in many folders") << many << "m/d3/f7=old" << "m" << true << 9600 << 1 << 0;
        for (const bool move : {false, true}) {
            const char* kind = move ? "move" : "copy";
            QTest::addRow("%s one file", kind) << "a.txt=hello" << "" << "a.txt" << move << 1 << 1 << 0;
            QTest::addRow("%s over an older file", kind) << "a.txt=new" << "a.txt=older one" << "a.txt" << move << 1 << 1 << 0;
            QTest::addRow("%s directory", kind) << "d/x=1|d/e/y=22|d/e/.hidden=3" << "d/x=old" << "d" << move << 3 << 1 << 0;
            QTest::addRow("%s empty directory", kind) << "e/" << "" << "e" << move << 0 << 1 << 0;
            QTest::addRow("%s under the target's name in other case", kind) << "A.txt=new" << "a.txt=old" << "A.txt>a.txt"
                                                                           << move << 1 << 1 << 0;
            QTest::addRow("%s two pairs", kind) << "p=1|q/r=2" << "" << "p;q" << move << 2 << 2 << 0;
            QTest::addRow("%s a file inside a folder", kind) << "s/t/u.txt=x" << "" << "s/t/u.txt" << move << 1 << 1 << 0;
        }
    }
    void scenarios()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, pairs);
        QFETCH(bool, move);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, left));
        QVERIFY(fixture::buildTree(R, right));
        const auto before = manifest(L);
        const Pairs list = parsePairs(pairs);
        auto job = makeJob(std::make_shared<LocalDataSource>(L), std::make_shared<LocalDataSource>(R), list, move);
        runCopyJob(job);
        QVERIFY(job->done);
        QTEST(job->total.load(), "total");
        QTEST(job->succeeded.load(), "succeeded");
        QTEST(job->failed.load(), "failed");
        QCOMPARE(job->processed.load(), job->total.load());
        for (const auto& p : list) {
            const QString from = L + "/" + p.first, to = R + "/" + p.second;
            if (move) {
                QVERIFY2(!QFileInfo::exists(from), qPrintable(from));
                QCOMPARE(below(manifest(R), p.second), below(before, p.first));
            } else {
                QVERIFY2(filetest::sameByDiff(from, to), qPrintable(to));
            }
        }
        if (pairs.contains(">a.txt"))
            QVERIFY(!QFileInfo::exists(R + "/A.txt"));
    }

    // The selected folder and the 64 levels below it are copied; the 65th level is one failure, so
    // the pair fails and a move keeps its source.
    void seventyDeepChain_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }
    void seventyDeepChain()
    {
        QFETCH(bool, move);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QString chain = "c";
        for (int i = 1; i < 70; ++i)
            chain += QStringLiteral("/d%1").arg(i);
        QVERIFY(fixture::buildTree(L, chain + "/f.txt=deep|c/top.txt=1"));
        QVERIFY(QDir().mkpath(R));
        const auto before = manifest(L);
        auto job = makeJob(std::make_shared<LocalDataSource>(L), std::make_shared<LocalDataSource>(R), {{"c", "c"}}, move);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), 0);
        QCOMPARE(job->failed.load(), 1);
        QCOMPARE(job->total.load(), 1);  // top.txt; f.txt lies too deep to be counted
        QString level64 = "c";
        for (int i = 1; i <= 64; ++i)
            level64 += QStringLiteral("/d%1").arg(i);
        QVERIFY(QFileInfo(R + "/" + level64).isDir());
        QVERIFY(!QFileInfo::exists(R + "/" + level64 + "/d65"));
        QVERIFY(QFileInfo::exists(R + "/c/top.txt"));
        QCOMPARE(manifest(L), before);  // a move leaves the source in place
    }

    // Pairs whose source and target are one file or folder fail and change nothing; a source gone
    // by the time the job reaches it fails and leaves the target alone.
    void refusedPairs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("move");
        for (const bool move : {false, true}) {
            QTest::addRow("hard link %s", move ? "move" : "copy") << "hardlink" << move;
            QTest::addRow("folder link %s", move ? "move" : "copy") << "folderlink" << move;
            QTest::addRow("vanished source %s", move ? "move" : "copy") << "vanished" << move;
        }
    }
    void refusedPairs()
    {
        QFETCH(QString, kind);
        QFETCH(bool, move);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=precious|d/x=1"));
        QVERIFY(fixture::buildTree(R, "gone.txt=old target"));
        Pairs pairs;
        if (kind == "hardlink") {
            QCOMPARE(::link(QFile::encodeName(L + "/a.txt").constData(), QFile::encodeName(R + "/a.txt").constData()), 0);
            pairs = {{"a.txt", "a.txt"}};
        } else if (kind == "folderlink") {
            QVERIFY(QFile::link(L + "/d", R + "/d"));
            pairs = {{"d", "d"}};
        } else {
            pairs = {{"gone.txt", "gone.txt"}};
        }
        const auto l = manifest(L), r = manifest(R);
        auto job = makeJob(std::make_shared<LocalDataSource>(L), std::make_shared<LocalDataSource>(R), pairs, move);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), 0);
        QCOMPARE(job->failed.load(), 1);
        QCOMPARE(manifest(L), l);
        QCOMPARE(manifest(R), r);
    }

    // A move whose copy throws or comes out short keeps its source; a copy reports the failure.
    void failingCopies_data()
    {
        QTest::addColumn<bool>("shortCopy");
        QTest::addColumn<bool>("move");
        QTest::newRow("throws, move") << false << true;
        QTest::newRow("short, move") << true << true;
        QTest::newRow("throws, copy") << false << false;
        QTest::newRow("short, copy") << true << false;
    }
    void failingCopies()
    {
        QFETCH(bool, shortCopy);
        QFETCH(bool, move);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=content|d/x=12345|d/y=ok"));
        QVERIFY(QDir().mkpath(R));
        const auto before = manifest(L);
        auto source = std::make_shared<TestSource>(L);
        (shortCopy ? source->shortCopy : source->throwOnCopy) = true;
        auto job = makeJob(source, std::make_shared<LocalDataSource>(R), {{"a.txt", "a.txt"}, {"d", "d"}}, move);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), 0);
        QCOMPARE(job->failed.load(), 3);  // a.txt, d/x and d/y
        QCOMPARE(manifest(L), before);
    }

    // Moving a link to a folder moves what it shows and removes the link, never the folder it
    // leads to.
    void movedFolderLink()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "real/x=1|real/sub/y=2|ln->real"));
        QVERIFY(QDir().mkpath(R));
        const auto real = below(manifest(L), "real");
        auto job = makeJob(std::make_shared<LocalDataSource>(L), std::make_shared<LocalDataSource>(R), {{"ln", "ln"}}, true);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), 1);
        QVERIFY(!QFileInfo(L + "/ln").isSymLink() && !QFileInfo::exists(L + "/ln"));
        QCOMPARE(below(manifest(L), "real"), real);
        QCOMPARE(below(manifest(R), "ln"), real);
    }

    // Entries a listing does not show (a dangling link, a fifo) are never copied, so a moved folder
    // that holds them keeps them: the pair fails and no entry is lost.
    void moveKeepsUnlistedEntries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dangling link") << "link";
        QTest::newRow("fifo") << "fifo";
    }
    void moveKeepsUnlistedEntries()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "d/x=1|d/sub/y=22"));
        QVERIFY(QDir().mkpath(R));
        const QString odd = L + "/d/sub/odd";
        if (kind == "link")
            QVERIFY(QFile::link(dir.filePath("nowhere"), odd));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        auto job = makeJob(std::make_shared<LocalDataSource>(L), std::make_shared<LocalDataSource>(R), {{"d", "d"}}, true);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), 0);
        QVERIFY(job->failed.load() >= 1);
        QVERIFY(QFileInfo(odd).isSymLink() || QFileInfo(odd).exists());
        QCOMPARE(manifest(R).value("d/x"), QCryptographicHash::hash("1", QCryptographicHash::Sha256).toHex());
        QCOMPARE(manifest(R).value("d/sub/y"), QCryptographicHash::hash("22", QCryptographicHash::Sha256).toHex());
    }

    // A file the listing shows but that is gone when its copy comes fails in the batch copy too:
    // the pair fails, every source stays, and nothing stands for the missing file on the target.
    void moveWithAVanishedFile()
    {
        // Lists one file more in "d" than there is.
        class Phantom : public LocalDataSource {
        public:
            using LocalDataSource::LocalDataSource;
            QVector<FileEntry> listDirectory(const QString& relativePath) const override
            {
                QVector<FileEntry> entries = LocalDataSource::listDirectory(relativePath);
                if (relativePath == QLatin1String("d")) {
                    FileEntry ghost;
                    ghost.fileName = QStringLiteral("gone.txt");
                    ghost.relativePath = QStringLiteral("d/gone.txt");
                    ghost.size = 4;
                    entries.append(ghost);
                }
                return entries;
            }
        };
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QString tree;
        for (int f = 0; f < 200; ++f)
            tree += QStringLiteral("d/f%1=%1|").arg(f);
        QVERIFY(fixture::buildTree(L, tree + "d/gone.txt.keep=1"));
        QVERIFY(QDir().mkpath(R));
        const auto before = manifest(L);
        auto job = makeJob(std::make_shared<Phantom>(L), std::make_shared<LocalDataSource>(R), {{"d", "d"}}, true);
        runCopyJob(job);
        QCOMPARE(job->total.load(), 202);
        QCOMPARE(job->processed.load(), 202);
        QCOMPARE(job->succeeded.load(), 0);
        QCOMPARE(job->failed.load(), 1);
        QCOMPARE(manifest(L), before);
        QVERIFY(!QFileInfo::exists(R + "/d/gone.txt"));
        QCOMPARE(below(manifest(R), "d"), below(before, "d"));
    }

    // A move removes its sources only after the last copy: a file changed since it was copied, and
    // a file added to a copied folder meanwhile, stay where they are.
    void moveKeepsWhatChangedAfterItsCopy()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=old|d/x=1|z.txt=last"));
        QVERIFY(QDir().mkpath(R));
        auto source = std::make_shared<TestSource>(L);
        source->holdCopies = true;
        auto job = makeJob(source, std::make_shared<LocalDataSource>(R), {{"a.txt", "a.txt"}, {"d", "d"}, {"z.txt", "z.txt"}},
                           true);
        std::thread worker([job] { runCopyJob(job); });
        bool reachedLast = false;
        while (!reachedLast && source->copying.tryAcquire(1, 10000)) {
            QMutexLocker l(&source->lock);
            reachedLast = source->copied.last() == "z.txt";
            if (!reachedLast)
                source->go.release();
        }
        filetest::writeFile(L + "/a.txt", "changed after its copy");
        filetest::writeFile(L + "/d/new.txt", "new");
        source->release();
        worker.join();
        QVERIFY(reachedLast);
        QCOMPARE(job->succeeded.load(), 1);  // z.txt
        QCOMPARE(job->failed.load(), 2);
        QCOMPARE(manifest(L).value("a.txt"), QCryptographicHash::hash("changed after its copy", QCryptographicHash::Sha256).toHex());
        QVERIFY(QFileInfo::exists(L + "/d/new.txt"));
        QVERIFY(!QFileInfo::exists(L + "/z.txt"));
    }

    // A move whose source cannot be removed fails the pair; the copy stays on the target.
    void moveWhoseRemovalFails()
    {
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1"));
        QVERIFY(QDir().mkpath(R));
        auto source = std::make_shared<TestSource>(L);
        source->throwOnRemove = true;
        auto job = makeJob(source, std::make_shared<LocalDataSource>(R), {{"a.txt", "a.txt"}}, true);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), 0);
        QCOMPARE(job->failed.load(), 1);
        QVERIFY(filetest::sameByDiff(L + "/a.txt", R + "/a.txt"));
    }

    // Copies that cannot be made durable fail the job; a move then removes no source.
    void targetNotDurable_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("copy") << false;
        QTest::newRow("move") << true;
    }
    void targetNotDurable()
    {
        QFETCH(bool, move);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "a.txt=1|d/x=2"));
        QVERIFY(QDir().mkpath(R));
        const auto before = manifest(L);
        auto target = std::make_shared<TestSource>(R);
        target->throwOnDurable = true;
        auto job = makeJob(std::make_shared<LocalDataSource>(L), target, {{"a.txt", "a.txt"}, {"d", "d"}}, move);
        runCopyJob(job);
        QCOMPARE(job->succeeded.load(), move ? 0 : 2);
        QCOMPARE(job->failed.load(), move ? 2 : 1);
        QCOMPARE(manifest(L), before);
        QVERIFY(filetest::sameByDiff(L, R));
    }

    // Jobs run one at a time, in the order they were started, on the one file-job thread.
    void jobsRunOneAtATimeInOrder()
    {
        QCOMPARE(fileJobPool()->maxThreadCount(), 1);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QVERIFY(fixture::buildTree(L, "1=a|2=b|3=c"));
        QVERIFY(fixture::buildTree(R, "1=z"));
        auto source = std::make_shared<TestSource>(L);
        auto target = std::make_shared<LocalDataSource>(R);
        source->holdCopies = true;
        auto first = makeJob(source, target, {{"1", "1"}}, false);
        auto second = makeJob(source, target, {{"2", "2"}}, true);
        auto third = makeJob(source, target, {{"3", "3"}}, false);
        startCopyJob(first);
        startCopyJob(second);
        startCopyJob(third);
        QVERIFY(source->copying.tryAcquire(1, 10000));  // the first copy is under way and held
        QCOMPARE(second->total.load(), 0);  // not counted yet: it has not begun
        QVERIFY(!second->done && !third->done);
        QVERIFY(fixture::buildTree(L, "2=b2"));  // still changeable: nobody touched it yet
        source->release();
        QVERIFY(fileJobPool()->waitForDone(10000));
        QCOMPARE(source->copied, QStringList({"1", "2", "3"}));
        QVERIFY(first->done && second->done && third->done);
        QVERIFY(filetest::sameByDiff(L + "/1", R + "/1"));
        QCOMPARE(filetest::manifest(R).size(), 3);
        QVERIFY(!QFileInfo::exists(L + "/2"));
    }

    // The poll's sums, verb, direction and the lines of the jobs that ended, in request order.
    void poll_data()
    {
        QTest::addColumn<QString>("jobs");  // per job: R/L, c/m, d(one)/r(unning), total, processed, ok, failed
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("remaining");
        QTest::newRow("one copy counting") << "Rcr0000" << "正在复制到右侧..." << QStringList() << 1;
        QTest::newRow("one copy under way") << "Rcr5200" << "正在复制到右侧：2 / 5" << QStringList() << 1;
        QTest::newRow("copy right and copy left") << "Rcr4100;Lcr3200" << "正在复制：3 / 7" << QStringList() << 2;
        QTest::newRow("two moves left") << "Lmr2100;Lmr2000" << "正在移动到左侧：1 / 4" << QStringList() << 2;
        QTest::newRow("move and copy") << "Rmr2100;Rcr1000" << "正在复制/移动到右侧：1 / 3" << QStringList() << 2;
        QTest::newRow("two ended in one poll")
            << "Rcd2221;Lmd1110;Rcr3000" << "正在复制/移动：3 / 6"
            << QStringList({"已复制到右侧：成功 2 项，失败 1 项", "已移动到左侧：成功 1 项，失败 0 项"}) << 1;
        QTest::newRow("all ended") << "Lcd1101;Rmd3330"
                                   << "正在复制/移动：4 / 4"
                                   << QStringList({"已复制到左侧：成功 0 项，失败 1 项", "已移动到右侧：成功 3 项，失败 0 项"})
                                   << 0;
    }
    void poll()
    {
        QFETCH(QString, jobs);
        QVector<QSharedPointer<CopyJob>> queue;
        for (const QString& j : jobs.split(';')) {
            const auto n = [&](int i) { return j.mid(i, 1).toInt(); };
            queue.append(recordedJob(j[0] == 'R', j[1] == 'm', j[2] == 'd', n(3), n(4), n(5), n(6)));
        }
        const CopyProgress p = pollCopyJobs(&queue);
        QVERIFY(!p.wasEmpty);
        QTEST(p.statusText(), "status");
        QTEST(p.finishedLines, "lines");
        QTEST(p.remaining, "remaining");
        QCOMPARE(queue.size(), p.remaining);
        for (const auto& job : queue)
            QVERIFY(!job->done);
        QCOMPARE(p.barMaximum(), p.total);
        QVERIFY(p.barValue() <= p.total);

        QVector<QSharedPointer<CopyJob>> empty;
        QVERIFY(pollCopyJobs(&empty).wasEmpty);
    }

    void startTexts()
    {
        QCOMPARE(copyJobStartText(true, false), QStringLiteral("正在复制到右侧..."));
        QCOMPARE(copyJobStartText(false, false), QStringLiteral("正在复制到左侧..."));
        QCOMPARE(copyJobStartText(true, true), QStringLiteral("正在移动到右侧..."));
        QCOMPARE(copyJobStartText(false, true), QStringLiteral("正在移动到左侧..."));
    }
};

QTEST_GUILESS_MAIN(TestFolderCopyJob)
#include "tst_foldercopyjob.moc"
