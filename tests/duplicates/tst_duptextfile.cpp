/*
 * Tests turning raw bytes into text, reading a text file and splitting text at separator
 * characters. For the encodings, the external iconv program either makes the input bytes from a
 * known text or decodes the same bytes for comparison, so it has to be installed where the tests
 * run. The remaining cases compare against literal values in the data tables.
 */
#include "duplicates/textfile.h"
#include "duplicates/textsplit.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

// The bytes iconv makes of utf8 in the given encoding: an oracle independent of Qt's codecs.
QByteArray iconv(const QByteArray& input, const QString& from, const QString& to)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), from, QStringLiteral("-t"), to});
    p.write(input);
    // Closing the channel gives iconv its end of input; without it iconv would wait for more and
    // the wait below would run into its 30 seconds.
    p.closeWriteChannel();
    // Without iconv's output there is nothing to compare with, so qFatal ends the whole test
    // program instead of failing one row.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("iconv %s -> %s failed", qPrintable(from), qPrintable(to));
    return p.readAllStandardOutput();
}

} // namespace

class TestDupTextFile : public QObject {
    Q_OBJECT

private slots:
    void decodesIconvBytes_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("mark");
        QTest::newRow("utf-8") << QStringLiteral("UTF-8") << false;
        QTest::newRow("utf-8 with mark") << QStringLiteral("UTF-8") << true;
        QTest::newRow("utf-16le with mark") << QStringLiteral("UTF-16LE") << true;
        QTest::newRow("utf-16be with mark") << QStringLiteral("UTF-16BE") << true;
        QTest::newRow("utf-32le with mark") << QStringLiteral("UTF-32LE") << true;
        QTest::newRow("utf-32be with mark") << QStringLiteral("UTF-32BE") << true;
        QTest::newRow("gb18030") << QStringLiteral("GB18030") << false;
    }
    void decodesIconvBytes()
    {
        QFETCH(QString, encoding);
        QFETCH(bool, mark);
        // The text covers a tab, a CRLF that must survive decoding, and a character beyond U+FFFF,
        // which takes a surrogate pair in UTF-16 and four bytes in UTF-8.
        const QString text = QStringLiteral("第一行。句子\tTab\r\n第二行 ascii 𠀀 end");
        // The mark goes in as the character U+FEFF, and iconv encodes it like any other: EF BB BF
        // in UTF-8, FF FE in UTF-16LE. The expected text lacks it, so decodeText has to remove it.
        const QString input = mark ? QChar(0xFEFF) + text : text;
        const QByteArray bytes = iconv(input.toUtf8(), QStringLiteral("UTF-8"), encoding);
        QCOMPARE(decodeText(bytes), text);
    }

    void rules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QString();
        // D6 opens a two-byte UTF-8 sequence, but D0 is no continuation byte, so the input is not
        // UTF-8.
        QTest::newRow("gb18030 bytes") << QByteArray("\xD6\xD0\xCE\xC4") << QStringLiteral("中文");
        // FF FE 00 00 is a UTF-32LE mark even where UTF-16LE would also fit.
        QTest::newRow("utf-32le before utf-16le") << QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8)
                                                  << QStringLiteral("A");
        // Four bytes starting FF FE 41 cannot carry the UTF-32LE mark, so UTF-16LE applies. The
        // explicit size is needed because the data holds a zero byte, where a plain C string would
        // end.
        QTest::newRow("utf-16le short") << QByteArray("\xFF\xFE\x41\x00", 4) << QStringLiteral("A");
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\x4E\x2D", 4) << QStringLiteral("中");
        QTest::newRow("plain ascii") << QByteArray("abc") << QStringLiteral("abc");
    }
    void rules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
    }

    // Bytes that are not complete, valid UTF-8 are read as GB18030, as iconv reads them.
    void notUtf8FallsBackToGb18030_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // E4 B8 AD is a complete character, but the last E4 opens a sequence that never ends. That
        // one byte makes the whole input GB18030, the valid start included.
        QTest::newRow("utf-8 cut short") << QByteArray("\xE4\xB8\xAD\xE4");
        QTest::newRow("gbk text") << QByteArray("\xB0\xA1\xCA\xC7 ok");
        // After the ASCII x comes one GB18030 character in its four-byte form; as UTF-8, 81 would
        // be a stray continuation byte.
        QTest::newRow("four-byte gb18030") << QByteArray("x\x81\x30\x81\x30");
    }
    void notUtf8FallsBackToGb18030()
    {
        QFETCH(QByteArray, bytes);
        const QString expected = QString::fromUtf8(iconv(bytes, QStringLiteral("GB18030"), QStringLiteral("UTF-8")));
        QCOMPARE(decodeText(bytes), expected);
        // An empty expectation would let the comparison above pass on two empty strings.
        QVERIFY(!expected.isEmpty());
    }

    void readTextFileDecodesOrGivesEmpty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(iconv(QStringLiteral("\uFEFF甲\n乙").toUtf8(), QStringLiteral("UTF-8"), QStringLiteral("UTF-16LE")));
        // Closing flushes the buffered bytes, so the read below sees the full content.
        f.close();
        QCOMPARE(readTextFile(path), QStringLiteral("甲\n乙"));
        QCOMPARE(readTextFile(dir.filePath(QStringLiteral("missing.txt"))), QString());
        // A directory exists but holds no text; like the missing file, it must give an empty
        // string, not an error.
        QCOMPARE(readTextFile(dir.path()), QString());
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QStringList>("parts");
        // Each character of this string is a separator by itself; the two need not occur together.
        const QString sentence = QStringLiteral("。\t");
        QTest::newRow("empty") << QString() << sentence << QStringList();
        QTest::newRow("only separators") << QStringLiteral("。\t。") << sentence << QStringList();
        QTest::newRow("sentences and tab") << QStringLiteral("甲。乙\t丙") << sentence
                                           << QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        QTest::newRow("empties dropped, spaces kept") << QStringLiteral("。。 a 。\t") << sentence
                                                      << QStringList{QStringLiteral(" a ")};
        QTest::newRow("no separator") << QStringLiteral("abc") << sentence << QStringList{QStringLiteral("abc")};
        QTest::newRow("no separators given") << QStringLiteral("a。b") << QString() << QStringList{QStringLiteral("a。b")};
        // Ignoring case would cut at every a as well and leave only "b" and "b".
        QTest::newRow("case-sensitive") << QStringLiteral("aAbab") << QStringLiteral("A")
                                        << QStringList{QStringLiteral("a"), QStringLiteral("bab")};
        // The CRLF is two separators with an empty part between them, which is dropped, so CRLF,
        // CR and LF each end one line.
        QTest::newRow("line ends") << QStringLiteral("x\r\ny\rz\n") << QStringLiteral("。\n\r\t")
                                   << QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, separators);
        QFETCH(QStringList, parts);
        QCOMPARE(splitAny(text, separators), parts);
    }
};

QTEST_GUILESS_MAIN(TestDupTextFile)
#include "tst_duptextfile.moc"
