/*
 * Checks how two root folders are classified as equal, nested or unrelated once links, dots and
 * absent parts are taken into account. initTestCase builds one temporary tree with links that the
 * later tests share and leave unchanged. The table test sends a pair of paths through both the
 * string and the data source form of rootRelation; the remaining tests cover relative roots and
 * the text built for an overlap.
 */
#include "core/datasource/localdatasource.h"
#include "core/datasource/rootrelation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

Q_DECLARE_METATYPE(vexalo::RootRelation)

class TestRootRelation : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Joins without cleaning, so a trailing slash or ".." in a row reaches rootRelation intact.
    QString T(const QString& rel) const { return m_dir.filePath(rel); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char* folder : {"t/src/sub/deep", "t/src2", "t/other", "t/src/empty"})
            QVERIFY(QDir().mkpath(T(folder)));
        QVERIFY(QFile::link(T("t/src"), T("t/lnk")));
        // The target resolves from the link's own folder, so t/rel leads to t/src/sub whatever the
        // working folder is.
        QVERIFY(QFile::link(QStringLiteral("src/sub"), T("t/rel")));  // relative link
        QVERIFY(QFile::link(T("t"), T("up")));
    }

    void relation_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<RootRelation>("relation");
        using R = RootRelation;
        QTest::newRow("same path") << "t/src" << "t/src" << R::Equal;
        QTest::newRow("trailing separator") << "t/src/" << "t/src" << R::Equal;
        QTest::newRow("through ..") << "t/src/../src" << "t/src" << R::Equal;
        QTest::newRow("through a link") << "t/src" << "t/lnk" << R::Equal;
        QTest::newRow("link above") << "up/src" << "t/src" << R::Equal;
        QTest::newRow("inside") << "t/src/sub" << "t/src" << R::Inside;
        QTest::newRow("deep inside") << "t/src/sub/deep" << "t" << R::Inside;
        QTest::newRow("contains") << "t" << "t/src" << R::Contains;
        QTest::newRow("inside through a link") << "t/lnk/sub" << "t/src" << R::Inside;
        QTest::newRow("inside through a relative link") << "t/rel" << "t/src" << R::Inside;
        QTest::newRow("contains through a link") << "up" << "t/src/sub" << R::Contains;
        // Neither backup nor x exists, so the answer has to come from the part of the path that
        // does.
        QTest::newRow("missing folder inside") << "t/src/backup/x" << "t/src" << R::Inside;
        QTest::newRow("missing folder inside a link") << "t/lnk/new" << "t/src" << R::Inside;
        QTest::newRow("missing on both sides, equal") << "t/none/a" << "t/none/./a" << R::Equal;
        QTest::newRow("siblings") << "t/src" << "t/other" << R::Unrelated;
        // As plain text "t/src" is a prefix of "t/src2", so a comparison that ignores the
        // separator would report nesting here.
        QTest::newRow("shared name prefix") << "t/src" << "t/src2" << R::Unrelated;
        QTest::newRow("shared name prefix, other way") << "t/src2" << "t/src" << R::Unrelated;
        QTest::newRow("missing sibling") << "t/src" << "t/none" << R::Unrelated;
    }

    void relation()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(RootRelation, relation);
        QCOMPARE(rootRelation(T(first), T(second)), relation);
        QCOMPARE(rootRelation(LocalDataSource(T(first)), LocalDataSource(T(second))), relation);
    }

    void relativeRootsTakeTheWorkingFolder()
    {
        // The working folder belongs to the whole process, so it is saved here and put back at the
        // end.
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(T("t")));
        QCOMPARE(rootRelation(QStringLiteral("src"), T("t/src")), RootRelation::Equal);
        QCOMPARE(rootRelation(QStringLiteral("."), QStringLiteral("src/sub")), RootRelation::Contains);
        QVERIFY(QDir::setCurrent(here));
    }

    void problemNamesBothRoots()
    {
        const LocalDataSource src(T("t/src"));
        QCOMPARE(rootRelationProblem(src, LocalDataSource(T("t/other"))), QString());
        // The message ends with the paths as given: t/lnk is not replaced by its target.
        QVERIFY(rootRelationProblem(src, LocalDataSource(T("t/lnk"))).endsWith(T("t/src") + " = " + T("t/lnk")));
        // The first argument is the left side, so src against its parent t reads as left inside
        // right; the next check is the mirror case.
        QVERIFY(rootRelationProblem(src, LocalDataSource(T("t"))).startsWith("左侧文件夹位于右侧文件夹之内"));
        QVERIFY(rootRelationProblem(src, LocalDataSource(T("t/src/sub"))).startsWith("右侧文件夹位于左侧文件夹之内"));
    }
};

QTEST_GUILESS_MAIN(TestRootRelation)
#include "tst_rootrelation.moc"
