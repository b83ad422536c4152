/*
 * Checks which file suffixes are taken as text and which as images, by running two predicates over
 * tables of accepted and refused strings. Each row is named after its own suffix, so a failure
 * shows the string at fault.
 */
#include "duplicates/suffixes.h"

#include <QtTest>

using namespace vexalo::dupdetect;

class TestDupSuffixes : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("text");
        // Letter case, surrounding blanks (a tab included) and one leading dot must not matter.
        for (const char* yes : {"txt", ".txt", "TXT", " .Txt ", "qzm", ".QZM", "\tqzm"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        // Only one dot may be dropped, so "..txt" is refused, and the rest must match as a whole:
        // "myqzm" fails though it ends in "qzm".
        for (const char* no : {"", ".", "text", "tx", "..txt", "txt.", "myqzm", "png"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
    }
    void text()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, text);
        QCOMPARE(isTextSuffix(suffix), text);
    }

    void image_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("image");
        for (const char* yes : {"png", "jpg", "jpeg", "jpe", "jfif", "bmp", "gif", "tif", "tiff", "webp", "ico", "svg",
                                "ppm", "pgm", "pbm", "xbm", "xpm", ".PNG", " .Jpe ", "TIFF"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        for (const char* no : {"", ".", "..png", "wmf", "vsd", "tga", "heic", "txt", "pngx", "svgz"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
    }
    void image()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, image);
        QCOMPARE(isImageSuffix(suffix), image);
    }
};

QTEST_GUILESS_MAIN(TestDupSuffixes)
#include "tst_dupsuffixes.moc"
