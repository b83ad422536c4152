/*
 * Runs small scripts through ScriptRunner and compares the printed lines, the return value and the
 * files left behind. Each test starts in an emptied temporary folder; makeFixture builds two trees
 * there, and run writes the script to disk, executes it and gives back the output. Scripts and
 * expected lines both write $T for that folder: writeScript puts the real path in, run turns it
 * back. A table covers the commands by output and return value, and the tests after it look at
 * fifos, exported content and changes on disk.
 */
#include "core/script/scriptrunner.h"
#include "tests/core/testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <thread>

#include <sys/stat.h>

using namespace vexalo;
using testfiles::get;

namespace {

// Both sides of a fixture share this moment, so files of equal size look the same to the time
// criterion whatever their bytes.
const QDateTime kFixedTime = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);

// Every fixture file has the same modification time, so that the time criterion is deterministic.
void put(const QString& path, const QByteArray& data)
{
    testfiles::put(path, data, kFixedTime);
}

} // namespace

class TestScriptRunner : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString T(const QString& rel) const { return m_dir.filePath(rel); }

    // The fixtures that the script table refers to by name, under $T/L and $T/R.
    void makeFixture(const QString& name)
    {
        // Both folders exist in every fixture, even for a name that matches no branch, such as the
        // empty one. A row about a missing folder therefore has to name another path.
        QDir().mkpath(T("L"));
        QDir().mkpath(T("R"));
        if (name == "identical") {
            // Four entries a side: a.txt, sub, sub/b.txt and sub/empty. Folders count, which is
            // where 相同=4 in the table comes from.
            for (const char* side : {"L/", "R/"}) {
                put(T(QString(side) + "a.txt"), "alpha");
                put(T(QString(side) + "sub/b.txt"), "beta");
                QDir().mkpath(T(QString(side) + "sub/empty"));
            }
        } else if (name == "sameStamp") {  // same size and time, different bytes
            put(T("L/a.txt"), "aaaa");
            put(T("R/a.txt"), "bbbb");
        } else if (name == "mixed") {
            put(T("L/a.txt"), "a");
            put(T("L/b.log"), "b");
            QDir().mkpath(T("L/build"));
            put(T("L/build/out.txt"), "o");
            put(T("R/c.txt"), "c");
        } else if (name == "leftExtra") {
            put(T("L/a.txt"), "a");
            put(T("R/a.txt"), "a");
            put(T("L/new.txt"), "n");
        } else if (name == "conflict") {
            put(T("L/a.txt"), "left");
            put(T("R/a.txt"), "right side");
            put(T("R/r.txt"), "r");
        } else if (name == "clash") {  // a folder on the left where the right has a file
            put(T("L/x/f.txt"), "f");
            put(T("L/y.txt"), "y");
            put(T("R/x"), "file");
        } else if (name == "rightFile") {
            put(T("R/keep.txt"), "keep");
            put(T("afile"), "not a folder");
        }
    }

    // Every call overwrites the same script.txt, so one script must have finished before the next
    // is written. f closes on return, so the text is complete on disk when the runner opens it.
    QString writeScript(QString text)
    {
        text.replace("$T", m_dir.path());
        QFile f(T("script.txt"));
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(text.toUtf8());
        return f.fileName();
    }

    // Runs a script and returns its output lines with the temporary folder written as $T.
    QStringList run(const QString& text, int* result)
    {
        QString output;
        QTextStream stream(&output);
        ScriptRunner runner(&stream);
        *result = runner.runScript(writeScript(text));
        stream.flush();
        // The folder's name differs from run to run; with $T back in its place the expected lines
        // can be constants.
        output.replace(m_dir.path(), "$T");
        QStringList lines = output.split('\n');
        // A final line end leaves an empty last piece: "a\n" splits into "a" and "". No output at
        // all splits into one empty piece, and the list ends up empty.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private slots:
    void init()
    {
        // Qt Test calls this before each test function and each data row. The folder itself goes
        // too, so it is made again under the same path, which m_dir keeps.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void script_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("result");
        const QString loadUsage = "用法: load <left> <right>";
        const QString syncUsage = "用法: sync <update|mirror|bidirectional> <source> <target>";
        const QString criteriaUsage = "用法: criteria <time|crc|binary|rules>";
        const QString exportUsage = "用法: export <html|text|csv> <output>";
        const QString loaded = "加载: $T/L \u2194 $T/R";

        QTest::newRow("empty") << "" << "" << QStringList() << 0;
        QTest::newRow("blank and comments") << "" << "\n   \n# load\n  # sync x\n\t\n" << QStringList() << 0;
        // Script text that reached QString::arg() as part of a format would have its %1 replaced;
        // here it must come out as written.
        QTest::newRow("percent signs stay as written")
            << "" << "log %1 %2\nbad %1" << QStringList{"%1 %2", "未知命令: bad", "脚本错误 (行 2): bad %1"} << -1;
        QTest::newRow("log joins words") << "" << "log   hello \t world  " << QStringList{"hello world"} << 0;
        QTest::newRow("load identical, capitals")
            << "identical" << "LOAD $T/L $T/R"
            << QStringList{loaded, "对比完成: 相同=4  不同=0  仅左=0  仅右=0"} << 0;
        QTest::newRow("load counts folders")
            << "mixed" << "load $T/L $T/R"
            << QStringList{loaded, "对比完成: 相同=0  不同=0  仅左=4  仅右=1"} << 0;
        QTest::newRow("load of missing folders is a failure")
            << "" << "load $T/none1 $T/none2\nlog never"
            << QStringList{"文件夹不存在: $T/none1", "脚本错误 (行 1): load $T/none1 $T/none2"} << -1;
        QTest::newRow("load of a missing right folder")
            << "rightFile" << "load $T/R $T/none"
            << QStringList{"文件夹不存在: $T/none", "脚本错误 (行 1): load $T/R $T/none"} << -1;
        QTest::newRow("load of a file is a failure")
            << "rightFile" << "load $T/afile $T/R\nlog never"
            << QStringList{"不是文件夹: $T/afile", "脚本错误 (行 1): load $T/afile $T/R"} << -1;
        // The failing line is number 4: the blank line and the comment count too.
        QTest::newRow("load usage stops the script")
            << "" << "log first\n\n# c\nload $T/L\nlog never"
            << QStringList{"first", loadUsage, "脚本错误 (行 4): load $T/L"} << -1;
        QTest::newRow("unknown command")
            << "" << "  Frobnicate a b  " << QStringList{"未知命令: frobnicate", "脚本错误 (行 1): Frobnicate a b"}
            << -1;
        QTest::newRow("quit ends the script") << "" << "log a\nquit\nlog b" << QStringList{"a"} << 0;
        // The word after exit is ignored, and bogus is never reached, so the result stays 0.
        QTest::newRow("exit ends the script") << "" << "EXIT now\nbogus" << QStringList() << 0;

        // Without a word the usage is printed and the script goes on; a wrong or surplus word, as
        // in the next two rows, ends it with -1.
        QTest::newRow("criteria without word is no failure")
            << "" << "criteria\nlog after" << QStringList{criteriaUsage, "after"} << 0;
        QTest::newRow("criteria unknown word")
            << "" << "criteria size" << QStringList{criteriaUsage, "脚本错误 (行 1): criteria size"} << -1;
        QTest::newRow("criteria with extra words")
            << "" << "criteria crc binary" << QStringList{criteriaUsage, "脚本错误 (行 1): criteria crc binary"} << -1;
        QTest::newRow("time sees same stamp as same")
            << "sameStamp" << "load $T/L $T/R" << QStringList{loaded, "对比完成: 相同=1  不同=0  仅左=0  仅右=0"}
            << 0;
        // crc, binary and rules each report the one file as different, where time finds it the
        // same. The word is echoed in the case it was typed.
        for (const char* word : {"crc", "BINARY", "rules"})
            QTest::addRow("criteria %s takes effect", word)
                << "sameStamp" << QStringLiteral("criteria %1\nload $T/L $T/R").arg(word)
                << QStringList{QStringLiteral("设置比较准则: %1").arg(word), loaded,
                               "对比完成: 相同=0  不同=1  仅左=0  仅右=0"}
                << 0;
        QTest::newRow("criteria time again")
            << "sameStamp" << "criteria crc\ncriteria time\nload $T/L $T/R"
            << QStringList{"设置比较准则: crc", "设置比较准则: time", loaded, "对比完成: 相同=1  不同=0  仅左=0  仅右=0"}
            << 0;

        // b.log drops out, but the folder build still counts though it doesn't match *.txt: a.txt,
        // build and build/out.txt make 3.
        QTest::newRow("filter include")
            << "mixed" << "filter *.txt\nload $T/L $T/R"
            << QStringList{"文件过滤器: *.txt", loaded, "对比完成: 相同=0  不同=0  仅左=3  仅右=1"} << 0;
        // Semicolons and spaces both separate patterns. !build takes the folder and its file away,
        // !*.log takes b.log, and a.txt fails the one including pattern c.txt, so the left has 0
        // and the right 1.
        QTest::newRow("filter exclude and list")
            << "mixed" << "filter !build;!*.log c.txt\nload $T/L $T/R"
            << QStringList{"文件过滤器: !build;!*.log c.txt", loaded, "对比完成: 相同=0  不同=0  仅左=0  仅右=1"}
            << 0;
        QTest::newRow("filter without patterns clears")
            << "mixed" << "filter *.txt\nfilter\nload $T/L $T/R"
            << QStringList{"文件过滤器: *.txt", "文件过滤器: ", loaded, "对比完成: 相同=0  不同=0  仅左=4  仅右=1"}
            << 0;

        // The plan counts 2 items but only new.txt is copied: a.txt is equal on both sides and
        // gets no line of its own.
        QTest::newRow("sync update")
            << "leftExtra" << "sync update $T/L $T/R"
            << QStringList{"同步计划: 2 项", "  [OK] new.txt \u2192 new.txt", "同步完成: 全部成功"} << 0;
        // The line for r.txt is a deletion, since the left side has no such file; it is printed in
        // the same form as a copy.
        QTest::newRow("sync mirror, capitals")
            << "conflict" << "SYNC MIRROR $T/L $T/R"
            << QStringList{"同步计划: 2 项", "  [OK] a.txt \u2192 a.txt", "  [OK] r.txt \u2192 r.txt",
                           "同步完成: 全部成功"}
            << 0;
        // a.txt differs between the sides and stays in the count of 2 without being copied; r.txt
        // goes to the left, where it is missing.
        QTest::newRow("sync bidirectional skips conflicts")
            << "conflict" << "sync bidirectional $T/L $T/R"
            << QStringList{"同步计划: 2 项", "  [OK] r.txt \u2192 r.txt", "同步完成: 全部成功"} << 0;
        QTest::newRow("sync uses the filter")
            << "mixed" << "filter !build\nsync update $T/L $T/R"
            << QStringList{"文件过滤器: !build", "同步计划: 3 项", "  [OK] a.txt \u2192 a.txt",
                           "  [OK] b.log \u2192 b.log", "同步完成: 全部成功"}
            << 0;
        // Item x fails, because the target has a file where a folder is needed, but y.txt is still
        // copied. The command as a whole then fails, and the log line after it isn't run.
        QTest::newRow("sync failure ends the script")
            << "clash" << "sync mirror $T/L $T/R\nlog never"
            << QStringList{"同步计划: 2 项", "  [FAIL] x \u2192 x: 目标位置是文件, 不是文件夹: x", "  [OK] y.txt \u2192 y.txt",
                           "同步完成: 有失败项",
                           "脚本错误 (行 1): sync mirror $T/L $T/R"}
            << -1;
        QTest::newRow("sync usage")
            << "" << "sync update $T/L" << QStringList{syncUsage, "脚本错误 (行 1): sync update $T/L"} << -1;
        QTest::newRow("sync unknown mode")
            << "leftExtra" << "sync updte $T/L $T/R"
            << QStringList{syncUsage, "脚本错误 (行 1): sync updte $T/L $T/R"} << -1;
        QTest::newRow("sync missing source")
            << "rightFile" << "sync mirror $T/Lx $T/R"
            << QStringList{"文件夹不存在: $T/Lx", "脚本错误 (行 1): sync mirror $T/Lx $T/R"} << -1;
        QTest::newRow("sync missing target")
            << "leftExtra" << "sync update $T/L $T/nope"
            << QStringList{"文件夹不存在: $T/nope", "脚本错误 (行 1): sync update $T/L $T/nope"} << -1;
        QTest::newRow("sync source is a file")
            << "rightFile" << "sync mirror $T/afile $T/R"
            << QStringList{"不是文件夹: $T/afile", "脚本错误 (行 1): sync mirror $T/afile $T/R"} << -1;

        QTest::newRow("export usage")
            << "" << "export csv" << QStringList{exportUsage, "脚本错误 (行 1): export csv"} << -1;
        QTest::newRow("export unknown format")
            << "identical" << "load $T/L $T/R\nexport pdf $T/out.pdf"
            << QStringList{loaded, "对比完成: 相同=4  不同=0  仅左=0  仅右=0", exportUsage,
                           "脚本错误 (行 2): export pdf $T/out.pdf"}
            << -1;
        QTest::newRow("export without load")
            << "" << "export text $T/out.txt"
            << QStringList{"导出失败: 没有可导出的比较结果, 请先执行 load", "脚本错误 (行 1): export text $T/out.txt"}
            << -1;
        QTest::newRow("export after load")
            << "identical" << "load $T/L $T/R\nexport CSV $T/out.csv"
            << QStringList{loaded, "对比完成: 相同=4  不同=0  仅左=0  仅右=0", "导出报告 (CSV) -> $T/out.csv"} << 0;
    }

    void script()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, script);
        QFETCH(QStringList, lines);
        QFETCH(int, result);
        makeFixture(fixture);
        int got = 1;
        QCOMPARE(run(script, &got), lines);
        QCOMPARE(got, result);
    }

    void unopenableScript()
    {
        QString output;
        QTextStream stream(&output);
        ScriptRunner runner(&stream);
        QCOMPARE(runner.runScript(T("missing.txt")), -1);
        QCOMPARE(output, QStringLiteral("无法打开脚本: %1\n").arg(T("missing.txt")));
    }

    void executeLineDirectly()
    {
        QString output;
        QTextStream stream(&output);
        ScriptRunner runner(&stream);
        QCOMPARE(runner.executeLine("log a  b"), 0);
        QCOMPARE(runner.executeLine("criteria"), 0);
        // Called this way, a failure carries no line number: the unknown command prints its own
        // message and no script error line.
        QCOMPARE(runner.executeLine("nope"), -1);
        QCOMPARE(output, QStringLiteral("a b\n用法: criteria <time|crc|binary|rules>\n未知命令: nope\n"));
    }

    void settingsDoNotCarryOverToTheNextScript()
    {
        makeFixture("sameStamp");
        QString output;
        QTextStream stream(&output);
        ScriptRunner runner(&stream);
        QCOMPARE(runner.runScript(writeScript("criteria crc\nload $T/L $T/R")), 0);
        // The same runner is used again. With crc still set the two files would differ; 相同=1 shows
        // that the new script began with the time criterion.
        QCOMPARE(runner.runScript(writeScript("load $T/L $T/R\n")), 0);
        QVERIFY(output.endsWith("对比完成: 相同=1  不同=0  仅左=0  仅右=0\n"));
        // The comparison made by the script before isn't available either, so export fails as if
        // nothing had been loaded.
        QCOMPARE(runner.runScript(writeScript("export text $T/x.txt")), -1);
    }

    void syncChangesTheTarget()
    {
        makeFixture("conflict");
        // With this file the mirror also has to remove a folder that exists only on the right, not
        // just single files.
        put(T("R/sub/deep.txt"), "d");
        int result = 1;
        run("sync mirror $T/L $T/R", &result);
        QCOMPARE(result, 0);
        QCOMPARE(get(T("R/a.txt")), QByteArray("left"));
        QVERIFY(!QFileInfo::exists(T("R/r.txt")));
        QVERIFY(!QFileInfo::exists(T("R/sub")));
        QCOMPARE(get(T("L/a.txt")), QByteArray("left"));
    }

    void mistypedSourceLeavesTargetAlone()
    {
        makeFixture("rightFile");
        int result = 0;
        // If the missing source were taken for an empty folder, mirror would delete keep.txt.
        run("sync mirror $T/typo $T/R", &result);
        QCOMPARE(result, -1);
        QCOMPARE(get(T("R/keep.txt")), QByteArray("keep"));
    }

    void exportFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("expected");
        // The folder build comes first, followed by its file, then the files beside it. The text
        // form leaves the quotes in the name as they are.
        QTest::newRow("text") << "text"
                              << QString("仅左侧\tbuild\n仅左侧\tbuild/out.txt\n仅左侧\ta,\"q\".txt\n仅左侧\tb.log\n"
                                         "仅右侧\tc.txt\n")
                                     .toUtf8();
        // A field with a comma or a quote is put in quotes and its inner quotes are doubled:
        // a,"q".txt becomes "a,""q"".txt".
        QTest::newRow("csv") << "csv"
                             << QString("仅左侧,build\n仅左侧,build/out.txt\n仅左侧,\"a,\"\"q\"\".txt\"\n仅左侧,b.log\n"
                                        "仅右侧,c.txt\n")
                                    .toUtf8();
    }

    void exportFormats()
    {
        QFETCH(QString, format);
        makeFixture("mixed");
        QFile::rename(T("L/a.txt"), T("L/a,\"q\".txt"));
        int result = 1;
        run(QStringLiteral("load $T/L $T/R\nexport %1 $T/out").arg(format), &result);
        QCOMPARE(result, 0);
        QTEST(get(T("out")), "expected");
    }

    void exportHtmlIsAPageWithTheSameRows()
    {
        makeFixture("mixed");
        // Unescaped, <b> would open an element inside the cell, which readElementText() reports as
        // an error, and the bare & would break the XML parse.
        put(T("L/<b>&.txt"), "x");
        int result = 1;
        run("load $T/L $T/R\nexport html $T/out.html", &result);
        QCOMPARE(result, 0);
        QXmlStreamReader xml(get(T("out.html")));
        QStringList cells;
        bool external = false;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto name = xml.name();
            if (name == QLatin1String("td"))
                cells << xml.readElementText();
            if (name == QLatin1String("link") || name == QLatin1String("script") || name == QLatin1String("img"))
                external = true;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(!external);
        QCOMPARE(cells, (QStringList{"仅左侧", "build", "仅左侧", "build/out.txt", "仅左侧", "<b>&.txt", "仅左侧",
                                     "a.txt", "仅左侧", "b.log", "仅右侧", "c.txt"}));
    }

    // A script from a fifo (or any pipe) runs once its writer has written it.
    void scriptFromAFifo()
    {
        makeFixture("leftExtra");
        const QString fifo = T("job.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QByteArray text = QString("log from a fifo\r\nsync update $T/L $T/R\n").replace("$T", m_dir.path()).toUtf8();
        // Opening a fifo waits until the other end is opened too, so the writer needs its own
        // thread.
        std::thread writer([&] {
            QFile out(fifo);
            if (out.open(QIODevice::WriteOnly)) {
                // Nine bytes are "log from ", so the first piece stops inside a line and flush()
                // sends it by itself. The runner has to read until the writer closes, not just
                // what has arrived.
                out.write(text.left(9));
                out.flush();
                out.write(text.mid(9));
            }
        });
        QString output;
        QTextStream stream(&output);
        ScriptRunner runner(&stream);
        const int result = runner.runScript(fifo);
        // Joined before the checks: a failing QCOMPARE returns at once, and destroying a thread
        // that is still joinable ends the program.
        writer.join();
        QCOMPARE(result, 0);
        QCOMPARE(output, QStringLiteral("from a fifo\n同步计划: 2 项\n  [OK] new.txt \u2192 new.txt\n同步完成: 全部成功\n"));
        QCOMPARE(get(T("R/new.txt")), QByteArray("n"));
    }

    // An export into a fifo writes into it; the fifo stays a fifo.
    void exportIntoAFifo()
    {
        makeFixture("mixed");
        const QString fifo = T("report.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray received;
        std::thread reader([&] {
            QFile in(fifo);
            if (in.open(QIODevice::ReadOnly))
                received = in.readAll();
        });
        int result = 1;
        const QStringList lines = run("load $T/L $T/R\nexport csv $T/report.fifo", &result);
        // The reader thread fills received, so it may be looked at only after this join.
        reader.join();
        QCOMPARE(result, 0);
        QCOMPARE(lines.last(), QStringLiteral("导出报告 (csv) -> $T/report.fifo"));
        QCOMPARE(received, QString("仅左侧,build\n仅左侧,build/out.txt\n仅左侧,a.txt\n仅左侧,b.log\n仅右侧,c.txt\n").toUtf8());
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    void exportThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "$T/nofolder/out.txt";
        QTest::newRow("folder in the way") << "$T/L";
    }

    void exportThatCannotBeWrittenFails()
    {
        QFETCH(QString, target);
        makeFixture("identical");
        int result = 0;
        const QStringList lines = run("load $T/L $T/R\nexport text " + target, &result);
        QCOMPARE(result, -1);
        // Two lines from load, the export failure and the script error. The size is checked before
        // lines[2] and lines[3] are read, since a failed check leaves the function.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[2].startsWith("导出失败: 无法写入 " + target + " ("), qPrintable(lines[2]));
        QCOMPARE(lines[3], "脚本错误 (行 2): export text " + target);
        // A failed export leaves the disk as it was: the folder in the way stays a folder, and the
        // missing one isn't created.
        QVERIFY(QFileInfo(T("L")).isDir());
        QVERIFY(!QFileInfo::exists(T("nofolder")));
    }
};

QTEST_GUILESS_MAIN(TestScriptRunner)
#include "tst_scriptrunner.moc"
