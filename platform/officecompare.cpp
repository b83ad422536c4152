/*
 * Has an installed office program compare two documents through late-bound automation.
 * compareDocumentsInOffice checks the files, prepares the thread and tries the programs in order
 * until one succeeds, collecting the reasons of those that fail. compareWithProgId makes one such
 * try: it creates the application, turns macros off, opens both documents, runs the comparison and
 * closes the originals. Every object received on the way is a reference to be released, and the
 * thread's preparation is undone only after that.
 */
#include "platform/officecompare.h"

#include "platform/automation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

namespace vexalo {
namespace {

struct OfficeProgram {
    const char* progId;
    QString displayName;
};

// The order is the order of preference. The list is built on each call, so the names follow the
// translator installed at that moment.
QVector<OfficeProgram> officePrograms()
{
    return {{"Word.Application", QObject::tr("Microsoft Word")}, {"KWPS.Application", QObject::tr("WPS 文字")}};
}

// AutomationSecurity: macros are never run in documents opened by automation.
constexpr int forceDisableMacros = 3;

// Only the part after the last dot counts, in lower case: "A.DOCX" gives "docx" and "a.doc.txt"
// gives "txt".
QString suffixOf(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// Word formats that can carry macros.
bool mayHoldMacros(const QString& path)
{
    const QString suffix = suffixOf(path);
    return suffix == QLatin1String("docm") || suffix == QLatin1String("doc");
}

void releaseIfAny(Automation& automation, AutomationObject object)
{
    if (object)
        automation.release(object);
}

// Opens one document read-only; 0 when it does not open.
AutomationObject openDocument(Automation& automation, AutomationObject documents, const QString& path)
{
    // The path is made absolute because the office program is another process with its own working
    // folder.
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    AutomationValue result;
    // After the file name come Word's ConfirmConversions (false, so it does not ask) and ReadOnly
    // (true).
    const bool ok = automation.call(documents, QStringLiteral("Open"),
                                    {AutomationValue::fromString(native), AutomationValue::fromBool(false),
                                     AutomationValue::fromBool(true)},
                                    &result);
    // A call may succeed without returning an object; asObject() then gives 0, which callers treat
    // as not opened.
    if (ok)
        return result.asObject();
    releaseIfAny(automation, result.asObject());
    return 0;
}

bool compareDocuments(Automation& automation, AutomationObject application, AutomationObject left,
                      AutomationObject right)
{
    using V = AutomationValue;
    // Arguments go by position, so leaving one out would shift the meaning of all that follow. The
    // left document is the original and the right one the revision.
    const QVector<AutomationValue> arguments{
        V::fromObject(left), V::fromObject(right),
        V::fromInt(2),      // destination: a new document
        V::fromInt(1),      // granularity: words
        V::fromBool(true),  // formatting
        V::fromBool(true),  // case changes
        V::fromBool(false), // white space
        V::fromBool(true),  // tables
        V::fromBool(true),  // headers
        V::fromBool(true),  // footnotes
        V::fromBool(true),  // text boxes
        V::fromBool(true),  // fields
        V::fromBool(true),  // comments
        V::fromBool(true),  // moves
        V::fromString(QObject::tr("Vexalo")),  // revised author
        V::fromBool(true),  // ignore all comparison warnings
    };
    AutomationValue comparison;
    const bool ok = automation.call(application, QStringLiteral("CompareDocuments"), arguments, &comparison);
    releaseIfAny(automation, comparison.asObject());  // the comparison document stays open
    return ok;
}

// *text stays empty when the program is not registered or cannot be created, and says why when a
// later step fails.
bool compareWithProgId(Automation& automation, const QString& progId, const QString& left, const QString& right,
                       QString* text)
{
    if (!automation.isRegistered(progId))
        return false;
    const AutomationObject application = automation.create(progId);
    if (!application)
        return false;
    automation.setProperty(application, QStringLiteral("Visible"), AutomationValue::fromBool(true));
    // Has to come before a document is opened. The result is kept because it decides below which
    // files may be opened at all.
    const bool macrosOff = automation.setProperty(application, QStringLiteral("AutomationSecurity"),
                                                  AutomationValue::fromInt(forceDisableMacros));
    AutomationValue documentsValue;
    automation.property(application, QStringLiteral("Documents"), &documentsValue);
    const AutomationObject documents = documentsValue.asObject();
    if (!documents) {
        *text = QObject::tr("无法访问文档集合。");
        automation.release(application);
        return false;
    }
    bool compared = false;
    // One risky file is enough to refuse the pair: "a.docx" with "b.doc" is not opened while
    // macros are on, but two .docx files are.
    if (!macrosOff && (mayHoldMacros(left) || mayHoldMacros(right))) {
        *text = QObject::tr("无法关闭该程序的宏，可能含宏的文档（.docm、.doc）未打开。");
    } else {
        const AutomationObject leftDocument = openDocument(automation, documents, left);
        // Tried even if the left document did not open; the clean-up below handles each one
        // separately.
        const AutomationObject rightDocument = openDocument(automation, documents, right);
        if (leftDocument && rightDocument) {
            compared = compareDocuments(automation, application, leftDocument, rightDocument);
            if (!compared)
                *text = QObject::tr("该程序不支持自动比较文档。");
        } else {
            *text = QObject::tr("无法打开文档。");
        }
        for (const AutomationObject document : {leftDocument, rightDocument}) {
            // 0 is Word's wdDoNotSaveChanges, so closing neither saves nor asks. This happens
            // whether or not the comparison worked.
            if (document)
                automation.call(document, QStringLiteral("Close"), {AutomationValue::fromInt(0)}, nullptr);
        }
        if (compared)
            automation.call(application, QStringLiteral("Activate"), {}, nullptr);
        // The references are still needed for Close above, so they are released only now.
        releaseIfAny(automation, leftDocument);
        releaseIfAny(automation, rightDocument);
    }
    // Gives up the references without sending Quit, so the program can go on showing the
    // comparison.
    automation.release(documents);
    automation.release(application);
    return compared;
}

} // namespace

bool isWordDocumentPath(const QString& path)
{
    const QString suffix = suffixOf(path);
    return suffix == QLatin1String("docx") || suffix == QLatin1String("docm") || suffix == QLatin1String("doc");
}

bool isOfficeAvailable()
{
    return isOfficeAvailable(systemAutomation());
}

bool isOfficeAvailable(Automation& automation)
{
    for (const OfficeProgram& program : officePrograms()) {
        if (automation.isRegistered(QLatin1String(program.progId)))
            return true;
    }
    return false;
}

bool compareDocumentsInOffice(const QString& left, const QString& right, QString* error)
{
    return compareDocumentsInOffice(systemAutomation(), left, right, error);
}

bool compareDocumentsInOffice(Automation& automation, const QString& left, const QString& right, QString* error)
{
    QString message;
    // Each return goes through here, so a given *error is overwritten every time: with the reason
    // on failure, with an empty text on success.
    const auto finish = [&](bool ok) {
        if (error)
            *error = message;
        return ok;
    };
    if (!QFileInfo::exists(left) || !QFileInfo::exists(right)) {
        message = QObject::tr("要比较的文档不存在。");
        return finish(false);
    }
    quint32 code = 0;
    const Automation::Init init = automation.initialise(&code);
    if (init == Automation::Init::Failed) {
        // The code is padded to eight hexadecimal digits, so 5 is shown as 0x00000005.
        message = QObject::tr("COM 初始化失败（0x%1）。").arg(QString::number(code, 16).rightJustified(8, QLatin1Char('0')).toUpper());
        return finish(false);
    }
    QStringList failures;
    bool compared = false;
    for (const OfficeProgram& program : officePrograms()) {
        QString text;
        if (compareWithProgId(automation, QLatin1String(program.progId), left, right, &text)) {
            compared = true;
            break;
        }
        // An empty text marks a program that is absent or did not start. If all are empty, the
        // message below says that none was found.
        if (!text.isEmpty())
            failures << QObject::tr("%1：%2").arg(program.displayName, text);
    }
    if (!compared) {
        message = failures.isEmpty()
                      ? QObject::tr("未检测到可用的 Office 程序。\n请安装 Microsoft Word 或 WPS Office。")
                      : QObject::tr("文档比较失败：\n%1").arg(failures.join(QLatin1Char('\n')));
    }
    // compareWithProgId has released its objects by now, as it must before the apartment is
    // closed. Only an initialise that gave Ok is undone.
    if (init == Automation::Init::Ok)
        automation.uninitialise();
    return finish(compared);
}

} // namespace vexalo
