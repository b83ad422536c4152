// The text page's hex, document and structured modes over real files: the dumps and their cap
// note, unreadable sides, document text and the Word/WPS button, structured mode on and off with
// its undo, formatting, the encoding switch and the save prompt in the structured view.
#include "core/structured/structurednormalizer.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/text/docxfixture.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/text/fakeoffice.h"
#include "tests/ui/text/textpagefixture.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/diffgutter.h"
#include "ui/text/filewritability.h"
#include "ui/text/hexdump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

QString status(const TextCompareWidget& page)
{
    return page.statusLabel()->text();
}

// Counts the change blocks only. Entries of hunks() with isChange false are left out, so tests can
// expect 0 for two equal sides without caring what else the list holds.
int blocks(const TextCompareWidget& page)
{
    // count_if returns a signed difference type; the cast gives the callers an int to compare with
    // plain int literals in QCOMPARE.
    return int(std::count_if(page.hunks().cbegin(), page.hunks().cend(), [](const DiffHunk& h) { return h.isChange; }));
}

std::unique_ptr<TextCompareWidget> openHex(const QString& left, const QString& right)
{
    return openPage(left, right, QSize(1000, 560), TextCompareMode::Hex);
}

// The typing tests rely on this layout: position 2 is just behind "{\n", so a member line inserted
// there keeps the JSON valid.
const QByteArray kLeftJson = "{\n  \"name\": \"vexalo\",\n  \"tags\": [\"diff\", \"merge\"],\n  \"size\": 3\n}\n";
// The same content in another key order and layout.
const QByteArray kRightJson = "{\"size\":3,\n\"tags\":[\"diff\",\"merge\"],    \"name\":\"vexalo\"}\n";

// Built during static initialisation, which follows the order of definition within one source
// file, so it must stay below kLeftJson. It also serves as the expected text of the right side,
// because both inputs normalise to the same result. The structured view shows exactly this text,
// while formatting a side yields it plus a final "\n", which those tests add themselves.
const QString kCanonicalLeft = normalizeJson(QString::fromUtf8(kLeftJson)).text;

} // namespace

// Qt Test calls the private slots one after another, and a slot named with _data supplies the rows
// for the test of the same name. Each test makes its own FixtureFolder and opens its own pages on
// files in it, so no test needs another to have run. All but modesLook set zh_CN, because they
// compare literal Chinese texts.
class TestTextCompareModes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also after one that a failed check left early.
    // The writability probe is global, so without the reset the probe from
    // formattingSkipsReadOnlySide would go on marking every later a.json as read-only.
    void cleanup() { setFileWritabilityProbe({}); }

    // ---- hex ----

    void hexPageShowsBothDumps()
    {
        // The expected status and pane texts are Chinese, so the language is set before the page
        // is created. The object is named so that it lives until the end of the test, and it is
        // destroyed after the page.
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        QByteArray left(40, 'a');
        QByteArray right = left;
        // Byte 20 lies in row 20 / 16 = 1, the middle one of the three rows that 40 bytes fill (16
        // + 16 + 8). A single differing byte must therefore mark exactly one whole row.
        right[20] = '\x01';
        auto page = openHex(dir.put("a.bin", left), dir.put("b.bin", right));
        QVERIFY(page->isHexMode());
        // Rows never wrap, whatever the view option says.
        page->setWordWrap(true);
        QCOMPARE(page->leftPane()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!page->wordWrap());
        // The expected text comes from hexDump itself, so this checks that the page shows the dump
        // unaltered; it does not pin the layout of a row.
        QCOMPARE(page->leftText(), hexDump(left));
        QCOMPARE(page->rightText(), hexDump(right));
        QVERIFY(page->leftPane()->isReadOnly());
        QVERIFY(page->rightPane()->isReadOnly());
        QVERIFY(!page->contextPanel()->isVisible());
        QVERIFY(!page->leftHighlighter());
        QCOMPARE(status(*page), QString("十六进制视图（只读，每行 16 字节）"));
        // Row 1 (bytes 16..31) differs and nothing else.
        QCOMPARE(blocks(*page), 1);
        // The block count checked just before ensures that find_if finds an entry, so the iterator
        // can be dereferenced.
        const auto change = std::find_if(page->hunks().cbegin(), page->hunks().cend(), [](const DiffHunk& h) { return h.isChange; });
        // Rows are counted from 0 and the end is exclusive: start 1 and end 2 mean the second row
        // alone.
        QCOMPARE(change->leftStart, 1);
        QCOMPARE(change->leftEnd, 2);
        // Nothing to save, no prompt.
        QVERIFY(page->promptSaveChanges(nullptr));
        QVERIFY(!page->structuredCheck()->isVisible());
    }

    // A pair that differs only past the first 4 MiB: no blocks, and every run says what was compared.
    void hexCapNoteOnEveryRun()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // One byte above the cap: 4194304 + 1 = 4194305 bytes.
        QByteArray bytes(int(4 * 1024 * 1024) + 1, 'q');
        const QString left = dir.put("a.bin", bytes);
        // Index 4194304 is the last byte and the first one beyond the cap, so the compared parts
        // of the two files stay identical.
        bytes[int(4 * 1024 * 1024)] = 'r';
        const QString right = dir.put("b.bin", bytes);
        const QString note = "两侧文件都超过 4 MiB，只比较了各自的前 4 MiB";
        auto page = openHex(left, right);
        // The capped part gives 4194304 / 16 = 262144 rows, and the document holds one block more
        // than that.
        QCOMPARE(page->leftPane()->document()->blockCount(), 262145);
        QCOMPARE(blocks(*page), 0);
        QVERIFY2(status(*page).contains(note), qPrintable(status(*page)));
        // A new run writes the status line afresh. The check wants the block count at the start
        // and the note still in the same line, so a run that replaced the note would fail here.
        page->runDiff();
        QVERIFY2(status(*page).startsWith("差异块: 0") && status(*page).contains(note), qPrintable(status(*page)));
        page->reloadFromFiles();
        QVERIFY(status(*page).contains(note));

        // One side cut: the note names it; a pair under the cap has no note.
        dir.put("a.bin", "short");
        // The left file now has 5 bytes while the right one still has 4194305, so the wording has
        // to change from both sides to the right side only.
        page->reloadFromFiles();
        QVERIFY2(status(*page).contains("右侧文件超过 4 MiB"), qPrintable(status(*page)));
        QVERIFY(!status(*page).contains("左侧文件超过"));
        // Going to a difference keeps the note too.
        QTRY_VERIFY2(status(*page).startsWith("差异 #1 / "), qPrintable(status(*page)));
        // The check above polls because the jump to the first difference may come after
        // reloadFromFiles has returned. Only once the status has its "差异 #1 / " form does looking
        // for the note prove anything about that form.
        QVERIFY(status(*page).contains("右侧文件超过 4 MiB"));
        page->nextDiff();
        QVERIFY(status(*page).contains("右侧文件超过 4 MiB"));
        dir.put("b.bin", "short");
        page->reloadFromFiles();
        // Searching for the bare "4 MiB" rules out the wording for both sides as well as the one
        // for a single side.
        QVERIFY(!status(*page).contains("4 MiB"));
    }

    // A side that cannot be opened says so; two of them never compare equal, nor one with an empty file.
    void hexUnreadableSides()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // Writing a file below it creates the directory "folder". Its path exists but cannot be
        // read as a file, which is a different failure from the missing path below.
        dir.put("folder/inner", "x");
        const QString folder = dir.path("folder");
        // path() is used here instead of put(), so the name is known but no file is created.
        const QString missing = dir.path("missing.bin");
        const QString empty = dir.put("empty.bin", QByteArray());
        {
            auto page = openHex(folder, empty);
            QCOMPARE(page->leftText(), QString("（无法打开: %1）").arg(folder));
            QCOMPARE(page->rightText(), QString("（空文件）"));
            // Neither side has a byte to dump. The difference comes from the placeholder lines,
            // which say "cannot open" on one side and "empty file" on the other.
            QCOMPARE(blocks(*page), 1);
        }
        {
            auto page = openHex(folder, missing);
            QCOMPARE(page->rightText(), QString("（无法打开: %1）").arg(missing));
            // The placeholder contains the path, so two unreadable sides give two different lines
            // and count as one block.
            QCOMPARE(blocks(*page), 1);
        }
    }

    // ---- document ----

    void documentPagePair()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("a.docx", docx(paragraphs({"First", "Second", "Third"})));
        const QString right = dir.put("b.docx", docx(paragraphs({"First", "Changed", "Third"})));
        auto page = openPage(left, right, QSize(1000, 560), TextCompareMode::Document);
        QVERIFY(page->isDocumentMode());
        // Paragraphs are joined by a line break with none after the last, so each paragraph is one
        // line for the comparison and only the second one differs.
        QCOMPARE(page->leftText(), QString("First\nSecond\nThird"));
        QCOMPARE(page->rightText(), QString("First\nChanged\nThird"));
        QCOMPARE(blocks(*page), 1);
        QVERIFY(page->leftPane()->isReadOnly() && page->rightPane()->isReadOnly());
        QVERIFY(!page->contextPanel()->isVisible());
        QCOMPARE(status(*page), QString("文档文本比较（只读）"));
        QVERIFY(page->promptSaveChanges(nullptr));
        // No Word or WPS on this system: no button, and the command does nothing.
        QVERIFY(!page->canCompareInOffice());
        QVERIFY(!page->officeButton()->isVisible());
        // No check follows: the call only has to return while no Office program is available.
        page->compareInOffice();
    }

    // An empty extraction shows what went wrong and is compared like any text.
    void documentWithoutText()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // One empty paragraph: the document has a body, but extraction yields no text from it.
        const QString left = dir.put("blank.docx", docx("<w:p/>"));
        const QString right = dir.put("b.docx", docx(paragraphs({"Text"})));
        auto page = openPage(left, right, QSize(1000, 560), TextCompareMode::Document);
        // The message is pinned at its start, with the file name on the second line, and at its
        // closing hint; the wording in between is left open.
        QVERIFY(page->leftText().startsWith("（无法从文档提取文本）\nblank.docx"));
        QVERIFY(page->leftText().endsWith("旧版 .doc 请另存为 .docx。"));
        // The message has several lines against the single line "Text", so the test asks for a
        // difference but not for an exact number of blocks.
        QVERIFY(blocks(*page) >= 1);
    }

    void officeButton_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("shown");
        // The test writes docx bytes into the files of all rows, whatever their names. The rows
        // differ in the file names alone, so the expected result hangs on the extensions.
        QTest::newRow("docx pair") << "a.docx" << "b.docx" << true;
        QTest::newRow("docx and pdf") << "a.docx" << "b.pdf" << false;
        QTest::newRow("odt pair") << "a.odt" << "b.odt" << false;
    }
    // With Word there the button shows for Word pairs only; a failure warns and changes nothing.
    void officeButton()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, shown);
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString l = dir.put(left, docx(paragraphs({"one"})));
        const QString r = dir.put(right, docx(paragraphs({"two"})));
        // Declared before the page, which gets a pointer to it, so it is destroyed after the page.
        UnstartableOffice office;
        office.registered << "Word.Application";
        auto page = openPage(l, r, QSize(1000, 560), TextCompareMode::Document, &office);
        QCOMPARE(page->officeButton()->isVisible(), shown);
        QCOMPARE(page->canCompareInOffice(), shown);
        if (!shown)
            return;
        // A reload decides again.
        office.registered.clear();
        // Clearing or filling the registered list does not reach the button by itself; each reload
        // asks again, which is why both directions are tried with one page.
        page->reloadFromFiles();
        QVERIFY(!page->officeButton()->isVisible());
        office.registered << "Word.Application";
        page->reloadFromFiles();
        QVERIFY(page->officeButton()->isVisible());
        const QString before = page->leftText();
        {
            ScriptedPrompts prompts;
            // The answer is set up before the click because the prompt opens while the click is
            // being handled, and the record is checked right after it.
            prompts.answer("Word 比较", "未检测到可用的 Office 程序", okButtonText());
            QTest::mouseClick(page->officeButton(), Qt::LeftButton);
            QCOMPARE(prompts.records().size(), 1);
        }
        // A single entry for the whole test: opening the page and both reloads found out whether
        // Word is there without trying to create it, and the click tried once.
        QCOMPARE(office.created, QStringList{"Word.Application"});
        QCOMPARE(page->leftText(), before);
    }

    // ---- structured ----

    void structuredControlsForPair_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QByteArray>("leftBytes");
        QTest::addColumn<QByteArray>("rightBytes");
        QTest::addColumn<QString>("checkText");  // empty: no check box
        QTest::newRow("json pair") << "a.json" << "b.json" << kLeftJson << kRightJson << "结构化比较（JSON）";
        // Each side alone has a known format, but the two differ, so neither the check box nor the
        // format button appears.
        QTest::newRow("json and xml") << "a.json" << "b.xml" << kLeftJson << QByteArray("<a/>") << "";
        // With a .txt name the content decides: text in braces is offered as JSON.
        QTest::newRow("txt pair with braces") << "a.txt" << "b.txt" << kLeftJson << kRightJson << "结构化比较（JSON）";
        // The same bytes as in the next row. YAML content in .txt files is not enough to bring up
        // the controls; the file names must say YAML, and .yaml and .yml count as the same format.
        QTest::newRow("txt pair of YAML") << "a.txt" << "b.txt" << QByteArray("a: 1\n") << QByteArray("a: 2\n") << "";
        QTest::newRow("yaml pair") << "a.yaml" << "b.yml" << QByteArray("a: 1\n") << QByteArray("a: 2\n")
                                   << "结构化比较（YAML）";
    }
    void structuredControlsForPair()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QByteArray, leftBytes);
        QFETCH(QByteArray, rightBytes);
        QFETCH(QString, checkText);
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put(left, leftBytes), dir.put(right, rightBytes));
        QCOMPARE(page->structuredCheck()->isVisible(), !checkText.isEmpty());
        QCOMPARE(page->formatButton()->isVisible(), !checkText.isEmpty());
        if (!checkText.isEmpty()) {
            QCOMPARE(page->structuredCheck()->text(), checkText);
            QVERIFY(page->structuredCheck()->toolTip().startsWith("按结构比较 " + structuredFormatName(page->structuredFormat())));
            const QList<QAction*> entries = page->formatButton()->menu()->actions();
            // The order matters beyond the labels: formattingSides triggers the entry at index 1
            // and expects the right side to be formatted.
            QCOMPARE(entries.size(), 3);
            QCOMPARE(entries.at(0)->text(), QString("格式化左侧"));
            QCOMPARE(entries.at(1)->text(), QString("格式化右侧"));
            QCOMPARE(entries.at(2)->text(), QString("格式化两侧"));
        }
    }

    // Key order and indentation only: the text status carries the note; the structured view has no block.
    void structuredOnAndOff()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.json", kLeftJson), dir.put("b.json", kRightJson));
        QVERIFY(blocks(*page) > 0);
        QVERIFY2(status(*page).contains("结构相同（仅格式/顺序/注释差异）"), qPrintable(status(*page)));
        // Created after the page is open, so signals from loading are not counted: switching on
        // gives 1 and switching off gives 2.
        QSignalSpy changed(page.get(), &TextCompareWidget::structuredCompareChanged);
        page->structuredCheck()->setChecked(true);
        QVERIFY(page->isStructuredCompare());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page->leftText(), kCanonicalLeft);
        QCOMPARE(page->rightText(), kCanonicalLeft);
        QCOMPARE(blocks(*page), 0);
        QVERIFY(page->leftPane()->isReadOnly() && page->rightPane()->isReadOnly());
        QVERIFY(!page->contextPanel()->isVisible());
        QVERIFY(page->leftGutter()->hunks().isEmpty());
        // The canonical text has no final line break, so the number of lines is the number of
        // breaks plus one. Both %1 in the expected status take this value, as the two panes show
        // the same text.
        const int lines = kCanonicalLeft.count('\n') + 1;
        QCOMPARE(status(*page), QString("结构化比较（JSON，只读）：差异块 0  |  左 %1 行 / 右 %1 行").arg(lines));
        // Putting the canonical text into the panes must not count as an edit, or leaving the view
        // would look like unsaved work.
        QVERIFY(!page->isLeftModified() && !page->isRightModified());

        page->structuredCheck()->setChecked(false);
        QVERIFY(!page->isStructuredCompare());
        QCOMPARE(changed.count(), 2);
        // The own texts come back byte for byte, with their key order and spacing, and not as the
        // canonical form.
        QCOMPARE(page->leftText(), QString::fromUtf8(kLeftJson));
        QCOMPARE(page->rightText(), QString::fromUtf8(kRightJson));
        QVERIFY(!page->leftPane()->isReadOnly() && !page->rightPane()->isReadOnly());
        QVERIFY(page->contextPanel()->isVisible());
        QVERIFY(!page->isLeftModified() && !page->isRightModified());
        QVERIFY(blocks(*page) > 0);
    }

    // Switching on with invalid JSON on the right: the right side's error, the box unchecked.
    void structuredInvalidRight()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QByteArray bad = "{\"a\": [1, 2}\n";
        auto page = openPage(dir.put("a.json", kLeftJson), dir.put("b.json", bad));
        // The expected message is taken from the normaliser, so the test follows its wording. The
        // check for a non-empty error keeps the prompt comparison below from matching without any
        // reason in it.
        const QString error = normalizeJson(QString::fromUtf8(bad)).error;
        QVERIFY(!error.isEmpty());
        QSignalSpy changed(page.get(), &TextCompareWidget::structuredCompareChanged);
        {
            ScriptedPrompts prompts;
            prompts.answer("结构化比较", "JSON 解析失败，无法进行结构化比较：\n\n" + error, okButtonText());
            page->structuredCheck()->setChecked(true);
        }
        QVERIFY(!page->isStructuredCompare());
        QVERIFY(!page->structuredCheck()->isChecked());
        // The box was ticked and then unticked again, yet no signal came: the page never entered
        // the structured view.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(page->rightText(), QString::fromUtf8(bad));
        QVERIFY(!page->rightPane()->isReadOnly());
    }

    // An edit just before switching on becomes its own undo step; switching off brings it back.
    void structuredKeepsPendingEdit()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.json", kLeftJson), dir.put("b.json", kRightJson));
        // Position 2 follows the "{" and the line break, so the new line becomes the first member
        // and the text still parses. An invalid edit would block the switch below.
        typeAt(page->leftPane(), 2, "  \"extra\": true,\n");
        // While the timer runs, the edit is not yet in the undo history. Switching on has to
        // record it first, which the count of steps + 1 confirms.
        QVERIFY(page->snapshotTimer()->isActive());
        const QString edited = page->leftText();
        const int steps = page->history().undoCount();
        page->setStructuredCompare(true);
        QVERIFY(page->isStructuredCompare());
        QCOMPARE(page->history().undoCount(), steps + 1);
        QVERIFY(page->leftText().contains("\"extra\": true"));
        QVERIFY(page->isLeftModified());
        // Undo, redo and copies do nothing in the structured view.
        const QString canonical = page->leftText();
        page->undo();
        page->copyAllLeftToRight();
        QCOMPARE(page->leftText(), canonical);
        // The same count as before shows that neither the refused undo nor the refused copy
        // touched the history.
        QCOMPARE(page->history().undoCount(), steps + 1);

        page->setStructuredCompare(false);
        QCOMPARE(page->leftText(), edited);
        QVERIFY(page->isLeftModified());
        // One undo leads straight back to the file's text and clears the flag, so the typed line
        // was stored as a step of its own.
        page->undo();
        QCOMPARE(page->leftText(), QString::fromUtf8(kLeftJson));
        QVERIFY(!page->isLeftModified());
    }

    // Formatting a canonical side changes nothing; a formatted side is one undo step, and saves.
    void formattingSides()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("a.json", (kCanonicalLeft + "\n").toUtf8());
        auto page = openPage(left, dir.put("b.json", kRightJson));
        QSignalSpy modified(page.get(), &TextCompareWidget::modificationChanged);
        // The flags choose left and right. The right side is not canonical here, so the absence of
        // any modification signal also shows that it was left alone.
        page->formatStructured(true, false);
        QCOMPARE(page->leftText(), kCanonicalLeft + "\n");
        QVERIFY(!page->isLeftModified());
        QCOMPARE(modified.count(), 0);

        // Through the menu, while the structured view is on: it ends first.
        page->setStructuredCompare(true);
        page->formatButton()->menu()->actions().at(1)->trigger();
        QVERIFY(!page->isStructuredCompare());
        QVERIFY(!page->structuredCheck()->isChecked());
        QCOMPARE(page->rightText(), kCanonicalLeft + "\n");
        QVERIFY(page->isRightModified());
        QVERIFY(!page->isLeftModified());
        QCOMPARE(blocks(*page), 0);
        QVERIFY(!page->rightPane()->isReadOnly());
        // Like typed text, the formatted text waits for the snapshot timer. Saving and undoing
        // below happen while that step is still pending.
        QVERIFY(page->snapshotTimer()->isActive());
        page->saveRight();
        QCOMPARE(dir.bytes("b.json"), (kCanonicalLeft + "\n").toUtf8());
        page->undo();
        QCOMPARE(page->rightText(), QString::fromUtf8(kRightJson));
        // After the save the file holds the formatted text, so undoing back to the text first
        // loaded makes the side differ from its file again.
        QVERIFY(page->isRightModified());
    }

    // A read-only side is left as it is; the other side is formatted.
    void formattingSkipsReadOnlySide()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // The probe stands in for the check of the real file and reports a.json as not writable.
        // It must be set before the page opens, since the side is expected to be read-only from
        // the start.
        setFileWritabilityProbe([](const QString& path) { return !path.endsWith("a.json"); });
        // Both sides get the same unformatted text, so the read-only state is the only reason for
        // them to end up different.
        auto page = openPage(dir.put("a.json", kRightJson), dir.put("b.json", kRightJson));
        QVERIFY(page->isLeftReadOnly());
        page->formatStructured(true, true);
        QCOMPARE(page->leftText(), QString::fromUtf8(kRightJson));
        QVERIFY(!page->isLeftModified());
        QCOMPARE(page->rightText(), kCanonicalLeft + "\n");
        QVERIFY(page->isRightModified());
    }

    // A side that fails to normalise is reported; the other side is still formatted.
    void formattingReportsFailures()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QByteArray bad = "{\"a\": \n";
        auto page = openPage(dir.put("a.json", kRightJson), dir.put("b.json", bad));
        {
            ScriptedPrompts prompts;
            // The prompt names the side in front of the error. It is set up before the call
            // because it opens inside formatStructured.
            prompts.answer("格式化", "右侧：" + normalizeJson(QString::fromUtf8(bad)).error, okButtonText());
            page->formatStructured(true, true);
        }
        QCOMPARE(page->leftText(), kCanonicalLeft + "\n");
        QVERIFY(page->isLeftModified());
        QCOMPARE(page->rightText(), QString::fromUtf8(bad));
        QVERIFY(!page->isRightModified());
    }

    // An encoding switch ends the structured view first: both panes hold their own texts after it.
    void encodingSwitchEndsStructured()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // The accented letter is two bytes in UTF-8, C3 and A9. Read as Latin-1 they become two
        // characters, so the pane text shows which encoding was really used.
        const QByteArray left = "{\"name\": \"caf\xC3\xA9\", \"b\": 1}\n";
        auto page = openPage(dir.put("a.json", left), dir.put("b.json", kRightJson));
        page->setStructuredCompare(true);
        // Created after the structured view is on, so the single signal expected below is the one
        // for leaving it.
        QSignalSpy changed(page.get(), &TextCompareWidget::structuredCompareChanged);
        QComboBox* box = page->leftEncodingBox();
        box->setCurrentIndex(box->findText("Latin-1"));
        QVERIFY(!page->isStructuredCompare());
        QVERIFY(!page->structuredCheck()->isChecked());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page->leftEncoding(), QString("Latin-1"));
        QCOMPARE(page->leftText(), QString::fromLatin1(left));
        // The right side's encoding was not touched, but its pane showed the canonical text a
        // moment ago and must have its own text back too.
        QCOMPARE(page->rightText(), QString::fromUtf8(kRightJson));
        QVERIFY(!page->leftPane()->isReadOnly() && !page->rightPane()->isReadOnly());
        // Switching the box back reads the file again, still outside the structured view.
        box->setCurrentIndex(box->findText("UTF-8"));
        QCOMPARE(page->leftText(), QString::fromUtf8(left));
    }

    // "不保存" before an encoding switch drops the edits of both sides: the other side shows its file
    // again, so no edit stays on screen with its flag cleared.
    void discardBeforeEncodingSwitchRereadsTheOtherSide()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.txt", "left\n"), dir.put("b.txt", "right\n"));
        typeAt(page->leftPane(), 0, "L ");
        typeAt(page->rightPane(), 0, "R ");
        QVERIFY(page->isLeftModified() && page->isRightModified());
        {
            ScriptedPrompts prompts;
            // The prompt text has to mention b.txt although the switch is made on the left side:
            // the question covers the edits of both sides.
            prompts.answer("保存修改", "b.txt", "不保存");
            QComboBox* box = page->leftEncodingBox();
            box->setCurrentIndex(box->findText("Latin-1"));
        }
        QCOMPARE(page->leftText(), QString("left\n"));
        QCOMPARE(page->rightText(), QString("right\n"));
        QVERIFY(!page->isLeftModified() && !page->isRightModified());
        // Discarding goes back to the file and writes nothing to it.
        QCOMPARE(dir.bytes("b.txt"), QByteArray("right\n"));
    }

    // Save in the save prompt during the structured view writes each side's own text, never the
    // canonical one, and the flags follow it.
    void savePromptInStructuredView()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.json", kLeftJson), dir.put("b.json", kRightJson));
        // A leading line break means nothing in JSON, so the text still parses, yet it makes the
        // side's own text differ from both the file and the canonical form.
        typeAt(page->leftPane(), 0, "\n");
        const QString edited = page->leftText();
        page->setStructuredCompare(true);
        QVERIFY(page->isLeftModified());
        // Saving directly is refused there.
        {
            ScriptedPrompts prompts;
            prompts.answer("结构化比较", "请先取消勾选", okButtonText());
            page->saveLeft();
        }
        // The refused save must leave the file exactly as it was.
        QCOMPARE(dir.bytes("a.json"), kLeftJson);
        {
            ScriptedPrompts prompts;
            prompts.answer("保存修改", "a.json", "保存");
            QVERIFY(page->promptSaveChanges(nullptr));
        }
        // Comparing with the edited text, leading break included, shows that the pane's canonical
        // text was not what got written. The right side had no edits, so its file stays as it is.
        QCOMPARE(dir.bytes("a.json"), edited.toUtf8());
        QCOMPARE(dir.bytes("b.json"), kRightJson);
        QVERIFY(!page->isLeftModified());
        QVERIFY(page->isStructuredCompare());
        page->setStructuredCompare(false);
        QCOMPARE(page->leftText(), edited);
        // The flag was cleared by the save while the view was on, and putting the edited text back
        // into the pane must not set it again.
        QVERIFY(!page->isLeftModified());
        QVERIFY(!page->isRightModified());
    }

    // A reload ends the structured view without putting the old texts back: the files are read again.
    void reloadEndsStructured()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.json", kLeftJson), dir.put("b.json", kRightJson));
        page->setStructuredCompare(true);
        // The right file changes on disk while the view is on, so restoring the remembered text
        // and reading the file again give different results.
        dir.put("b.json", "{\"size\": 4}\n");
        QSignalSpy changed(page.get(), &TextCompareWidget::structuredCompareChanged);
        page->reloadFromFiles();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!page->isStructuredCompare());
        QVERIFY(!page->structuredCheck()->isChecked());
        QCOMPARE(page->leftText(), QString::fromUtf8(kLeftJson));
        QCOMPARE(page->rightText(), QString("{\"size\": 4}\n"));
        QVERIFY(!page->rightPane()->isReadOnly());
        QVERIFY(page->contextPanel()->isVisible());
        // The sides now differ in content, not just in layout, so the note about equal structure
        // has to go.
        QVERIFY(!status(*page).contains("结构相同"));
    }

    // ---- look ----

    void modesLook()
    {
        FixtureFolder dir;
        const char head[] = "Vexalo hex view\x00\x01\x02\x7F\x80\xFF binary bytes and text, 16 a row.\n";
        // The length is given because the array contains a zero byte at index 15, where a plain C
        // string would end. The -1 drops the terminator the compiler adds.
        QByteArray left(head, int(sizeof(head)) - 1);
        left.append(QByteArray(40, '\x20'));
        QByteArray right = left;
        // Three bytes replace three, so the rest stays aligned and only row 0 differs at this
        // place.
        right.replace(7, 3, "HEX");
        // The left side has 55 + 40 = 95 bytes, one short of six full rows. The right side grows
        // to 99: its first extra byte fills row 5 and the other three start row 6.
        right.append("tail");
        {
            auto page = openPage(dir.put("left.bin", left), dir.put("right.bin", right), QSize(1500, 420),
                                 TextCompareMode::Hex);
            // Runs the event loop for a while, so that pending painting and timers are done before
            // the picture is taken.
            QTest::qWait(100);
            saveScreenshot(page.get(), "hex");
        }
        {
            const QString l = dir.put("a.docx", docx(paragraphs({"季度报告 Quarterly report", "第一段：收入增长。",
                                                                 "Second paragraph stays.", "结束"})));
            const QString r = dir.put("b.docx", docx(paragraphs({"季度报告 Quarterly report", "第一段：收入大幅增长。",
                                                                 "Second paragraph stays.", "新增一段 added", "结束"})));
            UnstartableOffice office;
            office.registered << "Word.Application";
            auto page = openPage(l, r, QSize(1000, 560), TextCompareMode::Document, &office);
            QVERIFY(page->officeButton()->isVisible());
            QTest::qWait(100);
            saveScreenshot(page.get(), "document");
        }
        {
            // The size is 4 here instead of 3, so a difference remains in the structured picture
            // after key order and layout are evened out.
            auto page = openPage(dir.put("a.json", kLeftJson), dir.put("b.json",
                                 "{\"size\":4,\n\"tags\":[\"diff\",\"merge\"],    \"name\":\"vexalo\"}\n"));
            QTest::qWait(100);
            saveScreenshot(page.get(), "structured-off");
            QMenu* menu = page->formatButton()->menu();
            menu->popup(page->formatButton()->mapToGlobal(QPoint(0, 0)));
            // popup() returns at once, so the test waits until the menu is really on screen before
            // taking its picture.
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            saveScreenshot(menu, "format-menu");
            menu->hide();
            page->setStructuredCompare(true);
            QTest::qWait(100);
            saveScreenshot(page.get(), "structured-on");
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, under the name of this file.
VX_GUI_TEST_MAIN(TestTextCompareModes)
#include "tst_textcomparemodes.moc"
