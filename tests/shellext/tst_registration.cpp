/*
 * Tests registering and unregistering a shell extension against an emulated registry kept in a
 * file. Some slots check the planned operations directly, others run a host process on the built
 * library and then read the store from this process through Registry or QSettings. The store and a
 * notification log are what the two processes share, and init clears both before each slot. The
 * last slot calls the emulated registry functions themselves.
 */
#include "platform/registry.h"
#include "shellext/registration.h"
#include "tests/win32emu/testfiles.h"
#include "tests/win32emu/wtext.h"
#include "win32emu/registry.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// Must stay equal to CLSID_VexaloShellExt in upper case with braces, which operations() checks.
const QString clsidText = QStringLiteral("{A7B1C2D3-4E5F-4A6B-8C9D-0E1F2A3B4C5D}");
const QString classKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\") + clsidText;
// Lies outside the keys that registration writes, so it can show that unregistering leaves other
// values alone.
const QString personalizeKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

QString registryFile()
{
    return QString::fromStdString(win32emu::registryFilePath());
}

// The main program's reading of a registry value.
QString mainProgramReads(const QString& key, const QString& name = QString())
{
    // The key is given relative to HKEY_CURRENT_USER. An empty name reads the key's default value,
    // and so does ".".
    return Registry::value(QStringLiteral("HKEY_CURRENT_USER\\") + key, name).toString();
}

} // namespace

class TestRegistration : public QObject {
    Q_OBJECT

    QString m_notify;

    // Runs the host; its exit code, its output in *out.
    int host(const QStringList& arguments, QString* out = nullptr)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is inherited, so only the log location is specific to this
        // run.
        env.insert(QStringLiteral("VX_EMU_SHELL_NOTIFY_LOG"), m_notify);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(SHELL_HOST), arguments);
        // Returns -1 if the host does not start or is not done within ten seconds, which keeps
        // this apart from the exit codes 0 to 3 expected below. *out is then left unchanged.
        if (!process.waitForFinished(10000))
            return -1;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    }

    // The log grows over all runs within a slot, so the counts expected in the tests are
    // cumulative.
    int notifications() const
    {
        return readFile(m_notify).count("ASSOCCHANGED\n");
    }

private slots:
    void init()
    {
        // The path may hold a file or, after failedWritesAreReported, a folder. Each of the two
        // calls handles one case.
        QFile::remove(registryFile());
        QDir(registryFile()).removeRecursively();
        m_notify = QDir::tempPath() + QStringLiteral("/notify.log");
        QFile::remove(m_notify);
    }

    void operations()
    {
        using K = RegistryOp::Kind;
        const WString cls = w(clsidText);
        const WString server = u"Software\\Classes\\CLSID\\" + cls + u"\\InprocServer32";
        // The comparison is sensitive to order: the class and its server are written before the
        // two handler keys that refer to it. An empty name stands for the default value.
        const std::vector<RegistryOp> expected = {
            {K::SetString, u"Software\\Classes\\CLSID\\" + cls, u"", u"Vexalo Shell Extension"},
            {K::SetString, server, u"", u"/opt/Vexalo 1/VexaloShellExt64.so"},
            {K::SetString, server, u"ThreadingModel", u"Apartment"},
            {K::SetString, u"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Vexalo", u"", cls},
            {K::SetString, u"Software\\Classes\\Directory\\shellex\\ContextMenuHandlers\\Vexalo", u"", cls},
        };
        QVERIFY(registrationOps(cls, u"/opt/Vexalo 1/VexaloShellExt64.so") == expected);
        // Removal runs the other way, handlers first, so no handler is left pointing to a deleted
        // class. Deleting the class tree takes InprocServer32 along, which is why it has no entry.
        const std::vector<RegistryOp> removals = {
            {K::DeleteTree, u"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\Vexalo", u"", u""},
            {K::DeleteTree, u"Software\\Classes\\Directory\\shellex\\ContextMenuHandlers\\Vexalo", u"", u""},
            {K::DeleteTree, u"Software\\Classes\\CLSID\\" + cls, u"", u""},
        };
        QVERIFY(unregistrationOps(cls) == removals);
        QCOMPARE(q(win32emu::guidText(CLSID_VexaloShellExt)), clsidText);
        WCHAR buffer[64];
        // The returned length includes the terminator: 38 characters plus one make 39. A buffer of
        // 38 is one short and yields 0.
        QCOMPARE(StringFromGUID2(CLSID_VexaloShellExt, buffer, 64), 39);
        QCOMPARE(QString::fromUtf16(buffer), clsidText);
        QCOMPARE(StringFromGUID2(CLSID_VexaloShellExt, buffer, 38), 0);
        GUID parsed{};
        QVERIFY(win32emu::parseGuid(w(clsidText.toLower()), &parsed));
        QVERIFY(parsed == CLSID_VexaloShellExt);
        // Parsing accepts lower case but requires the braces, and the next line's final G is not a
        // hexadecimal digit.
        QVERIFY(!win32emu::parseGuid(u"A7B1C2D3-4E5F-4A6B-8C9D-0E1F2A3B4C5D", &parsed));
        QVERIFY(!win32emu::parseGuid(u"{A7B1C2D3-4E5F-4A6B-8C9D-0E1F2A3B4C5G}", &parsed));
    }

    // The registration as the main program's Registry layer reads it, kept by a second run,
    // replaced by a copy registered from another folder, and undone.
    void registerAndUnregister()
    {
        // Written before the host runs, so the host has to preserve content it did not create.
        Registry::setValue(personalizeKey, QStringLiteral("AppsUseLightTheme"), 0);
        QString out;
        QCOMPARE(host({"register", SHELLEXT_LIBRARY}, &out), 0);
        QCOMPARE(out, QStringLiteral("DllRegisterServer 0x00000000\n"));
        QCOMPARE(notifications(), 1);
        const QString classes = QStringLiteral("Software\\Classes\\");
        QCOMPARE(mainProgramReads(classes + "CLSID\\" + clsidText), QStringLiteral("Vexalo Shell Extension"));
        QCOMPARE(mainProgramReads(classes + "CLSID\\" + clsidText + "\\InprocServer32"),
                 QFileInfo(SHELLEXT_LIBRARY).absoluteFilePath());
        QCOMPARE(mainProgramReads(classes + "CLSID\\" + clsidText + "\\InprocServer32", "ThreadingModel"),
                 QStringLiteral("Apartment"));
        QCOMPARE(mainProgramReads(classes + "*\\shellex\\ContextMenuHandlers\\Vexalo"), clsidText);
        QCOMPARE(mainProgramReads(classes + "Directory\\shellex\\ContextMenuHandlers\\Vexalo", "."), clsidText);

        // Equal hashes prove that registering again leaves the store identical byte for byte; the
        // notification is sent all the same.
        const QByteArray once = sha256(registryFile());
        QCOMPARE(host({"register", SHELLEXT_LIBRARY}), 0);
        QCOMPARE(sha256(registryFile()), once);
        QCOMPARE(notifications(), 2);

        // A copy in another folder, named relative to the working folder.
        QTemporaryDir other(QDir::homePath() + QStringLiteral("/other place XXXXXX"));
        const QString copy = other.filePath(QStringLiteral("VexaloShellExt64.so"));
        QVERIFY(QFile::copy(SHELLEXT_LIBRARY, copy));
        QProcess relative;
        // host() sets no working folder, so this run uses its own process. The relative name must
        // be stored as an absolute path, since a later reader may run from anywhere.
        relative.setWorkingDirectory(other.path());
        relative.start(QStringLiteral(SHELL_HOST), {"register", "VexaloShellExt64.so"});
        QVERIFY(relative.waitForFinished());
        QCOMPARE(relative.exitCode(), 0);
        QCOMPARE(mainProgramReads(classes + "CLSID\\" + clsidText + "\\InprocServer32"), copy);

        // The store now names the copy, yet the original library can undo it because the keys
        // depend on the class id and not on the path.
        QCOMPARE(host({"unregister", SHELLEXT_LIBRARY}, &out), 0);
        QCOMPARE(out, QStringLiteral("DllUnregisterServer 0x00000000\n"));
        // Unregistering twice succeeds, as keys already gone do not count as failures.
        QCOMPARE(host({"unregister", SHELLEXT_LIBRARY}), 0);
        QCOMPARE(notifications(), 4); // the run from the other folder did not log
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexalo"), QStringLiteral("Registry"));
        QStringList left = store.allKeys();
        // QSettings lists keys with slashes in place of backslashes. Only the value set at the
        // start may remain.
        QCOMPARE(left, QStringList{"HKEY_CURRENT_USER/Software/Microsoft/Windows/CurrentVersion/Themes/Personalize/AppsUseLightTheme"});
        QCOMPARE(store.value(left[0]).toInt(), 0);
    }

    void unregisterWithNothingThere()
    {
        QCOMPARE(host({"unregister", SHELLEXT_LIBRARY}), 0);
        // Unregistering from an empty store must not create the file as a side effect.
        QVERIFY(!QFileInfo::exists(registryFile()));
    }

    // A store that cannot be written fails the registration, after every step was tried; the
    // same for the unregistration, which only forgives what is not there.
    void failedWritesAreReported()
    {
        // A folder in place of the file makes each write fail whatever the user's permissions are.
        QVERIFY(QDir().mkpath(registryFile()));
        QString out;
        // Exit code 3 reports a failed call into the library, with its result in the output. The
        // notification is sent even then.
        QCOMPARE(host({"register", SHELLEXT_LIBRARY}, &out), 3);
        QCOMPARE(out, QStringLiteral("DllRegisterServer 0x80040201\n"));
        QCOMPARE(notifications(), 1);
        QCOMPARE(host({"unregister", SHELLEXT_LIBRARY}, &out), 3);
        QCOMPARE(out, QStringLiteral("DllUnregisterServer 0x80040201\n"));
        QVERIFY(QFileInfo(registryFile()).isDir());
    }

    void hostErrors()
    {
        // Exit code 2 covers a library that is not there and a menu without a handler; 1 covers
        // wrong arguments.
        QCOMPARE(host({"register", QDir::tempPath() + "/missing.so"}), 2);
        QCOMPARE(host({"register"}), 1);
        QCOMPARE(host({"bogus", "x"}), 1);
        // No registration: the file manager finds no handler.
        QCOMPARE(host({"menu", QDir::homePath()}), 2);
    }

    // The registry layer's other calls on Registry.ini, against QSettings.
    void registryTree()
    {
        HKEY key = nullptr;
        DWORD disposition = 0;
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\A", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, &disposition),
                 ERROR_SUCCESS);
        QCOMPARE(disposition, REG_CREATED_NEW_KEY);
        // Comma, quotes, semicolon and equals sign can have a meaning in INI files, so they test
        // that both layers escape alike.
        const std::u16string text = u"值, \"quoted\"; =";
        // The size is in bytes and includes the terminator: 14 units give (14 + 1) * 2 = 30. The
        // one-character strings below pass 4 for the same reason.
        QCOMPARE(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                DWORD((text.size() + 1) * 2)),
                 ERROR_SUCCESS);
        QCOMPARE(RegSetValueExW(key, u"n", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"1"), 4), ERROR_SUCCESS);
        RegCloseKey(key);
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\A\\B", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                 nullptr),
                 ERROR_SUCCESS);
        QCOMPARE(RegSetValueExW(key, u"deep", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"x"), 4), ERROR_SUCCESS);
        RegCloseKey(key);
        // AB begins with the letters of A but is its sibling. It must count as new here and
        // survive the deletion of A, so matching has to stop at a separator.
        QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\AB", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                 &disposition),
                 ERROR_SUCCESS);
        QCOMPARE(disposition, REG_CREATED_NEW_KEY);
        QCOMPARE(RegSetValueExW(key, u"sibling", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"y"), 4), ERROR_SUCCESS);
        RegCloseKey(key);

        QCOMPARE(mainProgramReads("Software\\Test\\A"), q(text));
        QCOMPARE(mainProgramReads("Software\\Test\\A", "n"), QStringLiteral("1"));
        QCOMPARE(q(win32emu::readStringValue(HKEY_CURRENT_USER, u"Software\\Test\\A\\B", u"deep")), QStringLiteral("x"));
        // Software\Test holds no value of its own and exists only through its subkeys, yet it
        // opens. Software\Tes is merely a prefix of the name and must not.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
        RegCloseKey(key);
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tes", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

        // Deleting A takes A\B with it. The second call finds nothing and says so, the one error
        // that unregistration tolerates.
        QCOMPARE(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Test\\A"), ERROR_SUCCESS);
        QCOMPARE(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Test\\A"), ERROR_FILE_NOT_FOUND);
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexalo"), QStringLiteral("Registry"));
        QCOMPARE(store.allKeys(), QStringList{"HKEY_CURRENT_USER/Software/Test/AB/sibling"});
    }
};

QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
