/*
 * Exercises the emulated Win32 shell and memory calls through the same entry points a Windows
 * program would use. Each slot builds its own input, whether a memory block, an environment
 * variable or a file, and checks return values together with the buffers written. Slots with a
 * data twin run once per row of that table. The last two slots reach outside the process: one
 * starts a helper program that records how it was launched, the other puts an oversized settings
 * file on disk.
 */
#include "tests/win32emu/fakeprogram.h"
#include "tests/win32emu/testfiles.h"
#include "tests/win32emu/wtext.h"
#include "win32emu/files.h"
#include "win32emu/process.h"
#include "win32emu/registry.h"
#include "win32emu/shell.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// The shell's stand-ins: dropped-file lists, global memory, string helpers, the detached start.
class TestShellApi : public QObject {
    Q_OBJECT
private slots:
    void dropFiles()
    {
        // The paths cover a space, a character outside the BMP and a name longer than the classic
        // 260-unit limit. Lengths are counted in UTF-16 units, so the second path is 5: three
        // single units plus a surrogate pair.
        const std::vector<win32emu::WString> paths = {u"/a b/c.txt", u"/中/😀", std::u16string(700, u'x')};
        HGLOBAL block = win32emu::makeDropFiles(paths);
        QVERIFY(block);
        auto* drop = static_cast<HDROP>(GlobalLock(block));
        QVERIFY(drop);
        // Index 0xFFFFFFFF asks for the number of files rather than for a path.
        QCOMPARE(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 3u);
        for (UINT i = 0; i < 3; ++i) {
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            QCOMPARE(length, UINT(paths[i].size()));
            // The filler '?' shows whether the terminator is really written: the last unit must
            // turn from '?' into NUL for the comparison to hold.
            std::u16string buffer(length + 1, u'?');
            QCOMPARE(DragQueryFileW(drop, i, &buffer[0], length + 1), length);
            QCOMPARE(buffer, paths[i] + u'\0');
        }
        // Five units leave room for four and the terminator, so "/a b/c.txt" is cut to "/a b" and
        // 4 is returned.
        WCHAR small[5];
        QCOMPARE(DragQueryFileW(drop, 0, small, 5), 4u);
        QCOMPARE(QString::fromUtf16(small), QStringLiteral("/a b"));
        QCOMPARE(DragQueryFileW(drop, 3, small, 5), 0u);
        QCOMPARE(GlobalUnlock(block), FALSE);
        // The first unlock already brought the lock count to zero; another one still answers FALSE
        // and leaves the block usable, as GlobalSize shows.
        QCOMPARE(GlobalUnlock(block), FALSE);
        QVERIFY(GlobalSize(block) > 0);
        STGMEDIUM medium{TYMED_HGLOBAL, block, nullptr};
        // Releasing the medium frees the block, so neither block nor drop may be used from here
        // on.
        ReleaseStgMedium(&medium);
        QVERIFY(!medium.hGlobal);
        QVERIFY(!GlobalLock(nullptr));
    }

    // A size beyond what memory can hold is refused, not wrapped round to a small block.
    void globalAllocOfImpossibleSize()
    {
        QVERIFY(!GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_MAX));
        // Eight bytes below the limit: adding nine or more for bookkeeping would wrap round to a
        // tiny size.
        QVERIFY(!GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX - 8));
    }

    void stringHelpers_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("copied");
        QTest::newRow("fits") << "abc" << 10 << "abc";
        QTest::newRow("cut") << "abcdef" << 4 << "abc";
        QTest::newRow("one unit") << "abc" << 1 << "";
        // Four units leave three for text, which would split the emoji after its first half; the
        // whole pair is dropped instead. Five units hold "ab", the pair and the terminator.
        QTest::newRow("pair kept out") << "ab😀" << 4 << "ab";
        QTest::newRow("pair fits") << "ab😀" << 5 << "ab😀";
    }
    void stringHelpers()
    {
        QFETCH(QString, source);
        QFETCH(int, units);
        QFETCH(QString, copied);
        // Filled with '#' so that a missing terminator shows up as extra characters in the result.
        std::u16string buffer(16, u'#');
        const std::u16string text = w(source);
        lstrcpynW(&buffer[0], text.c_str(), units);
        QCOMPARE(QString::fromUtf16(buffer.c_str()), copied);
    }

    void fileNames()
    {
        QCOMPARE(QString::fromUtf16(PathFindFileNameW(u"/x/y/z.txt")), QStringLiteral("z.txt"));
        // Trailing slashes do not start a new name, so the last component comes back with them
        // attached.
        QCOMPARE(QString::fromUtf16(PathFindFileNameW(u"/x/y//")), QStringLiteral("y//"));
        QCOMPARE(QString::fromUtf16(PathFindFileNameW(u"name")), QStringLiteral("name"));
        QCOMPARE(q(win32emu::directoryPart(u"/x/y")), QStringLiteral("/x"));
        QCOMPARE(q(win32emu::fileNamePart(u"/x/y")), QStringLiteral("y"));
    }

    void metrics_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("metric");
        QTest::newRow("unset") << QByteArray() << 16;
        QTest::newRow("24") << QByteArray("24") << 24;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        // A number followed by other characters counts as 0, not as its leading digits.
        QTest::newRow("junk") << QByteArray("2x") << 0;
    }
    void metrics()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, metric);
        // A null QByteArray stands for an unset variable, which is not the same case as a set but
        // empty one.
        if (value.isNull())
            qunsetenv("VX_EMU_SM_CXSMICON");
        else
            qputenv("VX_EMU_SM_CXSMICON", value);
        QCOMPARE(GetSystemMetrics(SM_CXSMICON), metric);
        QCOMPARE(GetSystemMetrics(0), 0);
        qunsetenv("VX_EMU_SM_CXSMICON");
    }

    // A detached program is no child of ours, runs in its folder with /dev/null as standard
    // streams and nothing else open; a failed exec is reported.
    void startDetached()
    {
        QTemporaryDir dir;
        const QString fake = dir.filePath(QStringLiteral("bin dir/fake"));
        const QString record = dir.filePath(QStringLiteral("record.json"));
        installFakeProgram(fake);
        qputenv("FAKE_RECORD", record.toUtf8());
        // An extra open descriptor without close-on-exec, as a host may have.
        const int extra = ::open("/dev/null", O_RDONLY);
        std::string error;
        QVERIFY(win32emu::startDetached(fake.toStdString(), {fake.toStdString(), "-x", "a b", "\"q\""},
                                        dir.filePath(QStringLiteral("bin dir")).toStdString(), &error));
        ::close(extra);
        const QJsonObject r = takeFakeRecord(record);
        // Four arguments go in and three are recorded, because the record leaves out argv[0]. The
        // space and the quotes must arrive unchanged, without any shell splitting.
        QCOMPARE(jsonStrings(r["argv"]), (QStringList{"-x", "a b", "\"q\""}));
        QCOMPARE(r["cwd"].toString(), dir.filePath(QStringLiteral("bin dir")));
        // The descriptor opened above must be missing here, although it lacks close-on-exec.
        QCOMPARE(r["fds"].toArray(), (QJsonArray{0, 1, 2}));
        // Nothing is left for us to reap.
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);

        writeFile(dir.filePath(QStringLiteral("plain")), "not a program");
        // Three ways to fail: a file that cannot be executed, a missing program and a missing
        // working folder. Each must reach the caller as false, even though the start is detached.
        QVERIFY(!win32emu::startDetached(dir.filePath(QStringLiteral("plain")).toStdString(), {"plain"}, "", &error));
        QVERIFY(!error.empty());
        QVERIFY(!win32emu::startDetached(dir.filePath(QStringLiteral("missing")).toStdString(), {"m"}, "", &error));
        QVERIFY(!win32emu::startDetached(fake.toStdString(), {"f"}, dir.filePath(QStringLiteral("no folder")).toStdString(), &error));
        qunsetenv("FAKE_RECORD");
    }

    // A settings file that is there but cannot be read whole is never replaced.
    void unreadableStoreIsKept()
    {
        const QString path = QString::fromStdString(win32emu::settingsFilePath());
        // 17 MiB of filler behind a valid section header, so the file exists and begins properly
        // but is too big to be read whole.
        QByteArray big(17 << 20, 'x');
        big.prepend("[shell]\nappPath=/a\n");
        writeFile(path, big);
        HKEY key = nullptr;
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vexalo\\Vexalo\\shell", 0, KEY_WRITE, &key), ERROR_SUCCESS);
        // Six bytes are the two characters and the terminator, two bytes each. Opening the key
        // succeeds; the refusal comes only with the write.
        QCOMPARE(RegSetValueExW(key, u"pendingLeft", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"/b"), 6),
                 ERROR_ACCESS_DENIED);
        QCOMPARE(RegDeleteValueW(key, u"appPath"), ERROR_ACCESS_DENIED);
        RegCloseKey(key);
        QCOMPARE(QFileInfo(path).size(), qint64(big.size()));
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TestShellApi)
#include "tst_shellapi.moc"
