/*
 * Tests the shell's helper functions through Qt Test: telling binary and patch files apart,
 * deciding what a drop does, tab and window titles, the event log, recent paths, window placement
 * and the help page. Most cases are tables, where a slot ending in _data fills rows and the slot
 * of the same name fetches one row, calls the helper and compares the result. The binary file and
 * help tests work on real files instead of plain values. The two help tests also share the program
 * folder setting and the copy at helpCopyPath(), so each puts both into a known state before it
 * asks for the page.
 */
#include "platform/programdir.h"
#include "platform/usertempfolder.h"
#include "tests/ui/support/guitest.h"
#include "ui/shell/dropaction.h"
#include "ui/shell/eventlog.h"
#include "ui/shell/eventlogdialog.h"
#include "ui/shell/filekinds.h"
#include "ui/shell/helppage.h"
#include "ui/shell/pathhistory.h"
#include "ui/shell/tabtitles.h"
#include "ui/shell/windowgeometry.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo;
using namespace vexalo::test;

// Test data columns are stored by meta type, so the enum is declared as one before drops_data()
// adds its column and drops() fetches it. The macro has to stand at global scope, outside the
// namespaces.
Q_DECLARE_METATYPE(vexalo::DropActionKind)

namespace {

// "f:/a/x.txt" is a file, "d:/a" a folder, "p:/a/x.diff" a patch file.
QVector<DroppedPath> dropped(const QStringList& specs)
{
    // The kind comes from the prefix letter alone, never from the file extension, so these rows
    // don't depend on isPatchFile(). "p:/a/x.diff" gives the path "/a/x.diff" with the folder flag
    // false and the patch flag true; a prefix other than d or p gives a plain file.
    QVector<DroppedPath> paths;
    for (const QString& spec : specs) {
        const QString path = spec.mid(2);
        paths.push_back({path, spec.startsWith(QLatin1Char('d')), spec.startsWith(QLatin1Char('p'))});
    }
    return paths;
}

} // namespace

// Qt Test finds the tests as private slots and doesn't run the _data slots as tests of their own.
// A row's values are matched to the columns by order and type, so a new column needs a value in
// each row and a matching QFETCH.
class TestShellHelpers : public QObject {
    Q_OBJECT
private slots:
    void binaryFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("binary");
        // Exactly one block long: the last index is 8191, so changing that byte stays inside the
        // block and appending a byte lands just outside it.
        QByteArray text(8192, 'a');
        QTest::newRow("plain text") << text << false;
        QTest::newRow("empty") << QByteArray() << false;
        QByteArray nulLast = text;
        nulLast[8191] = '\0';
        QTest::newRow("NUL at byte 8191") << nulLast << true;
        QByteArray nulAfter = text + QByteArray(1, '\0');
        QTest::newRow("NUL at byte 8192, past the block") << nulAfter << false;
        QByteArray tenth(1000, 'a');
        // Writes at 0, 10, up to 990, which makes 100 control bytes in 1000. The values run from 1
        // to 8, so neither a NUL, which would decide the result by itself, nor a tab, which
        // doesn't count, gets in.
        for (int i = 0; i < 100; ++i)
            tenth[i * 10] = char(1 + i % 8);
        QTest::newRow("exactly a tenth control bytes") << tenth << false;
        // Index 1 was still an 'a', so this makes 101 control bytes in 1000. Together with the row
        // before, it pins the limit: a tenth is still text, anything above is binary.
        QByteArray more = tenth;
        more[1] = '\x1f';
        QTest::newRow("one control byte more") << more << true;
        QByteArray whitespace(1000, '\t');
        // Replaces four tabs with four other bytes, so the length stays 1000. The whole content is
        // below 0x20 and still has to pass as text.
        whitespace.replace(0, 4, "\n\v\f\r");
        QTest::newRow("tab, LF, VT, FF and CR do not count") << whitespace << false;
        QByteArray escapes(100, '\x1b');
        QTest::newRow("escape bytes") << escapes << true;
        // 0xe4 is negative where char is signed, so a plain "less than 0x20" comparison on char
        // would wrongly count each of these bytes as a control byte.
        QByteArray high(1000, '\xe4');
        QTest::newRow("high bytes are text") << high << false;
    }
    void binaryFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, binary);
        FixtureFolder folder;
        QCOMPARE(isBinaryFile(folder.put(QStringLiteral("f.bin"), bytes)), binary);
    }

    void binaryFolderMissingAndUnreadable()
    {
        FixtureFolder folder;
        // The file is there to make the folder "sub" exist; its content plays no part.
        folder.put(QStringLiteral("sub/x.txt"), "x");
        QVERIFY(!isBinaryFile(folder.path(QStringLiteral("sub"))));
        QVERIFY(!isBinaryFile(folder.path(QStringLiteral("missing.bin"))));
        // A fifo is not opened: opening it would wait for a writer.
        const QString fifo = folder.path(QStringLiteral("fifo.bin"));
        // mkfifo is a C call, so the path goes through the file system's encoding first. A result
        // of 0 confirms the fifo exists; otherwise the next check would merely repeat the missing
        // file case.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!isBinaryFile(fifo));
    }

    void patchFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("patch");
        // The extension is compared without regard to case and has to match whole: "x.diffs" is no
        // patch, nor is a file without an extension in a folder called "a.diff".
        QTest::newRow("diff") << "/a/x.diff" << true;
        QTest::newRow("PATCH") << "/a/x.PATCH" << true;
        QTest::newRow("dif") << "/a/x.Dif" << true;
        QTest::newRow("txt") << "/a/x.txt" << false;
        QTest::newRow("diff in the folder name") << "/a.diff/x" << false;
        QTest::newRow("diffs") << "/a/x.diffs" << false;
    }
    void patchFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, patch);
        QCOMPARE(isPatchFile(path), patch);
    }

    // Each row is a sequence: the state after the previous drops is that of the rows' own column.
    void drops_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("pendingIsDir");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<DropActionKind>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("nothing") << false << false << QStringList() << DropActionKind::Nothing << "" << "";
        QTest::newRow("one folder starts waiting") << false << false << QStringList{"d:/a"}
                                                   << DropActionKind::StartPending << "/a" << "";
        QTest::newRow("one file starts waiting") << false << false << QStringList{"f:/a/x.txt"}
                                                 << DropActionKind::StartPending << "/a/x.txt" << "";
        // On a mismatch, first carries the path just dropped, not the one already waiting. The
        // waiting side is passed to decideDrop() merely as two flags.
        QTest::newRow("a file onto a waiting folder") << true << true << QStringList{"f:/a/x.txt"}
                                                      << DropActionKind::KindMismatch << "/a/x.txt" << "";
        QTest::newRow("a folder onto a waiting file") << true << false << QStringList{"d:/b"}
                                                      << DropActionKind::KindMismatch << "/b" << "";
        QTest::newRow("a folder fills a waiting folder") << true << true << QStringList{"d:/b"}
                                                         << DropActionKind::FillPending << "/b" << "";
        QTest::newRow("a patch alone opens the viewer") << false << false << QStringList{"p:/a/x.diff"}
                                                        << DropActionKind::OpenPatch << "/a/x.diff" << "";
        // The same patch file opens the viewer when nothing is waiting, but counts as an ordinary
        // file once a file is waiting for its partner.
        QTest::newRow("a patch fills a waiting file") << true << false << QStringList{"p:/a/x.diff"}
                                                      << DropActionKind::FillPending << "/a/x.diff" << "";
        QTest::newRow("a patch onto a waiting folder") << true << true << QStringList{"p:/a/x.diff"}
                                                       << DropActionKind::KindMismatch << "/a/x.diff" << "";
        QTest::newRow("two folders") << false << false << QStringList{"d:/a", "d:/b"}
                                     << DropActionKind::OpenFolderPair << "/a" << "/b";
        // Two paths form a pair by themselves, so the waiting file has no influence on the result.
        QTest::newRow("two files while waiting") << true << false << QStringList{"f:/a/1", "f:/a/2"}
                                                 << DropActionKind::OpenFilePair << "/a/1" << "/a/2";
        // The third path is a folder, yet there is no PairKindMismatch, because the kinds are
        // compared for the first two paths.
        QTest::newRow("three files: the first two") << false << false << QStringList{"f:/1", "f:/2", "d:/3"}
                                                    << DropActionKind::OpenFilePair << "/1" << "/2";
        QTest::newRow("a folder and a file") << false << false << QStringList{"d:/a", "f:/b"}
                                             << DropActionKind::PairKindMismatch << "/a" << "/b";
        QTest::newRow("two patches are a file pair") << false << false << QStringList{"p:/1.diff", "p:/2.diff"}
                                                     << DropActionKind::OpenFilePair << "/1.diff" << "/2.diff";
    }
    void drops()
    {
        QFETCH(bool, pending);
        QFETCH(bool, pendingIsDir);
        QFETCH(QStringList, paths);
        QFETCH(DropActionKind, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const DropAction action = decideDrop({pending, pendingIsDir}, dropped(paths));
        QCOMPARE(action.kind, kind);
        QCOMPARE(action.first, first);
        QCOMPARE(action.second, second);
    }

    void textTitles_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("leftModified");
        QTest::addColumn<bool>("rightModified");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/a/l.txt" << "/b/r.txt" << false << false << false << false << "l.txt - r.txt";
        QTest::newRow("left modified") << "/a/l.txt" << "/b/r.txt" << true << false << false << false
                                       << "l.txt * - r.txt";
        QTest::newRow("both modified") << "/a/l.txt" << "/b/r.txt" << true << true << false << false
                                       << "l.txt * - r.txt *";
        QTest::newRow("right unset") << "/a/l.txt" << "" << false << false << false << false << "l.txt - （未指定）";
        QTest::newRow("hex") << "/a/l.bin" << "/b/r.bin" << false << false << true << false
                             << "十六进制: l.bin - r.bin";
        // Both flags are set here, to fix which prefix is shown when a pair is a document and in
        // hex view at once.
        QTest::newRow("document wins over hex") << "/a/l.docx" << "/b/r.pdf" << false << false << true << true
                                                << "文档: l.docx - r.pdf";
    }
    void textTitles()
    {
        // The expected titles are Chinese, so the language has to be set before the title is made.
        // The object is named so that it lives to the end of the test, not just for this
        // statement.
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, leftModified);
        QFETCH(bool, rightModified);
        QFETCH(bool, hex);
        QFETCH(bool, document);
        QFETCH(QString, title);
        QCOMPARE(textTabTitleFor({left, right, leftModified, rightModified, hex, document}), title);
    }

    void otherTitles()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QCOMPARE(pairTabTitle(QStringLiteral("/x/left"), QStringLiteral("/y/right")), QStringLiteral("left ↔ right"));
        QCOMPARE(folderTabTitle(QStringLiteral("/x/left"), QString()), QStringLiteral("left"));
        QCOMPARE(folderTabTitle(QStringLiteral("/x/left"), QStringLiteral("/y/r")), QStringLiteral("left ↔ r"));
        QCOMPARE(halfOpenTabTitle(QStringLiteral("/x/left"), true), QStringLiteral("📁 left ↔ ? (等待拖入右侧目录)"));
        QCOMPARE(halfOpenTabTitle(QStringLiteral("/x/a.txt"), false),
                 QStringLiteral("📄 a.txt ↔ ? (等待拖入右侧文件)"));
        // An empty first part gives the bare program name, even though a second part is present.
        QCOMPARE(windowTitleFor(QString(), QStringLiteral("b")), QStringLiteral("Vexalo"));
        QCOMPARE(windowTitleFor(QStringLiteral("diff: x.diff"), QString()), QStringLiteral("Vexalo - diff: x.diff"));
        QCOMPARE(windowTitleFor(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("Vexalo - a ↔ b"));
    }

    void eventLogKeepsTheLast2000()
    {
        QStringList log;
        // Adds m0 to m2000, one more than the log holds, so exactly m0 has to fall out at the
        // front.
        for (int i = 0; i < 2001; ++i)
            appendEventLine(log, QTime(13, 4, 5), QStringLiteral("m%1").arg(i));
        QCOMPARE(log.size(), 2000);
        QCOMPARE(log.first(), QStringLiteral("[13:04:05] m1"));
        QCOMPARE(log.last(), QStringLiteral("[13:04:05] m2000"));
    }

    void eventLogTakesMessagesAsTheyAre()
    {
        QStringList log;
        // The message contains place markers of its own. If it were inserted first and another
        // arg() call followed, that call would replace them.
        appendEventLine(log, QTime(0, 0, 9), QStringLiteral("100% %1 %2 打开"));
        QCOMPARE(log, QStringList{QStringLiteral("[00:00:09] 100% %1 %2 打开")});
    }

    void eventLogFileIsUtf8WithCrLf()
    {
        // The line feed becomes CR LF and no line break is added at the end. The two Chinese
        // characters take three bytes each in UTF-8.
        QCOMPARE(eventLogFileBytes(QStringLiteral("[1] 打开\n[2] b")), QByteArray("[1] \xe6\x89\x93\xe5\xbc\x80\r\n[2] b"));
    }

    void recentPaths_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("new first") << QStringList{"b", "c"} << "a" << 10 << QStringList{"a", "b", "c"};
        // Both earlier entries of "a" have to go, not just the first one found, so four entries
        // shrink to three.
        QTest::newRow("moved up, once") << QStringList{"b", "a", "c", "a"} << "a" << 10 << QStringList{"a", "b", "c"};
        QTest::newRow("case matters") << QStringList{"/A"} << "/a" << 10 << QStringList{"/a", "/A"};
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QString::number(i);
        QTest::newRow("oldest goes") << ten << "n" << 10 << (QStringList{"n"} + ten.mid(0, 9));
        // Expects the same tail as the row before for another reason: there "9" is pushed out by
        // the limit, here it moves to the front and nothing is lost.
        QTest::newRow("full, already in") << ten << "9" << 10 << (QStringList{"9"} + ten.mid(0, 9));
    }
    void recentPaths()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(int, limit);
        QFETCH(QStringList, after);
        QCOMPARE(pushRecentPath(before, path, limit), after);
    }

    void windowPlacement_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QVector<QRect>>("screens");
        QTest::addColumn<QRect>("primary");
        QTest::addColumn<bool>("resized");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QPoint>("topLeft");
        const QRect primary(0, 0, 1920, 1040);
        QTest::newRow("on the screen") << QRect(100, 100, 800, 600) << QVector<QRect>{primary} << primary << false
                                       << false << QPoint();
        // The window spans x 2500 to 3299 and the second screen ends at 3199. Being partly visible
        // is enough for it to be left alone.
        QTest::newRow("partly on the second") << QRect(2500, 10, 800, 600)
                                              << QVector<QRect>{primary, QRect(1920, 0, 1280, 1024)} << primary << false
                                              << false << QPoint();
        // The window gets the default size of 1400 by 900 and is centred on the primary screen:
        // (1920 - 1400) / 2 = 260 and (1040 - 900) / 2 = 70. Centring with its old size would give
        // 560 and 220.
        QTest::newRow("on a monitor gone") << QRect(3000, 100, 800, 600) << QVector<QRect>{primary} << primary << true
                                           << true << QPoint(260, 70);
        // Without a primary rectangle there is nothing to centre on, so the size is reset but the
        // position stays.
        QTest::newRow("no primary") << QRect(3000, 100, 800, 600) << QVector<QRect>{primary} << QRect() << true
                                    << false << QPoint();
        QTest::newRow("no screen at all") << QRect(3000, 100, 800, 600) << QVector<QRect>() << QRect() << false
                                          << false << QPoint();
    }
    void windowPlacement()
    {
        QFETCH(QRect, window);
        QFETCH(QVector<QRect>, screens);
        QFETCH(QRect, primary);
        QFETCH(bool, resized);
        QFETCH(bool, moved);
        QFETCH(QPoint, topLeft);
        const WindowPlacement placement = placeWindow(window, QSize(1400, 900), screens, primary);
        QCOMPARE(placement.resized, resized);
        QCOMPARE(placement.moved, moved);
        // Rows that don't move the window hold a default point as filler, so the position is
        // compared just for those that do.
        if (moved)
            QCOMPARE(placement.topLeft, topLeft);
    }

    void helpBesideTheProgramIsUsedAsItIs()
    {
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("help")));
        const QString page = program.filePath(QStringLiteral("help/index.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>local</p>");
        file.close();
        setProgramDirForTesting(program.path());
        // A copy may be left over from an earlier run. It is removed first, so that the check
        // below shows helpPagePath() made none. The result is ignored because there may be nothing
        // to remove.
        QFile::remove(helpCopyPath());
        QCOMPARE(helpPagePath(), page);
        QVERIFY(!QFileInfo::exists(helpCopyPath()));
        setProgramDirForTesting(QString());
    }

    void helpCopyTwiceAndThroughALink()
    {
        QTemporaryDir program;
        // This program folder is empty, with no help/index.html in it, which makes helpPagePath()
        // fall back to writing the copy.
        setProgramDirForTesting(program.path());
        const QString copy = helpCopyPath();
        QCOMPARE(QFileInfo(copy).absolutePath(), userTempFolder());
        QCOMPARE(helpPagePath(), copy);
        QFile first(copy);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray page = first.readAll();
        first.close();
        QVERIFY(page.contains("Vexalo"));
        QVERIFY(page.contains("F11"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        // The mask drops the file type bits from st_mode, leaving the permissions: writable by the
        // owner, readable by everyone.
        QCOMPARE(int(st.st_mode & 0777), 0644);

        // Second use with the copy changed in between: a fresh copy again.
        QVERIFY(first.open(QIODevice::WriteOnly));
        first.write("stale");
        first.close();
        QCOMPARE(helpPagePath(), copy);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), page);
        first.close();

        // A link put in the copy's place is replaced, its target left alone.
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile target(victim);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep");
        target.close();
        // QFile::link() doesn't overwrite an existing file, so the copy has to go before the link
        // can take its name.
        QVERIFY(QFile::remove(copy));
        QVERIFY(QFile::link(victim, copy));
        QCOMPARE(helpPagePath(), copy);
        // Had the page been written through the link, the path would still be a link and "victim"
        // would hold the help text. This check and the read below cover both signs.
        QVERIFY(!QFileInfo(copy).isSymLink());
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("keep"));
        setProgramDirForTesting(QString());
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file has
// no header from which it could be built separately.
VX_GUI_TEST_MAIN(TestShellHelpers)
#include "tst_shellhelpers.moc"
