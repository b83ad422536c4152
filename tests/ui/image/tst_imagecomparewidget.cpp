// The image comparison tab shown offscreen: suffixes, the deferred load, paths and prompts, the
// tolerance timer, region navigation and the status line.

#include "tests/ui/image/imagefixtures.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/image/imagecompareview.h"
#include "ui/image/imagecomparewidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Looks up a descendant by type and objectName at once; findChild searches the whole tree below
// the widget. The names passed in the tests must match the ones the widget sets, because the
// result is null when nothing fits both.
template <typename T>
T* child(QWidget* widget, const char* name)
{
    return widget->findChild<T*>(QLatin1String(name));
}

// Searched for as a substring with contains(), so it has to match the style sheet character for
// character, down to the missing space after the colon.
const QString kRed = QStringLiteral("color:#C62828;");

} // namespace

// Drives the widget as a user would: fill the path edits, press a button, then read the result
// from the status label, the view and the public leftPath and rightPath. The slots share the image
// files written by initTestCase, which live in m_dir and vanish with the test object. Each slot
// that needs a page builds its own, so no widget state passes from one to the next.
class TestImageCompareWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_same, m_twoRegions, m_small, m_tall;

    // An empty return means the image could not be written, so a caller can test the path instead
    // of carrying a separate flag.
    QString save(const QString& name, const QImage& image)
    {
        const QString path = m_dir.filePath(name);
        return image.save(path) ? path : QString();
    }

    // A page on a and b, shown and loaded.
    std::unique_ptr<ImageCompareWidget> page(const QString& a, const QString& b)
    {
        // The constructor loads nothing, so the page has to be shown and the event loop run before
        // the images exist.
        auto tab = std::make_unique<ImageCompareWidget>(a, b);
        tab->resize(900, 600);
        showAndWait(tab.get());
        // The first load sets the status line, whatever it finds.
        QLabel* label = child<QLabel>(tab.get(), "statusLabel");
        // A timeout is only warned about because QVERIFY leaves the function with a bare return,
        // which does not compile where a value is returned. The checks of the calling test then
        // fail on the missing data.
        if (!QTest::qWaitFor([&] { return !label->text().isEmpty(); }, 10000))
            qWarning("the page never loaded");
        return tab;
    }

    static QString status(QWidget* tab) { return child<QLabel>(tab, "statusLabel")->text(); }

private slots:
    // Runs once before the other slots. The two black pixels fall into the 8-pixel cells (0, 0)
    // and (6, 5), since 50 / 8 = 6 and 40 / 8 = 5. Those cells are far apart, so the pair gives
    // two regions and not one.
    void initTestCase()
    {
        m_same = save(QStringLiteral("same.png"), solidImage(64, 48));
        QImage changed = solidImage(64, 48);
        changed.setPixel(3, 3, qRgb(0, 0, 0));
        changed.setPixel(50, 40, qRgb(0, 0, 0));
        m_twoRegions = save(QStringLiteral("two.png"), changed);
        m_small = save(QStringLiteral("small.png"), solidImage(32, 16));
        m_tall = save(QStringLiteral("tall.png"), solidImage(16, 32));
        QVERIFY(!m_tall.isEmpty());
    }

    // Only what follows the last dot of the file name counts, in either case. A dot in a folder
    // name must not lend its suffix to the file, and a trailing dot leaves an empty suffix.
    void suffixes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("supported");
        QTest::newRow("upper case") << "photo.PNG" << true;
        QTest::newRow("two dots") << "archive.tar.gz" << false;
        QTest::newRow("jpe") << "image.jpe" << false;
        QTest::newRow("no dot") << "README" << false;
        QTest::newRow("xpm, not in the filter") << "icon.xpm" << true;
        QTest::newRow("pgm, not in the filter") << "scan.pgm" << true;
        QTest::newRow("folder part with a dot") << "/a.png/picture" << false;
        QTest::newRow("svg") << "/x/drawing.svg" << true;
        QTest::newRow("trailing dot") << "photo.png." << false;
    }

    void suffixes()
    {
        QFETCH(QString, path);
        QFETCH(bool, supported);
        QCOMPARE(ImageCompareWidget::isSupportedImageFile(path), supported);
        QCOMPARE(ImageCompareWidget::supportedImageSuffixes().size(), 14);
        // Compares addresses: both calls must return a reference to one and the same list, not a
        // fresh copy.
        QCOMPARE(&ImageCompareWidget::supportedImageSuffixes(), &ImageCompareWidget::supportedImageSuffixes());
        QCOMPARE(ImageCompareWidget::supportedImageSuffixes().first(), QStringLiteral("png"));
        QCOMPARE(ImageCompareWidget::supportedImageSuffixes().last(), QStringLiteral("svg"));
    }

    // Pins the order of events: the edits hold the paths right after construction, while the
    // images and the status text wait for the event loop. Loading in the constructor would break
    // the first checks.
    void loadsAfterTheEventLoop()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        ImageCompareWidget tab(m_same, m_twoRegions);
        auto* view = tab.findChild<ImageCompareView*>();
        QVERIFY(view->leftImage().isNull());
        QCOMPARE(status(&tab), QString());
        QCOMPARE(child<QLineEdit>(&tab, "leftPathEdit")->text(), m_same);
        QCOMPARE(child<QLabel>(&tab, "zoomLabel")->text(), QStringLiteral("缩放 100%"));
        QVERIFY(showAndWait(&tab, QSize(900, 600)));
        QTRY_VERIFY(!view->leftImage().isNull());
        QVERIFY(view->isFitMode());
        // The fit zoom depends on the layout, so the expected text is computed from the view and
        // not written as a fixed number.
        QCOMPARE(child<QLabel>(&tab, "zoomLabel")->text(),
                 QStringLiteral("缩放 %1%").arg(qRound(view->zoom() * 100)));
        QCOMPARE(tab.leftPath, m_same);  // as given, until an apply
        // A page closed before its first turn of the event loop loads nothing.
        auto* gone = new ImageCompareWidget(m_same, m_same);
        delete gone;
        // Gives a load still queued for the deleted page its chance to run. There is no check
        // after it: a load that outlived its page would touch freed memory here.
        QCoreApplication::processEvents();
    }

    // The left and right columns hold short keys, which statusTexts turns into paths. The share is
    // rounded to two places: 2 / 3072 is 0.065 %, shown as 0.07 %. For 32×16 against 16×32 the
    // overlap is 16×16, hence 256 compared pixels. With one side missing the pixel count is left
    // out, and with none the legend goes too.
    void statusTexts_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("expected");
        QTest::newRow("identical") << "same" << "same"
                                   << "左 64×48 · 右 64×48 · 不同像素 0 / 3072（0.00%） · 红框=差异  橙框=当前处";
        QTest::newRow("two regions") << "same" << "two"
                                     << "左 64×48 · 右 64×48 · 不同像素 2 / 3072（0.07%） · 差异区域 2 处 · "
                                        "红框=差异  橙框=当前处";
        QTest::newRow("sizes differ") << "small" << "tall"
                                      << "左 32×16 · 右 16×32 · 不同像素 0 / 256（0.00%） · 尺寸不同，仅比较重叠区域 · "
                                         "红框=差异  橙框=当前处";
        QTest::newRow("one side") << "" << "same" << "左 0×0 · 右 64×48 · 尺寸不同，仅比较重叠区域 · 红框=差异  橙框=当前处";
        QTest::newRow("none") << "" << "" << "尚未加载图像";
    }

    void statusTexts()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, expected);
        ThemeAndLanguage en(TestTheme::Light, QStringLiteral("en"));  // shown as written in every language
        const QMap<QString, QString> files{{QStringLiteral("same"), m_same},
                                           {QStringLiteral("two"), m_twoRegions},
                                           {QStringLiteral("small"), m_small},
                                           {QStringLiteral("tall"), m_tall}};
        // QMap::value gives an empty string for a key it does not hold, so the rows with "" build
        // a page without an image on that side.
        auto tab = page(files.value(left), files.value(right));
        QTRY_COMPARE(status(tab.get()), expected);
    }

    // 24 megapixels differing everywhere: the share stays 100 %, no overflow.
    void percentOfALargePair()
    {
        // 6000 × 4000 is 24,000,000 pixels. Multiplied by 100 that is 2,400,000,000, above the
        // 2,147,483,647 a 32-bit int can hold, so a percentage worked out in int would come out
        // wrong.
        const QString black = save(QStringLiteral("black.png"), solidImage(6000, 4000, qRgb(0, 0, 0)));
        const QString white = save(QStringLiteral("white.png"), solidImage(6000, 4000, qRgb(255, 255, 255)));
        auto tab = page(black, white);
        QTRY_VERIFY(status(tab.get()).contains(QStringLiteral("不同像素 24000000 / 24000000（100.00%）")));
    }

    // Steps through two regions in both directions: from -1 to 0, to 1, round to 0, and back from
    // 0 to 1. The status text counts from one, while currentRegion counts from zero.
    void navigationWraps()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        auto tab = page(m_same, m_same);
        auto* view = tab->findChild<ImageCompareView*>();
        const double zoom = view->zoom();
        tab->goNextDiff();  // no regions: nothing
        tab->goPrevDiff();
        QCOMPARE(view->currentRegion(), -1);
        QCOMPARE(view->zoom(), zoom);

        // Setting the text loads nothing by itself; applyPaths takes the edits over and starts the
        // comparison.
        child<QLineEdit>(tab.get(), "rightPathEdit")->setText(m_twoRegions);
        tab->applyPaths();
        QTRY_COMPARE(view->regions().size(), 2);
        QSignalSpy regions(view, &ImageCompareView::regionsChanged);
        const double fitZoom = view->zoom();
        // Precondition for the zoom check below: a region one cell wide covers 8 image pixels, so
        // a fit zoom of at least 4 shows it 32 screen pixels wide. With a smaller window this line
        // fails first and points at the cause.
        QVERIFY(8 * fitZoom >= 32);
        child<QPushButton>(tab.get(), "nextDiffButton")->click();
        QCOMPARE(view->currentRegion(), 0);
        // The signal carries the number of regions and the zero-based current one.
        QCOMPARE(regions.last(), (QList<QVariant>{2, 0}));
        QVERIFY(status(tab.get()).contains(QStringLiteral(" · 差异区域 2 处（第 1/2 处）")));
        QCOMPARE(view->zoom(), fitZoom);  // the region already shows large enough
        // Going to a region ends fit mode even when the zoom value stays the same.
        QVERIFY(!view->isFitMode());
        tab->goNextDiff();
        QCOMPARE(view->currentRegion(), 1);
        QVERIFY(status(tab.get()).contains(QStringLiteral("（第 2/2 处）")));
        tab->goNextDiff();
        QCOMPARE(view->currentRegion(), 0);
        child<QPushButton>(tab.get(), "prevDiffButton")->click();
        QCOMPARE(view->currentRegion(), 1);
        QVERIFY(status(tab.get()).contains(QStringLiteral("（第 2/2 处）")));
        saveScreenshot(tab.get(), QStringLiteral("region"));

        // A reload forgets the current region and fits again.
        tab->refreshCompare();
        QCOMPARE(view->currentRegion(), -1);
        QVERIFY(view->isFitMode());
        // The bracketed position is part of the text only while a region is current, so its
        // opening characters must be gone after the reload.
        QVERIFY(!status(tab.get()).contains(QStringLiteral("（第")));
    }

    // A zoom step is a factor of 1.25: from 1.0 in to 1.25, out to 1.0, and out again to 0.8,
    // shown as 80 %.
    void zoomButtonsAndMode()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        auto tab = page(m_same, m_twoRegions);
        auto* view = tab->findChild<ImageCompareView*>();
        child<QPushButton>(tab.get(), "actualSizeButton")->click();
        QCOMPARE(view->zoom(), 1.0);
        QCOMPARE(child<QLabel>(tab.get(), "zoomLabel")->text(), QStringLiteral("缩放 100%"));
        child<QPushButton>(tab.get(), "zoomInButton")->click();
        QCOMPARE(view->zoom(), 1.25);
        child<QPushButton>(tab.get(), "zoomOutButton")->click();
        child<QPushButton>(tab.get(), "zoomOutButton")->click();
        QCOMPARE(view->zoom(), 0.8);
        QCOMPARE(child<QLabel>(tab.get(), "zoomLabel")->text(), QStringLiteral("缩放 80%"));
        child<QPushButton>(tab.get(), "fitButton")->click();
        QVERIFY(view->isFitMode());
        auto* mode = child<QComboBox>(tab.get(), "modeBox");
        QCOMPARE(mode->itemText(0), QStringLiteral("并排显示"));
        mode->setCurrentIndex(1);
        // The index of the box is the mode number of the view, so the order of the entries
        // matters.
        QCOMPARE(view->mode(), 1);
        // Mode and tolerance survive a reload.
        child<QSpinBox>(tab.get(), "toleranceBox")->setValue(40);
        // Follows the new tolerance without a wait, so the reload has to bring the value 40 to the
        // view itself and cannot rely on the tolerance timer having fired.
        tab->refreshCompare();
        QCOMPARE(view->mode(), 1);
        QCOMPARE(view->threshold(), 40);
    }

    // A burst of changes must cost one comparison. Comparisons are counted through statsChanged,
    // with the spy attached after the first load so that the load is not counted.
    void toleranceBurstComparesOnce()
    {
        auto tab = page(m_same, m_twoRegions);
        auto* view = tab->findChild<ImageCompareView*>();
        auto* box = child<QSpinBox>(tab.get(), "toleranceBox");
        auto* timer = child<QTimer>(tab.get(), "toleranceTimer");
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 120);
        QSignalSpy stats(view, &ImageCompareView::statsChanged);
        for (int v : {17, 18, 19, 20, 21})
            box->setValue(v);
        // No event loop has run since the burst, so the timer cannot have fired yet and the count
        // must still be zero.
        QCOMPARE(stats.count(), 0);
        QVERIFY(timer->isActive());
        QTRY_COMPARE(stats.count(), 1);
        // The one comparison uses the last value of the burst, not the first.
        QCOMPARE(view->threshold(), 21);
        QVERIFY(!timer->isActive());

        // There and back again: the value in use, nothing compared.
        box->setValue(30);
        box->setValue(21);
        QVERIFY(timer->isActive());
        // Waits until the timer has run out; checking the count earlier would pass even if the
        // timeout did compare again.
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(stats.count(), 1);
    }

    // Walks through an apply with a blank side, one with a missing file and one that succeeds. A
    // refused apply must leave rightPath alone and send no pathsChanged.
    void applyPathsChecks()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        auto tab = page(m_same, m_same);
        auto* view = tab->findChild<ImageCompareView*>();
        QSignalSpy changed(tab.get(), &ImageCompareWidget::pathsChanged);
        auto* left = child<QLineEdit>(tab.get(), "leftPathEdit");
        auto* right = child<QLineEdit>(tab.get(), "rightPathEdit");
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("图像比较"), QStringLiteral("请填写左右两侧的图像文件。"), QStringLiteral("确定"));
            // Spaces alone count as an empty path.
            right->setText(QStringLiteral("   "));
            tab->applyPaths();
        }
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("路径无效"), QStringLiteral("右侧文件不存在：\n/nowhere/x.png"),
                           QStringLiteral("确定"));
            // The expected message shows the path without the surrounding spaces, so the text is
            // trimmed before the file is looked up.
            right->setText(QStringLiteral(" /nowhere/x.png "));
            tab->applyPaths();
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(tab->rightPath, m_same);

        // A relative path becomes absolute.
        const QString before = QDir::currentPath();
        // The current directory belongs to the whole process. It is put back before the checks,
        // because a failing QCOMPARE returns at once and would leave it changed for the later
        // slots.
        QDir::setCurrent(m_dir.path());
        right->setText(QStringLiteral("two.png"));
        QTest::keyClick(right, Qt::Key_Return);
        QDir::setCurrent(before);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last(), (QList<QVariant>{m_same, m_twoRegions}));
        QCOMPARE(tab->rightPath, m_twoRegions);
        QCOMPARE(right->text(), m_twoRegions);
        // Read without waiting, so a successful apply must have compared the images by the time it
        // returns.
        QCOMPARE(view->differingPixels(), 2);
        Q_UNUSED(left)
    }

    // The edits are exchanged first; a refused apply keeps them so and keeps the old pair.
    void swapThatFailsKeepsTheEditsSwapped()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        auto tab = page(m_same, m_twoRegions);
        auto* view = tab->findChild<ImageCompareView*>();
        auto* left = child<QLineEdit>(tab.get(), "leftPathEdit");
        auto* right = child<QLineEdit>(tab.get(), "rightPathEdit");
        const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
        right->setText(missing);
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("路径无效"), QStringLiteral("左侧文件不存在：\n") + missing,
                           QStringLiteral("确定"));
            // The edits hold m_same and the missing file. After the exchange the missing one is on
            // the left, which is why the prompt names the left side.
            child<QPushButton>(tab.get(), "swapButton")->click();
        }
        QCOMPARE(left->text(), missing);
        QCOMPARE(right->text(), m_same);
        QCOMPARE(tab->leftPath, m_same);
        QCOMPARE(tab->rightPath, m_twoRegions);
        // The view still shows the old pair with its two differing pixels.
        QCOMPARE(view->differingPixels(), 2);

        // A swap that applies exchanges the pair.
        left->setText(m_same);
        right->setText(m_small);
        child<QPushButton>(tab.get(), "swapButton")->click();
        QCOMPARE(tab->leftPath, m_small);
        QCOMPARE(tab->rightPath, m_same);
    }

    // A folder exists, so it passes the check for missing files without a prompt and fails only
    // when it is read as an image. That error goes to the status label in red.
    void folderPathIsRedUntilAGoodReload()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        auto tab = page(m_same, m_twoRegions);
        auto* label = child<QLabel>(tab.get(), "statusLabel");
        QVERIFY(!label->styleSheet().contains(kRed));
        child<QLineEdit>(tab.get(), "leftPathEdit")->setText(m_dir.path());
        child<QPushButton>(tab.get(), "compareButton")->click();
        QVERIFY2(label->text().startsWith(QStringLiteral("无法读取图像：") + m_dir.path() + QLatin1Char('\n')),
                 qPrintable(label->text()));
        QCOMPARE(label->styleSheet(), QStringLiteral("padding: 2px 4px; color:#C62828;"));
        saveScreenshot(tab.get(), QStringLiteral("error"));

        // A later status text keeps the red.
        child<QSpinBox>(tab.get(), "toleranceBox")->setValue(5);
        // The new tolerance compares again after the timer and replaces the error text, with the
        // unreadable left side counted as 0×0. The colour follows the last load, not the last
        // text.
        QTRY_VERIFY(label->text().startsWith(QStringLiteral("左 0×0")));
        QVERIFY(label->styleSheet().contains(kRed));

        child<QLineEdit>(tab.get(), "leftPathEdit")->setText(m_same);
        child<QPushButton>(tab.get(), "compareButton")->click();
        QCOMPARE(label->styleSheet(), QStringLiteral("padding: 2px 4px;"));
        QVERIFY(label->text().startsWith(QStringLiteral("左 64×48")));
    }

    // Starts from an empty pair. A chosen file goes into its edit, and the pair is applied once
    // both edits are filled, so pathsChanged comes with the second choice.
    void browse()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        auto tab = page(QString(), QString());
        QSignalSpy changed(tab.get(), &ImageCompareWidget::pathsChanged);
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(QStringLiteral("选择左侧图像"), {m_same});
            child<QPushButton>(tab.get(), "browseLeftButton")->click();
            QCOMPARE(prompts.records().size(), 1);
            // The dialog lists ten suffixes, fewer than the fourteen isSupportedImageFile accepts;
            // the "all files" entry is the way to the others.
            QCOMPARE(prompts.records().first().filter,
                     QStringLiteral("图像文件 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;"
                                    "所有文件 (*)"));
        }
        QCOMPARE(child<QLineEdit>(tab.get(), "leftPathEdit")->text(), m_same);
        QCOMPARE(changed.count(), 0);  // the right edit is empty: only the left edit is filled
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(QStringLiteral("选择右侧图像"), {m_twoRegions});
            child<QPushButton>(tab.get(), "browseRightButton")->click();
            // With no path on that side, the dialog starts wherever QFileInfo places an empty
            // path.
            QCOMPARE(prompts.records().first().directory, QFileInfo(QString()).absolutePath());
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tab->rightPath, m_twoRegions);
        {
            ScriptedPrompts prompts;  // cancelled: nothing changes
            prompts.cancel(QStringLiteral("选择左侧图像"));
            tab->browseLeft();
            // With a path set, the dialog opens in the folder of that file.
            QCOMPARE(prompts.records().first().directory, m_dir.path());
        }
        QCOMPARE(tab->leftPath, m_same);
    }

    // The pictures for the eye: a photo-like pair at fit and on one region, both modes.
    void looks()
    {
        const QString a = save(QStringLiteral("photo-a.png"), photoLike(640, 420));
        const QString b = save(QStringLiteral("photo-b.png"), photoLikeChanged(640, 420));
        auto tab = page(a, b);
        tab->resize(1000, 640);
        auto* view = tab->findChild<ImageCompareView*>();
        // The screenshots below need the comparison done; the three regions show that it is.
        QTRY_COMPARE(view->regions().size(), 3);
        // The move event is built by hand and sent straight to the view, since no real pointer
        // moves offscreen.
        QMouseEvent hover(QEvent::MouseMove, view->rect().center() + QPoint(40, 0), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &hover);
        saveScreenshot(tab.get(), QStringLiteral("side-fit"));
        tab->goNextDiff();
        saveScreenshot(tab.get(), QStringLiteral("side-region"));
        child<QComboBox>(tab.get(), "modeBox")->setCurrentIndex(1);
        child<QPushButton>(tab.get(), "fitButton")->click();
        saveScreenshot(tab.get(), QStringLiteral("difference-fit"));
        tab->goNextDiff();
        saveScreenshot(tab.get(), QStringLiteral("difference-region"));
        tab->refreshView();
        // The two goNextDiff calls went to regions 0 and 1, so neither the change of mode nor the
        // fit reset the position. refreshView must keep it too, unlike refreshCompare, which goes
        // back to -1.
        QCOMPARE(view->currentRegion(), 1);
    }
};

VX_GUI_TEST_MAIN(TestImageCompareWidget)
#include "tst_imagecomparewidget.moc"
