/*
 * Tests how files become the text items of a duplicate search: plain text is split into lines and
 * sentences, .qzm files go through their own parser, and the figures of the latter join the image
 * list. The collecting functions append to lists owned by the caller, so some slots start with a
 * filled list to see that it survives. A last slot covers the exclusion data, which keeps
 * sentences, the raw text and images side by side. Files are written to a temporary folder as the
 * slots need them.
 */
#include "duplicates/textsegments.h"
#include "fixturedir.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QtTest>

using namespace vexalo::dupdetect;

namespace {

// Segments as "line|text".
QStringList described(const QVector<DuplicateTextPair>& items)
{
    QStringList out;
    for (const DuplicateTextPair& s : items)
        out << QStringLiteral("%1|%2").arg(s.lineA).arg(s.textA);
    return out;
}

} // namespace

class TestTextSegments : public QObject {
    Q_OBJECT

    FixtureDir m_dir;

    // The slots use the returned string as the path of the new file.
    QString write(const QString& name, const QByteArray& bytes) { return m_dir.write(name, bytes); }

private slots:
    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blank lines counted") << "甲\n\n乙" << QStringList{"0|甲", "2|乙"};
        QTest::newRow("CR LF is one break") << "甲\r\n乙\r\n" << QStringList{"0|甲", "1|乙"};
        QTest::newRow("lone CR") << "甲\r乙\r\r丙" << QStringList{"0|甲", "1|乙", "3|丙"};
        QTest::newRow("LF CR is two breaks") << "甲\n\r乙" << QStringList{"0|甲", "2|乙"};
        QTest::newRow("full stop and TAB") << QStringLiteral("甲。乙\t丙") << QStringList{"0|甲", "0|乙", "0|丙"};
        QTest::newRow("untrimmed pieces") << QStringLiteral("  甲 。 乙") << QStringList{"0|  甲 ", "0| 乙"};
        QTest::newRow("spaces only") << "   \n\t \t" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("full stops only") << QStringLiteral("。。。") << QStringList{};
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // One default item stands in the list beforehand, so a split that cleared the list would
        // be noticed by the count.
        QVector<DuplicateTextPair> items{DuplicateTextPair()};
        splitPlainTextItems(text, QStringLiteral("some/file.txt"), items);
        QCOMPARE(items.size(), expected.size() + 1);  // appended after what was there
        items.removeFirst();
        QCOMPARE(described(items), expected);
        for (const DuplicateTextPair& s : items) {
            QCOMPARE(s.fileA, QStringLiteral("some/file.txt"));
            QCOMPARE(s.reservedA, -1);
            QVERIFY(s.textB.isEmpty() && s.fileB.isEmpty() && s.lineB == -1 && s.reservedB == -1);
            QCOMPARE(s.similarity, 0.0);
        }
    }

    // Which files are read as .qzm documents, and that paths stay as listed.
    void collectBySuffix()
    {
        const QByteArray doc = "# 标题\n正文一。正文二\n";
        const QString upper = write(QStringLiteral("a.QZM"), doc);
        const QString my = write(QStringLiteral("b.myqzm"), doc);
        const QString notes = write(QStringLiteral("notes.txt"), doc);
        // A second spelling of the same file. It has to come back as given, not made absolute.
        const QString relative = QDir(QDir::currentPath()).relativeFilePath(notes);
        QVector<DuplicateTextPair> items;
        QStringList images{QStringLiteral("first.png")};
        // The missing file adds nothing and does not stop the files after it. The minimum of -1
        // lets the short .qzm sentences through.
        collectTextItems({upper, my, notes, m_dir.filePath(QStringLiteral("missing.txt")), relative}, -1, items, images);
        QStringList got;
        for (const DuplicateTextPair& s : items)
            got << QFileInfo(s.fileA).fileName() + QLatin1Char('|') + QString::number(s.lineA) + QLatin1Char('|') + s.textA;
        // Identical bytes give different items: as .qzm the heading loses its "#", as plain text
        // "# 标题" stays whole.
        QCOMPARE(got, (QStringList{"a.QZM|0|标题", "a.QZM|1|正文一", "a.QZM|1|正文二", "b.myqzm|0|标题", "b.myqzm|1|正文一",
                                   "b.myqzm|1|正文二", "notes.txt|0|# 标题", "notes.txt|1|正文一", "notes.txt|1|正文二",
                                   "notes.txt|0|# 标题", "notes.txt|1|正文一", "notes.txt|1|正文二"}));
        QCOMPARE(items.last().fileA, relative);
        QCOMPARE(images, QStringList{QStringLiteral("first.png")});
    }

    // .qzm segments are filtered by the minimum length and trimmed; figures join the images.
    void collectQzm()
    {
        write(QStringLiteral("fig.png"), "x");
        // "  短句" has 4 characters and is dropped; the second sentence has 17, one more than the
        // minimum of 16.
        const QString doc = write(QStringLiteral("doc.qzm"), "  短句。一二三四五六七八九十甲乙丙丁戊己庚\n@fig fig.png\n");
        QVector<DuplicateTextPair> items;
        QStringList images;
        collectTextItems({doc}, 16, items, images);
        QCOMPARE(described(items), QStringList{QStringLiteral("0|一二三四五六七八九十甲乙丙丁戊己庚")});
        QCOMPARE(images, QStringList{m_dir.filePath(QStringLiteral("fig.png"))});
    }

    // UTF-16LE with a byte-order mark and UTF-8 without one give the same segments.
    void encodings()
    {
        const QString text = QStringLiteral("第一句。第二句\r\n第三句\t第四句\n");
        // FF FE is the UTF-16LE byte-order mark.
        QByteArray utf16 = QByteArrayLiteral("\xFF\xFE");
        utf16 += QTextCodec::codecForName("UTF-16LE")->fromUnicode(text);
        const QString a = write(QStringLiteral("u16.txt"), utf16);
        const QString b = write(QStringLiteral("u8.txt"), text.toUtf8());
        QVector<DuplicateTextPair> x, y;
        QStringList images;
        collectTextItems({a}, 0, x, images);
        collectTextItems({b}, 0, y, images);
        QCOMPARE(described(x), described(y));
        // Two lines of two pieces each. The count keeps two equally empty results from passing.
        QCOMPARE(x.size(), 4);
    }

    void exclusions()
    {
        write(QStringLiteral("ex.png"), "x");
        const QString one = write(QStringLiteral("ex1.txt"), "甲乙。 \n丙\r丁\t戊");
        const QString two = write(QStringLiteral("ex2.qzm"), "# 名\n  长长长长长长长长长长长长长长长长长。短\n@fig ex.png\n");
        const ExclusionData data = collectExclusions({one, m_dir.filePath(QStringLiteral("gone.txt")), two},
                                                     {QStringLiteral("x.jpg")}, 16);
        // The minimum of 16 applies to the .qzm file, where 短 is dropped but the heading name is
        // kept. Pieces of the plain file stay at any length, even the single blank behind 乙.
        QCOMPARE(data.sentences, (QStringList{"甲乙", " ", "丙", "丁", "戊", "名", "  长长长长长长长长长长长长长长长长长"}));
        // The raw contents are joined in list order with nothing between them, so 戊 runs straight
        // into "# 名". Short sentences and the figure line remain in this text.
        QCOMPARE(data.text, QStringLiteral("甲乙。 \n丙\r丁\t戊# 名\n  长长长长长长长长长长长长长长长长长。短\n@fig ex.png\n"));
        // The images passed in come first, then the figures found in the documents.
        QCOMPARE(data.images, (QStringList{QStringLiteral("x.jpg"), m_dir.filePath(QStringLiteral("ex.png"))}));
    }
};

QTEST_GUILESS_MAIN(TestTextSegments)
#include "tst_textsegments.moc"
