/*
 * Checks the way of a duplicate-check configuration to JSON text, to disk and back. configToJson
 * makes the text, writeTextFile stores it as UTF-8 behind a byte-order mark, and readTextFile and
 * configFromJson lead back to the six lists. The exact bytes are fixed, and Python's json module
 * reads them too, so the format doesn't rest on this program's own reader alone. Other tests cover
 * bad input and failed writes, after which the caller's configuration or the old file must be
 * unchanged. Tests that write files use a temporary folder of their own.
 */
#include "duplicates/configfile.h"
#include "duplicates/textfile.h"
#include "python.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace vexalo::dupdetect;

namespace {

// Holds what is easily lost on the way: spaces, quotes, non-ASCII names, lists whose order
// matters, and three lists left empty.
DuplicateDetectFilesConfig sample()
{
    DuplicateDetectFilesConfig c;
    c.excludeImageList = QStringList{QStringLiteral("D:/图片/排除 一.png")};
    c.lTxtList = QStringList{QStringLiteral("a \"quoted\" name.txt"), QStringLiteral("左/b.qzm")};
    c.rImageList = QStringList{QStringLiteral("r1.jpg"), QStringLiteral("r2.jpg")};
    return c;
}

// Returns the raw bytes, so the mark and the line ends stay visible to a comparison. A file that
// can't be opened gives an empty array, just like an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDupConfigFile : public QObject {
    Q_OBJECT

private slots:
    void goldenBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.dupcfg"));
        QVERIFY(writeTextFile(path, configToJson(sample())));
        // Members come in alphabetical order with $type first, and an empty list still takes two
        // lines. A change in indentation, order or the final line break fails this test even if
        // the JSON means the same.
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF")
            + QStringLiteral("{\n"
                             "    \"$type\": \"Plovana.DuplicateDetectFilesConfig, Fenwarp\",\n"
                             "    \"excludeImageList\": [\n"
                             "        \"D:/图片/排除 一.png\"\n"
                             "    ],\n"
                             "    \"excludeTxtList\": [\n"
                             "    ],\n"
                             "    \"lImageList\": [\n"
                             "    ],\n"
                             "    \"lTxtList\": [\n"
                             "        \"a \\\"quoted\\\" name.txt\",\n"
                             "        \"左/b.qzm\"\n"
                             "    ],\n"
                             "    \"rImageList\": [\n"
                             "        \"r1.jpg\",\n"
                             "        \"r2.jpg\"\n"
                             "    ],\n"
                             "    \"rTxtList\": [\n"
                             "    ]\n"
                             "}\n")
                  .toUtf8();
        QCOMPARE(readAll(path), expected);
    }

    // Python's json module reads the file (byte-order mark included) to the same lists, members in order.
    void pythonReadsTheFile()
    {
        const QString py = debianPython();
        // Missing Python fails the test instead of skipping it, so the check can't drop out
        // unnoticed.
        if (py.isEmpty())
            QFAIL("python3 is missing (scripts/setup.sh installs it)");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.dupcfg"));
        QVERIFY(writeTextFile(path, configToJson(sample())));
        QProcess p;
        // The script cuts off the three mark bytes itself, because json.loads refuses text that
        // starts with the mark. It prints a line per member, with list entries joined by "|", and
        // a Python dict keeps the order of the file. Writing bytes to stdout.buffer keeps the
        // locale's encoding out of the result.
        p.start(py, {QStringLiteral("-c"),
                     QStringLiteral("import json, sys\n"
                                    "raw = open(sys.argv[1], 'rb').read()\n"
                                    "assert raw.startswith(b'\\xef\\xbb\\xbf')\n"
                                    "d = json.loads(raw[3:].decode('utf-8'))\n"
                                    "sys.stdout.buffer.write('\\n'.join(k + '=' + ('|'.join(v) if isinstance(v, list) else v) for k, v in d.items()).encode('utf-8'))\n"),
                     path});
        // Also false if the process couldn't be started.
        QVERIFY(p.waitForFinished(30000));
        // A failed assert in the script ends it with a non-zero code, and its traceback becomes
        // the message here.
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QString expected = QStringLiteral("$type=Plovana.DuplicateDetectFilesConfig, Fenwarp\n"
                                                "excludeImageList=D:/图片/排除 一.png\n"
                                                "excludeTxtList=\n"
                                                "lImageList=\n"
                                                "lTxtList=a \"quoted\" name.txt|左/b.qzm\n"
                                                "rImageList=r1.jpg|r2.jpg\n"
                                                "rTxtList=");
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), expected);
    }

    void roundTrip()
    {
        DuplicateDetectFilesConfig back;
        // First without the disk, so a fault in the JSON code shows apart from one in the file
        // code.
        QVERIFY(configFromJson(configToJson(sample()), &back));
        QCOMPARE(back, sample());
        // Read back through the file reader, byte-order mark and all.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.dupcfg"));
        QVERIFY(writeTextFile(path, configToJson(sample())));
        DuplicateDetectFilesConfig fromFile;
        QVERIFY(configFromJson(readTextFile(path), &fromFile));
        QCOMPARE(fromFile, sample());
        // A mark still in front of the text is accepted, so configFromJson doesn't depend on the
        // file reader to remove it.
        QVERIFY(configFromJson(QChar(0xFEFF) + configToJson(sample()), &fromFile));
        QCOMPARE(fromFile, sample());
    }

    void reading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lTxt");
        QTest::addColumn<QStringList>("rTxt");
        // Members that are absent read as empty lists, so an empty object is a valid
        // configuration, while the array and the number below are refused because the top level
        // must be an object.
        QTest::newRow("empty object") << QStringLiteral("{}") << true << QStringList() << QStringList();
        QTest::newRow("array") << QStringLiteral("[]") << false << QStringList() << QStringList();
        QTest::newRow("empty text") << QString() << false << QStringList() << QStringList();
        QTest::newRow("bad json") << QStringLiteral("{\"lTxtList\": [") << false << QStringList() << QStringList();
        QTest::newRow("number") << QStringLiteral("5") << false << QStringList() << QStringList();
        // Entries that aren't strings are dropped and the others keep their order. A member
        // holding a string instead of an array gives an empty list; neither case makes the reading
        // fail.
        QTest::newRow("mixed array, string member")
            << QStringLiteral("{\"lTxtList\": [\"a.txt\", 5, null, \"b.txt\"], \"rTxtList\": \"c.txt\"}") << true
            << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << QStringList();
        // The value of $type isn't checked, and an unknown member is ignored.
        QTest::newRow("other type, unknown member")
            << QStringLiteral("{\"$type\": \"Other, Thing\", \"extra\": 1, \"rTxtList\": [\"r.txt\"]}") << true
            << QStringList() << QStringList{QStringLiteral("r.txt")};
        QTest::newRow("leading mark") << QStringLiteral("\uFEFF{\"lTxtList\": [\"x\"]}") << true
                                      << QStringList{QStringLiteral("x")} << QStringList();
    }
    void reading()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(QStringList, lTxt);
        QFETCH(QStringList, rTxt);
        // Starts out filled to make both outcomes visible: a failed reading must leave it as it
        // was, and a successful one must replace all lists, not merge into them.
        DuplicateDetectFilesConfig out = sample();
        QCOMPARE(configFromJson(json, &out), ok);
        if (!ok) {
            QCOMPARE(out, sample());
            return;
        }
        QCOMPARE(out.lTxtList, lTxt);
        QCOMPARE(out.rTxtList, rTxt);
        // No row names these four lists, so the entries from sample() must be gone.
        QVERIFY(out.excludeImageList.isEmpty() && out.excludeTxtList.isEmpty() && out.lImageList.isEmpty()
                && out.rImageList.isEmpty());
    }

    // The JSON itself is valid, so the null target alone causes the refusal.
    void nullTarget() { QVERIFY(!configFromJson(QStringLiteral("{}"), nullptr)); }

    void stringArray()
    {
        QCOMPARE(jsonStringArray(QJsonValue(QStringLiteral("a"))), QStringList());
        // The default QJsonValue is JSON null, so both a number and a null are skipped.
        QCOMPARE(jsonStringArray(QJsonArray{QStringLiteral("a"), 1, QJsonValue(), QStringLiteral("b")}),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void writeReplacesWithMarkAndUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new content, so that a write without truncation would leave some of the
        // x's behind.
        old.write(QByteArray(500, 'x'));
        old.close();
        QVERIFY(writeTextFile(path, QStringLiteral("中文\r\n")));
        // Eleven bytes: three for the mark, six for the two characters and two for the line end,
        // which must not be translated.
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\r\n"));
    }

    void missingFolderLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no/such/folder/out.dupcfg"));
        // Missing parent folders are not created; the write just reports false.
        QVERIFY(!writeTextFile(path, QStringLiteral("{}")));
        QVERIFY(!QFileInfo::exists(path));
        // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
        // show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A write that fails part way (here: the file-size limit) reports false and keeps the old file.
    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.txt"));
        QVERIFY(writeTextFile(path, QStringLiteral("old")));
        const QByteArray before = readAll(path);

        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Passing the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write call returns an error instead, and writeTextFile can report it.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered, since an ordinary process can't raise its hard limit
        // again.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // One byte per character makes about 200000 bytes, far beyond the 4096 allowed.
        const bool written = writeTextFile(path, QString(200000, QLatin1Char('n')));
        // Limit and signal handler hold for the whole process. They are put back before the
        // checks, because a failing QVERIFY returns from the slot at once and would leave them
        // changed for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!written);
        QCOMPARE(readAll(path), before);
        // The old file must be the only one left, with no partly written file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.txt")});
    }
};

QTEST_GUILESS_MAIN(TestDupConfigFile)
#include "tst_dupconfigfile.moc"
