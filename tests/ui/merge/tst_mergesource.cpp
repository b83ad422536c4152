/*
 * Checks both ends of a merge on real files. loadMergeSource() turns bytes into lines and notes
 * the encoding, the byte order mark and the kind of line end; writeMergeResult() takes those same
 * facts and turns text back into bytes. The tests compare exact bytes, and for failures they also
 * check the message and that existing content survives. mergeOutputText(), which settles the final
 * line end, is tested separately on plain strings.
 */
#include "tests/ui/support/guitest.h"
#include "ui/merge/mergeoutput.h"
#include "ui/merge/mergesource.h"

#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Encodes without a byte order mark. IgnoreHeader is needed because Qt's UTF-16 codecs otherwise
// write one themselves, and the rows add theirs by hand.
QByteArray utf16(const QString& text, const char* codec)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

} // namespace

// Reading one merge input and writing the result: encodings, marks and line ends.
class TestMergeSource : public QObject {
    Q_OBJECT

private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<bool>("lossy");
        // The literal is split because a hex escape takes in every hex digit that follows: joined,
        // \xBF and the letter a would be read as one escape.
        QTest::newRow("UTF-8 with a mark and CR LF")
            << QByteArray("\xEF\xBB\xBF" "a\r\nb\r\n") << QStringList{"a", "b", ""} << "UTF-8"
            << QByteArray("\xEF\xBB\xBF") << true << false;
        QTest::newRow("UTF-16LE with a mark") << QByteArray("\xFF\xFE") + utf16("x\n中", "UTF-16LE")
                                              << QStringList{"x", "中"} << "UTF-16LE" << QByteArray("\xFF\xFE")
                                              << false << false;
        QTest::newRow("UTF-16BE with a mark") << QByteArray("\xFE\xFF") + utf16("x\r\ny\n", "UTF-16BE")
                                              << QStringList{"x", "y", ""} << "UTF-16BE" << QByteArray("\xFE\xFF")
                                              << true << false;
        // U+FFFD is also what decoders put in for bad bytes. Finding it in the decoded text is
        // therefore no proof of a wrong encoding, as here the file really contains it.
        QTest::newRow("valid UTF-8 holding U+FFFD stays UTF-8")
            << QByteArray("a\xEF\xBF\xBD" "b\n") << QStringList{QString::fromUtf8("a\xEF\xBF\xBD" "b"), ""}
            << "UTF-8" << QByteArray() << false << false;
        // D6 starts a two-byte UTF-8 sequence, but D0 cannot continue one, so UTF-8 is ruled out
        // and GB18030 is used.
        QTest::newRow("GBK bytes are GB18030") << QByteArray("\xD6\xD0\xCE\xC4\n") << QStringList{"中文", ""}
                                               << "GB18030" << QByteArray() << false << false;
        // A CR alone separates lines just like LF, but only a CR LF pair sets the crlf flag.
        QTest::newRow("lone CR ends a line, no CR LF") << QByteArray("a\rb\nc") << QStringList{"a", "b", "c"}
                                                       << "UTF-8" << QByteArray() << false << false;
        // Zero bytes give no lines at all, while the next row's single line end gives two empty
        // ones.
        QTest::newRow("empty file has no lines") << QByteArray() << QStringList() << "UTF-8" << QByteArray() << false
                                                 << false;
        QTest::newRow("one line end gives two lines") << QByteArray("\n") << QStringList{"", ""} << "UTF-8"
                                                      << QByteArray() << false << false;
        // The FF at offset 3 fits neither encoding. The source still counts as read and names
        // GB18030, but lossyByte reports the offset.
        QTest::newRow("neither UTF-8 nor GB18030 exactly") << QByteArray("abc\xFF\n") << QStringList() << "GB18030"
                                                           << QByteArray() << false << true;
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, codec);
        QFETCH(QByteArray, bom);
        QFETCH(bool, crlf);
        QFETCH(bool, lossy);
        FixtureFolder dir;
        const MergeSource source = loadMergeSource(dir.put(QStringLiteral("in.txt"), bytes));
        QVERIFY(source.readOk);
        QVERIFY(source.errorText.isEmpty());
        QCOMPARE(source.codecName, codec);
        QCOMPARE(source.bom, bom);
        QCOMPARE(source.hadCrlf, crlf);
        // A negative lossyByte means that every byte was decoded exactly.
        QCOMPARE(source.lossyByte >= 0, lossy);
        // For a lossy file only the offset is checked; the lines column of that row is an unused
        // filler.
        if (lossy)
            QCOMPARE(source.lossyByte, qint64(3));
        else
            QCOMPARE(source.lines, lines);
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        // Nothing ever writes to this fifo, so an ordinary open for reading would block and hang
        // the test. The loader has to refuse it without waiting.
        QTest::newRow("a fifo") << "fifo";
    }
    void unreadable()
    {
        QFETCH(QString, kind);
        FixtureFolder dir;
        const QString path = dir.path(QStringLiteral("in"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const MergeSource source = loadMergeSource(path);
        QVERIFY(!source.readOk);
        QCOMPARE(source.errorText, QStringLiteral("无法打开文件：") + path);
        QVERIFY(source.lines.isEmpty());
        // Even a failed load names a usable encoding.
        QCOMPARE(source.codecName, QStringLiteral("UTF-8"));
    }

    void write_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF") << "a\nb\n" << "UTF-8" << QByteArray() << false << QByteArray("a\nb\n");
        // Line ends have to be unified before CR LF is written; replacing each LF directly would
        // turn the given CR LF into CR CR LF.
        QTest::newRow("CR LF for every line end, also CR and CR LF given")
            << "a\r\nb\rc\nd" << "UTF-8" << QByteArray("\xEF\xBB\xBF") << true
            << QByteArray("\xEF\xBB\xBF" "a\r\nb\r\nc\r\nd");
        QTest::newRow("CR and CR LF made LF") << "a\r\nb\rc" << "UTF-8" << QByteArray() << false
                                              << QByteArray("a\nb\nc");
        // The mark comes from the bom argument alone. If the codec added its own, the file would
        // start with two.
        QTest::newRow("UTF-16LE: one mark") << "x\n中\n" << "UTF-16LE" << QByteArray("\xFF\xFE") << false
                                            << QByteArray("\xFF\xFE") + utf16("x\n中\n", "UTF-16LE");
        QTest::newRow("UTF-16BE: one mark") << "x\n" << "UTF-16BE" << QByteArray("\xFE\xFF") << true
                                            << QByteArray("\xFE\xFF") + utf16("x\r\n", "UTF-16BE");
        QTest::newRow("UTF-16LE without a mark writes none") << "x" << "UTF-16LE" << QByteArray() << false
                                                             << utf16("x", "UTF-16LE");
        QTest::newRow("GB18030") << "中文\n" << "GB18030" << QByteArray() << false << QByteArray("\xD6\xD0\xCE\xC4\n");
        // The name matches no codec, so the text is written as UTF-8, where this character is E4
        // B8 AD.
        QTest::newRow("unknown encoding writes UTF-8") << "中\n" << "NoSuchCodec" << QByteArray() << false
                                                       << QByteArray("\xE4\xB8\xAD\n");
        // Empty text gives an empty file, even with CR LF asked for.
        QTest::newRow("empty") << "" << "UTF-8" << QByteArray() << true << QByteArray();
    }
    void write()
    {
        QFETCH(QString, text);
        QFETCH(QString, codec);
        QFETCH(QByteArray, bom);
        QFETCH(bool, crlf);
        QFETCH(QByteArray, bytes);
        FixtureFolder dir;
        // The file exists with other content, so the byte comparison also shows that it is
        // replaced and not appended to.
        const QString path = dir.put(QStringLiteral("out.txt"), "old");
        QString error = QStringLiteral("untouched");
        QVERIFY(writeMergeResult(path, text, codec, bom, crlf, &error));
        // Success leaves the error string alone, so callers must go by the return value and not by
        // whether the string is empty.
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(dir.bytes(QStringLiteral("out.txt")), bytes);
    }

    // A failed write leaves what was there.
    void writeFailure()
    {
        FixtureFolder dir;
        const QString folder = dir.path(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        dir.put(QStringLiteral("out/keep.txt"), "keep");
        QString error;
        // The target path is a folder, so it cannot be written as a file. The folder and the file
        // inside it must both survive the attempt.
        QVERIFY(!writeMergeResult(folder, QStringLiteral("x\n"), QStringLiteral("UTF-8"), QByteArray(), false, &error));
        QCOMPARE(error, QStringLiteral("无法写入文件：") + folder);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(dir.bytes(QStringLiteral("out/keep.txt")), QByteArray("keep"));

        const QString missing = dir.path(QStringLiteral("no/such/folder/out.txt"));
        // Missing parent folders are not created. The error string still holds the first message,
        // and the next check shows that it is replaced.
        QVERIFY(!writeMergeResult(missing, QStringLiteral("x\n"), QStringLiteral("UTF-8"), QByteArray(), false, &error));
        QCOMPARE(error, QStringLiteral("无法写入文件：") + missing);
    }

    // A character the encoding cannot write is refused, not replaced.
    void unwritableCharacter()
    {
        FixtureFolder dir;
        const QString path = dir.put(QStringLiteral("out.txt"), "old");
        const QString text = QStringLiteral("a\n") + QChar(0xD800) + QStringLiteral("\n");
        QString error;
        QVERIFY(!writeMergeResult(path, text, QStringLiteral("UTF-8"), QByteArray(), false, &error));
        QVERIFY2(error.contains(QStringLiteral("第 2 行第 1 列")), qPrintable(error));
        // The refusal comes before the target is touched, so the old content is still there.
        QCOMPARE(dir.bytes(QStringLiteral("out.txt")), QByteArray("old"));
    }

    void outputText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("finalNewline");
        QTest::addColumn<QString>("saved");
        // With the flag set, the text ends in a line end: one is added where it is lacking, also
        // to empty text, and an existing one is not doubled. Without the flag the text stays as it
        // is.
        QTest::newRow("gains a line end") << "a\nb" << true << "a\nb\n";
        QTest::newRow("has one") << "a\n" << true << "a\n";
        QTest::newRow("empty gains one") << "" << true << "\n";
        QTest::newRow("mine was empty") << "a" << false << "a";
    }
    void outputText()
    {
        QFETCH(QString, text);
        QFETCH(bool, finalNewline);
        QFETCH(QString, saved);
        QCOMPARE(mergeOutputText(text, finalNewline), saved);
    }
};

QTEST_GUILESS_MAIN(TestMergeSource)
#include "tst_mergesource.moc"
