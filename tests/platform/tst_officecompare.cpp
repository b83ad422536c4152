/*
 * Checks the Office document comparison against a scripted automation that keeps a text log of
 * what is asked of it, registration queries aside. A test sets which programs are registered and
 * which members fail, runs compareDocumentsInOffice, and then checks the result, the error text
 * and the log. Objects are numbered handles kept in a map until they are released, so an empty map
 * at the end shows that none was left over. The last test uses the overloads that take no
 * automation.
 */
#include "platform/automation.h"
#include "platform/officecompare.h"
#include "tests/core/testfiles.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// An automation that serves the programs a test names and records every call. Objects are named
// by their program ("Word", "WPS") and role; a member listed in failing fails ("Word/Visible",
// "Word/Open right.docx", "WPS/CompareDocuments", "Word/create").
class RecordingAutomation : public Automation {
public:
    Init initResult = Init::Ok;
    quint32 initCode = 0;
    QSet<QString> registered;
    QSet<QString> failing;
    QStringList log;
    // Handles handed out and not yet released, with the name each has in the log. Tests expect it
    // to be empty after a comparison.
    QMap<AutomationObject, QString> live;

    Init initialise(quint32* code) override
    {
        log << QStringLiteral("initialise");
        *code = initCode;
        return initResult;
    }
    void uninitialise() override { log << QStringLiteral("uninitialise"); }
    // Not logged, so a log can stay empty although programs were looked up.
    bool isRegistered(const QString& progId) override { return registered.contains(progId); }
    AutomationObject create(const QString& progId) override
    {
        // Any other id counts as WPS, so "KWPS.Application" gives objects named "WPS".
        const QString program = progId == QLatin1String("Word.Application") ? QStringLiteral("Word") : QStringLiteral("WPS");
        log << QStringLiteral("create ") + progId;
        // The attempt is already in the log when it fails. 0 stands for no object; make never
        // hands it out in these tests, as it counts up from 100.
        if (failing.contains(program + QStringLiteral("/create")))
            return 0;
        return make(program);
    }
    bool setProperty(AutomationObject object, const QString& name, const AutomationValue& value) override
    {
        log << QStringLiteral("put %1.%2 = %3").arg(live.value(object), name, text(value));
        return !fails(object, name);
    }
    // A property read always yields a new object named after its owner: Documents of "Word"
    // becomes "Word.Documents". The caller has to release it like any other.
    bool property(AutomationObject object, const QString& name, AutomationValue* result) override
    {
        log << QStringLiteral("get %1.%2").arg(live.value(object), name);
        if (fails(object, name))
            return false;
        *result = AutomationValue::fromObject(make(live.value(object) + QLatin1Char('.') + name));
        return true;
    }
    bool call(AutomationObject object, const QString& name, const QVector<AutomationValue>& arguments,
              AutomationValue* result) override
    {
        QStringList args;
        for (const AutomationValue& a : arguments)
            args << text(a);
        log << QStringLiteral("call %1.%2(%3)").arg(live.value(object), name, args.join(QStringLiteral(", ")));
        // The part before the first dot is the program, so "Word.Documents" and "Word.doc
        // left.docx" both give "Word".
        const QString program = live.value(object).section(QLatin1Char('.'), 0, 0);
        QString member = name;
        // Adds the file name, without its folder, so that a test can let one document fail and the
        // other open: "Word/Open right.docx".
        if (name == QLatin1String("Open"))
            member += QLatin1Char(' ') + QFileInfo(arguments.value(0).stringValue).fileName();
        if (failing.contains(program + QLatin1Char('/') + member))
            return false;
        AutomationValue value;
        // Only these two members return an object; Close and Activate leave the value empty.
        if (name == QLatin1String("Open"))
            value = AutomationValue::fromObject(make(program + QStringLiteral(".doc ") + QFileInfo(arguments.value(0).stringValue).fileName()));
        else if (name == QLatin1String("CompareDocuments"))
            value = AutomationValue::fromObject(make(program + QStringLiteral(".comparison")));
        // A caller that passes no result could never release the new object, so it is released
        // here. That adds the usual release line to the log and keeps live exact.
        if (result)
            *result = value;
        else if (value.asObject())
            release(value.asObject());
        return true;
    }
    void release(AutomationObject object) override
    {
        // Logged before the removal, while the name is still known. Releasing a handle twice shows
        // up as "release <unknown>".
        log << QStringLiteral("release ") + live.value(object, QStringLiteral("<unknown>"));
        live.remove(object);
    }

private:
    AutomationObject m_next = 100;

    // The counter moves first, so the first handle is 101. Numbers are not reused, which keeps a
    // released handle from matching a later object.
    AutomationObject make(const QString& name)
    {
        live.insert(++m_next, name);
        return m_next;
    }
    // Looks up program and member only: Documents on the object "Word" is found as
    // "Word/Documents".
    bool fails(AutomationObject object, const QString& name) const
    {
        return failing.contains(live.value(object).section(QLatin1Char('.'), 0, 0) + QLatin1Char('/') + name);
    }
    QString text(const AutomationValue& v) const
    {
        // Without a default case, compilers can warn when a new kind is not handled here.
        switch (v.kind) {
        case AutomationValue::Kind::Empty: return QStringLiteral("empty");
        case AutomationValue::Kind::Bool: return v.boolValue ? QStringLiteral("true") : QStringLiteral("false");
        case AutomationValue::Kind::Int: return QString::number(v.intValue);
        case AutomationValue::Kind::String: return QLatin1Char('"') + v.stringValue + QLatin1Char('"');
        case AutomationValue::Kind::Object: return QLatin1Char('<') + live.value(v.object) + QLatin1Char('>');
        }
        return QString();
    }
};

const QString word = QStringLiteral("Word.Application");
const QString wps = QStringLiteral("KWPS.Application");
const QString notFound = QStringLiteral("未检测到可用的 Office 程序。\n请安装 Microsoft Word 或 WPS Office。");

} // namespace

class TestOfficeCompare : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

    // The calls of one successful comparison by a program whose objects are named prefix.
    QStringList successCalls(const QString& prefix, const QString& left, const QString& right) const
    {
        // Open gets the full native path, while the fake names the document by its file name
        // alone; hence the two forms of each side.
        const QString l = QDir::toNativeSeparators(file(left));
        const QString r = QDir::toNativeSeparators(file(right));
        const QString ld = prefix + QStringLiteral(".doc ") + left;
        const QString rd = prefix + QStringLiteral(".doc ") + right;
        // The order is part of the check. Macros are set before the first Open, both sources are
        // closed after the comparison and before Activate, and the handles go back with the
        // program itself last. There are 15 entries, a number that wordFailsWpsSucceeds relies on.
        return {
            QStringLiteral("create ") + (prefix == QLatin1String("Word") ? word : wps),
            QStringLiteral("put %1.Visible = true").arg(prefix),
            QStringLiteral("put %1.AutomationSecurity = 3").arg(prefix),
            QStringLiteral("get %1.Documents").arg(prefix),
            QStringLiteral("call %1.Documents.Open(\"%2\", false, true)").arg(prefix, l),
            QStringLiteral("call %1.Documents.Open(\"%2\", false, true)").arg(prefix, r),
            QStringLiteral("call %1.CompareDocuments(<%2>, <%3>, 2, 1, true, true, false, true, true, true, true, "
                           "true, true, true, \"Vexalo\", true)")
                .arg(prefix, ld, rd),
            QStringLiteral("release %1.comparison").arg(prefix),
            QStringLiteral("call %1.Close(0)").arg(ld),
            QStringLiteral("call %1.Close(0)").arg(rd),
            QStringLiteral("call %1.Activate()").arg(prefix),
            QStringLiteral("release ") + ld,
            QStringLiteral("release ") + rd,
            QStringLiteral("release %1.Documents").arg(prefix),
            QStringLiteral("release ") + prefix,
        };
    }

private slots:
    // The files need only exist, since the fake never reads them. "missing.docx" and
    // "nothing.docx" are left out on purpose.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char* name : {"left.docx", "right.docx", "macros.docm", "old.doc"})
            writeTestFile(file(QLatin1String(name)), "document");
    }

    // The suffix alone decides, in any case: "x.y.docx" counts by its last part, while "docx"
    // without a dot has no suffix.
    void wordDocumentPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("word");
        QTest::newRow("upper-case DOCX") << "C:/Docs/REPORT.DOCX" << true;
        QTest::newRow("docm") << "a/b.docm" << true;
        QTest::newRow("doc") << "old.doc" << true;
        QTest::newRow("docx") << "/tmp/x.y.docx" << true;
        QTest::newRow("docx.bak") << "report.docx.bak" << false;
        QTest::newRow("no suffix") << "docx" << false;
        QTest::newRow("other document") << "report.odt" << false;
        QTest::newRow("empty") << "" << false;
    }
    void wordDocumentPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, word);
        QCOMPARE(isWordDocumentPath(path), word);
    }

    // Both programs are registered, yet only Word appears in the log: WPS is not touched once Word
    // has succeeded. The error starts as "stale" to show that success clears it.
    void success()
    {
        RecordingAutomation a;
        a.registered = {word, wps};
        QString error = QStringLiteral("stale");
        QVERIFY(compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, QString());
        const QStringList expected = QStringList{QStringLiteral("initialise")} +
                                     successCalls(QStringLiteral("Word"), "left.docx", "right.docx") +
                                     QStringList{QStringLiteral("uninitialise")};
        QCOMPARE(a.log, expected);
        // Quit would close the window in which the user is to read the comparison.
        QVERIFY(!a.log.join('\n').contains(QLatin1String("Quit")));
        QVERIFY(a.live.isEmpty());
    }

    void relativePathsBecomeAbsolute()
    {
        RecordingAutomation a;
        a.registered = {word};
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process. It is put back before the checks,
        // because a failing QVERIFY returns at once and would leave later tests in the wrong
        // folder.
        QDir::setCurrent(m_dir.path());
        const bool ok = compareDocumentsInOffice(a, QStringLiteral("left.docx"), QStringLiteral("./right.docx"), nullptr);
        QDir::setCurrent(before);
        QVERIFY(ok);
        // The "./" must be gone as well, since the expected path is the plain absolute one.
        QVERIFY(a.log.contains(QStringLiteral("call Word.Documents.Open(\"%1\", false, true)")
                                   .arg(QDir::toNativeSeparators(file("right.docx")))));
    }

    void noneRegistered()
    {
        RecordingAutomation a;
        QVERIFY(!isOfficeAvailable(a));
        QString error;
        QVERIFY(!compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, notFound);
        // Initialising is still paired with uninitialising, and no create is tried in between.
        QCOMPARE(a.log, (QStringList{"initialise", "uninitialise"}));
    }

    void availability()
    {
        RecordingAutomation a;
        a.registered = {wps};
        QVERIFY(isOfficeAvailable(a));
        a.registered = {word};
        QVERIFY(isOfficeAvailable(a));
        QVERIFY(a.log.isEmpty());
    }

    // A program that cannot be created adds no line of its own to the error. With both failing
    // this way, the text is the same as when none is registered.
    void registeredButNotCreatedGivesNoText()
    {
        RecordingAutomation a;
        a.registered = {word, wps};
        a.failing = {QStringLiteral("Word/create"), QStringLiteral("WPS/create")};
        QString error;
        QVERIFY(!compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, notFound);
    }

    void wordFailsWpsSucceeds()
    {
        RecordingAutomation a;
        a.registered = {word, wps};
        a.failing = {QStringLiteral("Word/CompareDocuments")};
        QString error;
        QVERIFY(compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, QString());
        // Splits the log at the point where WPS is started; what lies before it is the attempt
        // with Word.
        const int wpsStart = a.log.indexOf(QStringLiteral("create ") + wps);
        QVERIFY(wpsStart > 0);
        QCOMPARE(a.log.mid(wpsStart, 15), successCalls(QStringLiteral("WPS"), "left.docx", "right.docx"));
        // Word closed what it had opened and was not activated.
        const QStringList wordPart = a.log.mid(0, wpsStart);
        QCOMPARE(wordPart.filter(QStringLiteral(".Close(0)")).size(), 2);
        QVERIFY(wordPart.filter(QStringLiteral("Activate")).isEmpty());
        QVERIFY(a.live.isEmpty());
    }

    // The two programs fail at different steps, Word at its document collection and WPS at the
    // comparison. The error carries one line for each, in the order they were tried.
    void bothFail()
    {
        RecordingAutomation a;
        a.registered = {word, wps};
        a.failing = {QStringLiteral("Word/Documents"), QStringLiteral("WPS/CompareDocuments")};
        QString error;
        QVERIFY(!compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, QStringLiteral("文档比较失败：\nMicrosoft Word：无法访问文档集合。\nWPS 文字：该程序不支持自动比较文档。"));
        QVERIFY(a.live.isEmpty());
    }

    // The code is written as eight hex digits, so 0x5 becomes 0x00000005.
    void initialisationFails_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("typical code") << quint32(0x80004005) << "COM 初始化失败（0x80004005）。";
        QTest::newRow("zero-padded") << quint32(0x5) << "COM 初始化失败（0x00000005）。";
    }
    void initialisationFails()
    {
        QFETCH(quint32, code);
        QFETCH(QString, text);
        RecordingAutomation a;
        a.registered = {word};
        a.initResult = Automation::Init::Failed;
        a.initCode = code;
        QString error;
        QVERIFY(!compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, text);
        // A failed start is not paired with uninitialise, and no program is created after it.
        QCOMPARE(a.log, QStringList{"initialise"});
    }

    // In COM, a start refused because the thread already uses another mode takes no reference.
    // Calling uninitialise would then drop one that belongs to someone else, though the comparison
    // itself can still run.
    void changedModeRunsWithoutUninitialising()
    {
        RecordingAutomation a;
        a.registered = {word};
        a.initResult = Automation::Init::ChangedMode;
        QVERIFY(compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), nullptr));
        QVERIFY(a.log.contains(QStringLiteral("call Word.Activate()")));
        QVERIFY(!a.log.contains(QStringLiteral("uninitialise")));
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("left") << "missing.docx" << "right.docx";
        QTest::newRow("right") << "left.docx" << "missing.docx";
    }
    void missingFile()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        RecordingAutomation a;
        a.registered = {word};
        QString error;
        QVERIFY(!compareDocumentsInOffice(a, file(left), file(right), &error));
        QCOMPARE(error, QStringLiteral("要比较的文档不存在。"));
        // Both files are checked before the automation is touched, so even initialise is absent.
        QVERIFY(a.log.isEmpty());
    }

    void oneOpenFails_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("opened");
        QTest::newRow("right") << "right.docx" << "left.docx";
        QTest::newRow("left") << "left.docx" << "right.docx";
    }
    void oneOpenFails()
    {
        QFETCH(QString, failing);
        QFETCH(QString, opened);
        RecordingAutomation a;
        a.registered = {word};
        a.failing = {QStringLiteral("Word/Open ") + failing};
        QString error;
        QVERIFY(!compareDocumentsInOffice(a, file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, QStringLiteral("文档比较失败：\nMicrosoft Word：无法打开文档。"));
        // Both documents are tried even when the left one fails, as the fake logs an Open before
        // it decides to fail it. Only the one that did open is then closed.
        QCOMPARE(a.log.filter(QStringLiteral(".Open(")).size(), 2);
        QCOMPARE(a.log.filter(QStringLiteral(".Close(0)")), QStringList{QStringLiteral("call Word.doc %1.Close(0)").arg(opened)});
        QVERIFY(a.log.filter(QStringLiteral("CompareDocuments")).isEmpty());
        QVERIFY(a.live.isEmpty());
    }

    // Documents that can carry macros are opened only once macros are switched off.
    void macrosCannotBeSwitchedOff_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("opened");
        QTest::newRow("docm") << "macros.docm" << "right.docx" << false;
        QTest::newRow("doc") << "left.docx" << "old.doc" << false;
        QTest::newRow("docx cannot hold macros") << "left.docx" << "right.docx" << true;
    }
    // Failing the AutomationSecurity property stands for a program that refuses the setting. One
    // .docm or .doc on either side is enough to stop the comparison before any Open; two .docx
    // files go ahead.
    void macrosCannotBeSwitchedOff()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, opened);
        RecordingAutomation a;
        a.registered = {word};
        a.failing = {QStringLiteral("Word/AutomationSecurity")};
        QString error;
        QCOMPARE(compareDocumentsInOffice(a, file(left), file(right), &error), opened);
        QCOMPARE(a.log.filter(QStringLiteral(".Open(")).isEmpty(), !opened);
        if (!opened) {
            QCOMPARE(error, QStringLiteral("文档比较失败：\nMicrosoft Word：无法关闭该程序的宏，可能含宏的文档（.docm、.doc）未打开。"));
            // Index 0 is initialise, so the setting must have been tried after it, not skipped.
            QVERIFY(a.log.indexOf(QStringLiteral("put Word.AutomationSecurity = 3")) > 0);
        }
        QVERIFY(a.live.isEmpty());
    }

    // Uses two files that can both hold macros, and checks the position of each Open in the log
    // against that of the setting.
    void macroSettingComesBeforeEveryOpen()
    {
        RecordingAutomation a;
        a.registered = {word};
        QVERIFY(compareDocumentsInOffice(a, file("macros.docm"), file("old.doc"), nullptr));
        const int security = a.log.indexOf(QStringLiteral("put Word.AutomationSecurity = 3"));
        QVERIFY(security >= 0);
        for (int i = 0; i < a.log.size(); ++i) {
            if (a.log[i].contains(QLatin1String(".Open(")))
                QVERIFY(i > security);
        }
    }

    // The overloads without an automation find no program here. The second call shows the order of
    // the checks: a missing file is reported ahead of the missing program.
    void linuxHasNoOffice()
    {
        QVERIFY(!isOfficeAvailable());
        QString error;
        QVERIFY(!compareDocumentsInOffice(file("left.docx"), file("right.docx"), &error));
        QCOMPARE(error, notFound);
        QVERIFY(!compareDocumentsInOffice(file("left.docx"), file("nothing.docx"), &error));
        QCOMPARE(error, QStringLiteral("要比较的文档不存在。"));
    }
};

// A core application without a GUI is enough, as no window is opened.
QTEST_GUILESS_MAIN(TestOfficeCompare)
#include "tst_officecompare.moc"
