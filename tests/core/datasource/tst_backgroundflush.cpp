#include "core/datasource/backgroundflush.h"
#include "core/datasource/localdatasource.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>

using namespace vexalo;

namespace {

// Counts its flushes; fails them on request, as a failing disk does.
class FlushCounter : public LocalDataSource {
public:
    using LocalDataSource::LocalDataSource;
    mutable std::atomic<int> flushes{0};
    std::atomic<bool> failing{false};

protected:
    int syncFileSystem(int fd) const override
    {
        ++flushes;
        if (failing) {
            errno = EIO;
            return -1;
        }
        return LocalDataSource::syncFileSystem(fd);
    }
};

} // namespace

class TestBackgroundFlush : public QObject {
    Q_OBJECT

private slots:
    // Changes made while it runs are flushed without waiting for the end; a source without
    // changes is not flushed.
    void flushesWhileChangesGoOn()
    {
        QTemporaryDir dir;
        auto source = std::make_shared<FlushCounter>(dir.path());
        BackgroundFlush flushing(source, std::chrono::milliseconds(1));
        source->writeFile(QStringLiteral("a.txt"), "a");
        QTRY_COMPARE(source->flushes.load(), 1);
        source->writeFile(QStringLiteral("b.txt"), "b");
        QTRY_COMPARE(source->flushes.load(), 2);
        QVERIFY(flushing.finish());
        QCOMPARE(source->flushes.load(), 2);
        QVERIFY(flushing.finish());  // a second finish changes nothing
    }

    // One failed flush fails the whole run, even when every later one succeeds.
    void aFailedFlushIsRemembered()
    {
        QTemporaryDir dir;
        auto source = std::make_shared<FlushCounter>(dir.path());
        source->failing = true;
        BackgroundFlush flushing(source, std::chrono::milliseconds(1));
        source->writeFile(QStringLiteral("a.txt"), "a");
        QTRY_COMPARE(source->flushes.load(), 1);
        source->failing = false;
        source->writeFile(QStringLiteral("b.txt"), "b");
        QTRY_COMPARE(source->flushes.load(), 2);
        QVERIFY(!flushing.finish());
    }

    // Stopping does not wait for the pause to run out.
    void finishStopsAtOnce()
    {
        QTemporaryDir dir;
        BackgroundFlush flushing(std::make_shared<LocalDataSource>(dir.path()), std::chrono::hours(1));
        QVERIFY(flushing.finish());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundFlush)
#include "tst_backgroundflush.moc"
