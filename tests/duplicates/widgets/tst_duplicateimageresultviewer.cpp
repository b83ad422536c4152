#include "duplicates/widgets/duplicateimagepairpreview.h"
#include "duplicates/widgets/duplicateimageresultviewer.h"
#include "duplicates/widgets/fittedrect.h"
#include "duplicates/widgets/imagepairsummary.h"
#include "duplicates/widgets/scaledimagelabel.h"
#include "duplicates/widgets/selectinexplorer.h"
#include "tests/ui/support/fakeshellops.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "tests/ui/support/urlrecorder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::dupdetect;
using namespace vexalo::test;

namespace {

// A width x height picture in one colour, with a darker band so that it is not plain.
QString savePicture(FixtureFolder& dir, const QString& name, int width, int height, QColor colour,
                    const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill has to come before the band.
    image.fill(colour);
    // Integer division places the band: a height of 50 gives rows 16 to 24, a height of 8 rows 2
    // and 3.
    for (int y = height / 3; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colour.darker(160));
    }
    const QString path = dir.path(name);
    // Names such as "sub/a.png" need their folder first, because QImage::save does not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is passed explicitly, so the suffix has no say in the contents; openSide relies
    // on this to store PNG data as "figure.exe".
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The widgets of one side of a preview, found by their texts and places.
struct SideView {
    // A pointer stays null when its widget is not found. The widgets belong to the preview, so a
    // SideView must not outlive it, but it can be read again after another setPair, as sideStates
    // does.
    QLabel* caption = nullptr;
    QLabel* size = nullptr;
    QPushButton* open = nullptr;
    QPushButton* locate = nullptr;
    QPushButton* remove = nullptr;
    ScaledImageLabel* view = nullptr;
};

// Items 0 and 1 of the preview's top layout must be the left and right column widgets; other items
// in front of them would shift the sides.
SideView sideOf(DuplicateImagePairPreview* preview, int side)
{
    SideView v;
    QWidget* column = preview->layout()->itemAt(side)->widget();
    v.view = column->findChild<ScaledImageLabel*>();
    const QList<QLabel*> labels = column->findChildren<QLabel*>();
    // Only the minimum width of 95 tells the size label from the caption, so a change of that
    // width in the widget has to be made here too.
    for (QLabel* l : labels) {
        if (l->minimumWidth() == 95)
            v.size = l;
        else
            v.caption = l;
    }
    for (QPushButton* b : column->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("打开"))
            v.open = b;
        else if (b->text().startsWith(QStringLiteral("定位")))
            v.locate = b;
        else if (b->text() == QStringLiteral("删除"))
            v.remove = b;
    }
    return v;
}

// The whole style text is compared, so the widget has to spell the colour exactly like this to
// count as green.
bool green(QLabel* label)
{
    return label->styleSheet() == QStringLiteral("color:#008000;");
}

// The limits leave room for slightly blended pixels at the edge of the scaled picture, while white
// and the grey outline stay out because their green and blue are too high.
bool isRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot once for each
// row of the slot with the same name plus _data.
class TestDuplicateImageResultViewer : public QObject {
    Q_OBJECT

private slots:
    // The expected rectangles leave 2 pixels free on each side of the frame and scale by the
    // smaller ratio. For 10 x 10 in 300 x 200 the room is 296 x 196, the scale is 19.6 and the
    // result 196 x 196, with x = 2 + (296 - 196) / 2 = 52.
    void fittedRects_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("target");
        QTest::newRow("small enlarged, centred across") << QSize(10, 10) << QRect(0, 0, 300, 200)
                                                        << QRect(52, 2, 196, 196);
        QTest::newRow("wide, centred down") << QSize(100, 50) << QRect(0, 0, 300, 200) << QRect(2, 26, 296, 148);
        QTest::newRow("large reduced") << QSize(4000, 1000) << QRect(0, 0, 404, 204) << QRect(2, 52, 400, 100);
        // The room is 297 wide, which leaves 101 pixels beside the picture; half of that is cut to
        // 50, so x stays at 52.
        QTest::newRow("odd remainder rounds down") << QSize(10, 10) << QRect(0, 0, 301, 200)
                                                   << QRect(52, 2, 196, 196);
        // The frame's own corner counts: the room starts at (12, 22) and is 10 x 20, so the 10 x
        // 10 result moves down by 5 to y = 27.
        QTest::newRow("offset frame") << QSize(1, 1) << QRect(10, 20, 14, 24) << QRect(12, 27, 10, 10);
        QTest::newRow("no picture") << QSize(0, 0) << QRect(0, 0, 300, 200) << QRect();
        // Two margins of 2 use up the 4 pixels, and the answer is a null rectangle rather than one
        // of zero or negative size at some place.
        QTest::newRow("no room") << QSize(10, 10) << QRect(0, 0, 4, 4) << QRect();
    }
    void fittedRects()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, frame);
        QFETCH(QRect, target);
        QCOMPARE(fittedImageRect(image, frame), target);
    }

    // A 10 x 10 red picture in a 300 x 200 view: enlarged to 196 x 196, centred, inside a grey
    // outline on white.
    void scaledLabelPixels()
    {
        ScaledImageLabel label;
        QCOMPARE(label.sizeHint(), QSize(320, 240));
        QCOMPARE(label.minimumSize(), QSize(160, 120));
        label.resize(300, 200);
        QPixmap red(10, 10);
        red.fill(Qt::red);
        label.setPixmap(red);
        const QImage shot = label.grab().toImage();
        // The pixel positions below hold only when the grab has one image pixel per widget pixel.
        QCOMPARE(shot.size(), QSize(300, 200));
        // The bounds start outside the image on the wrong side, so a shot without red keeps left =
        // 300 and right = -1 and fails the checks below.
        int left = 300, right = -1, top = 200, bottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (isRed(shot.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        const QString box = QStringLiteral("x %1-%2, y %3-%4").arg(left).arg(right).arg(top).arg(bottom);
        // The last red column is 52 + 196 - 1 = 247 and the last row 2 + 196 - 1 = 197. One pixel
        // of play allows for rounding and smoothing at the edges.
        QVERIFY2(qAbs(left - 52) <= 1 && qAbs(right - 247) <= 1, qPrintable(box));
        QVERIFY2(qAbs(top - 2) <= 1 && qAbs(bottom - 197) <= 1, qPrintable(box));
        QCOMPARE(QColor(shot.pixel(0, 0)), QColor(160, 160, 160));
        QCOMPARE(QColor(shot.pixel(299, 199)), QColor(160, 160, 160));
        // Columns 30 and 270 lie between the outline and the picture, left and right of it.
        QCOMPARE(QColor(shot.pixel(30, 100)), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(270, 100)), QColor(Qt::white));

        // A null pixmap has to remove the earlier picture: the centre, which was red, turns white,
        // while the outline stays.
        label.setPixmap(QPixmap());
        const QImage empty = label.grab().toImage();
        QCOMPARE(QColor(empty.pixel(150, 100)), QColor(Qt::white));
        QCOMPARE(QColor(empty.pixel(150, 0)), QColor(160, 160, 160));
    }

    // Sides are compared by pixel count, not by width or height: 30 x 30 = 900 beats 50 x 10 =
    // 500, and a tie goes to the left.
    void largerSide_data()
    {
        QTest::addColumn<QSize>("left");
        QTest::addColumn<QSize>("right");
        QTest::addColumn<int>("larger");
        QTest::newRow("equal pixels: left") << QSize(100, 50) << QSize(50, 100) << 0;
        QTest::newRow("right larger") << QSize(10, 10) << QSize(11, 10) << 1;
        QTest::newRow("left larger") << QSize(30, 30) << QSize(50, 10) << 0;
        // The counts are 4,900,000,000 and 4,899,930,000, both too large for 32 bits, so the
        // product needs a wider type.
        QTest::newRow("beyond 32 bits") << QSize(70000, 70000) << QSize(70000, 69999) << 0;
        // A default QSize is invalid and means that there is no picture; with one side missing
        // there is no larger side, hence -1 and not the index of the side that is left.
        QTest::newRow("right missing") << QSize(10, 10) << QSize() << -1;
        QTest::newRow("left missing") << QSize() << QSize(10, 10) << -1;
    }
    void largerSide()
    {
        QFETCH(QSize, left);
        QFETCH(QSize, right);
        QFETCH(int, larger);
        QCOMPARE(largerImageSide(left, right), larger);
    }

    void listEntriesAndTitle()
    {
        DuplicateImageResultViewer viewer;
        QCOMPARE(viewer.windowTitle(), QStringLiteral("重复图像"));
        // The files do not exist, yet both pairs are listed and the first is selected at once; its
        // captions then show the deleted text instead of the path.
        viewer.setResults({{"/none/a.png", "/none/b.png", 0.9}, {"/none/c.png", "/none/d.png", 0.75}});
        auto* list = viewer.findChild<QListWidget*>();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("结果 1 - 90.0%"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("结果 2 - 75.0%"));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(viewer.windowTitle(), QStringLiteral("重复图像文件 2"));
        auto* preview = viewer.findChild<DuplicateImagePairPreview*>();
        QCOMPARE(sideOf(preview, 0).caption->text(), QStringLiteral("已删除"));
        // An empty result also has to reset the preview, which goes back to its neutral captions
        // and not to the deleted text.
        viewer.setResults({});
        QCOMPARE(list->count(), 0);
        QCOMPARE(viewer.windowTitle(), QStringLiteral("重复图像文件 0"));
        QCOMPARE(sideOf(preview, 0).caption->text(), QStringLiteral("图片 1"));
        QCOMPARE(sideOf(preview, 1).caption->text(), QStringLiteral("图片 2"));
    }

    // What a side shows for each state, and which size is green.
    void sideStates()
    {
        FixtureFolder dir;
        const QString wide = savePicture(dir, QStringLiteral("wide.png"), 100, 50, Qt::cyan);
        const QString tall = savePicture(dir, QStringLiteral("tall.png"), 50, 100, Qt::magenta);
        // This file exists but cannot be decoded, which the preview treats like a missing one.
        const QString text = dir.put(QStringLiteral("not.png"), "not a picture");
        DuplicateImagePairPreview preview(true);
        const SideView l = sideOf(&preview, 0);
        const SideView r = sideOf(&preview, 1);
        QCOMPARE(l.caption->text(), QStringLiteral("图片 1"));
        QVERIFY(!l.open->isEnabled() && !l.locate->isEnabled() && !l.remove->isEnabled());

        preview.setPair(wide, tall);
        QCOMPARE(l.caption->text(), wide);
        QCOMPARE(l.caption->toolTip(), wide);
        QCOMPARE(l.size->text(), QStringLiteral("100*50"));
        QCOMPARE(r.size->text(), QStringLiteral("50*100"));
        // Both pictures have 5000 pixels, so the tie marks the left side.
        QVERIFY(green(l.size));
        QVERIFY(!green(r.size));
        QVERIFY(l.open->isEnabled() && l.locate->isEnabled() && l.remove->isEnabled());
        QCOMPARE(l.open->toolTip(), QStringLiteral("打开:") + wide);
        QCOMPARE(r.locate->toolTip(), QStringLiteral("定位:") + tall);
        QCOMPARE(r.remove->toolTip(), QStringLiteral("删除:") + tall);
        QVERIFY(!l.view->pixmap().isNull());

        preview.setPair(tall, dir.path(QStringLiteral("gone.png")));
        QCOMPARE(r.caption->text(), QStringLiteral("已删除"));
        QCOMPARE(r.caption->toolTip(), dir.path(QStringLiteral("gone.png")));
        QCOMPARE(r.size->text(), QString());
        QVERIFY(!r.open->isEnabled() && !r.locate->isEnabled() && !r.remove->isEnabled());
        // The picture that is left does not turn green, since there is nothing to compare it with.
        QVERIFY(!green(l.size) && !green(r.size));
        QVERIFY(r.view->pixmap().isNull());

        // An empty path means no picture was given, so that side shows its neutral caption, unlike
        // a path that cannot be loaded.
        preview.setPair(text, QString());
        QCOMPARE(l.caption->text(), QStringLiteral("已删除"));
        QCOMPARE(r.caption->text(), QStringLiteral("图片 2"));
        QCOMPARE(r.open->toolTip(), QString());

        preview.setPair(wide, tall);
        preview.clear();
        QCOMPARE(l.caption->text(), QStringLiteral("图片 1"));
        QCOMPARE(l.size->text(), QString());
        QVERIFY(!green(l.size));
        QVERIFY(!l.open->isEnabled() && !l.remove->isEnabled());
        QVERIFY(l.view->pixmap().isNull());
    }

    void withoutLocateButtons()
    {
        DuplicateImagePairPreview preview(false);
        for (int side = 0; side < 2; ++side) {
            const SideView v = sideOf(&preview, side);
            // The button still exists, hidden and outside every layout, so code that sets its
            // state needs no null check and it takes up no space.
            QVERIFY(v.locate);
            QVERIFY(v.locate->isHidden());
            for (QLayout* layout : preview.findChildren<QLayout*>())
                QCOMPARE(layout->indexOf(v.locate), -1);
        }
        FixtureFolder dir;
        const QString a = savePicture(dir, QStringLiteral("a.png"), 8, 8, Qt::red);
        preview.setPair(a, a);
        // Locate stays disabled even with a picture loaded, while open works as usual.
        QVERIFY(!sideOf(&preview, 0).locate->isEnabled());
        QVERIFY(sideOf(&preview, 0).open->isEnabled());
    }

    // Open hands a picture to the desktop only under a picture's name; a side of a text result
    // never opens here.
    void openSide_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opened");
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("jpeg") << "b.JPG" << true;
        QTest::newRow("png named as a program") << "figure.exe" << false;
        QTest::newRow("png without a suffix") << "figure" << false;
    }
    void openSide()
    {
        QFETCH(QString, name);
        QFETCH(bool, opened);
        FixtureFolder dir;
        // The bytes are PNG in each row, "b.JPG" included, so the outcome depends on the name
        // alone, and the capital suffix has to be accepted.
        const QString path = savePicture(dir, name, 12, 8, Qt::green, "PNG");
        DuplicateImagePairPreview preview(true);
        QVERIFY(showAndWait(&preview));
        preview.setPair(path, QString());
        const SideView l = sideOf(&preview, 0);
        // Open is enabled for the refused names too; the name is judged when the button is
        // clicked.
        QVERIFY(l.open->isEnabled());
        UrlRecorder urls;
        QTest::mouseClick(l.open, Qt::LeftButton);
        QCOMPARE(urls.paths(), opened ? QStringList{QFileInfo(path).absoluteFilePath()} : QStringList());
    }

    // Locate opens the picture's folder exactly once: through the shell when it can show the file,
    // else by the folder fallback.
    void locateSide_data()
    {
        QTest::addColumn<QString>("shell");  // system, fake-ok, fake-fails
        QTest::addColumn<int>("folderUrls");
        QTest::newRow("system shell") << "system" << 1;
        QTest::newRow("shell shows it") << "fake-ok" << 0;
        QTest::newRow("shell cannot") << "fake-fails" << 1;
    }
    void locateSide()
    {
        QFETCH(QString, shell);
        QFETCH(int, folderUrls);
        FixtureFolder dir;
        // The subfolder makes the picture's folder differ from the fixture folder, so opening the
        // wrong one would show.
        const QString path = savePicture(dir, QStringLiteral("sub/a.png"), 8, 8, Qt::red);
        std::unique_ptr<FakeShellOps> fake;
        if (shell != QLatin1String("system")) {
            fake = std::make_unique<FakeShellOps>();
            fake->setSelectResult(shell == QLatin1String("fake-ok"));
        }
        DuplicateImagePairPreview preview(true);
        QVERIFY(showAndWait(&preview));
        preview.setPair(path, path);
        UrlRecorder urls;
        QTest::mouseClick(sideOf(&preview, 1).locate, Qt::LeftButton);
        const QString folder = QFileInfo(path).absolutePath();
        QCOMPARE(urls.paths(), QStringList(folderUrls ? QStringList{folder} : QStringList()));
        // The shell is asked for the full file path even when it then fails and the folder is
        // opened instead.
        if (fake)
            QCOMPARE(fake->selected(), QStringList{QFileInfo(path).absoluteFilePath()});
    }

    void selectInExplorerFallback()
    {
        FixtureFolder dir;
        const QString there = dir.put(QStringLiteral("d/x.png"), "x");
        UrlRecorder urls;
        FakeShellOps fake;
        // A missing file is not handed to the shell, but its folder still exists and is opened.
        selectInExplorer(dir.path(QStringLiteral("d/missing.png")));
        QCOMPARE(fake.selected(), QStringList());
        QCOMPARE(urls.paths(), QStringList{QFileInfo(there).absolutePath()});
        urls.clear();
        // With the folder gone as well, or with an empty path, nothing is opened.
        selectInExplorer(dir.path(QStringLiteral("gone/missing.png")));
        selectInExplorer(QString());
        QCOMPARE(urls.paths(), QStringList());
    }

    void deleteSide_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("trashWorks");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("OK, moved") << okButtonText() << true << true;
        QTest::newRow("OK, move fails") << okButtonText() << false << false;
        QTest::newRow("Cancel") << cancelButtonText() << true << false;
    }
    // Each row clicks remove on the larger left picture. Only a confirmed move that succeeds may
    // change that side; a refusal or a failed move must leave its caption, size, colour and
    // buttons as they were.
    void deleteSide()
    {
        QFETCH(QString, answer);
        QFETCH(bool, trashWorks);
        QFETCH(bool, deleted);
        FixtureFolder dir;
        const QString big = savePicture(dir, QStringLiteral("big.png"), 40, 40, Qt::red);
        const QString small = savePicture(dir, QStringLiteral("small.png"), 20, 20, Qt::blue);
        FakeShellOps fake;
        fake.setTrashResult(trashWorks, QStringLiteral("no trash"));
        DuplicateImagePairPreview preview(true);
        QVERIFY(showAndWait(&preview));
        preview.setPair(big, small);
        const SideView l = sideOf(&preview, 0);
        QVERIFY(green(l.size));

        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("警告"), QStringLiteral("移动 [") + big + QStringLiteral("] 到回收站?"), answer);
        // The second prompt is scripted only for the failed move, the one case that reports an
        // error.
        if (answer == okButtonText() && !trashWorks)
            prompts.answer(QStringLiteral("警告"), QStringLiteral("移动到回收站失败：") + big, okButtonText());
        QTest::mouseClick(l.remove, Qt::LeftButton);

        const PromptRecord& asked = prompts.records().first();
        QCOMPARE(asked.buttons, (QStringList{okButtonText(), cancelButtonText()}));
        // Index 1 is Cancel, so pressing Return by reflex deletes nothing.
        QCOMPARE(asked.defaultButton, 1);
        QCOMPARE(fake.trashed(), answer == okButtonText() ? QStringList{big} : QStringList());
        QCOMPARE(prompts.records().size(), answer == okButtonText() && !trashWorks ? 2 : 1);
        QCOMPARE(l.caption->text(), deleted ? QStringLiteral("已删除") : big);
        QCOMPARE(l.size->text(), deleted ? QString() : QStringLiteral("40*40"));
        QCOMPARE(l.open->isEnabled(), !deleted);
        QCOMPARE(l.remove->isEnabled(), !deleted);
        QCOMPARE(l.locate->isEnabled(), !deleted);
        QCOMPARE(green(l.size), !deleted);
        // The right side is smaller before the deletion and has no partner after it, so it is not
        // green in either case.
        QVERIFY(!green(sideOf(&preview, 1).size));
    }

    // After a deletion the pair stays listed and still shows the side as deleted when it comes
    // back; the file went to the real recycle bin.
    void deletedStaysDeleted()
    {
        FixtureFolder dir;
        const QString a = savePicture(dir, QStringLiteral("a.png"), 30, 20, Qt::red);
        const QString b = savePicture(dir, QStringLiteral("b.png"), 20, 20, Qt::green);
        const QString c = savePicture(dir, QStringLiteral("c.png"), 10, 20, Qt::blue);
        DuplicateImageResultViewer viewer;
        viewer.setResults({{a, b, 0.95}, {b, c, 0.9}});
        QVERIFY(showAndWait(&viewer));
        auto* preview = viewer.findChild<DuplicateImagePairPreview*>();
        auto* list = viewer.findChild<QListWidget*>();
        ScriptedPrompts prompts;
        // The path alone is enough here, while deleteSide gives the whole question: the text is
        // matched by a part of it.
        prompts.answer(QStringLiteral("警告"), a, okButtonText());
        QTest::mouseClick(sideOf(preview, 0).remove, Qt::LeftButton);
        QCOMPARE(sideOf(preview, 0).caption->text(), QStringLiteral("已删除"));
        QVERIFY(!QFileInfo::exists(a));
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(QFileInfo::exists(dataHome + QStringLiteral("/Trash/files/a.png")));

        // Moving to the second pair and back makes the preview load the first pair again, so the
        // deleted state has to come from the disk and not from the click.
        list->setCurrentRow(1);
        QCOMPARE(sideOf(preview, 0).caption->text(), b);
        list->setCurrentRow(0);
        QCOMPARE(list->count(), 2);
        QCOMPARE(sideOf(preview, 0).caption->text(), QStringLiteral("已删除"));
        QCOMPARE(sideOf(preview, 1).caption->text(), b);
        QVERIFY(!green(sideOf(preview, 0).size) && !green(sideOf(preview, 1).size));
    }

    // A file shown on both sides (it was on both lists) is gone from both once it is deleted.
    void deletingAFileShownTwiceEmptiesBothSides()
    {
        FixtureFolder dir;
        const QString a = savePicture(dir, QStringLiteral("a.png"), 30, 20, Qt::red);
        DuplicateImageResultViewer viewer;
        viewer.setResults({{a, a, 1.0}});
        QVERIFY(showAndWait(&viewer));
        auto* preview = viewer.findChild<DuplicateImagePairPreview*>();
        QCOMPARE(sideOf(preview, 1).caption->text(), a);
        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("警告"), a, okButtonText());
        QTest::mouseClick(sideOf(preview, 0).remove, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(a));
        for (int side = 0; side < 2; ++side) {
            QCOMPARE(sideOf(preview, side).caption->text(), QStringLiteral("已删除"));
            QVERIFY(!sideOf(preview, side).remove->isEnabled());
            QVERIFY(!sideOf(preview, side).open->isEnabled());
            QVERIFY(sideOf(preview, side).size->text().isEmpty());
        }
        // One question covers both sides, although both showed the file.
        QCOMPARE(prompts.records().size(), 1);
    }

    void look()
    {
        FixtureFolder dir;
        const QString a = savePicture(dir, QStringLiteral("风景/山水画_一九八七年_第三版_扫描件_高清_最终修订稿.png"), 320, 200,
                                      QColor(70, 130, 180));
        const QString b = savePicture(dir, QStringLiteral("风景/山水画副本.png"), 160, 100, QColor(72, 128, 176));
        const QString c = savePicture(dir, QStringLiteral("人物/肖像.jpg"), 90, 120, QColor(200, 120, 80), "JPG");
        const QString d = savePicture(dir, QStringLiteral("人物/肖像_旧.jpg"), 90, 120, QColor(196, 122, 84), "JPG");
        DuplicateImageResultViewer viewer;
        viewer.setResults({{b, b, 0.5}});
        // The least width is taken with a short caption and before the window is shown, as the
        // value to compare with once the long name is loaded.
        const int narrowest = viewer.minimumSizeHint().width();
        viewer.setResults({{a, b, 0.953125}, {c, d, 0.90625}, {c, dir.path(QStringLiteral("人物/已移走.jpg")), 0.875}});
        QVERIFY(showAndWait(&viewer));
        const int width = viewer.width();
        QCOMPARE(sideOf(viewer.findChild<DuplicateImagePairPreview*>(), 0).caption->text(), a);
        // 320 x 200 = 64000 pixels against 160 x 100 = 16000 makes the left side green.
        QVERIFY(green(sideOf(viewer.findChild<DuplicateImagePairPreview*>(), 0).size));
        saveScreenshot(&viewer, QStringLiteral("larger-green"));
        viewer.findChild<QListWidget*>()->setCurrentRow(2);
        QCOMPARE(sideOf(viewer.findChild<DuplicateImagePairPreview*>(), 1).caption->text(), QStringLiteral("已删除"));
        saveScreenshot(&viewer, QStringLiteral("one-side-deleted"));
        // A long caption does not widen the window, nor what it needs at least.
        QCOMPARE(viewer.width(), width);
        QCOMPARE(viewer.minimumSizeHint().width(), narrowest);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it for
// the test to link.
VX_GUI_TEST_MAIN(TestDuplicateImageResultViewer)
#include "tst_duplicateimageresultviewer.moc"
