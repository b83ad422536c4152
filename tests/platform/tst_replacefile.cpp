/*
 * Tests replacing the whole content of a file, each time in a fresh temporary folder. The cases
 * are a new file, an existing one, a symbolic link in its place, and targets that cannot be
 * written. Two of the tests also list the folder, so that a leftover temporary file makes them
 * fail.
 */
#include "platform/replacefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The marker keeps an unreadable file from passing for an empty one, which newAndReplaced
    // expects after its second write.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestReplaceFile : public QObject {
    Q_OBJECT
private slots:
    void newAndReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(replaceFileWith(path, "one"));
        QCOMPARE(readAll(path), QByteArray("one"));
        // Empty content is a valid replacement: the file must stay, with zero bytes.
        QVERIFY(replaceFileWith(path, QByteArray()));
        QCOMPARE(readAll(path), QByteArray());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits. Others must be able to read the result, so the 0600
        // that temporary files usually get would be wrong here.
        QCOMPARE(int(st.st_mode & 0777), 0644);
        // Hidden entries are listed too, as a temporary file may have a name starting with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.html"});
    }

    // A link in the file's place is replaced; what it pointed to stays as it was.
    void linkIsNotFollowed()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target"));
        write(target, "keep");
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(QFile::link(target, path));
        QVERIFY(replaceFileWith(path, "new"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(readAll(target), QByteArray("keep"));
    }

    void failureLeavesNothing()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!replaceFileWith(dir.filePath(QStringLiteral("missing/page.html")), "x", &error));
        QVERIFY(error.contains(QStringLiteral("missing")));
        // A folder in the file's place cannot be replaced by a file: it stays, and no temporary is left.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("page.html")));
        QVERIFY(!replaceFileWith(dir.filePath(QStringLiteral("page.html")), "x", &error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("page.html"))).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"page.html"});
    }
};

QTEST_APPLESS_MAIN(TestReplaceFile)
#include "tst_replacefile.moc"
