/*
 * Reads one merge input from disk and decodes it into lines, along with the format details that a
 * later save needs.
 */
#include "ui/merge/mergesource.h"

#include "core/datasource/wholefile.h"
#include "core/text/textcodec.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexalo {

QStringList mergeLines(const QString& text)
{
    // QString::split would return one empty string here, which would make an empty file one blank
    // line; "a\n" still gives "a" and "".
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}

MergeSource loadMergeSource(const QString& path)
{
    MergeSource source;
    QByteArray bytes;
    if (!readWholeFile(path, &bytes)) {
        source.errorText = QCoreApplication::translate("vexalo::MergeWidget", "无法打开文件：%1").arg(path);
        return source;
    }
    source.readOk = true;
    DecodedText decoded = decodeText(bytes);
    source.codecName = decoded.format.encoding;
    source.bom = decoded.format.bom;
    source.hadCrlf = std::find(decoded.format.lineEnds.cbegin(), decoded.format.lineEnds.cend(), LineEnd::CrLf)
                     != decoded.format.lineEnds.cend();
    source.lossyByte = decoded.format.lossyByte;
    source.lines = mergeLines(decoded.text);
    return source;
}

} // namespace vexalo
