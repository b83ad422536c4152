/*
 * Loads one file for the text page and decodes it into text and format. readTextSide runs its
 * checks from cheap to costly and returns at the first that fails, with the matching state; a
 * result that passes them all keeps the default Loaded.
 */
#include "ui/text/textsideread.h"

#include "core/datasource/wholefile.h"
#include "core/text/textcodec.h"

#include <QFile>
#include <QFileInfo>

namespace vexalo {

DecodedText decodePageText(const QByteArray& bytes, const QString& choice)
{
    DecodeOptions options;
    options.encoding = choice;
    // Latin-1 gives a character for any byte, so it belongs last.
    options.fallbacks = QStringList{QStringLiteral("GB18030"), QStringLiteral("Latin-1")};
    options.nulMeansUtf8 = true;
    return decodeText(bytes, options);
}

TextSideRead readTextSide(const QString& path, const QString& choice)
{
    TextSideRead result;
    const QFileInfo info(path);
    // exists() follows links, so a link with no target is not reported as Missing but goes on to
    // the open below.
    if (!info.exists() && !info.isSymLink()) {
        result.state = TextSideRead::State::Missing;
        return result;
    }
    if (info.isDir()) {
        result.state = TextSideRead::State::Unreadable;
        return result;
    }
    QFile file;
    if (!openRegularFile(&file, path)) {
        result.state = TextSideRead::State::Unreadable;
        return result;
    }
    result.size = file.size();
    // Checked before readAll, so an oversized file is not pulled into memory. Exactly 256 MiB
    // still passes.
    if (result.size > MaxTextFileBytes) {
        result.state = TextSideRead::State::TooLarge;
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so only error() tells a failed read from a short or empty
    // file.
    if (file.error() != QFileDevice::NoError) {
        result.state = TextSideRead::State::Unreadable;
        return result;
    }
    DecodedText decoded = decodePageText(bytes, choice);
    result.text = std::move(decoded.text);
    result.format = std::move(decoded.format);
    return result;
}

QSet<int> crLineNumbers(const TextFormat& format)
{
    QSet<int> lines;
    for (int i = 0; i < format.lineEnds.size(); ++i) {
        if (format.lineEnds.at(i) != LineEnd::Lf)
            lines.insert(i);
    }
    return lines;
}

} // namespace vexalo
