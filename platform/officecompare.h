#pragma once

#include <QString>

namespace vexalo {

class Automation;

// A Word document by its file name: the suffix after the last '.', in lower case, is docx, docm
// or doc.
bool isWordDocumentPath(const QString& path);

// Whether Microsoft Word or WPS Writer is registered; starts nothing.
bool isOfficeAvailable();
bool isOfficeAvailable(Automation& automation);

// Hands two documents to Word, else to WPS Writer, for their own comparison in their own window
// (left open and visible). True when one of them produced it; else *error (when given) says why.
// Macros are switched off before a document is opened; a program where that fails opens no
// .docm or .doc. Blocks the calling thread while the program works.
bool compareDocumentsInOffice(const QString& left, const QString& right, QString* error);
bool compareDocumentsInOffice(Automation& automation, const QString& left, const QString& right, QString* error);

} // namespace vexalo
