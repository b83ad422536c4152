/*
 * Pins down which paths a pair of wildcard lists keeps. Each row of passes_data holds include
 * patterns, exclude patterns, a path and a folder flag, and passes() checks the verdict on a
 * filter and on its copy. A file has to match an include pattern if there are some, and neither
 * files nor folders may match an exclude pattern. regexText looks one level lower, at the
 * expression made from a single pattern, so a failure there can explain failing rows.
 */
#include "core/types/filefilter.h"

#include <QtTest>

using namespace vexalo;

class TestFileFilter : public QObject {
    Q_OBJECT
private slots:
    void passes_data()
    {
        QTest::addColumn<QStringList>("include");
        QTest::addColumn<QStringList>("exclude");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<bool>("kept");

        const QStringList none;
        const QStringList cpp{"*.cpp"};
        QTest::newRow("include a.cpp") << cpp << none << "a.cpp" << false << true;
        QTest::newRow("include A.CPP") << cpp << none << "sub/A.CPP" << false << true;
        QTest::newRow("include drops a.h") << cpp << none << "a.h" << false << false;
        // Include patterns don't apply to folders: src doesn't fit *.cpp, but dropping it would
        // also lose the .cpp files below it.
        QTest::newRow("include keeps folders") << cpp << none << "src" << true << true;
        const QStringList build{"build"};
        QTest::newRow("exclude folder build") << none << build << "build" << true << false;
        // The pattern has no wildcard and still hits x/Build, so it is compared with the last part
        // of the path too, ignoring case.
        QTest::newRow("exclude file Build") << none << build << "x/Build" << false << false;
        QTest::newRow("exclude keeps build.txt") << none << build << "build.txt" << false << true;
        const QStringList tmp{"src/*.tmp"};
        QTest::newRow("path pattern top") << none << tmp << "src/a.tmp" << false << false;
        QTest::newRow("path pattern crosses /") << none << tmp << "src/x/a.tmp" << false << false;
        QTest::newRow("path pattern elsewhere") << none << tmp << "a.tmp" << false << true;
        const QStringList dot{"a.txt"};
        // An unescaped dot would match the b of abtxt and drop the file.
        QTest::newRow("dot escaped") << none << dot << "abtxt" << false << true;
        QTest::newRow("dot exact") << none << dot << "A.TXT" << false << false;
        const QStringList cls{"file[12].log"};
        QTest::newRow("class 1") << none << cls << "file1.log" << false << false;
        QTest::newRow("class 2") << none << cls << "file2.log" << false << false;
        QTest::newRow("class 3") << none << cls << "file3.log" << false << true;
        // A bracket that is never closed stands for itself instead of opening a class.
        const QStringList bracket{"x[.log"};
        QTest::newRow("lone bracket literal") << none << bracket << "x[.log" << false << false;
        QTest::newRow("lone bracket no wildcard") << none << bracket << "xa.log" << false << true;
        // The ! is kept as it is, and a regular expression negates a class only with ^, so [!a]
        // means "! or a".
        const QStringList bang{"[!a].c"};
        QTest::newRow("class is not negated a") << none << bang << "a.c" << false << false;
        QTest::newRow("class is not negated !") << none << bang << "!.c" << false << false;
        QTest::newRow("class is not negated b") << none << bang << "b.c" << false << true;
        QTest::newRow("question mark") << none << QStringList{"?.o"} << "x.o" << false << false;
        QTest::newRow("question mark one char") << none << QStringList{"?.o"} << "xy.o" << false << true;
        QTest::newRow("nothing set") << none << none << "any/thing" << false << true;
        QTest::newRow("include and exclude") << cpp << QStringList{"gen_*"} << "gen_a.cpp" << false << false;
        // The backslash turns into a slash, as in regexText, so the pattern asks for a folder a
        // and a name .b, which a.b is not.
        QTest::newRow("backslash escapes the escaped dot")
            << none << QStringList{"a\\.b"} << "a.b" << false << true;
        // A backslash separates folders as "/" does.
        QTest::newRow("backslash separator with wildcard")
            << none << QStringList{"keep\\*.cfg"} << "keep/y.cfg" << false << false;
        QTest::newRow("backslash separator crosses folders")
            << none << QStringList{"src\\*.tmp"} << "src/x/a.tmp" << false << false;
        QTest::newRow("backslash separator, whole path only")
            << none << QStringList{"src\\*.tmp"} << "a.tmp" << false << true;
        QTest::newRow("backslash separator, exact path")
            << none << QStringList{"Docs\\readme.md"} << "docs/README.md" << false << false;
        QTest::newRow("backslash separator in an include")
            << QStringList{"src\\*.cpp"} << none << "src/a.cpp" << false << true;
        // In "[]" the closing bracket counts as a member of the class, which then never ends, so
        // the expression is invalid and only a plain text comparison can find this path.
        QTest::newRow("invalid regex still exact")
            << none << QStringList{"[]"} << "[]" << false << false;
        // An invalid pattern must not fall back to matching everything, which would drop each
        // file.
        QTest::newRow("invalid regex matches nothing")
            << none << QStringList{"[]"} << "x" << false << true;
    }
    void passes()
    {
        QFETCH(QStringList, include);
        QFETCH(QStringList, exclude);
        QFETCH(QString, path);
        QFETCH(bool, isDir);
        QFETCH(bool, kept);
        FileFilter f(include, exclude);
        QCOMPARE(f.passes(path, isDir), kept);
        // A copy behaves the same.
        FileFilter copy = f;
        QCOMPARE(copy.passes(path, isDir), kept);
    }

    // Empty lists set no limit, for files and folders alike.
    void defaultPassesEverything()
    {
        FileFilter f;
        QVERIFY(f.passes(QStringLiteral("a/b"), false));
        QVERIFY(f.passes(QStringLiteral("a"), true));
    }

    void regexText()
    {
        // The star becomes .*, the question mark a single dot, and other special characters are
        // escaped. The outer ^ and $ make the pattern cover the whole text, which is why "build"
        // leaves build.txt alone.
        QCOMPARE(FileFilter::wildcardToRegex(QStringLiteral("*.c?(x)+^$")).pattern(),
                 QStringLiteral("^.*\\.c.\\(x\\)\\+\\^\\$$"));
        // Inside a closed class the star stays a plain character; the second bracket has no
        // partner and is escaped.
        QCOMPARE(FileFilter::wildcardToRegex(QStringLiteral("a[b*]c[d")).pattern(),
                 QStringLiteral("^a[b*]c\\[d$"));
        QCOMPARE(FileFilter::wildcardToRegex(QStringLiteral("a\\b*")).pattern(), QStringLiteral("^a/b.*$"));
        // Ignoring case is an option beside the pattern text, so the comparisons above wouldn't
        // notice its loss.
        QVERIFY(FileFilter::wildcardToRegex(QStringLiteral("x")).patternOptions()
                & QRegularExpression::CaseInsensitiveOption);
        FileFilter f;
        // matches() takes its pattern as an argument, so a filter with empty lists will do. In the
        // second call dir is neither the whole path nor its last part, so it doesn't match.
        QVERIFY(f.matches(QStringLiteral("dir/File.TXT"), QStringLiteral("*.txt")));
        QVERIFY(!f.matches(QStringLiteral("dir/File.TXT"), QStringLiteral("dir")));
    }
};

QTEST_GUILESS_MAIN(TestFileFilter)
#include "tst_filefilter.moc"
