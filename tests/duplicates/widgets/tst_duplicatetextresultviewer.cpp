/*
 * Checks the window that lists pairs of similar text passages: filling, sorting, locating a
 * passage in its file and saving a report. Tests build pairs by hand, show them through
 * shownViewer, which keeps the window in m_viewer, and then work on the table, the two panes and
 * the buttons through small finders that need that window to exist. Clicking a locate button opens
 * a preview dialog owned by the viewer, hands an image to the desktop or reports a missing file.
 * Prompts, opened URLs and the choice in a context menu are prepared before the action that needs
 * them, since that action does not return until they are answered.
 */
#include "duplicates/widgets/duplicatetextresultviewer.h"
#include "tests/core/testfiles.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/support/urlrecorder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::dupdetect;
using namespace vexalo::test;

namespace {

// twelvePairs reads entries 0 to 11 directly, so the list must keep at least twelve; lines wraps
// around at its end.
const QStringList kSentences{
    QStringLiteral("床前明月光，疑是地上霜。"), QStringLiteral("举头望明月，低头思故乡。"),
    QStringLiteral("白日依山尽，黄河入海流。"), QStringLiteral("欲穷千里目，更上一层楼。"),
    QStringLiteral("春眠不觉晓，处处闻啼鸟。"), QStringLiteral("夜来风雨声，花落知多少。"),
    QStringLiteral("红豆生南国，春来发几枝。"), QStringLiteral("愿君多采撷，此物最相思。"),
    QStringLiteral("千山鸟飞绝，万径人踪灭。"), QStringLiteral("孤舟蓑笠翁，独钓寒江雪。"),
    QStringLiteral("松下问童子，言师采药去。"), QStringLiteral("只在此山中，云深不知处。")};

// Line numbers in the text start at 0, like those in the pairs. Each line ends with a newline, so
// lines(40) gives forty lines and an empty block after them in a text editor.
QString lines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("第%1行 ").arg(i) + kSentences.at(i % kSentences.size()) + QLatin1Char('\n');
    return text;
}

// Twelve pairs between two text files of forty lines.
QVector<DuplicateTextPair> twelvePairs(const QString& fileA, const QString& fileB)
{
    // Left lines go up from 0 to 33 in steps of 3, right lines go down from 39 to 28, so sorting
    // by the right line reverses the original order.
    QVector<DuplicateTextPair> pairs;
    for (int i = 0; i < 12; ++i) {
        DuplicateTextPair p;
        p.textA = QStringLiteral("第%1行 ").arg(i * 3) + kSentences.at(i);
        p.lineA = i * 3;
        p.fileA = fileA;
        p.textB = QStringLiteral("第%1行 ").arg(39 - i) + kSentences.at(i);
        p.lineB = 39 - i;
        p.fileB = fileB;
        // 7 and 12 share no factor, so i * 7 % 12 takes the values 0 to 11 once each, out of
        // order: 0, 7, 2, 9 and so on. The similarities run from 0.80 to 0.965, which is listed as
        // 0.97, with no ties to blur the sort checks.
        p.similarity = 0.80 + 0.015 * ((i * 7) % 12);
        pairs << p;
    }
    return pairs;
}

DuplicateTextPair onePair(const QString& fileA, int lineA, const QString& fileB, int lineB)
{
    DuplicateTextPair p;
    p.textA = QStringLiteral("甲");
    p.fileA = fileA;
    p.lineA = lineA;
    p.textB = QStringLiteral("乙");
    p.fileB = fileB;
    p.lineB = lineB;
    p.similarity = 0.9;
    return p;
}

// Rows are read in their displayed order, so the result reflects the current sorting. Each cell
// must have an item.
QStringList column(QTableWidget* table, int c)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, c)->text();
    return texts;
}

// Chooses the entry text of the next context menu that opens, with the keyboard.
void chooseInNextMenu(const QString& text)
{
    // The menu blocks its caller while it is open, so this has to be called before the menu is
    // requested; the timer then fires inside the menu's own event loop.
    auto* poll = new QTimer;
    // The text is captured by value because the caller's string may be gone when the timer fires.
    QObject::connect(poll, &QTimer::timeout, [poll, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The timer is stopped before the key press, because the chosen entry may open a dialog
        // with another event loop in which the timer would fire again.
        poll->stop();
        poll->deleteLater();
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(5);
}

} // namespace

// The fixture files are written once and shared by all tests, while the viewer is made anew by
// shownViewer and destroyed after each test.
class TestDuplicateTextResultViewer : public QObject {
    Q_OBJECT

    std::unique_ptr<DuplicateTextResultViewer> m_viewer;
    FixtureFolder m_dir;
    QString m_fileA;
    QString m_fileB;
    QString m_five;

    // Results are set before the window is shown, which fillShowsTheFirstPair needs for its check
    // of the column width. An earlier viewer is destroyed here along with its previews.
    DuplicateTextResultViewer* shownViewer(const QVector<DuplicateTextPair>& pairs)
    {
        m_viewer = std::make_unique<DuplicateTextResultViewer>();
        m_viewer->setResults(pairs);
        if (!showAndWait(m_viewer.get()))
            qWarning("viewer not shown");
        return m_viewer.get();
    }
    QTableWidget* table() const { return m_viewer->findChild<QTableWidget*>(); }
    // The left (0) or right (1) text pane, in the order of their splitter.
    QPlainTextEdit* pane(int side) const
    {
        // Previews are children of the viewer too and hold a text edit of their own, so the panes
        // are looked up while no preview is open.
        auto* splitter = qobject_cast<QSplitter*>(m_viewer->findChild<QPlainTextEdit*>()->parentWidget());
        return qobject_cast<QPlainTextEdit*>(splitter->widget(side));
    }
    // The text includes the ampersand of the shortcut, as in "定位&L". Without a match the result is
    // null.
    QPushButton* button(const char* text) const
    {
        for (QPushButton* b : m_viewer->findChildren<QPushButton*>()) {
            if (b->text() == QString::fromUtf8(text))
                return b;
        }
        return nullptr;
    }
    QList<QDialog*> previews() const { return m_viewer->findChildren<QDialog*>(); }
    // A right click over the table.
    void requestTableMenu()
    {
        const QPoint at(20, 20);
        // The event goes to the viewport, as a real right click would, and carries both the local
        // and the screen position. sendEvent is synchronous, so the menu and what it starts are
        // finished when this returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, table()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(table()->viewport(), &event);
    }
    void clickHeader(int section)
    {
        QHeaderView* header = table()->horizontalHeader();
        // The middle of the section is clicked, because a press close to its edge would start a
        // resize instead of a sort.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    void initTestCase()
    {
        m_fileA = m_dir.put(QStringLiteral("左.txt"), lines(40).toUtf8());
        m_fileB = m_dir.put(QStringLiteral("右.qzm"), lines(40).toUtf8());
        // There is no newline at the end, so the file has exactly five blocks, 0 to 4.
        m_five = m_dir.put(QStringLiteral("five.txt"), "one\ntwo\nthree\nfour\nfive");
    }
    void cleanup() { m_viewer.reset(); }

    void fillShowsTheFirstPair()
    {
        DuplicateTextResultViewer* viewer = shownViewer(twelvePairs(m_fileA, m_fileB));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("当前文件图文查重:12项"));
        QCOMPARE(table()->rowCount(), 12);
        QCOMPARE(table()->currentRow(), 0);
        QCOMPARE(table()->item(0, 0)->text(), QStringLiteral("第0行 床前明月光，疑是地上霜。"));
        QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("0.80"));
        QCOMPARE(table()->item(0, 2)->text(), QStringLiteral("0"));
        QCOMPARE(table()->item(0, 3)->text(), QStringLiteral("39"));
        QCOMPARE(viewer->findChildren<QPlainTextEdit*>().size(), 2);
        QCOMPARE(pane(0)->toPlainText(), QStringLiteral("第0行 床前明月光，疑是地上霜。"));
        QCOMPARE(pane(1)->toPlainText(), QStringLiteral("第39行 床前明月光，疑是地上霜。"));
        // The tooltip carries the path and the line number counted from 0, as stored in the pair.
        QCOMPARE(button("定位&L")->toolTip(), m_fileA + QStringLiteral(" 行:0"));
        QCOMPARE(button("定位&R")->toolTip(), m_fileB + QStringLiteral(" 行:39"));

        table()->setCurrentCell(3, 0);
        QCOMPARE(pane(0)->toPlainText(), QStringLiteral("第9行 欲穷千里目，更上一层楼。"));
        QCOMPARE(button("定位&R")->toolTip(), m_fileB + QStringLiteral(" 行:36"));
        QCOMPARE(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Filled before it was shown, the text column still takes half the table.
        QCOMPARE(table()->columnWidth(0), table()->width() / 2);
        QVERIFY(table()->width() > 300);
    }

    // Results that come back empty leave nothing of the earlier pair in the panes or the buttons.
    void emptyResultsClearTheEarlierPair()
    {
        DuplicateTextResultViewer* viewer = shownViewer(twelvePairs(m_fileA, m_fileB));
        QVERIFY(!pane(0)->toPlainText().isEmpty());
        viewer->setResults({});
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("当前文件图文查重:0项"));
        QCOMPARE(pane(0)->toPlainText(), QString());
        QCOMPARE(pane(1)->toPlainText(), QString());
        QCOMPARE(button("定位&L")->toolTip(), QString());
        QCOMPARE(button("定位&R")->toolTip(), QString());
    }

    // Header clicks: ascending, then descending, per column; a new fill starts unsorted again.
    void headerClicksSort()
    {
        DuplicateTextResultViewer* viewer = shownViewer(twelvePairs(m_fileA, m_fileB));
        clickHeader(1);
        QStringList ascending = column(table(), 1);
        QCOMPARE(ascending.first(), QStringLiteral("0.80"));
        QCOMPARE(ascending.last(), QStringLiteral("0.97"));
        // Comparing as text is enough here, since the values all have the form 0.xx and equal
        // length.
        QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
        // After sorting, the first displayed row is current and the panes show its pair, so the
        // lookup has to follow the displayed order and not the order of the input.
        QCOMPARE(table()->currentRow(), 0);
        QCOMPARE(pane(0)->toPlainText(), table()->item(0, 0)->text());
        clickHeader(1);
        QCOMPARE(column(table(), 1).first(), QStringLiteral("0.97"));
        QCOMPARE(pane(0)->toPlainText(), table()->item(0, 0)->text());
        clickHeader(3);
        // The first click on another column sorts upwards again: the smallest right line is 39 -
        // 11 = 28.
        QCOMPARE(column(table(), 3).first(), QStringLiteral("28"));
        // Had the earlier sorting survived the refill, the next click would be the second on
        // column 3 and would put 39 first.
        viewer->setResults(twelvePairs(m_fileA, m_fileB));
        clickHeader(3);
        QCOMPARE(column(table(), 3).first(), QStringLiteral("28"));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("当前文件图文查重:12项"));
    }

    void locate_data()
    {
        QTest::addColumn<QString>("file");  // fixture name, "" for an empty path, "gone" for a missing one
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("outcome");  // box, url or the highlighted block
        // Lines count from 0 and are limited to the blocks of the file: in five lines, 7 becomes
        // block 4 and -2 becomes block 0.
        QTest::newRow("line past the end") << "five.txt" << 7 << "block 4";
        QTest::newRow("negative line") << "five.txt" << -2 << "block 0";
        QTest::newRow("inside") << "five.txt" << 2 << "block 2";
        // An empty document still has one block, so there is a line to mark.
        QTest::newRow("empty file") << "empty.txt" << 3 << "block 0";
        QTest::newRow("image") << "a.png" << 3 << "url";
        QTest::newRow("missing") << "gone" << 1 << "box";
        QTest::newRow("empty path") << "" << 1 << "box";
        // A folder exists but is not a file, so it is reported like a missing one.
        QTest::newRow("folder") << "folder" << 1 << "box";
    }
    void locate()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, outcome);
        FixtureFolder dir;
        dir.put(QStringLiteral("five.txt"), "one\ntwo\nthree\nfour\nfive");
        dir.put(QStringLiteral("empty.txt"), "");
        dir.put(QStringLiteral("folder/x.txt"), "x");
        QImage picture(3, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(dir.path(QStringLiteral("a.png")), "PNG"));
        const QString path = file.isEmpty() ? QString() : dir.path(file);

        // The path under test is on the right side; the left side only completes the pair.
        DuplicateTextResultViewer* viewer = shownViewer({onePair(m_fileA, 0, path, line)});
        UrlRecorder urls;
        ScriptedPrompts prompts;
        if (outcome == QLatin1String("box"))
            prompts.answer(QStringLiteral("提示"), QStringLiteral("文件不存在：") + path, okButtonText());
        QTest::mouseClick(button("定位&R"), Qt::LeftButton);

        QCOMPARE(urls.paths(), outcome == QLatin1String("url") ? QStringList{path} : QStringList());
        if (!outcome.startsWith(QLatin1String("block"))) {
            QCOMPARE(previews().size(), 0);
            return;
        }
        QCOMPARE(previews().size(), 1);
        QDialog* preview = previews().first();
        // The title corrects only a negative line: asking for 7 in the file of five lines still
        // reads 7, although block 4 is marked.
        QCOMPARE(preview->windowTitle(), path + QStringLiteral(" - 行 ") + QString::number(std::max(0, line)));
        QVERIFY(preview->isVisible());
        QVERIFY(preview->testAttribute(Qt::WA_DeleteOnClose));
        auto* text = preview->findChild<QPlainTextEdit*>();
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        const QList<QTextEdit::ExtraSelection> marks = text->extraSelections();
        QCOMPARE(marks.size(), 1);
        // mid(6) drops "block " and leaves the number.
        const QTextBlock block = text->document()->findBlockByNumber(outcome.mid(6).toInt());
        QCOMPARE(marks.first().cursor.position(), block.position());
        // A full-width mark covers the line of a cursor that has no selection, so both the mark
        // and the text cursor sit at the start of the block.
        QVERIFY(!marks.first().cursor.hasSelection());
        QVERIFY(marks.first().format.property(QTextFormat::FullWidthSelection).toBool());
        QCOMPARE(marks.first().format.background().color(), QColor(255, 235, 150));
        QCOMPARE(text->textCursor().position(), block.position());
        QVERIFY(!text->textCursor().hasSelection());
        // The mark runs across the whole width of the pane, past the end of the text.
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        const QRect marked = text->cursorRect(text->textCursor());
        const QImage shot = text->viewport()->grab().toImage();
        // The lines are short or empty, so the middle and the right end of the viewport both lie
        // past the text.
        const int y = marked.center().y();
        QCOMPARE(QColor(shot.pixel(shot.width() - 3, y)), QColor(255, 235, 150));
        QCOMPARE(QColor(shot.pixel(shot.width() / 2, y)), QColor(255, 235, 150));
        Q_UNUSED(viewer);
    }

    // Every click opens one more preview; a closed one goes, and the rest go with the viewer.
    void previewsBelongToTheViewer()
    {
        shownViewer({onePair(m_five, 1, m_fileB, 30)});
        QTest::mouseClick(button("定位&L"), Qt::LeftButton);
        QTest::mouseClick(button("定位&R"), Qt::LeftButton);
        QTest::mouseClick(button("定位&R"), Qt::LeftButton);
        // A QPointer turns null when its dialog is destroyed, which a plain pointer could not
        // show.
        QList<QPointer<QDialog>> open;
        for (QDialog* d : previews())
            open << d;
        QCOMPARE(open.size(), 3);
        // A line far down a long file is scrolled into view.
        QPlainTextEdit* longText = open.last()->findChild<QPlainTextEdit*>();
        QTRY_VERIFY(longText->viewport()->rect().contains(longText->cursorRect().center()));
        QVERIFY(longText->verticalScrollBar()->value() > 0);
        saveScreenshot(open.last(), QStringLiteral("preview"));
        open.first()->close();
        // Closing deletes the dialog later from the event loop, so this has to wait; destroying
        // the viewer deletes its children at once, and the checks after it need no wait.
        QTRY_VERIFY(open.first().isNull());
        m_viewer.reset();
        QVERIFY(open.at(1).isNull());
        QVERIFY(open.at(2).isNull());
    }

    void saveThroughTheContextMenu()
    {
        DuplicateTextResultViewer* viewer = shownViewer(twelvePairs(m_fileA, m_fileB));
        FixtureFolder out;
        // The target exists already, so the save has to replace its contents.
        const QString target = out.put(QStringLiteral("old.txt"), "old");
        ScriptedPrompts prompts;
        prompts.answerFiles(QStringLiteral("保存结果"), {target});
        chooseInNextMenu(QStringLiteral("保存结果"));
        requestTableMenu();

        QCOMPARE(prompts.records().size(), 1);
        const PromptRecord& asked = prompts.records().first();
        QCOMPARE(asked.kind, PromptKind::SaveFile);
        // The suggested name is the window title with the colon turned into an underscore, plus
        // ".txt".
        QCOMPARE(asked.directory, QStringLiteral("当前文件图文查重_12项.txt"));
        QCOMPARE(asked.filter, QStringLiteral("文本文件 (*.txt *.qzm);;全部文件类型 (*)"));
        const QByteArray saved = testfiles::get(target);
        // The report starts with the UTF-8 byte order mark, followed by the number of the first
        // pair, counted from 1.
        QVERIFY(saved.startsWith("\xEF\xBB\xBF#1 \xE2\x80\x94 "));
        // Each pair takes six line ends, all CR LF: 12 * 6 = 72.
        QCOMPARE(saved.count("\r\n"), 12 * 6);
        Q_UNUSED(viewer);
    }

    // A report that cannot be written says so and leaves the old file as it was.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        // No room beside the name for the temporary file of an atomic write.
        QTest::newRow("old file, no temporary") << QString(250, QLatin1Char('r'));
        QTest::newRow("missing folder") << "no/such/folder/r.txt";
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, name);
        shownViewer({onePair(m_fileA, 0, m_fileB, 1)});
        FixtureFolder out;
        const QString target = out.path(name);
        // The row with slashes has no folder to hold a file, so an old file is prepared only for
        // the plain name.
        const bool old = !name.contains(QLatin1Char('/'));
        if (old)
            out.put(name, "old bytes");
        ScriptedPrompts prompts;
        prompts.answerFiles(QStringLiteral("保存结果"), {target});
        prompts.answer(QStringLiteral("提示"), QStringLiteral("保存文件失败：") + target, okButtonText());
        chooseInNextMenu(QStringLiteral("保存结果"));
        requestTableMenu();
        QCOMPARE(prompts.records().size(), 2);
        // get gives "<missing>" for a file that is not there, which shows that nothing was
        // created.
        QCOMPARE(testfiles::get(target), old ? QByteArray("old bytes") : QByteArray("<missing>"));
        // The count also catches a temporary file left behind beside the target.
        QCOMPARE(QDir(out.path(QString())).entryList(QDir::Files).size(), old ? 1 : 0);
    }

    void cancelledSaveWritesNothing()
    {
        // Without results the menu still offers to save, and the suggested name says 0.
        shownViewer({});
        ScriptedPrompts prompts;
        prompts.cancel(QStringLiteral("保存结果"));
        chooseInNextMenu(QStringLiteral("保存结果"));
        requestTableMenu();
        // A single record means that cancelling raises no failure message.
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records().first().directory, QStringLiteral("当前文件图文查重_0项.txt"));
    }

    void look()
    {
        DuplicateTextResultViewer* viewer = shownViewer(twelvePairs(m_fileA, m_fileB));
        table()->setCurrentCell(4, 0);
        QTest::mouseClick(button("定位&L"), Qt::LeftButton);
        QCOMPARE(previews().size(), 1);
        QDialog* preview = previews().first();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        saveScreenshot(viewer, QStringLiteral("viewer"));
        saveScreenshot(preview, QStringLiteral("preview"));
    }
};

// As the class with Q_OBJECT is defined in a .cpp file, its moc output is included below the
// definition.
VX_GUI_TEST_MAIN(TestDuplicateTextResultViewer)
#include "tst_duplicatetextresultviewer.moc"
