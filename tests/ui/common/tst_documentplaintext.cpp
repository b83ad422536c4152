/*
 * Checks that documentText gives back exactly the text that was set on a QTextDocument.
 */
#include "ui/common/documenttext.h"

#include <QTextDocument>
#include <QtTest>

using namespace vexalo;

// The exact text of a plain-text document.
class TestDocumentText : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one line") << "a";
        QTest::newRow("final line end") << "a\nb\n";
        QTest::newRow("blank lines") << "\n\n";
        // QTextDocument::toPlainText would turn this character into an ordinary space and the next
        // row's U+2028 into a line feed, so both rows demand another way of reading.
        QTest::newRow("no-break space") << QStringLiteral("a\u00A0b\n");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b");
        QTest::newRow("tabs and CJK") << QStringLiteral("\t中文\n");
    }
    void text()
    {
        QFETCH(QString, text);
        QTextDocument document;
        document.setPlainText(text);
        QCOMPARE(documentText(&document), text);
    }
};

QTEST_GUILESS_MAIN(TestDocumentText)
#include "tst_documentplaintext.moc"
