/*
 * Tests replacing the viewers of TortoiseSVN and TortoiseGit by the adaptor and putting them back.
 * The first tests cover the helpers: backup names, content comparison, and the search for viewers
 * and their folders. The others build a Tortoise install with TortoiseFixture, call
 * applyTortoiseAction with true to install or false to restore, and compare the files, the log and
 * the error text. An install keeps the viewer's bytes in an .orig backup, from which a later
 * restore takes them.
 */
#include "tortoisefixture.h"

#include "platform/registry.h"
#include "platform/tortoiseaction.h"
#include "platform/tortoisefiles.h"
#include "platform/tortoisefolders.h"
#include "shim/shimmarker.h"

#include <QCoreApplication>
#include <QtTest>

using namespace vexalo;

namespace {

// The three viewers that installViewers(false) puts into the SVN folder; the calls with this
// argument leave the Git folder without viewers.
const QStringList svnViewers{"TortoiseMerge.exe", "TortoiseIDiff.exe", "TortoiseUDiff.exe"};

// The action's messages and the pointer file use native separators, so expected texts have to be
// built with them too.
QString nat(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class TestTortoiseAction : public QObject {
    Q_OBJECT
private slots:
    void backupPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("previous");
        // The addition goes in front of the last suffix, so that a backup still ends in .exe and
        // can be run.
        QTest::newRow("viewer") << "/t/bin/TortoiseMerge.exe" << "/t/bin/TortoiseMerge.orig.exe" << "/t/bin/TortoiseMerge.orig.prev.exe";
        QTest::newRow("no suffix") << "/t/bin/TortoiseMerge" << "/t/bin/TortoiseMerge.orig" << "/t/bin/TortoiseMerge.orig.prev";
        // Just the last dot starts the suffix: a.b.exe becomes a.b.orig.exe, not a.orig.b.exe.
        QTest::newRow("two dots") << "/t/a.b.exe" << "/t/a.b.orig.exe" << "/t/a.b.orig.prev.exe";
        // The dot belongs to the folder x.y. The file name has no suffix, so the addition goes to
        // its end and the folder stays as it is.
        QTest::newRow("dot in the folder") << "/t/x.y/Merge" << "/t/x.y/Merge.orig" << "/t/x.y/Merge.orig.prev";
    }
    void backupPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, backup);
        QFETCH(QString, previous);
        QCOMPARE(backupPathFor(path), backup);
        QCOMPARE(previousBackupPathFor(path), previous);
    }

    void sameContentAtTheChunkEdge_data()
    {
        QTest::addColumn<int>("sizeA");
        QTest::addColumn<int>("sizeB");
        QTest::addColumn<int>("flipAt");  // byte changed in b, -1 none
        QTest::addColumn<bool>("same");
        // The sizes lie at and just past multiples of 64 KiB, where a comparison in chunks of that
        // size could stop too early or read nothing. If the comparison uses another chunk size,
        // this number has to follow, or the edge is no longer tested.
        const int chunk = 64 * 1024;
        QTest::newRow("both empty") << 0 << 0 << -1 << true;
        QTest::newRow("one chunk") << chunk << chunk << -1 << true;
        QTest::newRow("a chunk and a byte") << chunk + 1 << chunk + 1 << -1 << true;
        QTest::newRow("two chunks") << 2 * chunk << 2 * chunk << -1 << true;
        QTest::newRow("last byte of the first chunk") << chunk << chunk << chunk - 1 << false;
        // The files have 65537 bytes and differ at offset 65536, so a comparison that ends after
        // one full chunk would call them the same.
        QTest::newRow("first byte of the second chunk") << chunk + 1 << chunk + 1 << chunk << false;
        QTest::newRow("first byte") << chunk << chunk << 0 << false;
        // The first 65536 bytes agree and b has one more, so the length has to count as well as
        // the bytes.
        QTest::newRow("one byte longer") << chunk << chunk + 1 << -1 << false;
        QTest::newRow("empty and not") << 0 << 1 << -1 << false;
    }
    void sameContentAtTheChunkEdge()
    {
        QFETCH(int, sizeA);
        QFETCH(int, sizeB);
        QFETCH(int, flipAt);
        QFETCH(bool, same);
        QTemporaryDir dir;
        QByteArray a(sizeA, 'x');
        // The letters a to w repeat every 23 bytes. As 23 does not divide 65536, the second chunk
        // starts with j and not with a, so mixing up the chunks would be noticed.
        for (int i = 0; i < sizeA; ++i)
            a[i] = char('a' + i % 23);
        // Pads with q up to sizeB, or cuts if a is longer, so b has exactly sizeB bytes.
        QByteArray b = a.leftJustified(sizeB, 'q', true);
        // Flipping this one bit turns a lower case letter into its capital, so the byte is certain
        // to differ.
        if (flipAt >= 0)
            b[flipAt] = char(b[flipAt] ^ 0x20);
        TortoiseFixture::write(dir.filePath("a"), a);
        TortoiseFixture::write(dir.filePath("b"), b);
        QCOMPARE(sameFileContent(dir.filePath("a"), dir.filePath("b")), same);
        // Asked in both directions, because the shorter file may be the first or the second
        // argument.
        QCOMPARE(sameFileContent(dir.filePath("b"), dir.filePath("a")), same);
    }

    void sameContentNeedsBothFiles()
    {
        QTemporaryDir dir;
        TortoiseFixture::write(dir.filePath("a"), QByteArray());
        QVERIFY(!sameFileContent(dir.filePath("a"), dir.filePath("missing")));
        // A missing file equals nothing, not even itself; two failed reads must not pass for two
        // empty files.
        QVERIFY(!sameFileContent(dir.filePath("missing"), dir.filePath("missing")));
    }

    void viewersAreRegularFilesOnly()
    {
        TortoiseFixture fx;
        TortoiseFixture::write(fx.svnBin() + "/TortoiseUDiff.exe", "u");
        TortoiseFixture::write(fx.svnBin() + "/TortoiseMerge.exe", "m");
        TortoiseFixture::write(fx.root() + "/elsewhere", "x");
        QVERIFY(QFile::link(fx.root() + "/elsewhere", fx.svnBin() + "/TortoiseIDiff.exe"));
        QDir().mkpath(fx.svnBin() + "/TortoiseGitMerge.exe");
        // The link TortoiseIDiff.exe and the folder TortoiseGitMerge.exe have viewer names but are
        // left out. The result does not follow the order of writing, as TortoiseUDiff.exe was
        // created first.
        QCOMPARE(tortoiseViewersIn(fx.svnBin()), (QStringList{"TortoiseMerge.exe", "TortoiseUDiff.exe"}));
        QDir().mkpath(fx.gitBin());
        QVERIFY(QFile::link(fx.root() + "/elsewhere", fx.gitBin() + "/TortoiseGitMerge.exe"));
        // With a link as its sole entry this folder has no viewer, so the folder search below
        // leaves it out as well.
        QVERIFY(!hasTortoiseViewer(fx.gitBin()));
        QCOMPARE(findTortoiseBinDirs(), QStringList{fx.svnBin()});
    }

    void foldersFromRegistryAndProgramFiles()
    {
        TortoiseFixture fx;
        fx.installViewers();
        // A registry value naming the root finds its bin folder; one naming a folder through a
        // link is the same folder as the one ProgramFiles gives, and counts once.
        const QString other = fx.root() + "/Other Tortoise";
        TortoiseFixture::write(other + "/bin/TortoiseGitUDiff.exe", "u");
        QVERIFY(QFile::link(fx.svnBin(), fx.root() + "/svnlink"));
        // The value names the parent of bin and ends in two blanks, which must be cut off before
        // the folder is looked for.
        Registry::setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseGit", "Directory", QString(QDir::toNativeSeparators(other) + "  "));
        Registry::setValue("HKEY_CURRENT_USER\\Software\\TortoiseSVN", ".", QString(fx.root() + "/svnlink/"));
        // A value naming a folder that does not exist is passed over without disturbing the
        // others.
        Registry::setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN", "InstallDir", QString(fx.root() + "/missing"));
        const QStringList found = findTortoiseBinDirs();
        // svnlink leads straight to a bin folder, so a value may name that folder itself or its
        // parent. It stands for svnBin, which is not listed a second time, and keeps the link's
        // path without the trailing slash. gitBin was not in the registry and comes last, from
        // ProgramFiles.
        QCOMPARE(found, (QStringList{fx.root() + "/svnlink", other + "/bin", fx.gitBin()}));
        // An empty value counts as no entry, so only the ProgramFiles folders remain, and the SVN
        // folder shows up under its own path again.
        Registry::setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseGit", "Directory", QString());
        Registry::setValue("HKEY_CURRENT_USER\\Software\\TortoiseSVN", ".", QString());
        Registry::setValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN", "InstallDir", QString());
        QCOMPARE(findTortoiseBinDirs(), (QStringList{fx.svnBin(), fx.gitBin()}));
    }

    void installReplacesAndBacksUp()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers();
        // This is mode 0740, chosen apart from the usual modes so that a file written with default
        // rights would be noticed.
        const QFileDevice::Permissions odd = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(fx.svnBin() + "/TortoiseIDiff.exe", odd));
        // The mode is read back for the later comparison, since Qt also reports the rights of the
        // current user, which odd does not contain.
        const QFileDevice::Permissions oddAsRead = QFileInfo(fx.svnBin() + "/TortoiseIDiff.exe").permissions();
        const QFileDevice::Permissions usual = QFileInfo(fx.svnBin() + "/TortoiseMerge.exe").permissions();
        QString log, error;
        QVERIFY2(applyTortoiseAction(true, &log, &error), qPrintable(error));
        QVERIFY(error.isEmpty());
        QStringList expected;
        for (const QString& bin : {fx.svnBin(), fx.gitBin()}) {
            // The viewers are still listed after the install, because the adaptor takes over their
            // names; the .orig backups beside them do not count as viewers.
            for (const QString& name : tortoiseViewersIn(bin)) {
                const QString target = bin + '/' + name;
                QCOMPARE(TortoiseFixture::hash(target), TortoiseFixture::hash(fx.shim()));
                QCOMPARE(TortoiseFixture::read(backupPathFor(target)), TortoiseFixture::viewerBytes(name));
                expected << QStringLiteral("已替换：%1\n  备份：%2").arg(nat(target), nat(backupPathFor(target)));
            }
            // Each bin folder gets the path of the running program, here the test itself, in UTF-8
            // with a line end.
            QCOMPARE(TortoiseFixture::read(bin + "/VexaloPath.txt"),
                     (nat(QCoreApplication::applicationFilePath()) + '\n').toUtf8());
        }
        // The order is part of the check: the SVN folder before the Git folder, and inside each
        // the order of tortoiseViewersIn.
        QCOMPARE(log, expected.join('\n'));
        // Writes keep the target's mode bits, on the target and on its backup.
        QCOMPARE(QFileInfo(fx.svnBin() + "/TortoiseIDiff.exe").permissions(), oddAsRead);
        QCOMPARE(QFileInfo(fx.svnBin() + "/TortoiseIDiff.orig.exe").permissions(), oddAsRead);
        QCOMPARE(QFileInfo(fx.svnBin() + "/TortoiseMerge.exe").permissions(), usual);

        // Twice: every viewer skipped, the backups kept, the pointer file written again.
        QFile::remove(fx.svnBin() + "/VexaloPath.txt");
        QVERIFY(applyTortoiseAction(true, &log, &error));
        // Three viewers in each of two folders make six lines. A skip takes one line, while a
        // replacement takes two because it also names the backup.
        QCOMPARE(log.split('\n').size(), 6);
        for (const QString& line : log.split('\n'))
            QVERIFY2(line.startsWith(QStringLiteral("已替换（跳过）：")), qPrintable(line));
        // A second install must not back up the target again, as that would put the adaptor over
        // the only copy of the viewer.
        QCOMPARE(TortoiseFixture::read(fx.svnBin() + "/TortoiseMerge.orig.exe"),
                 TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
        QVERIFY(QFileInfo::exists(fx.svnBin() + "/VexaloPath.txt"));
        QVERIFY(!QFileInfo::exists(fx.svnBin() + "/TortoiseMerge.orig.prev.exe"));
    }

    // Tortoise upgraded after an install: the new viewer is backed up, the older backup kept beside it.
    void installAfterAnUpgrade()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false, 1);
        QVERIFY(applyTortoiseAction(true, nullptr, nullptr));
        // The upgrade writes version 2 of the viewers over the adaptor, while the .orig backups
        // still hold version 1.
        fx.installViewers(false, 2);
        QString log, error;
        QVERIFY2(applyTortoiseAction(true, &log, &error), qPrintable(error));
        for (const QString& name : svnViewers) {
            const QString target = fx.svnBin() + '/' + name;
            // Three files now lie side by side: the adaptor at the target, version 2 in .orig and
            // version 1 in .orig.prev.
            QCOMPARE(TortoiseFixture::hash(target), TortoiseFixture::hash(fx.shim()));
            QCOMPARE(TortoiseFixture::read(backupPathFor(target)), TortoiseFixture::viewerBytes(name, 2));
            QCOMPARE(TortoiseFixture::read(previousBackupPathFor(target)), TortoiseFixture::viewerBytes(name, 1));
        }
        // Restoring brings back the viewer of the installed Tortoise.
        QVERIFY(applyTortoiseAction(false, &log, &error));
        QCOMPARE(TortoiseFixture::read(fx.svnBin() + "/TortoiseMerge.exe"), TortoiseFixture::viewerBytes("TortoiseMerge.exe", 2));
    }

    // A newer adaptor: each older copy is overwritten, the backups stay.
    void installAfterTheAdaptorChanged()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        QVERIFY(applyTortoiseAction(true, nullptr, nullptr));
        // The new adaptor has other bytes, so the installed copies can no longer be recognised by
        // comparing them with it.
        fx.installShim("newer build");
        QString log, error;
        QVERIFY2(applyTortoiseAction(true, &log, &error), qPrintable(error));
        // The line must say replaced and not skipped: a target that is an adaptor, but not this
        // one, still has to be written.
        QVERIFY(log.startsWith(QStringLiteral("已替换：")));
        for (const QString& name : svnViewers) {
            const QString target = fx.svnBin() + '/' + name;
            QCOMPARE(TortoiseFixture::hash(target), TortoiseFixture::hash(fx.shim()));
            QCOMPARE(TortoiseFixture::read(backupPathFor(target)), TortoiseFixture::viewerBytes(name));
            // The older adaptor is no viewer. Backing it up would push the real viewer out of
            // .orig, so no .orig.prev may appear.
            QVERIFY(!QFileInfo::exists(previousBackupPathFor(target)));
        }
    }

    // A backup that is itself a copy of the adaptor gives way to the real viewer.
    void installOverABackupOfTheAdaptor()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        const QString target = fx.svnBin() + "/TortoiseMerge.exe";
        // The added tail makes the backup differ from the current adaptor, so it has to be
        // recognised by its marker and not by equal content.
        TortoiseFixture::write(backupPathFor(target), TortoiseFixture::read(fx.shim()) + "old");
        QString log, error;
        QVERIFY2(applyTortoiseAction(true, &log, &error), qPrintable(error));
        QCOMPARE(TortoiseFixture::read(backupPathFor(target)), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
        // The displaced adaptor copy is dropped and not kept as an earlier backup, since there is
        // nothing in it to restore.
        QVERIFY(!QFileInfo::exists(previousBackupPathFor(target)));
        QCOMPARE(TortoiseFixture::hash(target), TortoiseFixture::hash(fx.shim()));
    }

    void installRefusals_data()
    {
        QTest::addColumn<QString>("shimBytes");  // "built", "none", "empty", "unmarked"
        QTest::addColumn<bool>("viewers");
        QTest::addColumn<QString>("error");
        QTest::newRow("no folders") << "built" << false << "未检测到 TortoiseSVN 或 TortoiseGit 安装。";
        QTest::newRow("no adaptor") << "none" << true << "未找到 %1，请确认它与 Vexalo.exe 在同一目录。";
        QTest::newRow("an empty adaptor") << "empty" << true << "%1 内容为空。";
        // A script is neither missing nor empty, so the missing marker alone has to stop the
        // install; otherwise any program under the adaptor's name would be copied over the
        // viewers.
        QTest::newRow("an adaptor without its marker") << "unmarked" << true << "%1 不是 Vexalo 启动器。";
    }
    void installRefusals()
    {
        QFETCH(QString, shimBytes);
        QFETCH(bool, viewers);
        QFETCH(QString, error);
        TortoiseFixture fx;
        if (shimBytes == "built")
            fx.installShim();
        else if (shimBytes == "empty")
            TortoiseFixture::write(fx.shim(), QByteArray());
        else if (shimBytes == "unmarked")
            TortoiseFixture::write(fx.shim(), "#!/bin/sh\n");
        if (viewers)
            fx.installViewers(false);
        // Filled beforehand to show that the action clears the caller's log even when it refuses.
        QString log = "stale", err;
        QVERIFY(!applyTortoiseAction(true, &log, &err));
        // The rows with %1 get the adaptor's path here; the text about missing folders has no
        // place for it and stays unchanged.
        QCOMPARE(err, error.arg(nat(fx.shim())));
        QVERIFY(log.isEmpty());
        // A refusal has to come before the first write: the viewer is untouched and there is
        // neither a backup nor a pointer file.
        if (viewers) {
            QCOMPARE(TortoiseFixture::read(fx.svnBin() + "/TortoiseMerge.exe"), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
            QVERIFY(!QFileInfo::exists(fx.svnBin() + "/TortoiseMerge.orig.exe"));
            QVERIFY(!QFileInfo::exists(fx.svnBin() + "/VexaloPath.txt"));
        }
    }

    void restoreBringsBackTheViewers_data()
    {
        QTest::addColumn<bool>("adaptorPresent");
        QTest::newRow("adaptor present") << true;
        QTest::newRow("adaptor missing") << false;
    }
    void restoreBringsBackTheViewers()
    {
        QFETCH(bool, adaptorPresent);
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers();
        QVERIFY(applyTortoiseAction(true, nullptr, nullptr));
        // The adaptor is removed after the install, since a restore must work from the backups and
        // the marker in the targets alone.
        if (!adaptorPresent)
            QFile::remove(fx.shim());
        QString log, error;
        QVERIFY2(applyTortoiseAction(false, &log, &error), qPrintable(error));
        QStringList expected;
        for (const QString& bin : {fx.svnBin(), fx.gitBin()}) {
            for (const QString& name : tortoiseViewersIn(bin)) {
                const QString target = bin + '/' + name;
                QCOMPARE(TortoiseFixture::read(target), TortoiseFixture::viewerBytes(name));
                // The backup is copied back and not moved, so it is still there after the restore.
                QVERIFY(QFileInfo::exists(backupPathFor(target)));
                expected << QStringLiteral("已恢复：%1").arg(nat(target));
            }
        }
        QCOMPARE(log, expected.join('\n'));
        // Nothing left to restore.
        QVERIFY(applyTortoiseAction(false, &log, &error));
        // The targets are viewers again, so a second restore writes nothing. That is a skip and
        // not an error: the call still returns true.
        QVERIFY(log.startsWith(QStringLiteral("跳过（当前不是 Vexalo 启动器）：")));
    }

    // Restore writes only over copies of the adaptor, whether or not the adaptor is present.
    void restoreLeavesForeignViewers_data()
    {
        QTest::addColumn<bool>("adaptorPresent");
        QTest::newRow("adaptor present") << true;
        QTest::newRow("adaptor missing") << false;
    }
    void restoreLeavesForeignViewers()
    {
        QFETCH(bool, adaptorPresent);
        TortoiseFixture fx;
        if (adaptorPresent)
            fx.installShim();
        fx.installViewers(false, 2);
        const QString target = fx.svnBin() + "/TortoiseMerge.exe";
        // The backup is older than the viewer in place, as after a Tortoise upgrade, so restoring
        // it would put version 1 over version 2.
        TortoiseFixture::write(backupPathFor(target), TortoiseFixture::viewerBytes("TortoiseMerge.exe", 1));
        QString log, error;
        QVERIFY(applyTortoiseAction(false, &log, &error));
        // Just one line is expected, as the two viewers without a backup are not worth a message.
        QCOMPARE(log, QStringLiteral("跳过（当前不是 Vexalo 启动器）：%1").arg(nat(target)));
        QCOMPARE(TortoiseFixture::read(target), TortoiseFixture::viewerBytes("TortoiseMerge.exe", 2));
    }

    void restoreFailures()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        QVERIFY(applyTortoiseAction(true, nullptr, nullptr));
        const QString merge = fx.svnBin() + "/TortoiseMerge.exe";
        const QString idiff = fx.svnBin() + "/TortoiseIDiff.exe";
        // From here each viewer has its own outcome: TortoiseMerge has no backup, the backup of
        // TortoiseIDiff is the adaptor, and TortoiseUDiff can be restored.
        QFile::remove(backupPathFor(merge));
        // A backup holding the adaptor is never restored.
        TortoiseFixture::write(backupPathFor(idiff), TortoiseFixture::read(fx.shim()));
        QString log, error;
        QVERIFY(!applyTortoiseAction(false, &log, &error));
        // The failures are collected, one per line, with TortoiseMerge before TortoiseIDiff. They
        // do not stop the run: TortoiseUDiff is still restored and logged, although the result is
        // false.
        QCOMPARE(error, QStringLiteral("找不到备份，无法恢复：%1\n备份本身是 Vexalo 启动器，未恢复：%2")
                            .arg(nat(merge), nat(backupPathFor(idiff))));
        QCOMPARE(log, QStringLiteral("已恢复：%1").arg(nat(fx.svnBin() + "/TortoiseUDiff.exe")));
        // A viewer that cannot be restored keeps the adaptor, so its name never ends up without a
        // program.
        QCOMPARE(TortoiseFixture::hash(idiff), TortoiseFixture::hash(fx.shim()));
        QCOMPARE(TortoiseFixture::hash(merge), TortoiseFixture::hash(fx.shim()));
    }

    void nothingToDo()
    {
        TortoiseFixture fx;
        QString log, error;
        // Finding no Tortoise folder makes a restore fail, while viewers without backups, as
        // below, give success and a message in the log.
        QVERIFY(!applyTortoiseAction(false, &log, &error));
        QCOMPARE(error, QStringLiteral("未检测到 TortoiseSVN 或 TortoiseGit 安装。"));
        // A viewer that was never replaced has nothing to restore.
        fx.installViewers(false);
        QVERIFY(applyTortoiseAction(false, &log, &error));
        QCOMPARE(log, QStringLiteral("没有需要恢复的 Tortoise 比较工具程序。"));
        QVERIFY(error.isEmpty());
    }

    void aLinkInAViewersPlaceIsLeftAlone()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        TortoiseFixture::write(fx.root() + "/precious", "precious");
        // The name is one the action looks for, so writing to it as if it were a viewer would
        // change precious through the link.
        QVERIFY(QFile::link(fx.root() + "/precious", fx.svnBin() + "/TortoiseGitMerge.exe"));
        QVERIFY(applyTortoiseAction(true, nullptr, nullptr));
        QCOMPARE(TortoiseFixture::read(fx.root() + "/precious"), QByteArray("precious"));
        QVERIFY(QFileInfo(fx.svnBin() + "/TortoiseGitMerge.exe").isSymLink());
        // No backup may appear either, as it would hold the content of the link's target and not a
        // viewer.
        QVERIFY(!QFileInfo::exists(fx.svnBin() + "/TortoiseGitMerge.orig.exe"));
    }

    // Links planted where a backup or the pointer file goes are replaced, never written through.
    void linksAtWrittenPathsAreReplaced()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers(false);
        TortoiseFixture::write(fx.root() + "/precious", "precious");
        const QString backup = fx.svnBin() + "/TortoiseMerge.orig.exe";
        QVERIFY(QFile::link(fx.root() + "/precious", backup));
        QVERIFY(QFile::link(fx.root() + "/precious", fx.svnBin() + "/VexaloPath.txt"));
        QString log, error;
        QVERIFY2(applyTortoiseAction(true, &log, &error), qPrintable(error));
        // Both links lead to this file, so one comparison covers the backup and the pointer file.
        QCOMPARE(TortoiseFixture::read(fx.root() + "/precious"), QByteArray("precious"));
        QVERIFY(!QFileInfo(backup).isSymLink());
        // The link must not count as an existing backup; a regular file with the viewer's bytes
        // takes its place.
        QCOMPARE(TortoiseFixture::read(backup), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
        QVERIFY(!QFileInfo(fx.svnBin() + "/VexaloPath.txt").isSymLink());
    }

    void theBuiltAdaptorCarriesTheMarker()
    {
        // The marker has to be present in the program as built, since installing and restoring
        // tell adaptor and viewer apart by it.
        QVERIFY(carriesShimMarker(TortoiseFixture::read(QStringLiteral(SHIM_PROGRAM))));
        // sizeof counts the terminating zero, so taking off 2 drops the marker's last character:
        // with 10 characters sizeof is 11 and 9 remain. An incomplete marker must not match.
        QVERIFY(!carriesShimMarker(QByteArray(shimMarker).left(int(sizeof(shimMarker)) - 2)));
    }
};

QTEST_GUILESS_MAIN(TestTortoiseAction)
#include "tst_tortoiseaction.moc"
