/*
 * Drives the file list panel of the duplicates window the way a user would: toolbar actions, drops
 * and double clicks, with message boxes and choosers answered by a script. A case builds a fresh
 * panel, seeds its paths, prepares clipboard and prompts, acts, then compares the listed paths,
 * the number of listChanged signals and further effects such as the title, clipboard or opened
 * URLs. The _data functions supply the rows for the test function of the same name. Prompts and
 * spies have to exist before the action, because its effects have already happened when the call
 * returns.
 */
#include "duplicates/widgets/duplicatefilelistpanel.h"
#include "duplicates/widgets/duplicatepathlistwidget.h"
#include "tests/duplicates/widgets/windowdrop.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/support/urlrecorder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::dupdetect;
using namespace vexalo::test;

// Lets a data table carry row numbers as a column; QtTest needs column types known to the
// meta-type system.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Passed to the panel's constructor and expected back in the toolbar label, followed by a space
// and the entry count. The box texts in commands_data spell the same words out literally, so a
// change here has to be made there too.
const QString kTitle = QStringLiteral("左侧文件列表");

// Finds an action by its exact visible text, so renaming a button breaks the lookup. The text is
// UTF-8, matching the Chinese literals passed in.
QAction* actionOf(DuplicateFileListPanel* panel, const char* text)
{
    for (QAction* a : panel->findChild<QToolBar*>()->actions()) {
        if (a->text() == QString::fromUtf8(text))
            return a;
    }
    // qFatal ends the process, so callers can trigger the result without a null check and no
    // return is needed here.
    qFatal("no action %s", text);
}

// Searches the panel's children recursively by type. The callers dereference the result at once,
// so the panel must contain such a list.
DuplicatePathListWidget* listOf(DuplicateFileListPanel* panel)
{
    return panel->findChild<DuplicatePathListWidget*>();
}

// Reads the first label found inside the toolbar, which is where the panel shows its title and
// count.
QString titleOf(DuplicateFileListPanel* panel)
{
    return panel->findChild<QToolBar*>()->findChild<QLabel*>()->text();
}

// A fixture folder f with b.txt, A.png, c.docx and sub/a.txt.
struct DropFixture {
    FixtureFolder dir;
    QString folder;
    // The contents are single letters, so A.png holds no real image; the tests expect it to be
    // listed all the same.
    DropFixture()
    {
        dir.put(QStringLiteral("f/b.txt"), "b");
        dir.put(QStringLiteral("f/A.png"), "A");
        dir.put(QStringLiteral("f/c.docx"), "c");
        dir.put(QStringLiteral("f/sub/a.txt"), "a");
        // Made absolute because the expected entries are compared with the panel's paths as plain
        // strings.
        folder = QFileInfo(dir.path(QStringLiteral("f"))).absoluteFilePath();
    }
    // What adding f must yield, in this order: c.docx is left out and sub is searched too. The
    // order matters, since the lists are compared element by element.
    QStringList folderEntries() const { return {folder + "/A.png", folder + "/b.txt", folder + "/sub/a.txt"}; }
};

} // namespace

class TestDuplicateFileListPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<DuplicateFileListPanel> m_panel;

    // Replaces the panel of an earlier call. m_panel keeps ownership, so the returned pointer is
    // valid until cleanup() or the next call. A window that fails to show gives just a warning,
    // and the test goes on to its own checks.
    DuplicateFileListPanel* shownPanel()
    {
        m_panel = std::make_unique<DuplicateFileListPanel>(kTitle);
        if (!showAndWait(m_panel.get(), QSize(520, 300)))
            qWarning("panel not shown");
        return m_panel.get();
    }

private slots:
    // QtTest calls this after each test function and each data row, even when a comparison failed,
    // so no panel state reaches the next row.
    void cleanup() { m_panel.reset(); }

    void layoutAndTitle()
    {
        DuplicateFileListPanel* panel = shownPanel();
        QCOMPARE(titleOf(panel), kTitle + QStringLiteral(" 0"));
        QStringList texts;
        // Separators become "|" and actions without text are passed over. A tooltip that differs
        // from the text adds "!tooltip" to the entry and so fails the comparison below.
        for (QAction* a : panel->findChild<QToolBar*>()->actions()) {
            if (a->isSeparator())
                texts << QStringLiteral("|");
            else if (!a->text().isEmpty())
                texts << a->text() + (a->toolTip() == a->text() ? QString() : QStringLiteral("!tooltip"));
        }
        QCOMPARE(texts, (QStringList{"添加目录", "添加文件", "移除文件项", "清除文件", "|", "拷贝文件项", "剪切文件项",
                                     "粘贴文件项"}));
        QSignalSpy changed(panel, &DuplicateFileListPanel::listChanged);
        // setPaths takes the list as given: x.exe stays although its kind is not usable, the
        // repeated a.png stays, and the order is kept.
        panel->setPaths({"x.exe", "a.png", "a.png"});
        QCOMPARE(panel->paths(), (QStringList{"x.exe", "a.png", "a.png"}));
        QCOMPARE(titleOf(panel), kTitle + QStringLiteral(" 3"));
        panel->setPaths({});
        QCOMPARE(panel->paths(), QStringList());
        QCOMPARE(titleOf(panel), kTitle + QStringLiteral(" 0"));
        // One signal per setPaths call, including the one that emptied the list.
        QCOMPARE(changed.count(), 2);
        // Sample content for the screenshot, with the second entry selected; no comparison
        // follows.
        panel->setPaths({"/home/u/文档/第一章.qzm", "/home/u/文档/第二章.txt", "/home/u/图片/封面.png"});
        listOf(panel)->item(1)->setSelected(true);
        saveScreenshot(panel, QStringLiteral("three-entries"));
    }

    // Each toolbar command on the entries a, b, c: what stays listed, how often listChanged came,
    // what the clipboard holds and which box appeared.
    void commands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QList<int>>("selected");  // selected in this order
        QTest::addColumn<QString>("clipboardBefore");
        QTest::addColumn<QString>("answer");  // button of the box, or files/folder: "files", "folder", "cancel"
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("emitted");
        // A null string here skips the clipboard check.
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("box");  // title|text of the box shown, or empty
        const QStringList abc{"a", "b", "c"};
        // A null QString, which is also empty: it means no box, no scripted answer or no clipboard
        // check, depending on the column.
        const QString no;
        QTest::newRow("remove two") << QByteArray("移除文件项") << QList<int>{2, 0} << no << no << QStringList{"b"} << 1
                                    << no << no;
        // The signal is expected once even though nothing was removed.
        QTest::newRow("remove nothing selected")
            << QByteArray("移除文件项") << QList<int>{} << no << no << abc << 1 << no << no;
        QTest::newRow("clear, OK") << QByteArray("清除文件") << QList<int>{} << no << okButtonText() << QStringList() << 1
                                   << no << "提示|是否清空左侧文件列表?";
        QTest::newRow("clear, cancel") << QByteArray("清除文件") << QList<int>{1} << no << cancelButtonText() << abc << 0
                                       << no << "提示|是否清空左侧文件列表?";
        // Rows are selected as 2, then 0, yet the clipboard holds a before c: copying follows list
        // order, and each path ends in CR LF.
        QTest::newRow("copy bottom-up") << QByteArray("拷贝文件项") << QList<int>{2, 0} << "old" << no << abc << 0
                                        << "a\r\nc\r\n" << no;
        // With nothing selected a box appears and the old clipboard content has to survive.
        QTest::newRow("copy nothing") << QByteArray("拷贝文件项") << QList<int>{} << "old" << no << abc << 0 << "old"
                                      << "提示|没有从左侧文件列表 拷贝内容";
        QTest::newRow("cut one") << QByteArray("剪切文件项") << QList<int>{1} << "old" << no << QStringList{"a", "c"} << 1
                                 << "b\r\n" << no;
        // Cutting nothing shows the copy command's box and leaves the clipboard alone, but unlike
        // copying it still emits once.
        QTest::newRow("cut nothing") << QByteArray("剪切文件项") << QList<int>{} << "old" << no << abc << 1 << "old"
                                     << "提示|没有从左侧文件列表 拷贝内容";
        // Of the four lines, b is already listed and " d " equals d once trimmed, so just d and
        // x.exe are appended. Pasting does not filter by kind, hence x.exe stays, and the two
        // additions share one signal.
        QTest::newRow("paste new, twice, known") << QByteArray("粘贴文件项") << QList<int>{} << "b\r\nd\r\n d \r\nx.exe"
                                                 << no << QStringList{"a", "b", "c", "d", "x.exe"} << 1
                                                 << "b\r\nd\r\n d \r\nx.exe" << no;
        QTest::newRow("paste only known") << QByteArray("粘贴文件项") << QList<int>{} << "a\r\nc\r\n" << no << abc
                                          << 0 << "a\r\nc\r\n" << no;
        // The chooser returns z.txt, y.docx, x.PNG and w. The second and the last are dropped for
        // their kind, the upper-case suffix counts as usable, and the chooser's order is kept.
        QTest::newRow("add files in chooser order")
            << QByteArray("添加文件") << QList<int>{} << no << "files" << QStringList{"a", "b", "c", "z.txt", "x.PNG"}
            << 1 << no << no;
        // When filtering leaves nothing to add, no signal may come.
        QTest::newRow("add files, none usable") << QByteArray("添加文件") << QList<int>{} << no << "unusable" << abc
                                                << 0 << no << no;
        QTest::newRow("add files, cancel") << QByteArray("添加文件") << QList<int>{} << no << "cancel" << abc << 0
                                           << no << no;
        // The fixture's path is unknown while the table is built, so commands() replaces the
        // placeholder with the folder's files.
        QTest::newRow("add folder") << QByteArray("添加目录") << QList<int>{} << no << "folder"
                                    << QStringList{"a", "b", "c", "<folder>"} << 1 << no << no;
        QTest::newRow("add folder, cancel") << QByteArray("添加目录") << QList<int>{} << no << "cancel" << abc << 0
                                            << no << no;
    }
    void commands()
    {
        QFETCH(QByteArray, command);
        QFETCH(QList<int>, selected);
        QFETCH(QString, clipboardBefore);
        QFETCH(QString, answer);
        QFETCH(QStringList, entries);
        QFETCH(int, emitted);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, box);

        DropFixture fixture;
        DuplicateFileListPanel* panel = shownPanel();
        panel->setPaths({"a", "b", "c"});
        for (int row : selected)
            listOf(panel)->item(row)->setSelected(true);
        QApplication::clipboard()->setText(clipboardBefore);

        // Answers are registered before trigger(), which runs the connected slots directly; a
        // dialog would otherwise open with no reply waiting.
        ScriptedPrompts prompts;
        // The box column splits at the first "|" into title and text. A row that names a box but
        // no answer presses OK.
        if (!box.isEmpty())
            prompts.answer(box.section(QLatin1Char('|'), 0, 0), box.section(QLatin1Char('|'), 1),
                           answer.isEmpty() ? okButtonText() : answer);
        const bool folderCommand = command == "添加目录";
        if (answer == QLatin1String("files"))
            prompts.answerFiles(QStringLiteral("选择文件"), {"z.txt", "y.docx", "x.PNG", "w"});
        else if (answer == QLatin1String("unusable"))
            prompts.answerFiles(QStringLiteral("选择文件"), {"y.docx"});
        else if (answer == QLatin1String("folder"))
            prompts.answerFiles(QStringLiteral("选择目录"), {fixture.dir.path(QStringLiteral("f"))});
        else if (answer == QLatin1String("cancel"))
            prompts.cancel(folderCommand ? QStringLiteral("选择目录") : QStringLiteral("选择文件"));

        // Created after setPaths, whose own signal would otherwise be counted.
        QSignalSpy changed(panel, &DuplicateFileListPanel::listChanged);
        actionOf(panel, command.constData())->trigger();

        // For the folder row, a, b, c and the placeholder grow to six paths, so the title must end
        // in 6.
        QStringList expected;
        for (const QString& e : entries) {
            if (e == QLatin1String("<folder>"))
                expected << fixture.folderEntries();
            else
                expected << e;
        }
        QCOMPARE(panel->paths(), expected);
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(titleOf(panel), kTitle + QLatin1Char(' ') + QString::number(expected.size()));
        // Tests for null rather than empty, so a row could still demand an empty clipboard by
        // giving a non-null empty string.
        if (!clipboardAfter.isNull())
            QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
        if (answer == QLatin1String("files") || answer == QLatin1String("unusable")) {
            QCOMPARE(prompts.records().first().kind, PromptKind::OpenFiles);
            QCOMPARE(prompts.records().first().filter,
                     QStringLiteral("qzm文本或图像文件 (*.qzm *.txt *.png *.jpg *.jpeg *.jpe *.jfif *.bmp *.gif *.tif "
                                    "*.tiff *.webp);;全部文件类型 (*)"));
        }
        // Exactly one prompt may have appeared. Clearing asks a question and has two buttons, the
        // other boxes have one.
        if (!box.isEmpty()) {
            QCOMPARE(prompts.records().size(), 1);
            QCOMPARE(prompts.records().first().buttons.size(), command == "清除文件" ? 2 : 1);
        }
    }

    void drops_data()
    {
        QTest::addColumn<QString>("where");  // list or toolbar
        QTest::addColumn<QStringList>("dropped");  // fixture names; "web" for a web URL
        QTest::addColumn<QStringList>("entries");  // <folder> for the folder's three files
        QTest::addColumn<int>("emitted");
        QTest::newRow("folder on the list") << "list" << QStringList{"f"} << QStringList{"<folder>"} << 1;
        QTest::newRow("folder on the toolbar") << "toolbar" << QStringList{"f"} << QStringList{"<folder>"} << 1;
        // Unlike pasting, a drop keeps repeated paths.
        QTest::newRow("same file twice") << "list" << QStringList{"f/b.txt", "f/b.txt"}
                                         << QStringList{"f/b.txt", "f/b.txt"} << 1;
        QTest::newRow("file and web on the toolbar") << "toolbar" << QStringList{"web", "f/A.png"}
                                                     << QStringList{"f/A.png"} << 1;
        // c.docx exists but has the wrong kind, gone.txt has a usable name but no file behind it;
        // neither is listed.
        QTest::newRow("only unusable") << "list" << QStringList{"f/c.docx", "gone.txt"} << QStringList() << 0;
        QTest::newRow("only web") << "list" << QStringList{"web"} << QStringList() << 0;
    }
    void drops()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, entries);
        QFETCH(int, emitted);
        DropFixture fixture;
        DuplicateFileListPanel* panel = shownPanel();
        QList<QUrl> urls;
        for (const QString& name : dropped) {
            urls << (name == QLatin1String("web") ? QUrl(QStringLiteral("https://example.org/a.png"))
                                                  : QUrl::fromLocalFile(fixture.dir.path(name)));
        }
        QStringList expected;
        for (const QString& e : entries)
            expected << (e == QLatin1String("<folder>") ? fixture.folderEntries() : QStringList{fixture.dir.path(e)});
        QSignalSpy changed(panel, &DuplicateFileListPanel::listChanged);
        QSignalSpy fromList(listOf(panel), &DuplicatePathListWidget::pathsDropped);
        // A scroll area receives its drops through the viewport, so that is the target for the
        // list. For the toolbar the drop lands on the label inside it, which shows that child
        // widgets do not block it.
        QWidget* target = where == QLatin1String("list") ? static_cast<QWidget*>(listOf(panel)->viewport())
                                                         : panel->findChild<QToolBar*>()->findChild<QLabel*>();
        // Expected to succeed in every row, even where nothing gets listed.
        QVERIFY(dropUrls(target, urls));
        QCOMPARE(panel->paths(), expected);
        QCOMPARE(changed.count(), emitted);
        // Only a drop on the list goes through the list's signal, and only with local paths.
        const bool anyLocal = dropped != QStringList{"web"};
        // For "only unusable" the list's signal still comes once while listChanged stays at 0, so
        // unusable files are sorted out after pathsDropped, not before it.
        QCOMPARE(fromList.count(), where == QLatin1String("list") && anyLocal ? 1 : 0);
    }

    // The text looks like a path to an image, but without URLs both the list and the toolbar must
    // refuse it.
    void dropWithoutUrlsIsLeftAlone()
    {
        DuplicateFileListPanel* panel = shownPanel();
        QSignalSpy changed(panel, &DuplicateFileListPanel::listChanged);
        QMimeData mime;
        mime.setText(QStringLiteral("/tmp/a.png"));
        QVERIFY(!dropOn(listOf(panel)->viewport(), &mime));
        QVERIFY(!dropOn(panel->findChild<QToolBar*>(), &mime));
        QCOMPARE(panel->paths(), QStringList());
        QCOMPARE(changed.count(), 0);
    }

    // A double click hands an entry to the desktop only when it is an existing file of a usable
    // kind.
    void doubleClickOpens_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opened");
        QTest::newRow("image") << "a.png" << true;
        QTest::newRow("text") << "a.txt" << true;
        QTest::newRow("pasted program") << "x.exe" << false;
        // The file holds real PNG data, so this row shows that the name decides and not the
        // content.
        QTest::newRow("picture named as a program") << "png.exe" << false;
        QTest::newRow("missing image") << "gone.png" << false;
        QTest::newRow("folder with an image name") << "d.png" << false;
    }
    void doubleClickOpens()
    {
        QFETCH(QString, entry);
        QFETCH(bool, opened);
        FixtureFolder dir;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.path(QString()) + QStringLiteral("/a.png"), "PNG"));
        // The format is named explicitly because QImage would otherwise derive it from the suffix,
        // which .exe does not allow.
        QVERIFY(picture.save(dir.path(QString()) + QStringLiteral("/png.exe"), "PNG"));
        dir.put(QStringLiteral("a.txt"), "t");
        dir.put(QStringLiteral("x.exe"), "MZ");
        // Putting a file below d.png makes d.png itself a folder.
        dir.put(QStringLiteral("d.png/inner.txt"), "t");
        DuplicateFileListPanel* panel = shownPanel();
        // Entries come in by pasting, which accepts names such as x.exe that the file chooser's
        // filtering would drop.
        QApplication::clipboard()->setText(dir.path(entry) + QStringLiteral("\r\n"));
        actionOf(panel, "粘贴文件项")->trigger();
        QCOMPARE(panel->paths(), QStringList{dir.path(entry)});

        UrlRecorder urls;
        QListWidget* list = listOf(panel);
        // visualItemRect gives viewport coordinates, so the clicks below go to the viewport and
        // not to the list widget.
        const QRect rect = list->visualItemRect(list->item(0));
        // The press of a double click follows the first click's press and release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // The single-element list also requires that the entry was opened exactly once, by its
        // absolute path.
        QCOMPARE(urls.paths(), opened ? QStringList{QFileInfo(dir.path(entry)).absoluteFilePath()} : QStringList());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included after
// the class, as the last line does.
VX_GUI_TEST_MAIN(TestDuplicateFileListPanel)
#include "tst_duplicatefilelistpanel.moc"
