/*
 * Checks the common command interface that pageCommandsFor puts in front of the different page
 * widgets. The first tests fix which kind a widget is given and which commands each kind takes;
 * the later ones send commands through the interface to shown text, folder and table pages and
 * look at the widget for the effect. The fixture files are written once for the whole run, and
 * edits made in a pane are dropped again without being saved. The command object is held by shared
 * pointer and may outlive its page, which has a test of its own.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/merge/mergewidget.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/shell/pagecommands.h"
#include "ui/sync/foldersyncwidget.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// A page that is its own command set.
class SelfCommandedPage : public QWidget, public PageCommands {
public:
    // Answers Table without being a TableCompareWidget, so kindOfEachPage can tell the page's own
    // answer from one derived from the widget's class.
    PageKind kind() const override { return PageKind::Table; }
};

// Returns a shown page after its first modificationChanged signal, or after five seconds without
// one. The caller owns the page.
std::unique_ptr<TextCompareWidget> loadedTextPage(const QString& left, const QString& right)
{
    auto page = std::make_unique<TextCompareWidget>(left, right, nullptr, 0);
    // Connected before the page is shown, so a signal sent while showAndWait runs is counted too.
    QSignalSpy ready(page.get(), &TextCompareWidget::modificationChanged);
    showAndWait(page.get(), QSize(900, 500));
    // Waits only if no signal has come yet; otherwise it would sit out the full five seconds for a
    // second one.
    if (!ready.count())
        ready.wait(5000);
    return page;
}

QString kindName(PageKind kind)
{
    switch (kind) {
    case PageKind::Other: return QStringLiteral("other");
    case PageKind::Folder: return QStringLiteral("folder");
    case PageKind::Text: return QStringLiteral("text");
    case PageKind::Image: return QStringLiteral("image");
    case PageKind::Table: return QStringLiteral("table");
    case PageKind::Sync: return QStringLiteral("sync");
    case PageKind::Merge: return QStringLiteral("merge");
    case PageKind::Patch: return QStringLiteral("patch");
    }
    // Reached only by a value outside the enumerators above. The switch has no default, which lets
    // a compiler warn when a new kind is not handled.
    return QString();
}

} // namespace

class TestPageCommands : public QObject {
    Q_OBJECT

    FixtureFolder m_files;

private slots:
    void initTestCase()
    {
        m_files.put("l/a.txt", "one\ntwo\nthree\nfour\n");
        m_files.put("r/a.txt", "one\nTWO\nthree\nFOUR\n");
        // Both tables have the same content; tablePageAdapter relies on there being no difference
        // to move to.
        m_files.put("t/a.csv", "k,v\n1,2\n");
        m_files.put("t/b.csv", "k,v\n1,2\n");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(m_files.path("i.png"));
        // Painted after the first save, so the two images differ in exactly one pixel.
        image.setPixel(2, 2, qRgb(0, 0, 0));
        image.save(m_files.path("j.png"));
        m_files.put("m/base.txt", "a\n");
        m_files.put("m/mine.txt", "b\n");
        m_files.put("m/theirs.txt", "c\n");
    }

    void kindOfEachPage()
    {
        // Owns the widgets created below and deletes them at the end of the test; none of them is
        // shown.
        QWidget parent;
        // Even a null page gives a usable object, so the result can be dereferenced without a
        // check.
        QCOMPARE(pageCommandsFor(nullptr)->kind(), PageKind::Other);
        QCOMPARE(pageCommandsFor(new QWidget(&parent))->kind(), PageKind::Other);
        QCOMPARE(pageCommandsFor(new QLabel(&parent))->kind(), PageKind::Other);
        QCOMPARE(pageCommandsFor(new FolderCompareWidget(m_files.path("l"), QString(), &parent))->kind(), PageKind::Folder);
        QCOMPARE(pageCommandsFor(new TextCompareWidget(m_files.path("l/a.txt"), QString(), &parent, 0))->kind(),
                 PageKind::Text);
        // The last constructor argument, 0 above and 1 here, makes no difference to the kind.
        QCOMPARE(pageCommandsFor(new TextCompareWidget(m_files.path("l/a.txt"), QString(), &parent, 1))->kind(),
                 PageKind::Text);
        QCOMPARE(pageCommandsFor(new ImageCompareWidget(m_files.path("i.png"), m_files.path("j.png"), &parent))->kind(),
                 PageKind::Image);
        QCOMPARE(pageCommandsFor(new TableCompareWidget(m_files.path("t/a.csv"), m_files.path("t/b.csv"), &parent))->kind(),
                 PageKind::Table);
        QCOMPARE(pageCommandsFor(new FolderSyncWidget(m_files.path("l"), QString(), &parent))->kind(), PageKind::Sync);
        QCOMPARE(pageCommandsFor(new MergeWidget(m_files.path("m/base.txt"), m_files.path("m/mine.txt"),
                                                 m_files.path("m/theirs.txt"), QString(), &parent))
                     ->kind(),
                 PageKind::Merge);

        m_files.put("p.patch", "--- a/a.txt\n+++ b/a.txt\n@@ -1 +1 @@\n-one\n+ONE\n");
        QCOMPARE(pageCommandsFor(new DiffViewWidget(m_files.path("p.patch"), QString(), &parent))->kind(), PageKind::Patch);

        auto* own = new SelfCommandedPage;
        own->setParent(&parent);
        const std::shared_ptr<PageCommands> c = pageCommandsFor(own);
        // A page that implements the interface is handed back itself, not wrapped. The cast is
        // needed because PageCommands is its second base, so both sides must be compared as that
        // type.
        QCOMPARE(c.get(), static_cast<PageCommands*>(own));
        QCOMPARE(c->kind(), PageKind::Table);
    }

    // Each row names every kind that takes the command, separated by blanks. Other, Sync and Merge
    // are in no row, and Patch only in the two for moving between differences.
    void commandsPerKind_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("refresh") << int(PageCommand::Refresh) << "folder text image table";
        QTest::newRow("next") << int(PageCommand::NextDiff) << "folder text image table patch";
        QTest::newRow("previous") << int(PageCommand::PrevDiff) << "folder text image table patch";
        QTest::newRow("find") << int(PageCommand::Find) << "folder text";
        QTest::newRow("replace") << int(PageCommand::Replace) << "text";
        QTest::newRow("undo") << int(PageCommand::Undo) << "text";
        QTest::newRow("redo") << int(PageCommand::Redo) << "text";
        QTest::newRow("reload") << int(PageCommand::Reload) << "text";
        QTest::newRow("save left") << int(PageCommand::SaveLeft) << "text";
        QTest::newRow("save right") << int(PageCommand::SaveRight) << "text";
        QTest::newRow("office") << int(PageCommand::CompareInOffice) << "text";
        QTest::newRow("diff options") << int(PageCommand::DiffOptions) << "text";
        QTest::newRow("copy right") << int(PageCommand::CopyToRight) << "folder text";
        QTest::newRow("copy left") << int(PageCommand::CopyToLeft) << "folder text";
        QTest::newRow("move right") << int(PageCommand::MoveToRight) << "folder";
        QTest::newRow("move left") << int(PageCommand::MoveToLeft) << "folder";
        QTest::newRow("bookmarks") << int(PageCommand::Bookmarks) << "text";
        QTest::newRow("file info") << int(PageCommand::FileInfo) << "text";
        QTest::newRow("own patch export") << int(PageCommand::ExportPatch) << "folder";
        QTest::newRow("own patch application") << int(PageCommand::ApplyPatch) << "folder";
        QTest::newRow("settings") << int(PageCommand::ApplySettings) << "folder text image table";
        QTest::newRow("view options") << int(PageCommand::ViewOptions) << "text";
    }

    void commandsPerKind()
    {
        QFETCH(int, command);
        QFETCH(QString, kinds);
        QStringList taking;
        // Asks all eight kinds, so a row also fails when a kind it does not name takes the
        // command. A new kind has to be added to this list to be covered.
        for (PageKind k : {PageKind::Other, PageKind::Folder, PageKind::Text, PageKind::Image, PageKind::Table,
                           PageKind::Sync, PageKind::Merge, PageKind::Patch}) {
            if (pageTakes(k, PageCommand(command)))
                taking << kindName(k);
        }
        // Both lists are sorted because the rows are not written alphabetically: "folder text
        // image table" becomes folder, image, table, text.
        taking.sort();
        QStringList expected = kinds.split(QLatin1Char(' '));
        expected.sort();
        QCOMPARE(taking, expected);
    }

    void textPageAdapter()
    {
        ScriptedPrompts prompts;  // any prompt fails the test
        auto page = loadedTextPage(m_files.path("l/a.txt"), m_files.path("r/a.txt"));
        const std::shared_ptr<PageCommands> c = pageCommandsFor(page.get());
        QCOMPARE(c->shownFiles(), QStringList({m_files.path("l/a.txt"), m_files.path("r/a.txt")}));

        c->setAlgorithm(1);
        c->setIgnoreWhitespace(true);
        c->setIgnoreLineEndings(true);
        // The order is spaces, tabs, CR, LF. Alternating values expose two neighbouring arguments
        // that were swapped, which four equal ones would not.
        c->setWhitespaceMarks(true, false, true, false);
        c->setVerticalLayout(true);
        c->setLineNumbersVisible(false);
        c->setWordWrap(false);
        c->setMiniMapVisible(false);
        c->setColumnRulerVisible(false);
        const TextPageState s = c->textState();
        QCOMPARE(s.algorithm, 1);
        QVERIFY(s.ignoreWhitespace);
        QVERIFY(s.ignoreLineEndings);
        QVERIFY(s.showSpaces && !s.showTabs && s.showCr && !s.showLf);
        QVERIFY(s.verticalLayout);
        QVERIFY(!s.lineNumbers && !s.wordWrap && !s.miniMap && !s.columnRuler);
        // Neither mode was touched by the calls above, so both must still be off.
        QVERIFY(!s.hexMode && !s.documentMode);
        QCOMPARE(s.leftPath, m_files.path("l/a.txt"));
        // Read from the widget as well, to show that the settings reached the page and are not
        // just remembered by the adapter.
        QCOMPARE(page->algorithm(), 1);
        QVERIFY(page->isVerticalLayout());

        c->find();
        QVERIFY(page->findBar()->isVisible());
        // Has to be checked before replace(), which opens this row. isVisible() is true only
        // inside a shown window, so the page must be on screen.
        QVERIFY(!page->replaceRow()->isVisible());
        c->replace();
        QVERIFY(page->replaceRow()->isVisible());

        const int before = page->currentBlock();
        c->nextDiff();
        QVERIFY(page->currentBlock() != before);
        const int after = page->currentBlock();
        // One step back and one forward must end on the same block, whatever its number is.
        c->prevDiff();
        c->nextDiff();
        QCOMPARE(page->currentBlock(), after);

        c->toggleBookmark();
        QVERIFY(!c->fileInfoText().isEmpty());
    }

    void textEditsDroppedOnReload()
    {
        ScriptedPrompts prompts;  // reloading after a patch asks nothing itself
        auto page = loadedTextPage(m_files.path("l/a.txt"), m_files.path("r/a.txt"));
        const std::shared_ptr<PageCommands> c = pageCommandsFor(page.get());
        QVERIFY(!c->hasUnsavedEdits());
        page->leftPane()->textCursor().insertText(QStringLiteral("edited "));
        // The edit may be noticed only after events have run, so this waits; after the reload the
        // flag must be clear at once.
        QTRY_VERIFY(c->hasUnsavedEdits());
        c->reloadDiscardingEdits();
        QVERIFY(!c->hasUnsavedEdits());
        QCOMPARE(page->leftText(), QStringLiteral("one\ntwo\nthree\nfour\n"));
    }

    // The caller still holds the adapter after the widget is deleted. Commands must then do
    // nothing, and queries must answer with empty values instead of reaching for the dead page.
    void adapterOutlivesItsPage()
    {
        auto page = std::make_unique<TextCompareWidget>(m_files.path("l/a.txt"), QString(), nullptr, 0);
        const std::shared_ptr<PageCommands> c = pageCommandsFor(page.get());
        page.reset();
        c->nextDiff();
        c->find();
        c->reloadDiscardingEdits();
        QCOMPARE(c->textState().leftPath, QString());
        QCOMPARE(c->shownFiles(), QStringList());
        QVERIFY(!c->hasUnsavedEdits());
    }

    void folderPageAdapter()
    {
        FolderCompareWidget page(m_files.path("l"), m_files.path("r"));
        QVERIFY(showAndWait(&page, QSize(900, 500)));
        const std::shared_ptr<PageCommands> c = pageCommandsFor(&page);
        c->find();
        // Find on a folder page puts the keyboard focus into a line edit; the next check makes
        // sure that it is one of this page's own.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QVERIFY(page.isAncestorOf(QApplication::focusWidget()));
        // The first comparison has to end before refresh() is called, or the busy check after it
        // would pass because of the old run.
        QTRY_VERIFY(!page.isBusy());
        c->refresh();
        QVERIFY(page.isBusy());
        QTRY_VERIFY(!page.isBusy());
        c->applySettings();
    }

    void tablePageAdapter()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        TableCompareWidget page(m_files.path("t/a.csv"), m_files.path("t/b.csv"));
        QVERIFY(showAndWait(&page, QSize(900, 500)));
        const std::shared_ptr<PageCommands> c = pageCommandsFor(&page);
        // The message is recognised by the tool tip of a label inside the page, which is why the
        // language is fixed above.
        const auto saysLast = [&page] {
            for (QLabel* l : page.findChildren<QLabel*>()) {
                if (l->toolTip() == QStringLiteral("已经是最后一处差异"))
                    return true;
            }
            return false;
        };
        // The macro evaluates this expression again and again, so nextDiff() is sent anew each
        // time until the loaded page says that there is no further difference.
        QTRY_VERIFY([&] {
            c->nextDiff();
            return saysLast();
        }());
        c->applySettings();
    }
};

VX_GUI_TEST_MAIN(TestPageCommands)
#include "tst_pagecommands.moc"
