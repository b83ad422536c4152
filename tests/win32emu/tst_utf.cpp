/*
 * Checks the UTF-8 and UTF-16 converters in both directions, using QString's own conversion as the
 * reference for valid text. Broken input must not fail or be dropped: it turns into U+FFFD, and
 * the tables fix how many of them appear.
 */
#include "tests/win32emu/wtext.h"
#include "win32emu/utf.h"

#include <QtTest>

using namespace win32emu;

class TestUtf : public QObject {
    Q_OBJECT

private slots:
    void validText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "/opt/vexalo";
        QTest::newRow("two bytes") << "Größe ß";
        QTest::newRow("cjk") << "文件夹/用户";
        QTest::newRow("emoji pair") << QString::fromUtf8("a\xF0\x9F\x98\x80z");
        QTest::newRow("highest") << QString::fromUcs4(U"\U0010FFFF");
        QTest::newRow("empty") << "";
        // The converter gets an explicit length, so a NUL is ordinary text and must not end the
        // string.
        QTest::newRow("nul inside") << QString(QChar(0)) + "x";
    }
    void validText()
    {
        QFETCH(QString, text);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(q(utf8ToUtf16(std::string_view(utf8.constData(), size_t(utf8.size())))), text);
        QCOMPARE(QByteArray::fromStdString(utf16ToUtf8(w(text))), utf8);
    }

    void invalidBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QChar r(0xFFFD);
        // The literal is split because "\x80b" would be read as one longer hex escape.
        QTest::newRow("stray continuation") << QByteArray("a\x80" "b") << QString("a") + r + "b";
        // A valid start that is cut short gives one U+FFFD for both bytes, while bytes that can
        // never begin a valid sequence, as in the rows below, give one each.
        QTest::newRow("cut at the end") << QByteArray("a\xE6\x96") << QString("a") + r;
        QTest::newRow("cut before ascii") << QByteArray("\xE6" "b") << QString(r) + "b";
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString(r) + r;
        QTest::newRow("surrogate encoded") << QByteArray("\xED\xA0\x80") << QString(r) + r + r;
        QTest::newRow("beyond range") << QByteArray("\xF4\x90\x80\x80") << QString(r) + r + r + r;
        QTest::newRow("ff") << QByteArray("\xFF") << QString(r);
    }
    void invalidBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(q(utf8ToUtf16(std::string_view(bytes.constData(), size_t(bytes.size())))), text);
    }

    void loneSurrogates()
    {
        const WString lone{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
        QCOMPARE(QByteArray::fromStdString(utf16ToUtf8(lone)), QByteArray("a\xEF\xBF\xBD" "b\xEF\xBF\xBD"));
    }

    void lowerCaseKeepsPositions()
    {
        // Only A to Z change; Ä stays, so offsets into the result still fit the original.
        QCOMPARE(q(asciiLower(u"/BASE:Ä文Z")), QStringLiteral("/base:Ä文z"));
    }
};

QTEST_GUILESS_MAIN(TestUtf)
#include "tst_utf.moc"
