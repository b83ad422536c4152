/*
 * Tests moving files to the trash, recognising paths inside a trash, and showing an entry in the
 * file manager. moveToTrash and selectInFileManager are served by the current ShellOps, which is
 * the system one unless a test installs another. The trash tests point XDG_DATA_HOME and the
 * working folder into a temporary folder, and the file manager test catches file URLs, so the
 * effects can be checked without a desktop.
 */
#include "platform/shellops.h"
#include "tests/core/testfiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace vexalo;

namespace {

// Catches what would go to the desktop for file URLs.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // The handler is registered for the whole process and calls the slot by its name, so open must
    // stay a slot taking one QUrl, and the destructor must unregister before the object is gone.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Environment and working folder of one trash case, put back at scope end.
class TrashScene {
public:
    // The old values are saved in the initialiser list, before the body changes either of them.
    TrashScene(const QString& dataHome, const QString& workingFolder)
        : m_oldData(qgetenv("XDG_DATA_HOME")), m_oldCwd(QDir::currentPath())
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        QDir::setCurrent(workingFolder);
    }
    ~TrashScene()
    {
        qputenv("XDG_DATA_HOME", m_oldData);
        QDir::setCurrent(m_oldCwd);
    }

private:
    QByteArray m_oldData;
    QString m_oldCwd;
};

class Recording : public ShellOps {
public:
    // Returns false while moveToTrash returns true, so the test can see that each result is passed
    // through to the caller.
    bool selectInFileManager(const QString& path) override
    {
        calls << QStringLiteral("select ") + path;
        return false;
    }
    bool moveToTrash(const QString& path, QString*) override
    {
        calls << QStringLiteral("trash ") + path;
        return true;
    }
    QStringList calls;
};

} // namespace

class TestShellOps : public QObject {
    Q_OBJECT

private slots:
    void trashFilesFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inTrash");
        QTest::newRow("data home trash") << "/home/u/.local/share/Trash/files/a.png" << true;
        // A volume's trash carries the uid either in its name, as in .Trash-1000, or as a folder
        // below .Trash, as in .Trash/1000. Both forms count.
        QTest::newRow("volume trash per uid") << "/media/x/.Trash-1000/files/a.png" << true;
        QTest::newRow("volume shared trash") << "/media/x/.Trash/1000/files/a.png" << true;
        QTest::newRow("uncleaned but inside") << "/d/Trash/files/./a.png" << true;
        QTest::newRow("working folder") << "./files/a.png" << false;
        // Relative paths do not count even if the folder names fit, as their meaning depends on
        // the working folder.
        QTest::newRow("relative trash") << "Trash/files/a.png" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("folder itself") << "/d/Trash/files" << false;
        // The entry must stand directly in files: neither that folder itself nor something deeper
        // inside a trashed folder is a trash entry.
        QTest::newRow("below files") << "/d/Trash/files/sub/a.png" << false;
        QTest::newRow("info folder") << "/d/Trash/info/a.png" << false;
        QTest::newRow("other folder named files") << "/tmp/files/a.png" << false;
        // Near misses of the per-uid forms: no uid after .Trash, a word where the number belongs,
        // and a number whose parent is not .Trash.
        QTest::newRow("dot trash without uid") << "/m/.Trash/files/a.png" << false;
        QTest::newRow("trash- with a word") << "/m/.Trash-me/files/a.png" << false;
        QTest::newRow("uid not under .Trash") << "/m/x/1000/files/a.png" << false;
        // Cleaning turns this into /d/a.png, which is outside the trash although the text contains
        // Trash/files.
        QTest::newRow("dotdot out of trash") << "/d/Trash/files/../../a.png" << false;
    }
    void trashFilesFolders()
    {
        QFETCH(QString, path);
        QFETCH(bool, inTrash);
        QCOMPARE(isInTrashFiles(path), inTrash);
    }

    // The data-home folder does not exist yet: it is made, and the file lands in its trash,
    // nothing under the working folder.
    void trashMakesTheDataHomeFirst()
    {
        QTemporaryDir box;
        QVERIFY(box.isValid());
        const QString dataHome = box.filePath(QStringLiteral("not/yet/data"));
        QVERIFY(QDir(box.path()).mkpath(QStringLiteral("cwd")));
        const QString file = box.filePath(QStringLiteral("a.txt"));
        testfiles::put(file, "alpha");
        // Declared after box and therefore destroyed first: the working folder is put back before
        // the temporary folder is deleted.
        TrashScene scene(dataHome, box.filePath(QStringLiteral("cwd")));

        QString error;
        QVERIFY2(moveToTrash(file, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(testfiles::get(dataHome + QStringLiteral("/Trash/files/a.txt")), QByteArray("alpha"));
        // A trashed file has two parts, its content in files and a record in info that says where
        // it came from; without the record it could not be restored.
        QVERIFY(QFileInfo::exists(dataHome + QStringLiteral("/Trash/info/a.txt.trashinfo")));
        // An empty working folder shows that no trash folders were created relative to it.
        QCOMPARE(QDir(box.filePath(QStringLiteral("cwd"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The data home cannot be made (a file stands in its way): the move that lands elsewhere is
    // undone and reported as a failure.
    void trashOutsideTheTrashFails()
    {
        QTemporaryDir box;
        QVERIFY(box.isValid());
        // A plain file stands where a parent folder is needed, so blocker/data cannot be created
        // whatever rights the test runs with.
        testfiles::put(box.filePath(QStringLiteral("blocker")), "x");
        QVERIFY(QDir(box.path()).mkpath(QStringLiteral("cwd")));
        const QString file = box.filePath(QStringLiteral("b.txt"));
        testfiles::put(file, "beta");
        TrashScene scene(box.filePath(QStringLiteral("blocker/data")), box.filePath(QStringLiteral("cwd")));

        QString error;
        // The warning is expected here, and the test also fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("trash directory")));
        QVERIFY(!moveToTrash(file, &error));
        QVERIFY(!error.isEmpty());
        // After the failed move the file must be back at its old path with its content.
        QCOMPARE(testfiles::get(file), QByteArray("beta"));
        QCOMPARE(QDir(box.filePath(QStringLiteral("cwd"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void trashOfAMissingFileFails()
    {
        QTemporaryDir box;
        TrashScene scene(box.filePath(QStringLiteral("data")), box.path());
        QString error;
        QVERIFY(!moveToTrash(box.filePath(QStringLiteral("gone.png")), &error));
        QVERIFY(error.contains(QStringLiteral("gone.png")));
        // An empty path is refused as well, and is not resolved to the working folder.
        QVERIFY(!moveToTrash(QString(), &error));
        QVERIFY(!QFileInfo::exists(box.filePath(QStringLiteral("data/Trash/files/gone.png"))));
    }

    void selectOpensTheFolderOnce_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened");  // empty: nothing, and false
        QTest::newRow("file") << "sub/a.png" << "sub";
        // A folder is treated like a file: its parent is opened, here the box itself, and not the
        // folder's own content.
        QTest::newRow("folder") << "sub" << ".";
        QTest::newRow("missing file") << "sub/none.png" << "";
        QTest::newRow("empty path") << "" << "";
    }
    void selectOpensTheFolderOnce()
    {
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        QTemporaryDir box;
        QVERIFY(QDir(box.path()).mkpath(QStringLiteral("sub")));
        testfiles::put(box.filePath(QStringLiteral("sub/a.png")), "png");
        OpenedUrls urls;
        // box.filePath with an empty name would still give a path in the box, so the empty case is
        // passed as a null string.
        const QString path = entry.isEmpty() ? QString() : box.filePath(entry);
        QCOMPARE(selectInFileManager(path), !opened.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY(urls.urls.isEmpty());
        } else {
            QCOMPARE(urls.urls.size(), 1);
            // Cleaning removes the dot of the folder row, so box/. is compared as box.
            QCOMPARE(urls.urls.first(), QUrl::fromLocalFile(QDir::cleanPath(box.filePath(opened))));
        }
    }

    void installedOpsServe()
    {
        Recording recording;
        QVERIFY(&ShellOps::current() == &ShellOps::system());
        // install returns the object it replaces, with null standing for the system one. Handing
        // that null back later makes the system one current again.
        ShellOps* previous = ShellOps::install(&recording);
        QVERIFY(previous == nullptr);
        QVERIFY(!selectInFileManager(QStringLiteral("/x/a.png")));
        QVERIFY(moveToTrash(QStringLiteral("/x/b.png")));
        QCOMPARE(recording.calls, QStringList({"select /x/a.png", "trash /x/b.png"}));
        // recording is a local object, so it has to be uninstalled before the test returns.
        QVERIFY(ShellOps::install(previous) == &recording);
        QVERIFY(&ShellOps::current() == &ShellOps::system());
    }
};

QTEST_MAIN(TestShellOps)
#include "tst_shellops.moc"
