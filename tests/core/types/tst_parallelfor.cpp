/*
 * Checks that parallelFor calls its body exactly once per index and has finished when it returns,
 * even when the global thread pool has no thread to spare. Waiting for such a thread would show as
 * a hang, not as a failed comparison.
 */
#include "core/types/parallelfor.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <vector>

using namespace vexalo;

class TestParallelFor : public QObject {
    Q_OBJECT
    int m_threads = 0;

private slots:
    void initTestCase() { m_threads = QThreadPool::globalInstance()->maxThreadCount(); }
    // Runs after each test slot, so a shrunken pool doesn't carry over to the next one.
    void cleanup() { QThreadPool::globalInstance()->setMaxThreadCount(m_threads); }

    void everyIndexOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("many") << 5000;
    }
    void everyIndexOnce()
    {
        QFETCH(int, count);
        // Sized once up front, since atomics can't be copied or moved when a vector grows.
        std::vector<std::atomic<int>> calls(size_t(std::max(count, 1)));
        parallelFor(count, [&](int i) { ++calls[size_t(i)]; });
        for (int i = 0; i < count; ++i)
            QCOMPARE(calls[size_t(i)].load(), 1);
    }

    // With every pool thread taken, the caller does the work itself instead of waiting.
    void busyPoolDoesNotBlock()
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QSemaphore started;
        QSemaphore release;
        QFuture<void> blocker = QtConcurrent::run([&] {
            started.release();
            release.acquire();
        });
        // Without this wait parallelFor could start before the blocker holds the only thread.
        started.acquire();
        std::atomic<int> sum{0};
        parallelFor(100, [&](int i) { sum += i; });
        // Reached only if parallelFor returned while the pool was still full.
        release.release();
        blocker.waitForFinished();
        // 0 + 1 + ... + 99 = 99 * 100 / 2 = 4950.
        QCOMPARE(sum.load(), 4950);
    }

    // Nested inside tasks that fill a small pool, as folder walks running side by side do.
    void nestedInsideBusyPool()
    {
        QThreadPool::globalInstance()->setMaxThreadCount(2);
        std::atomic<int> sum{0};
        QVector<QFuture<void>> tasks;
        for (int t = 0; t < 6; ++t) {
            tasks << QtConcurrent::run([&sum] {
                parallelFor(20, [&sum](int) { parallelFor(10, [&sum](int j) { sum += j; }); });
            });
        }
        for (QFuture<void>& f : tasks)
            f.waitForFinished();
        // An inner loop adds 0 + ... + 9 = 45, so the total is 5400.
        QCOMPARE(sum.load(), 6 * 20 * 45);
    }
};

QTEST_GUILESS_MAIN(TestParallelFor)
#include "tst_parallelfor.moc"
