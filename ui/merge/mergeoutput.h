#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Writes a merge result to path, atomically: text with every line end made LF, then CR LF when
// crlf is set, encoded by the codec named codecName (UTF-8 when Qt has no such codec) behind bom,
// written once. False with the reason in *error (when given) when the encoding is unknown, cannot
// write a character of the text, or the file cannot be written; the old file is then untouched.
bool writeMergeResult(const QString& path, const QString& text, const QString& codecName, const QByteArray& bom,
                      bool crlf, QString* error);

// The text saved for an edited result: text, with a final LF added when finalNewline is set and it
// has none.
QString mergeOutputText(const QString& text, bool finalNewline);

} // namespace vexalo
