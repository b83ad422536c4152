/*
 * Checks that a file is opened and read whole when its path leads to a regular file, and refused
 * otherwise. initTestCase creates a file, a folder, a fifo and links to present and absent
 * targets, and the table test then tries each path with openRegularFile and readWholeFile, which
 * must agree.
 */
#include "core/datasource/wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;

class TestWholeFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString at(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile plain(at(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QCOMPARE(plain.write("abc\n"), qint64(4));
        // Closing flushes the buffered bytes, so the tests that open the path later see all four.
        plain.close();
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        // Nothing opens this fifo for writing, so an ordinary blocking open for reading would hang
        // the test run.
        QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("fifo"))).constData(), 0600), 0);
        QVERIFY(QFile::link(at(QStringLiteral("plain.txt")), at(QStringLiteral("to-plain"))));
        QVERIFY(QFile::link(at(QStringLiteral("fifo")), at(QStringLiteral("to-fifo"))));
        QVERIFY(QFile::link(at(QStringLiteral("gone")), at(QStringLiteral("dangling"))));
    }

    // Only regular files (links followed) are opened; a fifo with no writer is refused at once
    // instead of blocking.
    void onlyRegularFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readable");
        QTest::newRow("regular file") << "plain.txt" << true;
        QTest::newRow("link to a regular file") << "to-plain" << true;
        QTest::newRow("fifo") << "fifo" << false;
        QTest::newRow("link to a fifo") << "to-fifo" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        // Opening this device for reading normally succeeds, so the refusal has to rest on the
        // file type.
        QTest::newRow("device") << "/dev/null" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void onlyRegularFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, readable);
        // Absolute and empty names bypass at(): QTemporaryDir::filePath rejects absolute names,
        // and an empty one would yield the temporary folder instead of an empty path.
        const QString path = name.startsWith(QLatin1Char('/')) || name.isEmpty() ? name : at(name);
        QFile file;
        QCOMPARE(openRegularFile(&file, path), readable);
        QCOMPARE(file.isOpen(), readable);
        if (readable) {
            // The descriptor is blocking again: the whole content reads in one call.
            QCOMPARE(file.readAll(), QByteArray("abc\n"));
            QCOMPARE(file.error(), QFileDevice::NoError);
        }
        // The marker text shows that a refused read leaves the caller's buffer alone, and that a
        // successful one replaces the contents instead of appending.
        QByteArray bytes("untouched");
        QCOMPARE(readWholeFile(path, &bytes), readable);
        QCOMPARE(bytes, readable ? QByteArray("abc\n") : QByteArray("untouched"));
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
