/*
 * Supplies the text shown for a document and decides whether an office program can be offered to
 * compare two of them.
 */
#include "ui/text/documentside.h"

#include "core/documents/documenttext.h"
#include "platform/officecompare.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vexalo {

QString documentText(const QString& path)
{
    QString error;
    const QString text = extractDocumentText(path, &error);
    // Text made of white space counts as none; other text is returned untrimmed.
    if (!text.trimmed().isEmpty())
        return text;
    // Free functions have no tr(), so the context is named by hand and has to match the one in the
    // translation files.
    QString out = QCoreApplication::translate("vexalo::TextCompareWidget", "（无法从文档提取文本）\n%1")
                      .arg(QFileInfo(path).fileName());
    if (!error.isEmpty())
        out += QStringLiteral("\n\n") + error;
    out += QCoreApplication::translate("vexalo::TextCompareWidget",
                                       "\n\n提示：扫描版 PDF 需要 OCR；旧版 .doc 请另存为 .docx。");
    return out;
}

bool officeCompareOffered(const QString& leftPath, const QString& rightPath, Automation& automation)
{
    // The office check comes last, so automation is consulted only for two Word paths.
    return !leftPath.isEmpty() && !rightPath.isEmpty() && isWordDocumentPath(leftPath)
        && isWordDocumentPath(rightPath) && isOfficeAvailable(automation);
}

} // namespace vexalo
