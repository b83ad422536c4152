#pragma once

#include "duplicates/qzmdocument.h"

namespace vexalo::dupdetect {

// A figure line ("@figure ..." or "@fig ..."): adds the image files its argument names, as a
// whole reference, as a name followed by a reference, or as a name followed by references
// separated by white space and semicolons.
void addFigureReferences(const QString& line, const QString& folder, QzmDocument& document);

// The existing file a reference names (surrounding double quotes dropped), relative references
// taken in folder, in cleaned form; empty when there is none. A reference beginning with '/' or
// '\' is also tried below the folder.
QString resolveQzmReference(const QString& folder, const QString& reference);

// A figure reference with the figure's name: the reference itself, the named file in the folder
// it names, its "/." or "\." filled with the name, or name plus an image suffix in the document's
// folder or the reference's folder; failing all, the cleaned reference in the folder even when no
// such file exists.
QString resolveFigureImage(const QString& folder, const QString& reference, const QString& name);

} // namespace vexalo::dupdetect
