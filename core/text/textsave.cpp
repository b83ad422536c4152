/*
 * Saves a text in a given format, in steps that can each end the save: the check for a lossy
 * decode, the encoding, and the file write. The write is not reached until both checks pass or
 * options accept them. On success the returned format matches the saved text and can serve the
 * next edit and save.
 */
#include "core/text/textsave.h"

#include "core/datasource/wholefile.h"
#include "core/text/textcodec.h"

namespace vexalo {

SaveTextResult saveText(const QString& path, const QString& text, const TextFormat& format,
                        const SaveTextOptions& options)
{
    SaveTextResult result;
    if (!format.lossless() && !options.acceptLossyDecode) {
        result.failure = SaveTextFailure::LossyDecode;
        result.errorText = QStringLiteral("文件按 %1 读取时未能原样还原（自第 %2 个字节起），保存会改变其内容：%3")
                               .arg(format.encoding)
                               .arg(format.lossyByte + 1)
                               .arg(path);
        return result;
    }
    const EncodedText encoded = encodeText(text, format);
    if (!encoded.ok() && !options.acceptUnwritable) {
        result.failure = SaveTextFailure::Unwritable;
        result.unwritableAt = encoded.unwritableAt;
        result.line = encoded.line;
        result.column = encoded.column;
        // Positions are 0-based in the result and 1-based in the message. A character outside the
        // BMP takes two QChars, so both are shown.
        result.errorText = QStringLiteral("编码 %1 无法写入第 %2 行第 %3 列的字符“%4”：%5")
                               .arg(format.encoding)
                               .arg(encoded.line + 1)
                               .arg(encoded.column + 1)
                               .arg(text.mid(encoded.unwritableAt, text.at(encoded.unwritableAt).isHighSurrogate() ? 2 : 1))
                               .arg(path);
        return result;
    }
    QString reason;
    if (!writeFileAtomically(path, encoded.bytes, &reason)) {
        result.failure = SaveTextFailure::Write;
        result.errorText = QStringLiteral("无法写入文件：%1（%2）").arg(path, reason);
        return result;
    }
    result.ok = true;
    result.format = format;
    // The file now holds exactly the encoded text: saving it again changes nothing.
    result.format.lossyByte = -1;
    const int ends = text.count(QLatin1Char('\n'));
    if (result.format.lineEnds.size() != ends)
        result.format.lineEnds.resize(ends);  // entries beyond the old list were written with the dominant end
    // resize fills new entries with Lf, the zero value, so they are set to what was written: with
    // 2 old entries and 4 LFs, entries 2 and 3.
    for (int i = format.lineEnds.size(); i < ends; ++i)
        result.format.lineEnds[i] = format.dominantLineEnd;
    return result;
}

} // namespace vexalo
