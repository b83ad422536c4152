/*
 * Checks the per-user temp folder and the opening of private files in it against a real file
 * system. The cases put something in the place where the folder or file belongs, call
 * userTempFolder() or openPrivateFile(), then look at modes and contents. The folder has one fixed
 * path per user, so cleanup() removes whatever a case left there before the next one starts. Rows
 * that need a foreign owner are skipped unless run as root.
 */
#include "platform/usertempfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo;

class TestUserTempFolder : public QObject {
    Q_OBJECT

    QString expectedFolder() const
    {
        return QDir::tempPath() + QStringLiteral("/vexalo-") + QString::number(geteuid());
    }

    // lstat() reports on a link itself and not on its target. The mask keeps the permission bits
    // with setuid, setgid and sticky, so a stray special bit fails a comparison as well. A missing
    // path gives -1, which matches none of the expected modes.
    static mode_t modeOf(const QString& path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeText(const QString& path, const QByteArray& data)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // Opens and closes the file on each call, so a second append has to find the end of what the
    // first one left. A refused open and a short write both return false.
    static bool appendVia(const QString& path, bool append, const QByteArray& data)
    {
        const int fd = openPrivateFile(QFile::encodeName(path).constData(), append);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, data.constData(), static_cast<size_t>(data.size())) == data.size();
        ::close(fd);
        return ok;
    }

private slots:
    void cleanup()
    {
        const QString folder = expectedFolder();
        QFileInfo info(folder);
        // Links are tested first: a link to a folder must be removed as a link, not have its
        // target emptied.
        if (info.isSymLink() || info.isFile())
            QFile::remove(folder);
        else
            QDir(folder).removeRecursively();
    }

    void folderIsMadePrivate()
    {
        QCOMPARE(userTempFolder(), expectedFolder());
        QCOMPARE(modeOf(expectedFolder()), mode_t(0700));
        // A folder of ours left open to others is closed again.
        QVERIFY(::chmod(QFile::encodeName(expectedFolder()).constData(), 0777) == 0);
        QCOMPARE(userTempFolder(), expectedFolder());
        QCOMPARE(modeOf(expectedFolder()), mode_t(0700));
    }

    void impostorFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << QStringLiteral("link");
        QTest::newRow("plain file") << QStringLiteral("file");
        QTest::newRow("folder of another user") << QStringLiteral("foreign");
    }
    void impostorFolderIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir elsewhere;
        if (kind == QLatin1String("link")) {
            // The target is a proper folder of our own, so the link itself is the one thing that
            // can give it away.
            QVERIFY(QFile::link(elsewhere.path(), expectedFolder()));
        } else if (kind == QLatin1String("file")) {
            writeText(expectedFolder(), "x");
        } else {
            // Giving a folder to another user takes root, and as root the new owner is sure to
            // differ from us.
            if (geteuid() != 0)
                QSKIP("needs root to make a folder of another user");
            QVERIFY(QDir().mkdir(expectedFolder()));
            QVERIFY(::chown(QFile::encodeName(expectedFolder()).constData(), 65534, 65534) == 0);
        }
        QCOMPARE(userTempFolder(), QString());
    }

    void openCreatesPrivateFileAndAppends()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(appendVia(path, true, "one\n"));
        QVERIFY(appendVia(path, true, "two\n"));
        QCOMPARE(readAll(path), QByteArray("one\ntwo\n"));
        QCOMPARE(modeOf(path), mode_t(0600));
        // The new text is shorter than the eight bytes already there, so a file that was not
        // truncated would show its old tail.
        QVERIFY(appendVia(path, false, "new"));
        QCOMPARE(readAll(path), QByteArray("new"));
    }

    void openRefusesWhatIsNotOurRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("append");
        QTest::newRow("link, append") << QStringLiteral("link") << true;
        QTest::newRow("link, truncate") << QStringLiteral("link") << false;
        QTest::newRow("fifo") << QStringLiteral("fifo") << true;
        QTest::newRow("folder") << QStringLiteral("folder") << true;
        QTest::newRow("file of another user, truncate") << QStringLiteral("foreign") << false;
    }
    void openRefusesWhatIsNotOurRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, append);
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        writeText(victim, "keep");
        const QString path = dir.filePath(QStringLiteral("target"));
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a fifo for writing alone normally blocks until a reader comes, and there is
            // none here, so the call must refuse it without hanging.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            if (geteuid() != 0)
                QSKIP("needs root to make a file of another user");
            writeText(path, "theirs");
            // Root may open this file whatever its mode, so the refusal has to come from a look at
            // the owner.
            QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        }
        QCOMPARE(openPrivateFile(QFile::encodeName(path).constData(), append), -1);
        // A truncating open through the link would empty the victim before a single write, so the
        // returned -1 alone would not be proof enough.
        QCOMPARE(readAll(victim), QByteArray("keep"));
        // The owner has to be checked before the file is cut short; the other order would refuse
        // it but leave it empty.
        if (kind == QLatin1String("foreign"))
            QCOMPARE(readAll(path), QByteArray("theirs"));
    }
};

QTEST_APPLESS_MAIN(TestUserTempFolder)
#include "tst_usertempfolder.moc"
