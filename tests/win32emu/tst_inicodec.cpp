/*
 * Holds the INI reader and writer of win32emu, and the registry calls on top of them, against
 * QSettings. Values and files go through both sides, and the describe() overloads turn either
 * side's answer into the same short text for comparison. Other tests fix the exact bytes of an
 * edited document, to show that a change leaves the lines around it alone. The registry tests work
 * on the real settings path below XDG_CONFIG_HOME, so that variable has to name a folder the tests
 * may write to.
 */
#include "tests/win32emu/testfiles.h"
#include "tests/win32emu/wtext.h"
#include "win32emu/files.h"
#include "win32emu/inicodec.h"
#include "win32emu/registry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace win32emu;

// QSettings is the oracle of the dialect: what we write it reads, what it writes we read.
class TestIniCodec : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by the tests and only ever counted up, so the names s1.ini, s2.ini and so on do not
    // repeat within a run.
    int m_files = 0;

    // A new file each time: QSettings keeps what it has read of a file in a cache.
    QString newFile() { return m_dir.filePath(QStringLiteral("s%1.ini").arg(++m_files)); }

    // A value in a form both sides can be compared in.
    static QString describe(const QVariant& v)
    {
        // A missing key must stay distinct from an empty string, which gives "S:".
        if (!v.isValid())
            return QStringLiteral("<absent>");
        if (v.userType() == QMetaType::QString)
            return QStringLiteral("S:") + v.toString();
        // The parts are joined with '|', so a test value that holds that character would make two
        // different lists look alike.
        if (v.userType() == QMetaType::QStringList || v.userType() == QMetaType::QVariantList)
            return QStringLiteral("L:") + v.toStringList().join(QLatin1Char('|'));
        // Other types are reduced to one letter: both sides must agree that the value is neither
        // text nor a list, but its content is not compared.
        return QStringLiteral("O");
    }

    // Has to give the same forms as the overload for QVariant above; a change to one needs the
    // same change to the other.
    static QString describe(const IniDocument& doc, const QString& key)
    {
        IniValue value;
        if (!doc.value(w(key), &value))
            return QStringLiteral("<absent>");
        // There is no default branch, so a compiler that checks switches over enums can point out
        // a new kind.
        switch (value.kind) {
        case IniValue::Kind::String:
            return QStringLiteral("S:") + q(value.text);
        case IniValue::Kind::StringList:
            return QStringLiteral("L:") + q(value.list).join(QLatin1Char('|'));
        case IniValue::Kind::Other:
            break;
        }
        return QStringLiteral("O");
    }

    // Both directions use these rows, so a value added here is tested as written by us and as
    // written by QSettings. They gather what has a meaning in the file format: separators, quotes,
    // escapes, blanks at the ends and a leading '@'.
    static void addValueRows()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("path") << "/opt/Vexalo/vexalo";
        QTest::newRow("comma") << "/tmp/a,b";
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("quotes") << "say \"hi\"";
        // The value ends in a backslash, which unescaped at the end of a line would join the next
        // line to it.
        QTest::newRow("backslash") << "C:\\Program Files\\x\\";
        QTest::newRow("leading blank") << " lead";
        QTest::newRow("trailing blank") << "trail ";
        // A leading '@' marks a typed value in the file, so plain text that starts with one has to
        // be escaped to come back as text.
        QTest::newRow("at sign") << "@x";
        QTest::newRow("two at signs") << "@@x";
        QTest::newRow("typed-looking text") << "@ByteArray(x)";
        QTest::newRow("cjk") << "/home/用户/文件 夹";
        // A \x escape has no fixed length: a plain 1 after \x4e2d would be read as part of it, as
        // \x4e2d1.
        QTest::newRow("hex digit after escape") << "中1a";
        // This character lies outside the basic plane and takes two UTF-16 units.
        QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80 smile");
        // The literal is split because C++ hex escapes take every hex digit that follows: "\x01e"
        // would be one character, not two.
        QTest::newRow("controls") << "a\tb\nc\rd\x01" "e\x7F";
        QTest::newRow("percent and hash") << "100% #1";
        QTest::newRow("empty") << "";
        QTest::newRow("all together") << "/tmp/a,b;c=d \"q\" \\ 中😀1";
        // 519 units and a NUL just fill a buffer of 520, while the next row is one unit too long.
        // That limit belongs to the registry calls; the codec must carry both values whole.
        QTest::newRow("519 units") << QString(519, QLatin1Char('x'));
        QTest::newRow("520 units") << QString(260, QChar(0x4E2D)) + QString(260, QLatin1Char('y'));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void weWriteQtReads_data() { addValueRows(); }
    void weWriteQtReads()
    {
        QFETCH(QString, value);
        const QString path = newFile();
        IniDocument doc;
        doc.setString(u"shell/appPath", w(value));
        QVERIFY(writeFileAtomic(QFile::encodeName(path).toStdString(), doc.bytes(), nullptr));
        QSettings settings(path, QSettings::IniFormat);
        // Comparing the described form also makes sure that the value comes back as text and not
        // as a list or another type.
        QCOMPARE(describe(settings.value(QStringLiteral("shell/appPath"))), QStringLiteral("S:") + value);

        // Byte for byte what QSettings itself writes.
        const QString theirs = newFile();
        {
            // The inner block matters: QSettings writes its file at the latest when it is
            // destroyed, and the file is read right after.
            QSettings writer(theirs, QSettings::IniFormat);
            writer.setValue(QStringLiteral("shell/appPath"), value);
        }
        QCOMPARE(QByteArray::fromStdString(doc.bytes()), readFile(theirs));
    }

    void qtWritesWeRead_data() { addValueRows(); }
    void qtWritesWeRead()
    {
        QFETCH(QString, value);
        const QString path = newFile();
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(QStringLiteral("shell/pendingLeft"), value);
            // The same value as part of a list, where a comma inside it must not be taken for a
            // separator.
            settings.setValue(QStringLiteral("other/list"), QStringList{value, QStringLiteral("b")});
        }
        const IniDocument doc(readFile(path).toStdString());
        QCOMPARE(describe(doc, QStringLiteral("shell/pendingLeft")), QStringLiteral("S:") + value);
        QCOMPARE(describe(doc, QStringLiteral("other/list")), QStringLiteral("L:") + value + QStringLiteral("|b"));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("key");
        // The group is what stands before the first slash. Later slashes belong to the key, and
        // characters such as '{', '*', a blank or '%' need encoding in the file.
        QTest::newRow("class id") << "Classes/CLSID/{A7B1C2D3-0000-4000-8000-000000000001}/Default";
        QTest::newRow("star") << "Classes/*/shellex/Vexalo";
        QTest::newRow("blanks") << "shell/a key with blanks";
        QTest::newRow("cjk") << "shell/键";
        QTest::newRow("percent") << "shell/100%";
        QTest::newRow("no group") << "topLevel";
        // Must not be mixed up with keys without a group, which are kept in a section that is
        // itself called General.
        QTest::newRow("group named general") << "General/x";
        QTest::newRow("nested") << "window/geometry/main";
    }
    void keys()
    {
        QFETCH(QString, key);
        const QString ours = newFile();
        IniDocument doc;
        doc.setString(w(key), u"v1");
        QVERIFY(writeFileAtomic(QFile::encodeName(ours).toStdString(), doc.bytes(), nullptr));
        QCOMPARE(QSettings(ours, QSettings::IniFormat).value(key).toString(), QStringLiteral("v1"));

        const QString theirs = newFile();
        // The temporary object is destroyed at the end of this statement, so the file is complete
        // when the next line reads it.
        QSettings(theirs, QSettings::IniFormat).setValue(key, QStringLiteral("v2"));
        QCOMPARE(describe(IniDocument(readFile(theirs).toStdString()), key), QStringLiteral("S:v2"));
        // Our document holds v1 and theirs v2. Once that is evened out, the section, the key's
        // encoding and the line ends have to match byte for byte.
        QCOMPARE(QByteArray::fromStdString(doc.bytes()).replace("v1", "v2"), readFile(theirs));
    }

    // Files as people and older versions write them, read by both.
    void handWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("keys");
        // Each row asks for all of these keys, also those its file lacks, so both sides must agree
        // on what is missing as well. The rows name no expected values, as QSettings' reading is
        // the expected one.
        const QStringList shellKeys{"shell/appPath", "shell/pendingLeft", "shell/x", "General/k", "k", "a/b/c"};
        QTest::newRow("comments and spacing")
            << QByteArray("; comment\n[shell]\n  appPath = /opt/v x/vexalo   ; trailing comment\n"
                          "pendingLeft=\"/a;b\"\n")
            << shellKeys;
        // Starts with a UTF-8 byte order mark, which must not become part of the section's name.
        QTest::newRow("crlf and mark") << QByteArray("\xEF\xBB\xBF[shell]\r\nappPath=/opt/vexalo\r\nx=1\r\n") << shellKeys;
        QTest::newRow("duplicate key, last wins") << QByteArray("[shell]\nappPath=/one\nappPath=/two\n") << shellKeys;
        QTest::newRow("section twice") << QByteArray("[shell]\nappPath=/one\n[other]\ny=2\n[shell]\nx=3\n") << shellKeys;
        // Mixes hex escapes, a tab, an escaped quote, an octal escape (\101 is 'A') and an unknown
        // one, \q. In x the backslash at the end of the line joins it to the next.
        QTest::newRow("escapes") << QByteArray("[shell]\nappPath=\\x4e2d\\x6587\\t\\\"\\101\\q\nx=a\\\nb\n") << shellKeys;
        // A line end inside quotes does not end the value, and quotes keep the blanks around
        // "pad".
        QTest::newRow("quoted over lines") << QByteArray("[shell]\nappPath=\"a\nb\" c\nx=\" pad \"\n") << shellKeys;
        QTest::newRow("list and typed values")
            << QByteArray("[shell]\nappPath=a, b ,\"c,d\"\npendingLeft=@ByteArray(xyz)\nx=@String(s)\n") << shellKeys;
        // Three places for k: before any section, in [General] and in [%General]. The keys "k" and
        // "General/k" show which of them each side takes for which.
        QTest::newRow("general sections") << QByteArray("k=0\n[General]\nk=1\n[%General]\nk=2\n") << shellKeys;
        // A backslash in a key stands for a slash, so this gives a/b/c. %65 is 'e' and %50 is 'P',
        // which makes the others shell/x and shell/appPath.
        QTest::newRow("escaped keys") << QByteArray("[a]\nb\\c=1\n[sh%65ll]\nx=2\napp%50ath=3\n") << shellKeys;
        QTest::newRow("raw utf-8 bytes") << QByteArray("[shell]\nappPath=/\xE6\x96\x87\n") << shellKeys;
        QTest::newRow("line without equals") << QByteArray("[shell]\ngarbage\nappPath=/ok\n") << shellKeys;
        QTest::newRow("empty value") << QByteArray("[shell]\nappPath=\nx=   \n") << shellKeys;
    }
    void handWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, keys);
        const QString path = newFile();
        writeFile(path, file);
        QSettings settings(path, QSettings::IniFormat);
        // Built from the same bytes as the file, so a difference can only come from how they are
        // read.
        const IniDocument doc(file.toStdString());
        for (const QString& key : keys)
            QCOMPARE(describe(doc, key), describe(settings.value(key)));
    }

    // A change touches only its own key: every other line stays byte for byte.
    void writeKeepsOtherLines()
    {
        const QByteArray before = "; kept comment\n"
                                  "[General]\n"
                                  "theme=1\n"
                                  "\n"
                                  "[shell]\n"
                                  "pendingLeft=/old/left\n"
                                  "appPath=/old/vexalo ; note\n"
                                  "\n"
                                  "[window]\n"
                                  "geometry=@ByteArray(\\x1\\x2)\n"
                                  "recent=a, b\n";
        IniDocument doc(before.toStdString());
        // The new value holds a comma and therefore gets quotes; the comment behind the old value
        // stays.
        doc.setString(u"shell/appPath", u"/new/vexalo, 2");
        // remove() tells whether there was something to remove: true the first time, false the
        // second.
        QVERIFY(doc.remove(u"shell/pendingLeft"));
        QVERIFY(!doc.remove(u"shell/pendingLeft"));
        // A new key goes behind the last entry of its group, before the blank line that parts it
        // from [window], and not to the end of the file.
        doc.setString(u"shell/added", u"x");
        // The group does not exist yet, so it is added at the end of the file after a blank line.
        doc.setString(u"newgroup/k", u"y");
        const QByteArray after = QByteArray::fromStdString(doc.bytes());
        QCOMPARE(after, QByteArray("; kept comment\n"
                                   "[General]\n"
                                   "theme=1\n"
                                   "\n"
                                   "[shell]\n"
                                   "appPath=\"/new/vexalo, 2\" ; note\n"
                                   "added=x\n"
                                   "\n"
                                   "[window]\n"
                                   "geometry=@ByteArray(\\x1\\x2)\n"
                                   "recent=a, b\n"
                                   "\n"
                                   "[newgroup]\n"
                                   "k=y\n"));

        // The bytes are as expected; now QSettings has to find the same meaning in them, in the
        // changed keys and the untouched ones.
        const QString path = newFile();
        writeFile(path, after);
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("shell/appPath")).toString(), QStringLiteral("/new/vexalo, 2"));
        QVERIFY(!settings.contains(QStringLiteral("shell/pendingLeft")));
        // Entries of [General] are asked for without a group.
        QCOMPARE(settings.value(QStringLiteral("theme")).toString(), QStringLiteral("1"));
        QCOMPARE(settings.value(QStringLiteral("window/geometry")).toByteArray(), QByteArray("\x01\x02"));
        QCOMPARE(settings.value(QStringLiteral("window/recent")).toStringList(), (QStringList{"a", "b"}));
        QCOMPARE(settings.value(QStringLiteral("newgroup/k")).toString(), QStringLiteral("y"));
    }

    void insertsIntoFileWithoutFinalLineEnd()
    {
        // The last line has no line end, so one must be added first; otherwise the new key would
        // run on behind "/a".
        IniDocument doc("[shell]\nappPath=/a");
        doc.setString(u"shell/pendingLeft", u"/b");
        QCOMPARE(doc.bytes(), std::string("[shell]\nappPath=/a\npendingLeft=/b\n"));
        // In an empty document a key without a group also brings its [General] header along.
        IniDocument empty;
        empty.setString(u"k", u"v");
        QCOMPARE(empty.bytes(), std::string("[General]\nk=v\n"));
    }

    // Lines that end in a lone '\r' are lines to QSettings too: a change keeps the others and puts a
    // new key into its own group.
    void changesInFileWithCarriageReturns()
    {
        // The three kinds of change follow one another on the same document, so each has to leave
        // the line positions right for the next.
        IniDocument doc("[shell]\rappPath=/a\rpendingLeft=/b\r[other]\rz=3\r");
        QVERIFY(doc.remove(u"shell/pendingLeft"));
        doc.setString(u"shell/added", u"x");
        doc.setString(u"shell/appPath", u"/c");
        const QString path = newFile();
        writeFile(path, QByteArray::fromStdString(doc.bytes()));
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("shell/appPath")).toString(), QStringLiteral("/c"));
        QCOMPARE(settings.value(QStringLiteral("shell/added")).toString(), QStringLiteral("x"));
        QVERIFY(!settings.contains(QStringLiteral("shell/pendingLeft")));
        QCOMPARE(settings.value(QStringLiteral("other/z")).toString(), QStringLiteral("3"));
        // A key put at the end of the file instead of the end of its group would turn up here.
        QVERIFY(!settings.contains(QStringLiteral("other/added")));
    }

    // The shared key of the main program's settings, through the registry calls.
    void registryIsTheSettingsFile()
    {
        const QString settingsPath = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Vexalo/Vexalo.conf");
        QCOMPARE(QString::fromStdString(settingsFilePath()), settingsPath);
        {
            QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
            // Makes sure that QSettings uses the very file named above before anything is
            // concluded from its content.
            QCOMPARE(settings.fileName(), settingsPath);
            // Not touched by the calls below; it is read again later to show that a registry write
            // keeps the other groups.
            settings.setValue(QStringLiteral("theme/mode"), 2);
            settings.setValue(QStringLiteral("shell/appPath"), QStringLiteral("/opt/用户/vexalo"));
        }
        HKEY key = nullptr;
        // The first three parts of the path stand for the settings file and the last one for the
        // group in it.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vexalo\\Vexalo\\shell", 0, KEY_READ, &key), ERROR_SUCCESS);
        WCHAR buffer[520] = {};
        // Counted in bytes, as the registry calls do: 520 units are 1040 bytes.
        DWORD size = sizeof buffer;
        DWORD type = REG_NONE;
        QCOMPARE(RegQueryValueExW(key, u"appPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
        QCOMPARE(type, REG_SZ);
        QCOMPARE(QString::fromUtf16(buffer), QStringLiteral("/opt/用户/vexalo"));
        // The size handed back counts bytes with the NUL: the text has 14 units, so (14 + 1) * 2 =
        // 30.
        QCOMPARE(size, DWORD((QStringLiteral("/opt/用户/vexalo").size() + 1) * 2));
        QCOMPARE(RegQueryValueExW(key, u"missing", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
                 ERROR_FILE_NOT_FOUND);

        // A blank, a comma and characters outside ASCII, so the value needs the codec's quoting on
        // its way into the file.
        const std::u16string left = u"/home/u/左 边,1.txt";
        QCOMPARE(RegSetValueExW(key, u"pendingLeft", 0, REG_SZ, reinterpret_cast<const BYTE*>(left.c_str()),
                                DWORD((left.size() + 1) * 2)),
                 ERROR_SUCCESS);
        {
            // A fresh object, so the value is looked up anew after the registry call has changed
            // the file.
            QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
            QCOMPARE(settings.value(QStringLiteral("shell/pendingLeft")).toString(), q(left));
            QCOMPARE(settings.value(QStringLiteral("theme/mode")).toInt(), 2);
        }
        QCOMPARE(RegDeleteValueW(key, u"pendingLeft"), ERROR_SUCCESS);
        // Deleting a value that is no longer there is reported as such and not as success.
        QCOMPARE(RegDeleteValueW(key, u"pendingLeft"), ERROR_FILE_NOT_FOUND);
        QVERIFY(!QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).contains(QStringLiteral("shell/pendingLeft")));
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);

        HKEY other = nullptr;
        // Keys outside the settings file's own path do not exist here.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
    }

    // A value that does not fit the caller's buffer with its NUL is refused whole, never cut.
    void registryBufferLimit_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<LONG>("result");
        // 519 units and the NUL take 1040 bytes, exactly the buffer; 520 units would need 1042.
        QTest::newRow("519 units fit") << 519 << ERROR_SUCCESS;
        QTest::newRow("520 units do not") << 520 << ERROR_MORE_DATA;
    }
    void registryBufferLimit()
    {
        QFETCH(int, units);
        QFETCH(LONG, result);
        // One slash and units - 1 further characters. Each of those is one UTF-16 unit but three
        // bytes in UTF-8, so a limit counted in bytes of the file would give other results.
        const QString value = QLatin1Char('/') + QString(units - 1, QChar(0x6587));
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("shell/appPath"), value);
        HKEY key = nullptr;
        // Written in lower case, unlike in the test above: the path is matched without regard to
        // case, as in the Windows registry.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\vexalo\\vexalo\\shell", 0, KEY_READ, &key), ERROR_SUCCESS);
        WCHAR buffer[520] = {};
        DWORD size = sizeof buffer;
        QCOMPARE(RegQueryValueExW(key, u"appPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), result);
        // The full size is reported in both cases, so that a caller who was refused learns how
        // much room is needed.
        QCOMPARE(size, DWORD((units + 1) * 2));
        // After a refusal the buffer's content is not looked at.
        if (result == ERROR_SUCCESS)
            QCOMPARE(QString::fromUtf16(buffer), value);
        RegCloseKey(key);
    }
};

// Neither the codec nor QSettings needs a display, so the core application is enough.
QTEST_GUILESS_MAIN(TestIniCodec)
#include "tst_inicodec.moc"
