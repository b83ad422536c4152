/*
 * Checks how bytes become text and text becomes bytes again, with the encoding, byte-order mark
 * and line ends carried between the two in a TextFormat. decodeText fills that format and
 * encodeText reads it, so several tests run one after the other and compare the result with the
 * input. Line ends are kept apart from the text, which holds plain LF, and formatForEdit carries
 * them over to an edited text. Rows come from the function with the _data suffix, which Qt Test
 * calls before the test of the same name.
 */
#include "core/text/encodingnames.h"
#include "core/text/lineends.h"
#include "core/text/textcodec.h"

#include <QRandomGenerator>
#include <QTextCodec>
#include <QtTest>

using namespace vexalo;

Q_DECLARE_METATYPE(QVector<LineEnd>)
Q_DECLARE_METATYPE(DecodeOptions)
Q_DECLARE_METATYPE(LineEnd)

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// GB18030 extends GBK, so for the common characters used here the bytes are the same in both, and
// one helper serves the rows for either.
QByteArray gbk(const char* utf8)
{
    return QTextCodec::codecForName("GB18030")->fromUnicode(QString::fromUtf8(utf8));
}

DecodeOptions automatic()
{
    return DecodeOptions();
}

DecodeOptions chosen(const QString& encoding)
{
    DecodeOptions options;
    options.encoding = encoding;
    return options;
}

// Replaces the default fallback list, so an empty list leaves UTF-8 as the only reading, and
// invalid bytes show up as a loss instead of being read as GB18030.
DecodeOptions fallingBackTo(const QStringList& fallbacks, bool nulMeansUtf8 = false)
{
    DecodeOptions options;
    options.fallbacks = fallbacks;
    options.nulMeansUtf8 = nulMeansUtf8;
    return options;
}

constexpr auto Lf = LineEnd::Lf;
constexpr auto CrLf = LineEnd::CrLf;
constexpr auto Cr = LineEnd::Cr;

} // namespace

class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DecodeOptions>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<qint64>("lossyByte");

        const QByteArray utf8Bom("\xEF\xBB\xBF");
        QTest::newRow("empty") << QByteArray() << automatic() << QString() << "UTF-8" << QByteArray() << qint64(-1);
        QTest::newRow("only a UTF-8 mark") << utf8Bom << automatic() << QString() << "UTF-8" << utf8Bom << qint64(-1);
        QTest::newRow("UTF-8 with mark") << QByteArray(utf8Bom + u("中文").toUtf8()) << automatic() << u("中文") << "UTF-8"
                                         << utf8Bom << qint64(-1);
        // The length is given because the data holds NUL bytes, at which a plain C string would
        // end. The literal is split so that the letter a is not read as part of the hex escape.
        QTest::newRow("UTF-16LE with mark") << QByteArray("\xFF\xFE" "a\0\x2d\x4e", 6) << automatic() << u("a中")
                                            << "UTF-16LE" << QByteArray("\xFF\xFE") << qint64(-1);
        QTest::newRow("UTF-16BE with mark") << QByteArray("\xFE\xFF\0a\x4e\x2d", 6) << automatic() << u("a中")
                                            << "UTF-16BE" << QByteArray("\xFE\xFF") << qint64(-1);
        QTest::newRow("valid UTF-8 holding U+FFFD stays UTF-8")
            << u("a\xEF\xBF\xBD" "b").toUtf8() << automatic() << u("a\xEF\xBF\xBD" "b") << "UTF-8" << QByteArray()
            << qint64(-1);
        QTest::newRow("a second mark stays in the text")
            << QByteArray(utf8Bom + utf8Bom + "a") << automatic() << QString(QChar(0xFEFF)) + u("a") << "UTF-8"
            << utf8Bom << qint64(-1);
        QTest::newRow("GBK bytes read as GB18030") << gbk("简体中文") << automatic() << u("简体中文") << "GB18030"
                                                   << QByteArray() << qint64(-1);
        // E4 B8 starts a three-byte character whose last byte is absent. No replacement character
        // appears in the text, so lossyByte, the offset 2 of the E4, is the sole sign of the loss.
        QTest::newRow("cut-off final sequence is not UTF-8")
            << QByteArray("ab\xE4\xB8") << fallingBackTo({}) << u("ab") << "UTF-8" << QByteArray() << qint64(2);
        QTest::newRow("invalid UTF-8 without fallback: position")
            << QByteArray("abc\xFFxyz") << fallingBackTo({}) << u("abc\xEF\xBF\xBDxyz") << "UTF-8" << QByteArray()
            << qint64(3);
        QTest::newRow("lossy GB18030 fallback: position")
            << QByteArray("ab\x80\xFF" "cd") << automatic() << u("ab\xEF\xBF\xBD\xEF\xBF\xBD" "cd") << "GB18030"
            << QByteArray() << qint64(2);
        // An unknown name in the list is passed over. The format then reports Latin-1, not the
        // ISO-8859-1 that Qt's codec calls itself.
        QTest::newRow("first fallback Qt knows") << QByteArray("caf\xE9") << fallingBackTo({"NoSuchCodec", "Latin-1"})
                                                 << u("café") << "Latin-1" << QByteArray() << qint64(-1);
        // Latin-1 could read all three bytes, but with nulMeansUtf8 set the NUL keeps the result
        // in UTF-8 despite the fallbacks, so the FF at offset 2 turns into U+FFFD. The next row
        // has the flag off and lands in Latin-1.
        QTest::newRow("NUL keeps invalid bytes UTF-8 when asked")
            << QByteArray("a\0\xFF", 3) << fallingBackTo({"GB18030", "Latin-1"}, true)
            << QString(QLatin1Char('a')) + QChar(0) + QChar(0xFFFD) << "UTF-8" << QByteArray() << qint64(2);
        QTest::newRow("NUL without the rule falls back")
            << QByteArray("a\0\xE9", 3) << fallingBackTo({"Latin-1"}) << QString(QLatin1Char('a')) + QChar(0) + u("é")
            << "Latin-1" << QByteArray() << qint64(-1);
        QTest::newRow("BOM-less UTF-16 of ASCII is valid UTF-8")
            << QByteArray("a\0b\0", 4) << automatic() << QString(QLatin1Char('a')) + QChar(0) + u("b") + QChar(0)
            << "UTF-8" << QByteArray() << qint64(-1);
        QTest::newRow("chosen UTF-16LE without mark") << QByteArray("a\0\x2d\x4e", 4) << chosen("utf-16le") << u("a中")
                                                      << "UTF-16LE" << QByteArray() << qint64(-1);
        // Two bytes make one unit, so the third byte has no partner: it is left out of the text
        // and reported as lost at offset 2.
        QTest::newRow("chosen UTF-16LE, odd byte count") << QByteArray("a\0b", 3) << chosen("UTF-16LE") << u("a")
                                                         << "UTF-16LE" << QByteArray() << qint64(2);
        QTest::newRow("chosen UTF-16BE drops its own mark") << QByteArray("\xFE\xFF\0a", 4) << chosen("UTF-16BE")
                                                            << u("a") << "UTF-16BE" << QByteArray("\xFE\xFF") << qint64(-1);
        // The surrounding spaces are ignored. The reported encoding is plain UTF-8, since the mark
        // is recorded separately in bom; the next row shows that the choice does not demand one.
        QTest::newRow("chosen UTF-8 BOM is UTF-8") << QByteArray(utf8Bom + "x") << chosen(" UTF-8 BOM ") << u("x")
                                                   << "UTF-8" << utf8Bom << qint64(-1);
        QTest::newRow("chosen UTF-8 BOM without mark") << QByteArray("x") << chosen("UTF-8 BOM") << u("x") << "UTF-8"
                                                       << QByteArray() << qint64(-1);
        QTest::newRow("chosen Latin-1 keeps a UTF-8 mark as text")
            << QByteArray(utf8Bom + "x") << chosen("latin-1") << u("ï»¿x") << "Latin-1" << QByteArray() << qint64(-1);
        QTest::newRow("chosen GBK") << gbk("中文") << chosen("gbk") << u("中文") << "GBK" << QByteArray() << qint64(-1);
        QTest::newRow("chosen unknown name reads UTF-8") << u("中").toUtf8() << chosen("no-such-encoding") << u("中")
                                                         << "UTF-8" << QByteArray() << qint64(-1);
        QTest::newRow("chosen UTF-8 on invalid bytes") << QByteArray("a\xFF") << chosen("UTF-8")
                                                       << u("a\xEF\xBF\xBD") << "UTF-8" << QByteArray() << qint64(1);
        // FF FE is the UTF-16LE mark, but the chosen encoding wins: the bytes are read as invalid
        // UTF-8, with the loss at offset 0 and bom empty.
        QTest::newRow("mark of another encoding is not dropped")
            << QByteArray("\xFF\xFE" "a", 3) << chosen("UTF-8") << u("\xEF\xBF\xBD\xEF\xBF\xBD" "a") << "UTF-8"
            << QByteArray() << qint64(0);
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DecodeOptions, options);
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bom);
        QFETCH(qint64, lossyByte);
        const DecodedText decoded = decodeText(bytes, options);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.format.encoding, encoding);
        QCOMPARE(decoded.format.bom, bom);
        QCOMPARE(decoded.format.lossyByte, lossyByte);
        QCOMPARE(decoded.format.lossless(), lossyByte < 0);
        // Lossless means that encoding the text again gives the bytes.
        if (decoded.format.lossless())
            QCOMPARE(encodeText(decoded.text, decoded.format).bytes, bytes);
    }

    void lineEndsOfDecodedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<LineEnd>>("ends");
        QTest::addColumn<LineEnd>("dominant");
        QTest::newRow("none") << QByteArray("abc") << "abc" << QVector<LineEnd>{} << Lf;
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb\n" << QVector<LineEnd>{Lf, Lf} << Lf;
        QTest::newRow("CR LF, no final end") << QByteArray("a\r\nb") << "a\nb" << QVector<LineEnd>{CrLf} << CrLf;
        // A tie goes to the end that comes first: CR LF and CR occur once each here, so CR LF is
        // dominant, while the next row has them the other way round and expects CR.
        QTest::newRow("a CR LF b CR c") << QByteArray("a\r\nb\rc") << "a\nb\nc" << QVector<LineEnd>{CrLf, Cr} << CrLf;
        QTest::newRow("CR CR LF is two ends") << QByteArray("a\r\r\nb") << "a\n\nb" << QVector<LineEnd>{Cr, CrLf} << Cr;
        QTest::newRow("final lone CR") << QByteArray("a\nb\r") << "a\nb\n" << QVector<LineEnd>{Lf, Cr} << Lf;
        // LF and CR LF both occur twice and CR once, so this too is settled by LF coming first.
        // The closing LF and CR count as two ends, since only CR followed by LF is a pair.
        QTest::newRow("majority wins") << QByteArray("a\nb\r\nc\r\nd\n\r") << "a\nb\nc\nd\n\n"
                                       << QVector<LineEnd>{Lf, CrLf, CrLf, Lf, Cr} << Lf;
        // CR and LF take two bytes each here, so the pair is found only when ends are looked for
        // in the decoded text, not in the bytes.
        QTest::newRow("UTF-16 CR LF") << QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10) << "a\nb" << QVector<LineEnd>{CrLf}
                                      << CrLf;
    }
    void lineEndsOfDecodedText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QVector<LineEnd>, ends);
        QFETCH(LineEnd, dominant);
        const DecodedText decoded = decodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.format.lineEnds, ends);
        QCOMPARE(decoded.format.dominantLineEnd, dominant);
        QCOMPARE(encodeText(decoded.text, decoded.format).bytes, bytes);
    }

    void unwritable_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<LineEnd>("lineEnd");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("Latin-1, CJK") << "Latin-1" << u("ab\n中") << Lf << 3 << 1 << 0;
        QTest::newRow("Latin-1 with CR LF ends: position in the text") << "Latin-1" << u("ab\ncd\nxy中") << CrLf << 8
                                                                       << 2 << 2;
        QTest::newRow("GBK, emoji") << "GBK" << u("中文\n😀") << Lf << 3 << 1 << 0;
        QTest::newRow("Big5, simplified character") << "Big5" << u("繁體\n简") << CrLf << 3 << 1 << 0;
        QTest::newRow("UTF-8, lone surrogate") << "UTF-8" << QString(u("a\nb") + QChar(0xD800)) << Lf << 3 << 1 << 1;
        // The emoji is a surrogate pair and takes two QChars, 0 and 1; the LF is 2, so the lone
        // surrogate is at 3.
        QTest::newRow("GB18030, lone surrogate") << "GB18030" << QString(u("😀\n") + QChar(0xDC00) + u("x")) << Cr << 3
                                                 << 1 << 0;
        // A lone surrogate is just another 16-bit unit in UTF-16, so it is written and read back
        // unchanged; -1 in all three columns means nothing was unwritable.
        QTest::newRow("UTF-16LE writes everything") << "UTF-16LE" << QString(u("a\n😀") + QChar(0xD800)) << CrLf << -1
                                                    << -1 << -1;
        QTest::newRow("GB18030 writes every plane") << "GB18030" << u("a😀€\n") << CrLf << -1 << -1 << -1;
    }
    void unwritable()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        QFETCH(LineEnd, lineEnd);
        QFETCH(int, at);
        QFETCH(int, line);
        QFETCH(int, column);
        TextFormat format;
        format.encoding = encoding;
        // lineEnds stays empty, so each LF is written as the dominant end; decoding turns it back
        // into LF, which lets the last check compare whole texts.
        format.dominantLineEnd = lineEnd;
        const EncodedText encoded = encodeText(text, format);
        QCOMPARE(encoded.unwritableAt, at);
        QCOMPARE(encoded.line, line);
        QCOMPARE(encoded.column, column);
        QCOMPARE(encoded.ok(), at < 0);
        // Unwritable means that decoding the bytes does not give the text back.
        DecodeOptions options;
        options.encoding = encoding;
        QCOMPARE(decodeText(encoded.bytes, options).text == text, at < 0);
    }

    void encodeWritesTheMarkOnce_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-16LE with mark") << "UTF-16LE" << QByteArray("\xFF\xFE") << QByteArray("\xFF\xFE" "a\0", 4);
        QTest::newRow("UTF-16LE without") << "UTF-16LE" << QByteArray() << QByteArray("a\0", 2);
        QTest::newRow("UTF-16BE with mark") << "UTF-16BE" << QByteArray("\xFE\xFF") << QByteArray("\xFE\xFF\0a", 4);
        QTest::newRow("UTF-8 with mark") << "UTF-8" << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF" "a");
        QTest::newRow("UTF-8 without") << "UTF-8" << QByteArray() << QByteArray("a");
    }
    void encodeWritesTheMarkOnce()
    {
        // The mark must come from format.bom alone. A marked UTF-16 letter is 4 bytes; a second
        // mark from the codec would make it 6, and one appearing with bom empty would break the
        // rows without a mark.
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bom);
        QFETCH(QByteArray, bytes);
        TextFormat format;
        format.encoding = encoding;
        format.bom = bom;
        QCOMPARE(encodeText(QStringLiteral("a"), format).bytes, bytes);
    }

    void takeAndWriteLineEnds()
    {
        QString text = QStringLiteral("a\r\nb\rc\n\r\n");
        // takeLineEnds rewrites the text in place and returns one entry for each line end it
        // found; withLineEnds is its inverse.
        const QVector<LineEnd> ends = takeLineEnds(&text);
        QCOMPARE(text, QStringLiteral("a\nb\nc\n\n"));
        QCOMPARE(ends, (QVector<LineEnd>{CrLf, Cr, Lf, CrLf}));
        QCOMPARE(withLineEnds(text, ends, Lf), QStringLiteral("a\r\nb\rc\n\r\n"));
        // The list covers the first LF only, so the second takes the third argument. The next line
        // has an empty list and uses that argument throughout.
        QCOMPARE(withLineEnds(QStringLiteral("a\nb\nc"), {Cr}, CrLf), QStringLiteral("a\rb\r\nc"));
        QCOMPARE(withLineEnds(QStringLiteral("a\nb\n"), {}, Cr), QStringLiteral("a\rb\r"));
        QCOMPARE(dominantLineEnd({Cr, Lf}), Cr);
        QCOMPARE(dominantLineEnd({Lf, Cr, Cr}), Cr);
        QCOMPARE(dominantLineEnd({}, CrLf), CrLf);
    }

    void carriedLineEnds_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QVector<LineEnd>>("oldEnds");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QVector<LineEnd>>("ends");
        // CR LF is dominant with two of four. The LF belonged to the old wording of the second
        // line, so the changed line takes CR LF.
        QTest::newRow("edited line takes the dominant end")
            << "a\nb\nc\nd\n" << QVector<LineEnd>{CrLf, Lf, CrLf, Cr} << "a\nB\nc\nd\n"
            << QVector<LineEnd>{CrLf, CrLf, CrLf, Cr};
        QTest::newRow("inserted lines take it, the others keep theirs")
            << "a\nb\nc\n" << QVector<LineEnd>{Lf, Cr, CrLf} << "a\nnew\nb\nc\nend\n"
            << QVector<LineEnd>{Lf, Lf, Cr, CrLf, Lf};
        QTest::newRow("deleted line") << "a\nb\nc\n" << QVector<LineEnd>{Cr, Lf, Cr} << "a\nc\n"
                                      << QVector<LineEnd>{Cr, Cr};
        // The list holds two ends for three lines because c has none. Once d follows, c needs one
        // and gets LF, first in the tie.
        QTest::newRow("old last line without end gains the dominant one")
            << "a\nb\nc" << QVector<LineEnd>{Lf, Cr} << "a\nb\nc\nd" << QVector<LineEnd>{Lf, Cr, Lf};
        QTest::newRow("uniform file") << "a\nb\n" << QVector<LineEnd>{CrLf, CrLf} << "x\na\nb\ny\n"
                                      << QVector<LineEnd>{CrLf, CrLf, CrLf, CrLf};
        QTest::newRow("emptied") << "a\nb\n" << QVector<LineEnd>{Cr, Lf} << "" << QVector<LineEnd>{};
    }
    void carriedLineEnds()
    {
        QFETCH(QString, oldText);
        QFETCH(QVector<LineEnd>, oldEnds);
        QFETCH(QString, newText);
        QFETCH(QVector<LineEnd>, ends);
        TextFormat format;
        format.lineEnds = oldEnds;
        format.dominantLineEnd = dominantLineEnd(oldEnds);
        const TextFormat edited = formatForEdit(format, oldText, newText);
        QCOMPARE(edited.lineEnds, ends);
        // The dominant end is not counted anew after an edit: the emptied text has no ends left
        // but keeps CR.
        QCOMPARE(edited.dominantLineEnd, format.dominantLineEnd);
    }

    // Random edits of texts of distinct lines with random line ends: every line that survives the
    // edit keeps its own end, every new line gets the dominant one.
    void carriedLineEndsOfRandomEdits()
    {
        struct Line {
            QString text;
            LineEnd end;
        };
        const auto join = [](const QVector<Line>& lines, bool ended) -> QString {
            QStringList parts;
            for (const Line& l : lines)
                parts << l.text;
            return parts.join(QLatin1Char('\n')) + (ended && !lines.isEmpty() ? QStringLiteral("\n") : QString());
        };
        // The fixed seed repeats the same edits on each run, so the round named in a failure can
        // be reproduced.
        QRandomGenerator rng(2024);
        // Never reset, so no two lines share a text, old or new. A repeated line could be matched
        // to the wrong original, and the expected end would be ambiguous.
        int serial = 0;
        for (int round = 0; round < 300; ++round) {
            QVector<Line> lines;
            const int count = int(rng.bounded(1, 40));
            for (int i = 0; i < count; ++i) {
                const QString text = QStringLiteral("line %1").arg(++serial);
                lines.append({text, LineEnd(rng.bounded(3))});
            }
            const bool finalEnd = rng.bounded(2) == 0;
            TextFormat format;
            // Without a final end the last line contributes none, so the list is one shorter than
            // the lines.
            for (int i = 0; i < count - (finalEnd ? 0 : 1); ++i)
                format.lineEnds << lines[i].end;
            format.dominantLineEnd = dominantLineEnd(format.lineEnds);
            const QString oldText = join(lines, finalEnd);

            QVector<Line> edited = lines;
            // Runs parallel to edited: each insertion, replacement or removal must touch both, or
            // the expectations shift to other lines.
            QVector<bool> kept(edited.size(), true);
            for (int e = int(rng.bounded(1, 4)); e > 0; --e) {
                const int at = int(rng.bounded(edited.size() + 1));
                const int op = int(rng.bounded(3));
                const Line fresh{QStringLiteral("new %1").arg(++serial), format.dominantLineEnd};
                // at may equal the size, where there is nothing to replace or remove, so that case
                // inserts whatever op says. It also covers a list that earlier edits have emptied.
                if (op == 0 || at == edited.size()) {
                    edited.insert(at, fresh);
                    kept.insert(at, false);
                } else if (op == 1) {
                    edited[at] = fresh;
                    kept[at] = false;
                } else {
                    edited.remove(at);
                    kept.remove(at);
                }
            }
            const QString newText = join(edited, finalEnd);
            const QVector<LineEnd> ends = formatForEdit(format, oldText, newText).lineEnds;
            // The loop below runs over ends alone, so a missing entry would go unnoticed without
            // this check.
            QCOMPARE(ends.size(), int(newText.count(QLatin1Char('\n'))));
            for (int i = 0; i < ends.size(); ++i) {
                // The old last line without an end, followed now by more lines, takes the dominant end.
                const bool hadEnd = kept[i] && (finalEnd || edited[i].text != lines.last().text);
                const LineEnd expected = hadEnd ? edited[i].end : format.dominantLineEnd;
                QVERIFY2(ends[i] == expected, qPrintable(QStringLiteral("round %1, line %2").arg(round).arg(i)));
            }
        }
    }

    void encodingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("codec");
        QTest::newRow("automatic") << "自动" << QByteArray();
        QTest::newRow("empty") << "  " << QByteArray();
        QTest::newRow("Latin-1") << "latin-1" << QByteArray("ISO-8859-1");
        QTest::newRow("UTF-8 BOM") << "UTF-8 bom" << QByteArray("UTF-8");
        QTest::newRow("GBK") << " GBK " << QByteArray("GBK");
        QTest::newRow("Big5") << "big5" << QByteArray("Big5");
        QTest::newRow("unknown") << "no-such" << QByteArray();
    }
    void encodingNames()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, codec);
        // The automatic choice, blank names and unknown ones all give a null codec, compared here
        // as an empty name.
        QTextCodec* found = codecForEncodingName(name);
        QCOMPARE(found ? found->name() : QByteArray(), codec);
    }
};

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
