#pragma once

#include <QString>

namespace vexalo {

class Automation;

// The pane text of a document-view side: the extracted text, or, when there is none, a text
// naming the file, the extraction's error and what usually helps.
QString documentText(const QString& path);

// Whether a pair can go to Word or WPS for their own comparison: both paths given, both Word
// documents, and one of the programs there.
bool officeCompareOffered(const QString& leftPath, const QString& rightPath, Automation& automation);

} // namespace vexalo
