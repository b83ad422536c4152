// The text comparison page over real files: loading and encodings, byte-exact saving, the save
// prompt, the path bar, the diff run with its colours and status, the spliced re-diff after
// typing, syntax highlighting, and screenshots of a CJK pair.
#include "core/diff/linediffengine.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/text/textpagefixture.h"
#include "ui/text/codesyntaxhighlighter.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/diffgutter.h"
#include "ui/text/diffminimap.h"
#include "ui/text/filewritability.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The three lines end in three ways: "a" with CRLF, "b" with a lone CR and "c" with nothing. A
// save that settled on one line end for the whole file would change these bytes.
const QByteArray kMixed = "a\r\nb\rc";

QString status(TextCompareWidget& page)
{
    return page.statusLabel()->text();
}

void chooseEncoding(QComboBox* box, const QString& name)
{
    // findText gives -1 for a name the box lacks, and index -1 leaves the box with no selection. A
    // mistyped name therefore shows up later as a wrong or empty encoding, not as an error here.
    // Setting the index it already has changes nothing and emits no index change.
    box->setCurrentIndex(box->findText(name));
}

QStringList numbered(int count, const QString& stem)
{
    // The number makes each line different, so a diff of such a list has one clear alignment.
    // numbered(3, "row") gives "row 0", "row 1", "row 2".
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(stem).arg(i);
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another plus "_data" supplies
// its rows. Tests make their own folder and page. The folder, language and probe are set up before
// the page, and since locals are destroyed in reverse order, the page goes first and its files
// still exist while it does.
class TestTextCompareWidget : public QObject {
    Q_OBJECT
private slots:
    // The probe is shared by the whole process. Qt Test calls this after each test row, even a
    // failed one, so a probe that calls some path read-only can't leak into the next test.
    void cleanup() { setFileWritabilityProbe({}); }

    // Files made by iconv: loaded and saved unchanged they compare equal byte for byte (cmp).
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("choice");   // chosen in the box, empty: detected
        QTest::addColumn<QString>("encoding");  // what the page reports
        const QByteArray text = "第一行 first\r\n第二行\r\nthird 三\r\n";
        QTest::newRow("crlf") << text << "" << "UTF-8";
        QTest::newRow("cr") << QByteArray("一\r二\r三") << "" << "UTF-8";
        // CRLF, LF and a lone CR meet in one file, so the line ends have to be kept per line to
        // get the same bytes back.
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n") << "" << "UTF-8";
        QTest::newRow("no final lf") << QByteArray("a\nb") << "" << "UTF-8";
        QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF") + text << "" << "UTF-8";
        // The mark is put in front as UTF-8 and converted with the text, which turns it into FF FE
        // here and FE FF in the big-endian row. iconv adds no mark of its own when the target
        // names the byte order.
        QTest::newRow("utf16le bom") << iconvBytes("\xEF\xBB\xBF" + text, "UTF-16LE") << "" << "UTF-16LE";
        QTest::newRow("utf16be bom") << iconvBytes("\xEF\xBB\xBF" + text, "UTF-16BE") << "" << "UTF-16BE";
        // Without a mark, these bytes are ASCII letters alternating with zero bytes, which is
        // valid UTF-8, so UTF-8 is reported. The line end becomes 0D 00 0A 00: the CR has no LF
        // right after it and counts as a line end by itself. The save must still restore all of
        // it.
        QTest::newRow("bomless utf16") << iconvBytes("ab\r\ncd\n", "UTF-16LE") << "" << "UTF-8";
        QTest::newRow("gb18030") << iconvBytes(text, "GB18030") << "" << "GB18030";
        // This row and the next pick the encoding in the box instead of relying on detection, so
        // they also cover a re-read followed by a save in the chosen encoding.
        QTest::newRow("big5 chosen") << iconvBytes(text, "BIG5") << "Big5" << "Big5";
        QTest::newRow("latin1 chosen") << iconvBytes("caf\xC3\xA9\r\nna\xC3\xAFve\n", "LATIN1") << "Latin-1"
                                       << "Latin-1";
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, choice);
        QFETCH(QString, encoding);
        // Guards against a conversion that produced nothing: an empty file would pass the
        // comparison below without testing anything.
        QVERIFY(!bytes.isEmpty());
        FixtureFolder dir;
        const QString left = dir.put("left.txt", bytes);
        // A second copy the page never opens. left.txt is overwritten by the save, so the old
        // bytes have to be kept elsewhere for cmp.
        const QString original = dir.put("original.txt", bytes);
        const QString right = dir.put("right.txt", "other\n");
        auto page = openPage(left, right);
        if (!choice.isEmpty())
            chooseEncoding(page->leftEncodingBox(), choice);
        QCOMPARE(page->leftEncoding(), encoding);
        QCOMPARE(page->leftEncodingBox()->currentText(), encoding);
        // The pane's text has LF between lines whatever the file had. Line ends are kept apart
        // from the text, which is why the save can put them back.
        QVERIFY(!page->leftText().contains('\r'));
        page->saveLeft();
        QVERIFY(!page->isLeftModified());
        // cmp exits with 0 when the files are identical and with 1 at the first differing byte.
        QCOMPARE(runTool("cmp", {original, left}), 0);
    }

    // One typed line changes that line only: diff of the old and new file shows it alone.
    void typedLineOnly()
    {
        FixtureFolder dir;
        const QByteArray bytes = "one\r\ntwo\r\nthree\r\nfour\r\nfive";
        const QString left = dir.put("left.txt", bytes);
        const QString original = dir.put("original.txt", bytes);
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        typeAt(page->leftPane(), 2, "3 ");
        QVERIFY(page->isLeftModified());
        page->saveLeft();
        QByteArray out;
        // diff exits with 1 when the files differ and 2 on trouble, so 1 also shows that both
        // files could be read.
        QCOMPARE(runTool("diff", {original, left}, &out), 1);
        const QList<QByteArray> lines = out.split('\n');
        QCOMPARE(lines.value(0), QByteArray("3c3"));
        QCOMPARE(lines.value(1), QByteArray("< three\r"));
        QCOMPARE(lines.value(3), QByteArray("> 3 three\r"));
        // The five parts are "3c3", the old line, "---", the new line and the empty rest after the
        // last LF. A change to another line, or a line end added after "five", would make the
        // output longer.
        QCOMPARE(lines.size(), 5);
    }

    void mixedLineEnds()
    {
        FixtureFolder dir;
        const QString left = dir.put("left.txt", kMixed);
        auto page = openPage(left, dir.put("right.txt", "a\nb\nc"));
        QCOMPARE(page->leftText(), QString("a\nb\nc"));
        QCOMPARE(page->leftPane()->crLines(), (QSet<int>{0, 1}));
        QCOMPARE(page->leftPane()->document()->blockCount(), 3);
        // CR marks are the file's; the texts compare equal.
        QCOMPARE(page->hunks().size(), 1);
        // The list of runs holds equal stretches as well as changes: two equal texts give one run
        // with isChange false, not an empty list.
        QVERIFY(!page->hunks().first().isChange);
        page->saveLeft();
        QCOMPARE(dir.bytes("left.txt"), kMixed);
    }

    void detection()
    {
        FixtureFolder dir;
        // The GBK bytes are not valid UTF-8, so detection falls to GB18030, which contains GBK.
        // The right file holds a real U+FFFD, correctly written as EF BF BD. It must not be taken
        // for the replacement character of a failed decode, or a good UTF-8 file would be read as
        // something else.
        auto page = openPage(dir.put("gbk.txt", iconvBytes("中文字符\n", "GBK")),
                             dir.put("fffd.txt", "a\xEF\xBF\xBD\n"));
        QCOMPARE(page->leftEncoding(), QString("GB18030"));
        QCOMPARE(page->leftEncodingBox()->currentText(), QString("GB18030"));
        QCOMPARE(page->leftText(), QString::fromUtf8("中文字符\n"));
        QCOMPARE(page->rightEncoding(), QString("UTF-8"));
        QCOMPARE(page->rightText(), QString::fromUtf8("a\uFFFD\n"));
    }

    // Choosing "UTF-8 BOM" only re-reads as UTF-8; the file's own mark (none here) is written.
    void utf8BomChoice()
    {
        FixtureFolder dir;
        const QString left = dir.put("left.txt", "plain\n");
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        chooseEncoding(page->leftEncodingBox(), "UTF-8 BOM");
        // The box goes back to the encoding in use instead of keeping the entry that was picked.
        QCOMPARE(page->leftEncodingBox()->currentText(), QString("UTF-8"));
        QVERIFY(page->statusLabel()->text().contains("UTF-8"));
        page->saveLeft();
        QCOMPARE(dir.bytes("left.txt"), QByteArray("plain\n"));
    }

    void encodingSwitchWhileModified()
    {
        // Prompts and labels are matched by their Chinese wording, so the language is set before
        // the page is built.
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("left.txt", "abc\n");
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        typeAt(page->leftPane(), 0, "Z");
        {
            ScriptedPrompts prompts;
            // The arguments are the dialog's title, a piece of its message and the button to
            // press. An empty piece leaves the message unchecked.
            prompts.answer("保存修改", "", "取消");
            chooseEncoding(page->leftEncodingBox(), "Latin-1");
        }
        // Re-reading the file would drop the typed "Z". After Cancel the box must show the old
        // encoding again, since otherwise it would name one that the text was not read with.
        QCOMPARE(page->leftEncodingBox()->currentText(), QString("UTF-8"));
        QCOMPARE(page->leftText(), QString("Zabc\n"));
        QVERIFY(page->isLeftModified());
    }

    // Bytes that neither UTF-8 nor GB18030 reads exactly: saving asks first; Cancel writes nothing.
    void lossyDecodeAsks()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QByteArray bytes = "ok\n\xFF\xFE\xFF tail\n";
        const QString left = dir.put("left.txt", bytes);
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        {
            ScriptedPrompts prompts;
            prompts.answer("保存", "解码", "取消");
            // Nothing has been typed, yet the save asks: the text on the page no longer stands for
            // the exact bytes, so writing it back would change the file.
            page->saveLeft();
        }
        QCOMPARE(dir.bytes("left.txt"), bytes);
        {
            ScriptedPrompts prompts;
            prompts.answer("保存", "解码", "保存为 UTF-8");
            page->saveLeft();
        }
        // After the agreed save, file and page match again: the file is now UTF-8 and decodes to
        // the text in the pane, although the original odd bytes are gone.
        QCOMPARE(page->leftEncoding(), QString("UTF-8"));
        QCOMPARE(QString::fromUtf8(dir.bytes("left.txt")), page->leftText());
    }

    // A Latin-1 file given a 中: saving asks; Cancel leaves the file as it was, the flag set.
    void unwritableCharacterAsks()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QByteArray bytes = "caf\xE9\n";
        const QString left = dir.put("left.txt", bytes);
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        // Read as Latin-1, the byte E9 is "é". The encoding is chosen before typing, because
        // switching a modified page would bring up the save prompt.
        chooseEncoding(page->leftEncodingBox(), "Latin-1");
        typeAt(page->leftPane(), 0, QString::fromUtf8("中"));
        {
            ScriptedPrompts prompts;
            prompts.answer("保存", "第 1 行第 1 列", "取消");
            page->saveLeft();
        }
        QCOMPARE(dir.bytes("left.txt"), bytes);
        QVERIFY(page->isLeftModified());
        {
            ScriptedPrompts prompts;
            prompts.answer("保存", "Latin-1", "仍然保存");
            page->saveLeft();
        }
        // Saving anyway writes "?" for the character Latin-1 lacks and leaves the rest alone: "é"
        // is still the single byte E9. The flag clears although the file and the pane now differ
        // in that character.
        QCOMPARE(dir.bytes("left.txt"), QByteArray("?caf\xE9\n"));
        QVERIFY(!page->isLeftModified());
    }

    // The file's folder replaced by a file after loading: the save fails with a warning, the flag
    // stays, the old bytes stay where the folder went.
    void folderReplacedByFile()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("sub/left.txt", "old\n");
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        typeAt(page->leftPane(), 0, "new ");
        // Once "sub" is a plain file, the path sub/left.txt can neither be opened nor have its
        // folder created, so the save fails without any change of permissions.
        QVERIFY(QDir(dir.path("")).rename("sub", "moved"));
        dir.put("sub", "a file now");
        {
            ScriptedPrompts prompts;
            prompts.answer("保存失败", "left.txt", "确定");
            page->saveLeft();
        }
        QVERIFY(page->isLeftModified());
        QCOMPARE(dir.bytes("moved/left.txt"), QByteArray("old\n"));
        QCOMPARE(dir.bytes("sub"), QByteArray("a file now"));
    }

    // A folder where the file should be: shown as unreadable, read-only, and its save refused.
    void folderInPlaceOfFile()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // Writing a file inside it is what makes the folder exist.
        dir.put("folder/inner.txt", "x");
        const QString left = dir.path("folder");
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        QVERIFY(page->leftText().contains("无法打开"));
        QVERIFY(page->isLeftReadOnly());
        QVERIFY(page->leftPane()->isReadOnly());
        // isVisible is true just for a widget whose parents are shown too, so this check relies on
        // openPage having shown the page.
        QVERIFY(page->readOnlyLabel()->isVisible());
        QCOMPARE(page->readOnlyLabel()->text(), QString("左侧只读"));
        {
            ScriptedPrompts prompts;
            // The pane holds an error message, not the file's content. Saving has to be refused,
            // or that message would be written to the path.
            prompts.answer("保存失败", "未能读取", "确定");
            page->saveLeft();
        }
        QVERIFY(QFileInfo(left).isDir());
    }

    void tooLargeFile()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("big.txt", "");
        QFile file(left);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // One byte over 256 MiB, that is 268435457 bytes. Resizing sets the length without the
        // test having to build that much data.
        QVERIFY(file.resize(qint64(256) * 1024 * 1024 + 1));
        file.close();
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        QVERIFY(page->leftText().contains("256 MiB"));
        QVERIFY(page->isLeftReadOnly());
        {
            ScriptedPrompts prompts;
            prompts.answer("保存失败", "未能读取", "确定");
            page->saveLeft();
        }
        // An unchanged size shows that the "256 MiB" notice in the pane was not saved over the
        // file.
        QCOMPARE(QFileInfo(left).size(), qint64(256) * 1024 * 1024 + 1);
    }

    void missingFileIsCreated()
    {
        FixtureFolder dir;
        const QString left = dir.path("new.txt");
        auto page = openPage(left, dir.put("right.txt", "x\n"));
        // A path with nothing behind it counts as an empty, editable file, unlike the folder and
        // the oversized file, which can't be read and are locked.
        QVERIFY(!page->isLeftReadOnly());
        QVERIFY(page->leftText().isEmpty());
        typeAt(page->leftPane(), 0, "hello");
        page->saveLeft();
        QCOMPARE(dir.bytes("new.txt"), QByteArray("hello"));
    }

    void readOnlyThroughProbe()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString right = dir.put("right.txt", "x\n");
        // Just the right path is reported as unwritable, and the file's real permissions stay as
        // they are. The probe is set before openPage because the read-only state is checked there
        // without a reload.
        setFileWritabilityProbe([right](const QString& path) { return path != right; });
        auto page = openPage(dir.put("left.txt", "x\n"), right);
        QVERIFY(!page->isLeftReadOnly());
        QVERIFY(page->isRightReadOnly());
        QVERIFY(page->rightPane()->isReadOnly());
        QVERIFY(!page->leftPane()->isReadOnly());
        QCOMPARE(page->readOnlyLabel()->text(), QString("右侧只读"));
        QVERIFY(page->rightEncodingBox()->toolTip().contains("（只读）"));
    }

    // Modified means: the text differs from the one last loaded or saved.
    void modifiedFollowsText()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("left.txt", "abc\n"), dir.put("right.txt", "abc\n"));
        // The spy is attached after loading, so the count covers the edits below and not signals
        // sent while the page was being filled.
        QSignalSpy changes(page.get(), &TextCompareWidget::modificationChanged);
        typeAt(page->leftPane(), 0, "Z");
        QVERIFY(page->isLeftModified());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.last().at(0).toBool(), true);
        QTextCursor cursor(page->leftPane()->document());
        // A new cursor stands at position 0, so this removes the typed "Z". The text is "abc\n"
        // again and the flag drops without a save or an undo.
        cursor.deleteChar();
        QVERIFY(!page->isLeftModified());
        QCOMPARE(changes.last().at(0).toBool(), false);
        // A format change is no edit.
        QTextCursor all(page->rightPane()->document());
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Qt reports a format change through the same document signals as an edit. Taking each
        // signal as a modification would set the flag here, so the text itself has to be compared.
        all.mergeCharFormat(bold);
        QVERIFY(!page->isRightModified());
    }

    void promptSaveChanges_data()
    {
        QTest::addColumn<QString>("answer");
        // The result tells the caller whether it may go on. Both saving and discarding give true,
        // and Cancel gives false.
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << "保存" << true << true;
        QTest::newRow("discard") << "不保存" << true << false;
        QTest::newRow("cancel") << "取消" << false << false;
    }
    void promptSaveChanges()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        QFETCH(QString, answer);
        QFETCH(bool, result);
        QFETCH(bool, saved);
        FixtureFolder dir;
        auto page = openPage(dir.put("left.txt", "abc\n"), dir.put("right.txt", "abc\n"));
        // No answers are scripted at this point.
        QVERIFY(page->promptSaveChanges(nullptr));  // unmodified: no dialog
        typeAt(page->rightPane(), 0, "R");
        ScriptedPrompts prompts;
        // The message names the side and the file that has changes, here the right one.
        prompts.answer("保存修改", "右侧：right.txt", answer);
        QCOMPARE(page->promptSaveChanges(nullptr), result);
        QCOMPARE(dir.bytes("right.txt"), saved ? QByteArray("Rabc\n") : QByteArray("abc\n"));
        // Discarding clears the flag too, though the pane still shows "Rabc" and the file still
        // holds "abc". Without that, the same question would come up again for changes already
        // given up.
        QCOMPARE(page->isRightModified(), answer == "取消");
        QCOMPARE(page->rightText(), QString("Rabc\n"));
    }

    void promptSaveFails()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("sub/left.txt", "abc\n");
        auto page = openPage(left, dir.put("right.txt", "abc\n"));
        typeAt(page->leftPane(), 0, "L");
        // With the folder gone and a plain file in its place, the save chosen in the first prompt
        // has to fail.
        QVERIFY(QDir(dir.path("sub")).removeRecursively());
        dir.put("sub", "file");
        ScriptedPrompts prompts;
        prompts.answer("保存修改", "左侧：left.txt", "保存");
        // The two dialogs come in this order: the question, then the failure of the save it
        // started.
        prompts.answer("保存失败", "left.txt", "确定");
        // A failed save counts as a refusal. If it returned true, the caller would go on and the
        // typed text could be lost.
        QVERIFY(!page->promptSaveChanges(nullptr));
        QVERIFY(page->isLeftModified());
    }

    void applyPaths_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("title");  // of the message, empty: none
        QTest::addColumn<QString>("fragment");
        // Both counts are 0 in the rows that end in a message: a refused pair must start neither
        // kind of comparison.
        QTest::addColumn<int>("pathSignals");
        QTest::addColumn<int>("folderSignals");
        QTest::newRow("file and file") << "a2.txt" << "b2.txt" << "" << "" << 1 << 0;
        // Two folders are handed on as a request for a folder comparison, and this page keeps the
        // files it has.
        QTest::newRow("two folders") << "d1" << "d2" << "" << "" << 0 << 1;
        QTest::newRow("file and folder") << "a2.txt" << "d2" << "路径无效" << "文件夹对比" << 0 << 0;
        QTest::newRow("empty") << "" << "b2.txt" << "文件对比" << "请填写" << 0 << 0;
        QTest::newRow("missing left") << "nope.txt" << "b2.txt" << "路径无效" << "左侧文件不存在" << 0 << 0;
        QTest::newRow("missing right") << "a2.txt" << "nope.txt" << "路径无效" << "右侧文件不存在" << 0 << 0;
    }
    void applyPaths()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, title);
        QFETCH(QString, fragment);
        QFETCH(int, pathSignals);
        QFETCH(int, folderSignals);
        FixtureFolder dir;
        dir.put("a2.txt", "new left\n");
        dir.put("b2.txt", "new right\n");
        dir.put("d1/x", "");
        dir.put("d2/y", "");
        auto page = openPage(dir.put("a.txt", "a\n"), dir.put("b.txt", "b\n"));
        QSignalSpy paths(page.get(), &TextCompareWidget::pathsChanged);
        QSignalSpy folders(page.get(), &TextCompareWidget::requestFolderCompare);
        // An empty name must stay empty. dir.path("") is the fixture folder itself, which would
        // turn the "empty" row into a folder set against a file.
        page->leftPathEdit()->setText(left.isEmpty() ? QString() : dir.path(left));
        page->rightPathEdit()->setText(dir.path(right));
        {
            ScriptedPrompts prompts;
            if (!title.isEmpty())
                prompts.answer(title, fragment, "确定");
            page->onApplyPaths();
        }
        QCOMPARE(paths.count(), pathSignals);
        QCOMPARE(folders.count(), folderSignals);
        if (pathSignals) {
            QCOMPARE(page->leftText(), QString("new left\n"));
            QCOMPARE(page->leftPath(), dir.path("a2.txt"));
        } else {
            // Unless a new pair was accepted, the old one stays loaded, whatever the path fields
            // now say.
            QCOMPARE(page->leftText(), QString("a\n"));
            QCOMPARE(page->leftPath(), dir.path("a.txt"));
        }
        if (folderSignals)
            QCOMPARE(folders.first().at(0).toString(), dir.path("d1"));
    }

    void swapWithRefusedPrompt()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.txt", "a\n"), dir.put("b.txt", "b\n"));
        typeAt(page->leftPane(), 0, "x");
        ScriptedPrompts prompts;
        prompts.answer("保存修改", "", "取消");
        page->onSwapPaths();
        // The fields are swapped before the prompt and stay swapped after Cancel, while the loaded
        // path and text do not move. Fields and loaded files may therefore disagree, and code that
        // needs the open file must use leftPath, not the field.
        QCOMPARE(page->leftPathEdit()->text(), dir.path("b.txt"));
        QCOMPARE(page->leftPath(), dir.path("a.txt"));
        QCOMPARE(page->leftText(), QString("xa\n"));
    }

    void dropHint()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.txt", "a\nb\n"), QString());
        // With no right file there is nowhere to save typed text, so the pane stays locked until
        // one is loaded.
        QVERIFY(page->rightPane()->isReadOnly());
        QVERIFY(page->hunks().isEmpty());
        QCOMPARE(status(*page), QString("等待拖入右侧文件..."));
        // "a\nb\n" counts as 3 lines because the last LF opens an empty third one.
        QVERIFY(page->fileInfoText().contains("（未指定）\n  行数: 3    字符数: "));
        page->loadRightFile(dir.put("b.txt", "a\nc\n"));
        QVERIFY(!page->rightPane()->isReadOnly());
        // The runs are "a" equal, "b" against "c" changed, and the empty last line equal.
        QCOMPARE(page->hunks().size(), 3);
    }

    void dropHintLook()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("a.txt", "第一行\nsecond\n"), QString());
        // Takes a picture of the page with its right side still empty, for viewing; no value is
        // compared.
        saveScreenshot(page.get(), "drop-hint");
    }

    // Browsing fills the field and, with the other field set, compares the new pair.
    void browse()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        auto page = openPage(dir.put("a.txt", "a\n"), dir.put("b.txt", "b\n"));
        const QString chosen = dir.put("c.txt", "c\n");
        QSignalSpy paths(page.get(), &TextCompareWidget::pathsChanged);
        ScriptedPrompts prompts;
        prompts.answerFiles("选择右侧文件", {chosen}, dir.path(""));
        page->onBrowseRightPath();
        QCOMPARE(paths.count(), 1);
        QCOMPARE(page->rightText(), QString("c\n"));
        // The file dialog opens in the folder of the current right file.
        QCOMPARE(prompts.records().value(0).directory, QFileInfo(dir.path("b.txt")).absolutePath());
    }

    void statusRows_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QString>("text");
        QTest::newRow("identical") << QByteArray("a\nb") << QByteArray("a\nb")
                                   << "差异块: 0  |  左 2 行 / 右 2 行（可编辑，Ctrl+S 保存）";
        // The final LF gives the right side an empty second line, which the left side lacks. That
        // is one block, with 1 line against 2.
        QTest::newRow("final lf") << QByteArray("a") << QByteArray("a\n")
                                  << "差异块: 1  |  左 1 行 / 右 2 行（可编辑，Ctrl+S 保存）";
        // Line ends are taken off on loading, so CRLF against LF leaves no difference. Both sides
        // count 3 lines, with the empty one after the last line end.
        QTest::newRow("crlf against lf") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n")
                                         << "差异块: 0  |  左 3 行 / 右 3 行（可编辑，Ctrl+S 保存）";
    }
    void statusRows()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QString, text);
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", left), dir.put("r.txt", right));
        page->runDiff();  // the jump to the first block may have shown its number meanwhile
        QCOMPARE(status(*page), text);
    }

    void bigFileStatusAndHighlighting()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        // join puts no LF after the last line, so this is exactly 2000 lines. A final LF would add
        // an empty line and spoil the boundary.
        const QByteArray small = numbered(2000, "int x").join('\n').toUtf8();
        const QByteArray big = numbered(2001, "int x").join('\n').toUtf8();
        auto page = openPage(dir.put("a.cpp", small), dir.put("b.cpp", small));
        QVERIFY(page->leftHighlighter());
        QVERIFY(!status(*page).contains("语法高亮"));
        auto bigPage = openPage(dir.put("c.cpp", big), dir.put("d.cpp", small));
        // One line more on the left switches highlighting off for both panes, although the right
        // file is the same one that was highlighted above.
        QVERIFY(!bigPage->leftHighlighter());
        QVERIFY(!bigPage->rightHighlighter());
        // The jump to the first block shows its number instead; a run shows the status again.
        bigPage->runDiff();
        QVERIFY(status(*bigPage).endsWith("  |  文件较大，已关闭语法高亮以保证稳定"));
    }

    void highlighterSwitching()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("a.py", "def f():\n    return 1\n"), dir.put("b.txt", "x\n"));
        QVERIFY(page->leftHighlighter());
        QCOMPARE(page->leftHighlighter()->language(), CodeSyntaxHighlighter::CodeLanguage::Python);
        // A .txt file still gets a highlighter, with the language None. A null highlighter means
        // that highlighting is off, not that the language is unknown.
        QCOMPARE(page->rightHighlighter()->language(), CodeSyntaxHighlighter::CodeLanguage::None);
        // The keyword carries the keyword colour in the pane's layout.
        const QTextBlock block = page->leftPane()->document()->firstBlock();
        // Highlighting may run from the event loop after the page has opened, so the formats are
        // waited for. The first one in "def f():" belongs to "def".
        QTRY_VERIFY(!block.layout()->formats().isEmpty());
        QCOMPARE(block.layout()->formats().first().format.foreground().color(), QColor("#0033B3"));
        page->setSyntaxHighlight(false);
        QVERIFY(!page->leftHighlighter());
        QCOMPARE(QSettings("Vexalo", "Vexalo").value("text/syntaxHighlight").toBool(), false);
        // Switched on again first, so that the lock below has a live highlighter to remove.
        page->setSyntaxHighlight(true);
        QVERIFY(page->leftHighlighter());
        // The lock of disableSyntaxHighlight outlives the setting and a reload.
        page->disableSyntaxHighlight();
        QVERIFY(!page->leftHighlighter());
        page->reloadFromFiles();
        QVERIFY(!page->leftHighlighter());
        QVERIFY(!page->syntaxHighlight());
    }

    void ignoreWhitespace()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "a b\nkeep\n x\n"), dir.put("r.txt", "ab\nkeep\nx\t\n"));
        // Four runs: "a b" against "ab" changed, "keep" equal, " x" against "x\t" changed, and the
        // empty last line equal.
        QCOMPARE(page->hunks().size(), 4);
        page->setIgnoreWhitespace(true);
        QCOMPARE(page->hunks().size(), 1);
        QVERIFY(!page->hunks().first().isChange);
        // The runs keep the real lines, and the panes show them.
        QCOMPARE(page->hunks().first().leftLines.first(), QString("a b"));
        QCOMPARE(page->hunks().first().rightLines.first(), QString("ab"));
        QCOMPARE(page->leftText(), QString("a b\nkeep\n x\n"));
        QVERIFY(page->leftPane()->lineColors().isEmpty());
        // Typing a space still compares equal.
        typeAt(page->rightPane(), 1, " ");
        // Runs the delayed diff at once instead of waiting for the timer.
        page->onDiffTimeout();
        QCOMPARE(page->hunks().size(), 1);
        // Ignoring line ends changes nothing.
        page->setIgnoreWhitespace(false);
        // With whitespace counting again, the first three lines differ, "keep" now because of the
        // typed space. There are runs and colours to compare, so the check does not pass on empty
        // lists.
        const QVector<DiffHunk> before = page->hunks();
        const QMap<int, QColor> colours = page->leftPane()->lineColors();
        page->setIgnoreLineEndings(true);
        QCOMPARE(page->hunks().size(), before.size());
        QCOMPARE(page->leftPane()->lineColors(), colours);
    }

    // Colours reach the panes, the gutters and the mini map.
    void colouringReachesPanes()
    {
        FixtureFolder dir;
        auto page = openPage(dir.put("l.txt", "same\nabcde\nmid\n# note\nend"),
                             dir.put("r.txt", "top\nsame\nabXde\nmid\ncode()\nend"));
        QCOMPARE(page->leftPane()->lineColors().value(1), removedLineColor());
        QCOMPARE(page->rightPane()->lineColors().value(2), addedLineColor());
        QCOMPARE(page->leftPane()->lineColors().value(3), ignorableLineColor());
        QCOMPARE(page->rightPane()->lineColors().value(4), ignorableLineColor());
        QVERIFY(!page->leftPane()->lineColors().contains(2));
        // "top" has no partner on the left, so the mini map marks it at 0, ahead of the first left
        // line.
        QCOMPARE(page->miniMap()->insertMarks(), QSet<int>{0});
        QCOMPARE(page->leftGutter()->hunks().size(), page->hunks().size());
        QCOMPARE(page->contextPanel()->hunks().size(), page->hunks().size());
    }

    // After typing, the next run splices the edited span into the runs: the same result as a full diff.
    void typingSplices()
    {
        FixtureFolder dir;
        const QStringList base = numbered(300, "row");
        QStringList other = base;
        // A changed line and a missing line surround the edits made below, so the spliced result
        // has to keep old runs and shift them correctly.
        other[50] = "changed";
        other.removeAt(200);
        auto page = openPage(dir.put("l.txt", base.join('\n').toUtf8()), dir.put("r.txt", other.join('\n').toUtf8()));
        QVERIFY(page->nextRunSplices());
        typeAt(page->leftPane(), 120, "edit ");
        typeAt(page->rightPane(), 10, "x\ny\n");
        QVERIFY(page->diffTimer()->isActive());
        QVERIFY(fireTimer(page->diffTimer()));
        QStringList left = page->leftText().split('\n');
        QStringList right = page->rightText().split('\n');
        // A full diff of the final texts is the reference. A splice that forgot to shift the runs
        // after the edit would differ in leftStart or rightEnd.
        const QVector<DiffHunk> full = LineDiffEngine().diff(left, right);
        QCOMPARE(page->hunks().size(), full.size());
        for (int i = 0; i < full.size(); ++i) {
            QCOMPARE(page->hunks()[i].leftStart, full[i].leftStart);
            QCOMPARE(page->hunks()[i].rightEnd, full[i].rightEnd);
            QCOMPARE(page->hunks()[i].isChange, full[i].isChange);
        }
        QCOMPARE(page->leftPane()->lineColors().value(120), removedLineColor());
    }

    void fileInfo()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        FixtureFolder dir;
        const QString left = dir.put("l.txt", "ab\ncd");
        auto page = openPage(left, dir.put("r.txt", "x"));
        typeAt(page->leftPane(), 0, "1");
        // "1ab\ncd" has 6 characters because the line break counts as one. The two paths go
        // through one arg call, which replaces both places at once, so a "%2" inside the left path
        // would not be filled in.
        QCOMPARE(page->fileInfoText(), QString("左侧:\n%1\n  行数: 2    字符数: 6    [已修改]\n\n右侧:\n%2\n  行数: 1    字符数: 1")
                                           .arg(left, dir.path("r.txt")));
    }

    void screenshot()
    {
        FixtureFolder dir;
        const QByteArray left = "// 比较两个文件 compare two files\nint main()\n{\n    int total = 0;  // 合计\n"
                                "    for (int i = 0; i < 10; ++i)\n        total += i;\n    return total;\n}\n"
                                "static const char* name = \"旧名称\";\n";
        const QByteArray right = "// 比较两个文件 compare two files\nint main()\n{\n    int total = 1;  // 合计\n"
                                 "    for (int i = 0; i < 10; ++i)\n        total += i;\n    log(total);\n"
                                 "    return total;\n}\nstatic const char* name = \"新名称\";\n";
        // Makes the right file read-only so that its label is in the picture. cleanup removes the
        // probe afterwards.
        setFileWritabilityProbe([](const QString& path) { return !path.endsWith("right.cpp"); });
        // The same kind of text in two encodings: Chinese that is equal on both sides must not
        // show as a difference just because its bytes differ.
        auto page = openPage(dir.put("left.cpp", iconvBytes(left, "GB18030")), dir.put("right.cpp", right),
                             QSize(1100, 560));
        QCOMPARE(page->leftEncodingBox()->currentText(), QString("GB18030"));
        QVERIFY(page->readOnlyLabel()->isVisible());
        // Lets pending events run, such as queued highlighting and repaints, before the picture is
        // taken.
        QTest::qWait(0);
        saveScreenshot(page.get(), "cjk-pair");
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a .cpp file.
// Without it the class's meta-object code would be missing at link time.
VX_GUI_TEST_MAIN(TestTextCompareWidget)
#include "tst_textcomparewidget.moc"
