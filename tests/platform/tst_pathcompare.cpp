/*
 * Checks that two spellings of a path are compared by meaning and that the program's folder can be
 * overridden. The table feeds samePaths one row at a time, and the second test sets an override
 * and takes it back, so later callers see the real folder again.
 */
#include "platform/pathcompare.h"
#include "platform/programdir.h"

#include <QCoreApplication>
#include <QtTest>

using namespace vexalo;

class TestPathCompare : public QObject {
    Q_OBJECT
private slots:
    void samePaths_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal") << "/a/File" << "/a/File" << true;
        QTest::newRow("letter case differs") << "/a/File" << "/a/file" << false;
        QTest::newRow("dot and dot-dot") << "/a/./b/../File" << "/a/File" << true;
        QTest::newRow("doubled and trailing slashes") << "/a//File/" << "/a/File" << true;
        QTest::newRow("other file") << "/a/File" << "/a/File2" << false;
    }
    void samePaths()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(samePath(a, b), same);
        // This is the rule behind the letter case row: with case-sensitive paths, File and file
        // are two different entries.
        QCOMPARE(pathCaseSensitivity(), Qt::CaseSensitive);
    }

    void programDirCanBeOverridden()
    {
        QCOMPARE(programDir(), QCoreApplication::applicationDirPath());
        setProgramDirForTesting(QStringLiteral("/opt/elsewhere"));
        QCOMPARE(programDir(), QStringLiteral("/opt/elsewhere"));
        // A null string drops the override instead of setting an empty folder.
        setProgramDirForTesting(QString());
        QCOMPARE(programDir(), QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(TestPathCompare)
#include "tst_pathcompare.moc"
