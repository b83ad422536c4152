/*
 * Prepares the merged text and its format for saving and turns a failure into a message for the
 * user. mergeOutputText can add the final line end beforehand; writeMergeResult then sets
 * encoding, byte order mark and line ends and hands over to saveText.
 */
#include "ui/merge/mergeoutput.h"

#include "core/text/encodingnames.h"
#include "core/text/lineends.h"
#include "core/text/textsave.h"

#include <QCoreApplication>
#include <QTextCodec>

namespace vexalo {
bool writeMergeResult(const QString& path, const QString& text, const QString& codecName, const QByteArray& bom,
                      bool crlf, QString* error)
{
    TextFormat format;
    if (codecForEncodingName(codecName))
        format.encoding = canonicalEncodingName(codecName);
    else if (!QTextCodec::codecForName("UTF-8")) {
        if (error)
            *error = QCoreApplication::translate("vexalo::MergeWidget", "不支持的编码：%1").arg(codecName);
        return false;
    }
    format.bom = bom;
    format.dominantLineEnd = crlf ? LineEnd::CrLf : LineEnd::Lf;
    QString lfText = text;
    takeLineEnds(&lfText);
    const SaveTextResult saved = saveText(path, lfText, format);
    if (saved.ok)
        return true;
    // error may be null and is written only on failure; a write failure gets a message naming the
    // path, others keep the saver's text.
    if (error) {
        *error = saved.failure == SaveTextFailure::Write
                     ? QCoreApplication::translate("vexalo::MergeWidget", "无法写入文件：%1").arg(path)
                     : saved.errorText;
    }
    return false;
}

QString mergeOutputText(const QString& text, bool finalNewline)
{
    // Empty text also gets a line end here, and an existing one is not doubled.
    if (finalNewline && !text.endsWith(QLatin1Char('\n')))
        return text + QLatin1Char('\n');
    return text;
}

} // namespace vexalo
