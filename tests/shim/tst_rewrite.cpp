/*
 * Checks the three argument rewriters, default, image and patch, on text alone: a row gives an
 * argument string, the exact string expected back and the copy requests that must be made. A
 * recorder takes the place of the file system, so no file is touched and the new paths can be
 * predicted. The _data slots fill the rows and the slots beside them run one rewriter each through
 * verifyRewrite(). The order and numbers of the requests count as much as the output.
 */
#include "shim/rewrite.h"
#include "tests/win32emu/wtext.h"

#include <QSet>
#include <QtTest>

using namespace vexalo;

namespace {

// Copies land at T/<key>[_n]/<file name>; missing paths (not in the set of existing ones), empty
// paths and "-" come back unchanged, as the real copier does. Every call is recorded.
struct RecordingFiles {
    QSet<QString> existing;
    QStringList calls;

    // The callbacks hold a pointer to this recorder, so it must outlive the ShimFiles it returns.
    ShimFiles files()
    {
        ShimFiles f;
        f.exists = [this](const WString& path) { return existing.contains(q(path)); };
        f.copyToTemp = [this](const WString& path, const WString& key, unsigned n) {
            // Recorded before the test below, so a request for a path that is then left alone
            // still shows up, such as -|theirs|0.
            calls << QStringLiteral("%1|%2|%3").arg(q(path), q(key)).arg(n);
            const QString p = q(path);
            // verifyRewrite() lists - as an existing file, so the dash needs a test of its own
            // beside the existence test.
            if (p.isEmpty() || p == QLatin1String("-") || !existing.contains(p))
                return path;
            const QString folder = n > 0 ? q(key) + QLatin1Char('_') + QString::number(n) : q(key);
            return w(QStringLiteral("T/") + folder + QLatin1Char('/') + p.section(QLatin1Char('/'), -1));
        };
        return f;
    }
};

} // namespace

class TestRewrite : public QObject {
    Q_OBJECT

    // Runs one rewrite on the row's arguments and compares its output and its copies.
    static void verifyRewrite(WString (*rewrite)(const WString&, const ShimFiles&))
    {
        QFETCH(QString, args);
        QFETCH(QString, output);
        QFETCH(QStringList, calls);
        RecordingFiles recorder;
        recorder.existing = {"/w/a b.txt", "/w/m.txt",  "/w/x.txt", "/r1/pic.png",     "/r2/pic.png",
                             "/p/fix.patch", "-", "rel.png", "/w/cjk 文件.txt"};
        QCOMPARE(q(rewrite(w(args), recorder.files())), output);
        QCOMPARE(recorder.calls, calls);
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("calls");
    }

private slots:
    void rewriteDefault_data()
    {
        addColumns();
        // The new path of a b.txt is quoted for its blank and that of m.txt is not, while
        // /basename: is not mistaken for /base:. The number rises from switch to switch, so mine
        // gets 1.
        QTest::newRow("quoted base, unquoted mine")
            << " /base:\"/w/a b.txt\" /mine:/w/m.txt /basename:\"A B\""
            << " /base:\"T/base/a b.txt\" /mine:T/mine_1/m.txt /basename:\"A B\""
            << QStringList{"/w/a b.txt|base|0", "/w/m.txt|mine|1"};
        QTest::newRow("merged and other keys untouched")
            << " /merged:/w/x.txt /xdiff:/w/x.txt /theirsx:1 /line:3"
            << " /merged:/w/x.txt /xdiff:/w/x.txt /theirsx:1 /line:3" << QStringList();
        // One or two dashes and capitals are accepted and kept as typed, but the copy's key is in
        // lower case. In a/base: the slash stands inside a token, so no switch starts there.
        QTest::newRow("switch forms and case")
            << " -BASE:/w/x.txt --Mine:/w/m.txt a/base:/w/x.txt"
            << " -BASE:T/base/x.txt --Mine:T/mine_1/m.txt a/base:/w/x.txt"
            << QStringList{"/w/x.txt|base|0", "/w/m.txt|mine|1"};
        // An empty value is still handed to the copier, with number 0, and is written back as a
        // pair of quotes.
        QTest::newRow("empty value at end") << " /base:" << " /base:\"\"" << QStringList{"|base|0"};
        QTest::newRow("unclosed quote loses only its opening quote")
            << " /base:\"/w/a b.txt" << " /base:\"T/base/a b.txt\"" << QStringList{"/w/a b.txt|base|0"};
        QTest::newRow("dash kept") << " /theirs:- /mine:/w/m.txt" << " /theirs:- /mine:T/mine_1/m.txt"
                                   << QStringList{"-|theirs|0", "/w/m.txt|mine|1"};
        // A path that stays as it is still uses up its number, so the next copy goes to mine_1.
        QTest::newRow("missing file counts") << " /base:/none /mine:/w/m.txt" << " /base:/none /mine:T/mine_1/m.txt"
                                             << QStringList{"/none|base|0", "/w/m.txt|mine|1"};
        QTest::newRow("two diffs stay apart") << " /diff:/w/x.txt /diff:/w/x.txt"
                                              << " /diff:T/diff/x.txt /diff:T/diff_1/x.txt"
                                              << QStringList{"/w/x.txt|diff|0", "/w/x.txt|diff|1"};
        QTest::newRow("earliest switch first, whatever the key order")
            << " /modifiedfile:/w/m.txt /origfile:/w/x.txt"
            << " /modifiedfile:T/modifiedfile/m.txt /origfile:T/origfile_1/x.txt"
            << QStringList{"/w/m.txt|modifiedfile|0", "/w/x.txt|origfile|1"};
        QTest::newRow("cjk and tab") << "\t/base:\"/w/cjk 文件.txt\"\t/readonly"
                                     << "\t/base:\"T/base/cjk 文件.txt\"\t/readonly"
                                     << QStringList{"/w/cjk 文件.txt|base|0"};
        QTest::newRow("nothing") << "" << "" << QStringList();
    }
    void rewriteDefault() { verifyRewrite(RewriteDefaultArgs); }

    void rewriteImage_data()
    {
        addColumns();
        // Left is written first although right comes first in the input. Both get number 0, unlike
        // the running count of the default rewriter.
        QTest::newRow("left and right, positional ignored")
            << " /right:/r2/pic.png /left:/r1/pic.png /r1/pic.png" << "T/left/pic.png T/right/pic.png"
            << QStringList{"/r1/pic.png|left|0", "/r2/pic.png|right|0"};
        QTest::newRow("right only") << " /right:\"/w/a b.txt\"" << "\"T/right/a b.txt\""
                                    << QStringList{"/w/a b.txt|right|0"};
        // /none.png is passed over before any copy request and takes no number, so the two
        // existing pictures get 0 and 1.
        QTest::newRow("positional, same name in two folders")
            << " /r1/pic.png -x /none.png /title:a /r2/pic.png" << "T/image/pic.png T/image_1/pic.png"
            << QStringList{"/r1/pic.png|image|0", "/r2/pic.png|image|1"};
        QTest::newRow("relative positional") << " rel.png" << "T/image/rel.png" << QStringList{"rel.png|image|0"};
        QTest::newRow("nothing usable") << " /none.png -x" << " /none.png -x" << QStringList();
        QTest::newRow("empty") << "" << "" << QStringList();
    }
    void rewriteImage() { verifyRewrite(RewriteImageArgs); }

    void rewritePatch_data()
    {
        addColumns();
        QTest::newRow("diff only") << " /diff:/p/fix.patch /title:x" << "/diff:T/diff/fix.patch /patchpath:/p"
                                   << QStringList{"/p/fix.patch|diff|0"};
        // A folder given in the arguments wins over the patch file's own /p, and is quoted for its
        // blank.
        QTest::newRow("diff and patch path") << " /patchpath:\"/w c\" /diff:/p/fix.patch"
                                             << "/diff:T/diff/fix.patch /patchpath:\"/w c\""
                                             << QStringList{"/p/fix.patch|diff|0"};
        // The first token that names an existing file is the patch; /w/x.txt exists too but comes
        // later and is dropped.
        QTest::newRow("positional patch file") << " -x /none /p/fix.patch /w/x.txt"
                                               << "/diff:T/diff/fix.patch /patchpath:/p"
                                               << QStringList{"/p/fix.patch|diff|0"};
        QTest::newRow("relative patch file has no folder") << " rel.png" << "/diff:T/diff/rel.png"
                                                           << QStringList{"rel.png|diff|0"};
        QTest::newRow("nothing") << " /title:x /none" << " /title:x /none" << QStringList();
    }
    void rewritePatch() { verifyRewrite(RewritePatchArgs); }
};

QTEST_GUILESS_MAIN(TestRewrite)
#include "tst_rewrite.moc"
