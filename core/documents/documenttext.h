#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Plain text of a DOCX, DOCM, ODT or PDF file after clean-up. On failure an empty (or blank) text
// and a message in *error; *error is cleared first.
QString extractDocumentText(const QString& path, QString* error);

// True for the suffixes docx, docm, doc, odt and pdf (case ignored).
bool isDocumentFile(const QString& path);

// Filter for a document open dialog.
QString documentFileFilter();

// Building blocks of the extraction.

// Characters a word-processing part may give: far beyond any real document, and the bound that
// keeps a crafted space count or a flood of tabs from taking the memory.
constexpr int kMaxDocumentTextChars = 64 * 1024 * 1024;

// Text of a word-processing XML part (WordprocessingML, or ODF content when `odt`); empty when the
// XML is malformed, or when the text would pass kMaxDocumentTextChars (then *tooLarge is set).
QString xmlToText(const QByteArray& xml, bool odt, bool* tooLarge = nullptr);

// Unifies line ends, drops control characters but tab and LF, keeps one blank line of each run of
// blank lines and trims the whole text.
QString postProcessDocumentText(QString text);

// Runs the PDF converter `program` on `pdfPath` (passed as an absolute path), waiting at most
// `timeoutMs`. True with its UTF-8 output in *text when it exited normally with code 0 and printed
// something that is not blank.
bool runPdfToText(const QString& program, const QString& pdfPath, int timeoutMs, QString* text);

} // namespace vexalo
