#pragma once

#include "tests/core/testzipwriter.h"

#include <QStringList>

namespace vexalo::test {

// A minimal Word document: a stored ZIP whose word/document.xml holds the given body.
inline QByteArray docx(const QByteArray& body)
{
    const QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:body>" + body + "</w:body></w:document>";
    return makeStoredZip({{"word/document.xml", xml, {}, {}}}).bytes;
}

// One paragraph of one run per line.
inline QByteArray paragraphs(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += "<w:p><w:r><w:t>" + line.toUtf8() + "</w:t></w:r></w:p>";
    return out;
}

} // namespace vexalo::test
