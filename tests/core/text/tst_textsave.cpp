/*
 * Takes files through a whole cycle of decoding, editing and saving and compares the results byte
 * for byte. In the round trip iconv, not the program's own encoder, produces the input and the
 * expected output, so an error shared by decoder and encoder cannot hide. The other tests cover
 * empty files, saves that must be refused and leave the target as it was, and the format that a
 * save returns. Files go into one temporary folder under numbered names.
 */
#include "core/text/textcodec.h"
#include "core/text/textsave.h"
#include "tests/core/testfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// One fixture: lines in UTF-8 with the line end after each ("" for none), written in an encoding
// by iconv, a byte-order mark put in front.
struct Fixture {
    QString iconvName;
    QByteArray bom;
    QString choice;    // what the decoder is told ("" detects)
    QString encoding;  // what it must find
    QStringList lines;
};

// ends is read in step with lines and needs at least as many entries; the fixtures and styles
// below have four each.
QByteArray joined(const QStringList& lines, const QStringList& ends)
{
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i)
        out += lines[i].toUtf8() + ends[i].toLatin1();
    return out;
}

// Looks only at whether an end is empty, so roundTrip may pass the original ends for the edited
// text too.
QString lfText(const QStringList& lines, const QStringList& ends)
{
    QString out;
    for (int i = 0; i < lines.size(); ++i)
        out += lines[i] + (ends[i].isEmpty() ? QString() : QStringLiteral("\n"));
    return out;
}

// Runs iconv over utf8; the test fails when iconv does.
QByteArray iconv(const QString& to, const QByteArray& utf8)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), to});
    if (!p.waitForStarted())
        qFatal("iconv does not start");
    p.write(utf8);
    // iconv reads until its input ends; with the channel left open it would keep waiting and not
    // exit.
    p.closeWriteChannel();
    p.waitForFinished();
    // qFatal ends the whole test program, not just the current row.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("iconv -t %s failed: %s", qPrintable(to), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

bool sameFiles(const QString& a, const QString& b)
{
    // cmp exits with 0 for equal files, and QProcess::execute gives a negative value when it
    // cannot run, so a comparison that did not happen counts as a difference.
    return QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), a, b}) == 0;
}

const QStringList chinese{QStringLiteral("第一行：简体中文"), QStringLiteral("  second line, ascii"),
                          QStringLiteral("第三行 mixed 内容"), QStringLiteral("最后一行")};

} // namespace

Q_DECLARE_METATYPE(Fixture)

class TestTextSave : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Grows with each call of path, so no row writes over a file of an earlier one.
    int m_serial = 0;

    QString path(const QString& name) { return m_dir.filePath(QString::number(++m_serial) + QLatin1Char('-') + name); }

    static DecodedText readBack(const QString& file, const QString& choice)
    {
        DecodeOptions options;
        options.encoding = choice;
        return decodeText(readTestFile(file), options);
    }

private slots:
    // Qt Test runs this first and skips the tests if it fails, so none of them works with an
    // unusable folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each encoding in each line-end style: decoded exactly, saved unchanged byte for byte, and
    // after one edited line every other line keeps its bytes.
    void roundTrip_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QStringList>("ends");
        // Each list may hold only characters its encoding can write: iconv fails on others, and
        // that stops the program.
        const QStringList traditional{QStringLiteral("第一行：繁體中文"), QStringLiteral("  second line, ascii"),
                                      QStringLiteral("第三行 測試 內容"), QStringLiteral("最後一行")};
        const QStringList western{QStringLiteral("Première ligne"), QStringLiteral("  Größe, naïve"),
                                  QStringLiteral("¿Qué? ±½"), QStringLiteral("fin")};
        const QStringList unicode{QStringLiteral("第一行 😀 emoji"), QStringLiteral("  Größe, naïve"),
                                  QStringLiteral("繁體 and 简体"), QStringLiteral("fin ✓")};
        const QByteArray utf8Bom("\xEF\xBB\xBF");
        const QList<Fixture> fixtures{
            {"UTF-8", {}, "", "UTF-8", unicode},
            {"UTF-8", utf8Bom, "", "UTF-8", unicode},
            {"UTF-16LE", "\xFF\xFE", "", "UTF-16LE", unicode},
            {"UTF-16BE", "\xFE\xFF", "", "UTF-16BE", unicode},
            {"UTF-16LE", {}, "UTF-16LE", "UTF-16LE", unicode},
            {"UTF-16BE", {}, "UTF-16BE", "UTF-16BE", unicode},
            {"GB18030", {}, "", "GB18030", unicode},
            {"GBK", {}, "GBK", "GBK", chinese},
            {"GBK", {}, "", "GB18030", chinese},
            {"BIG5", {}, "Big5", "Big5", traditional},
            {"ISO-8859-1", {}, "Latin-1", "Latin-1", western},
        };
        const QList<QPair<const char*, QStringList>> styles{
            {"LF", {"\n", "\n", "\n", "\n"}},
            {"CRLF", {"\r\n", "\r\n", "\r\n", "\r\n"}},
            {"CR", {"\r", "\r", "\r", "\r"}},
            {"mixed", {"\r\n", "\n", "\r\n", "\r"}},
            {"no final line end", {"\r\n", "\r\n", "\r\n", ""}},
        };
        for (const Fixture& f : fixtures) {
            for (const auto& style : styles) {
                // GBK appears once chosen and once detected, and UTF-8 with and without a mark, so
                // the tag names both differences to keep the 55 rows apart.
                const QString tag = f.iconvName + (f.bom.isEmpty() ? QString() : QStringLiteral(" BOM")) +
                                    (f.choice.isEmpty() ? QStringLiteral(" detected") : QString()) +
                                    QLatin1String(", ") + QLatin1String(style.first);
                QTest::newRow(qPrintable(tag)) << f << style.second;
            }
        }
    }
    void roundTrip()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QStringList, ends);
        const QString original = path(QStringLiteral("original.txt"));
        writeTestFile(original, fixture.bom + iconv(fixture.iconvName, joined(fixture.lines, ends)));

        const DecodedText decoded = readBack(original, fixture.choice);
        QCOMPARE(decoded.text, lfText(fixture.lines, ends));
        QCOMPARE(decoded.format.encoding, fixture.encoding);
        QCOMPARE(decoded.format.bom, fixture.bom);
        QVERIFY(decoded.format.lossless());

        const QString unchanged = path(QStringLiteral("unchanged.txt"));
        SaveTextResult saved = saveText(unchanged, decoded.text, decoded.format);
        QVERIFY2(saved.ok, qPrintable(saved.errorText));
        QVERIFY(sameFiles(original, unchanged));

        // Line 1 edited: it takes the dominant line end (CR LF in the mixed style), the others keep theirs.
        QStringList editedLines = fixture.lines;
        editedLines[1] = fixture.lines[2];
        QStringList editedEnds = ends;
        if (ends[1] == QLatin1String("\n") && ends[0] == QLatin1String("\r\n"))
            editedEnds[1] = QStringLiteral("\r\n");
        const QString expected = path(QStringLiteral("expected.txt"));
        writeTestFile(expected, fixture.bom + iconv(fixture.iconvName, joined(editedLines, editedEnds)));
        const QString editedText = lfText(editedLines, ends);
        const QString edited = path(QStringLiteral("edited.txt"));
        // decoded.format describes the old text; formatForEdit has to adapt its list of ends
        // before the new text is saved with it.
        saved = saveText(edited, editedText, formatForEdit(decoded.format, decoded.text, editedText));
        QVERIFY2(saved.ok, qPrintable(saved.errorText));
        QVERIFY(sameFiles(expected, edited));
        QCOMPARE(readBack(edited, fixture.choice).text, editedText);
    }

    void emptyFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only a UTF-8 mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("only a UTF-16LE mark") << QByteArray("\xFF\xFE");
        QTest::newRow("one line end") << QByteArray("\r\n");
    }
    void emptyFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("empty.txt"));
        writeTestFile(file, bytes);
        // With only a mark the text is empty, so the mark has to survive in format.bom for the
        // save to write it back.
        const DecodedText decoded = decodeText(readTestFile(file));
        const SaveTextResult saved = saveText(file, decoded.text, decoded.format);
        QVERIFY(saved.ok);
        QCOMPARE(readTestFile(file), bytes);
    }

    // A lone surrogate cannot reach a file through iconv; the decoder's own output stands in.
    void lossyDecodeIsRefused()
    {
        const QString file = path(QStringLiteral("lossy.txt"));
        // The byte 80 follows ok, CR, LF and four more characters, so it is at offset 8. The
        // message is checked for 9, the same place counted from 1.
        const QByteArray bytes("ok\r\nbad \x80\xFF here\r\n");
        writeTestFile(file, bytes);
        const DecodedText decoded = decodeText(bytes);
        QCOMPARE(decoded.format.encoding, QStringLiteral("GB18030"));
        QCOMPARE(decoded.format.lossyByte, qint64(8));

        SaveTextResult saved = saveText(file, decoded.text, decoded.format);
        QVERIFY(!saved.ok);
        QCOMPARE(saved.failure, SaveTextFailure::LossyDecode);
        QVERIFY2(saved.errorText.contains(QLatin1String("9")), qPrintable(saved.errorText));
        QCOMPARE(readTestFile(file), bytes);

        SaveTextOptions accept;
        accept.acceptLossyDecode = true;
        saved = saveText(file, decoded.text, decoded.format, accept);
        QVERIFY(saved.ok);
        // The saved bytes no longer hold the unreadable ones, so the file has changed, and the
        // returned format describes this new content and is lossless.
        QVERIFY(readTestFile(file) != bytes);
        QVERIFY(saved.format.lossless());
    }

    void unwritableCharacterIsRefused()
    {
        const QString file = path(QStringLiteral("latin1.txt"));
        writeTestFile(file, "caf\xE9\r\n");
        const DecodedText decoded = readBack(file, QStringLiteral("Latin-1"));
        const QString text = decoded.text + QStringLiteral("中文\r\n").left(2);
        const TextFormat format = formatForEdit(decoded.format, decoded.text, text);

        SaveTextResult saved = saveText(file, text, format);
        QVERIFY(!saved.ok);
        QCOMPARE(saved.failure, SaveTextFailure::Unwritable);
        QCOMPARE(saved.unwritableAt, 5);
        QCOMPARE(saved.line, 1);
        QCOMPARE(saved.column, 0);
        QVERIFY2(saved.errorText.contains(QStringLiteral("中")), qPrintable(saved.errorText));
        QCOMPARE(readTestFile(file), QByteArray("caf\xE9\r\n"));

        SaveTextOptions accept;
        accept.acceptUnwritable = true;
        saved = saveText(file, text, format, accept);
        QVERIFY(saved.ok);
        // Each of the two characters is written as one question mark.
        QCOMPARE(readTestFile(file), QByteArray("caf\xE9\r\n??"));
    }

    void writeFailureLeavesTheFile()
    {
        const QString folder = path(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        // The target is an existing folder, which cannot be written as a file.
        SaveTextResult saved = saveText(folder, QStringLiteral("x"), TextFormat());
        QVERIFY(!saved.ok);
        QCOMPARE(saved.failure, SaveTextFailure::Write);
        QVERIFY(saved.errorText.contains(folder));
        QVERIFY(QFileInfo(folder).isDir());

        // The save does not create missing parent folders; it fails.
        saved = saveText(path(QStringLiteral("missing/folder/x.txt")), QStringLiteral("x"), TextFormat());
        QVERIFY(!saved.ok);
        QCOMPARE(saved.failure, SaveTextFailure::Write);
    }

    // The format a save returns describes the saved text, so a second save after a further edit
    // still keeps the line ends of the lines it did not touch.
    void formatAfterSave()
    {
        const QString file = path(QStringLiteral("again.txt"));
        const QByteArray bytes("a\rb\r\nc\r\nd\n");
        writeTestFile(file, bytes);
        const DecodedText decoded = decodeText(bytes);
        // The loaded ends are CR, CR LF, CR LF, LF, so CR LF is dominant and goes to the added
        // line.
        const QString first = QStringLiteral("a\nb\nc\nd\nnew\n");
        SaveTextResult saved = saveText(file, first, formatForEdit(decoded.format, decoded.text, first));
        QVERIFY(saved.ok);
        QCOMPARE(readTestFile(file), QByteArray("a\rb\r\nc\r\nd\nnew\r\n"));
        const QString second = QStringLiteral("a\nc\nd\nnew\n");
        // saved.format has five ends, matching first. decoded.format still has the four of the
        // loaded text and would not fit.
        saved = saveText(file, second, formatForEdit(saved.format, first, second));
        QVERIFY(saved.ok);
        QCOMPARE(readTestFile(file), QByteArray("a\rc\r\nd\nnew\r\n"));
    }
};


QTEST_GUILESS_MAIN(TestTextSave)
#include "tst_textsave.moc"
