// What the file lists and the viewers decide without a window: kinds of paths, what adding,
// dropping and pasting give, and the file-dialog filters.
#include "duplicates/widgets/clipboardpaths.h"
#include "duplicates/widgets/droppedpaths.h"
#include "duplicates/widgets/filedialogfilters.h"
#include "duplicates/widgets/pathcollection.h"
#include "duplicates/widgets/pathkinds.h"
#include "tests/ui/support/guitest.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QtTest>

using namespace vexalo::dupdetect;
using vexalo::test::FixtureFolder;

// localPathsOfDrops_data keeps whole URL lists in one column, and test columns store their cells
// through Qt's metatype system. The macro has to stand at global scope, ahead of the class that
// uses the type.
Q_DECLARE_METATYPE(QList<QUrl>)

class TestDupFileListHelpers : public QObject {
    Q_OBJECT

private slots:
    void suffixOfTheFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << "/a/b/c.png" << "png";
        QTest::newRow("last dot") << "/a/b/c.tar.txt" << "txt";
        QTest::newRow("no dot") << "/a/b/README" << "";
        // The one dot belongs to the folder, so the suffix may be looked for only after the last
        // slash. A search through the whole path would give "d/file".
        QTest::newRow("dot in folder only") << "/a.d/file" << "";
        // A leading dot counts like any other dot, so ".qzm" is a name with the suffix "qzm" and
        // not a name without one.
        QTest::newRow("hidden file") << "/a/.qzm" << "qzm";
        QTest::newRow("trailing dot") << "x." << "";
        // The suffix comes back in the case it was written in. A caller that compares kinds has to
        // ignore case itself.
        QTest::newRow("relative") << "pic.JPG" << "JPG";
    }
    void suffixOfTheFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QCOMPARE(fileNameSuffix(path), suffix);
        // QFileInfo is asked as well, so a row added above has to agree with Qt's own rule and not
        // just with the expected text.
        QCOMPARE(fileNameSuffix(path), QFileInfo(path).suffix());
    }

    void usableKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("usable");
        QTest::newRow("txt") << "a.txt" << true;
        // Kinds are matched without regard to case, although fileNameSuffix hands back "QZM"
        // unchanged.
        QTest::newRow("QZM upper") << "a.QZM" << true;
        QTest::newRow("png") << "/x/a.png" << true;
        QTest::newRow("jfif") << "a.jfif" << true;
        QTest::newRow("svg") << "a.svg" << true;
        QTest::newRow("docx") << "a.docx" << false;
        QTest::newRow("exe") << "x.exe" << false;
        // The whole name is "png", but without a dot there is no suffix, so a name that merely
        // equals a known kind is refused.
        QTest::newRow("no suffix") << "png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void usableKinds()
    {
        QFETCH(QString, path);
        QFETCH(bool, usable);
        QCOMPARE(isUsableKind(path), usable);
    }

    // Only existing files of a plain kind may go to the desktop.
    void openableEntries()
    {
        FixtureFolder dir;
        const QString png = dir.put(QStringLiteral("a.png"), "png");
        const QString txt = dir.put(QStringLiteral("a.txt"), "t");
        const QString exe = dir.put(QStringLiteral("x.exe"), "MZ");
        // Putting a file inside "d.png" creates the folder. Cutting the last path section then
        // turns ".../d.png/inner.txt" into ".../d.png", a folder whose name looks like a picture.
        const QString folderPng = dir.put(QStringLiteral("d.png/inner.txt"), "t").section(QLatin1Char('/'), 0, -2);
        QVERIFY(isOpenableEntry(png));
        QVERIFY(isOpenableEntry(txt));
        QVERIFY(!isOpenableEntry(exe));
        QVERIFY(!isOpenableEntry(folderPng));
        // The suffix alone is not enough: this path has an allowed kind but no file behind it.
        QVERIFY(!isOpenableEntry(dir.path(QStringLiteral("missing.png"))));
        QVERIFY(!isOpenableEntry(QStringLiteral("  ")));

        QVERIFY(isOpenableImage(png));
        // A text file may be opened as an entry but not as an image, so the two checks cannot
        // stand in for each other.
        QVERIFY(!isOpenableImage(txt));
        QVERIFY(!isOpenableImage(exe));
        QVERIFY(!isOpenableImage(folderPng));
        QVERIFY(!isOpenableImage(dir.path(QStringLiteral("missing.png"))));
        // A suffix only Qt's readers know is a picture as well.
        if (QImageReader::supportedImageFormats().contains("tga"))
            QVERIFY(isOpenableImage(dir.put(QStringLiteral("a.tga"), "tga")));
    }

    void localPathsOfDrops_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("local, in order")
            << QList<QUrl>{QUrl::fromLocalFile("/b/x.png"), QUrl::fromLocalFile("/a/y.txt")}
            << QStringList{"/b/x.png", "/a/y.txt"};
        // A web address is dropped even when its suffix is a usable kind, and the local path that
        // remains keeps its place in the order.
        QTest::newRow("web left out")
            << QList<QUrl>{QUrl("https://example.org/a.png"), QUrl::fromLocalFile("/a/y.txt"), QUrl("ftp://h/b.txt")}
            << QStringList{"/a/y.txt"};
        QTest::newRow("only web") << QList<QUrl>{QUrl("http://h/a.png")} << QStringList();
        QTest::newRow("none") << QList<QUrl>() << QStringList();
        // Percent escapes are decoded as UTF-8: %E4%B8%AD is the one character 中 and %20 is a
        // blank.
        QTest::newRow("encoded name") << QList<QUrl>{QUrl("file:///tmp/%E4%B8%AD%20a.png")}
                                      << QStringList{"/tmp/中 a.png"};
    }
    void localPathsOfDrops()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QStringList, paths);
        QCOMPARE(localPathsOfUrls(urls), paths);
    }

    // A folder gives its usable files in all subfolders, case-insensitively by full path; files
    // stand as given; the rest is dropped.
    void addablePaths()
    {
        FixtureFolder dir;
        dir.put(QStringLiteral("f/b.txt"), "b");
        dir.put(QStringLiteral("f/A.png"), "a");
        dir.put(QStringLiteral("f/c.docx"), "c");
        dir.put(QStringLiteral("f/sub/a.txt"), "a");
        // Neither this hidden file nor the one inside the hidden folder below appears in the
        // expected list, though both are of a usable kind.
        dir.put(QStringLiteral("f/.hidden.txt"), "h");
        dir.put(QStringLiteral("f/.dot/inside.txt"), "i");
        const QString lone = dir.put(QStringLiteral("lone.qzm"), "q");
        const QString doc = dir.put(QStringLiteral("lone.docx"), "d");
        // The expected entries are built on this folder path without a slash at its end, while the
        // call passes "f/". The result must therefore not contain a doubled slash.
        const QString folder = QFileInfo(dir.path(QStringLiteral("f"))).absoluteFilePath();

        // The input mixes a blank entry, a file, a folder, an unusable kind, a missing file and
        // the first file once more.
        const QStringList got = collectAddablePaths(
            {QStringLiteral("  "), lone, dir.path(QStringLiteral("f/")), doc, dir.path(QStringLiteral("gone.txt")),
             lone});
        // The folder's files take the folder's place in the input, and lone stands twice because
        // repeats are not removed at this step. Sorting goes by full path, so "sub/a.txt" comes
        // after "b.txt" and not next to "A.png".
        QCOMPARE(got, (QStringList{lone, folder + "/A.png", folder + "/b.txt", folder + "/sub/a.txt", lone}));
    }

    // Names equal but for case keep one order, whatever order the file system lists them in.
    void caseTwinsSortTheSameWay_data()
    {
        QTest::addColumn<QStringList>("created");
        // Both rows create the same four files and differ only in the order of creation. They need
        // a file system that tells "A.png" from "a.png", as otherwise the twins would be one file.
        QTest::newRow("upper first") << QStringList{"A.png", "a.png", "B.txt", "b.txt"};
        QTest::newRow("lower first") << QStringList{"b.txt", "a.png", "B.txt", "A.png"};
    }
    void caseTwinsSortTheSameWay()
    {
        QFETCH(QStringList, created);
        FixtureFolder dir;
        for (const QString& name : created)
            dir.put(QStringLiteral("f/") + name, name.toUtf8());
        const QString folder = QFileInfo(dir.path(QStringLiteral("f"))).absoluteFilePath();
        // Case is ignored first and then decides between equals, upper case leading. A plain
        // comparison by character code would put "B.txt" before "a.png".
        QCOMPARE(usableFilesBelow(folder),
                 (QStringList{folder + "/A.png", folder + "/a.png", folder + "/B.txt", folder + "/b.txt"}));
    }

    void clipboardText()
    {
        // The last path is followed by a line end too, while an empty list gives empty text and
        // not a lone line end.
        QCOMPARE(clipboardTextOfPaths({"p1", "p2"}), QStringLiteral("p1\r\np2\r\n"));
        QCOMPARE(clipboardTextOfPaths({}), QString());
    }

    void pastedPaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("crlf lines") << "a.png\r\nb.txt\r\n" << QStringList() << QStringList{"a.png", "b.txt"};
        QTest::newRow("twice in the clipboard") << "a.png\na.png\n" << QStringList() << QStringList{"a.png"};
        QTest::newRow("already listed") << "a.png\r\n" << QStringList{"a.png"} << QStringList();
        QTest::newRow("case counts") << "A.png" << QStringList{"a.png"} << QStringList{"A.png"};
        // Lines are trimmed and blank ones skipped. "x.exe" is kept, so pasting does not check for
        // usable kinds.
        QTest::newRow("blank and trimmed") << "\n  \n\t x.exe \n" << QStringList() << QStringList{"x.exe"};
        // Only a line feed separates paths. A carriage return inside a line belongs to the path.
        QTest::newRow("lone cr stays inside") << "a\rb" << QStringList() << QStringList{"a\rb"};
        QTest::newRow("empty") << "" << QStringList{"a"} << QStringList();
    }
    void pastedPaths()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, known);
        QFETCH(QStringList, added);
        QCOMPARE(newPastedPaths(text, known), added);
    }

    void filterTexts()
    {
        // The texts are compared whole because the form matters: Qt expects patterns parted by
        // blanks inside the brackets, and filters parted by two semicolons.
        QCOMPARE(inputFilesFilter(),
                 QStringLiteral("qzm文本或图像文件 (*.qzm *.txt *.png *.jpg *.jpeg *.jpe *.jfif *.bmp *.gif *.tif "
                                "*.tiff *.webp);;全部文件类型 (*)"));
        QCOMPARE(textReportFilter(), QStringLiteral("文本文件 (*.txt *.qzm);;全部文件类型 (*)"));
        QCOMPARE(configFileFilter(), QStringLiteral("查重配置文件 (*.dupcfg);;全部文件类型 (*)"));
    }

    // Each filter, in Qt's own file dialog, lists the files it names and hides the others.
    void filtersListMatchingFiles_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("listed");
        // The names are already in the order that QStringList::sort gives, which the comparison at
        // the end of the test relies on. New names must keep to it.
        const QStringList all{"a.qzm", "b.PNG", "c.txt", "d.jfif", "e.dupcfg", "f.docx"};
        QTest::newRow("input files") << inputFilesFilter() << 0 << QStringList{"a.qzm", "b.PNG", "c.txt", "d.jfif"};
        QTest::newRow("input, all") << inputFilesFilter() << 1 << all;
        QTest::newRow("report") << textReportFilter() << 0 << QStringList{"a.qzm", "c.txt"};
        QTest::newRow("config") << configFileFilter() << 0 << QStringList{"e.dupcfg"};
        QTest::newRow("config, all") << configFileFilter() << 1 << all;
        // The form with bars names no pattern Qt can use.
        QTest::newRow("bar form lists nothing")
            << QStringLiteral("文本文件(*.txt;*.txt)|*.txt;*.qzm|全部文件类型 (*.*)|*.*") << 0 << QStringList();
    }
    void filtersListMatchingFiles()
    {
        QFETCH(QString, filter);
        QFETCH(int, index);
        QFETCH(QStringList, listed);
        FixtureFolder dir;
        for (const char* name : {"a.qzm", "b.PNG", "c.txt", "d.jfif", "e.dupcfg", "f.docx"})
            dir.put(QLatin1String(name), "x");
        const QString folder = QFileInfo(dir.path(QString())).absoluteFilePath();
        QFileDialog dialog;
        // Only Qt's own dialog has the file system model that is read below; a native one would
        // leave nothing to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilter(filter);
        const QStringList filters = dialog.nameFilters();
        QVERIFY(index < filters.size());
        dialog.selectNameFilter(filters.at(index));
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        // The spy has to be connected before the folder is set, or the signal could be missed.
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog.setDirectory(folder);
        // The model reads folders in the background, so its rows are complete only after this
        // signal. Waiting for this very folder matters, since the dialog's starting folder may
        // report itself too.
        QTRY_VERIFY(loaded.contains({folder}));
        const QModelIndex root = model->index(folder);
        QStringList names;
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        // Sorting makes the comparison independent of the order in which the model keeps its rows.
        names.sort();
        QCOMPARE(names, listed);
    }
};

VX_GUI_TEST_MAIN(TestDupFileListHelpers)
#include "tst_dupfilelisthelpers.moc"
