#pragma once

#include "core/structured/structurednormalizer.h"

#include <QString>
#include <QStringList>

namespace vexalo {

// The structure-equal check is skipped when the two texts together hold more characters.
constexpr int kStructureCheckLimit = 4194304;

// The format of a pair: by the suffixes (both known and equal, or the one known), else by the
// content of both texts when their lines are given (JSON or XML only); None for an incomplete pair.
StructuredFormat structuredFormatForPair(const QString& leftPath, const QString& rightPath,
                                         const QStringList* leftLines, const QStringList* rightLines);
// detectStructuredFormat of the lines' text, reading only up to the first line that is not blank.
StructuredFormat detectStructuredFormat(const QStringList& lines);

// Whether both texts normalise to the same canonical text; false above kStructureCheckLimit.
bool structuresEqual(StructuredFormat format, const QString& left, const QString& right);

// The check box's text and tooltip once the format is known.
QString structuredCheckText(StructuredFormat format);
QString structuredCheckToolTip(StructuredFormat format);

// The canonical texts of both sides for the structured view; when a side fails, `ok` is false
// and `error` is the message of the failing side (the left one when both fail).
struct StructuredViewStart {
    bool ok = false;
    QString left;
    QString right;
    QString note;   // the left side's note, else the right side's
    QString error;
};
StructuredViewStart startStructuredView(StructuredFormat format, const QString& left, const QString& right);

// The format menu's result: each asked side in its canonical form when that normalises. A side
// that ended with a line end keeps it. A side that fails keeps its text and adds its message.
struct StructuredFormatting {
    QString left;
    QString right;
    bool leftChanged = false;
    bool rightChanged = false;
    QStringList messages;
};
StructuredFormatting formatStructuredTexts(StructuredFormat format, const QString& left, const QString& right,
                                           bool doLeft, bool doRight);

// The status line of a diff run in the structured view.
QString structuredStatus(StructuredFormat format, int blocks, int leftLines, int rightLines, const QString& note);

} // namespace vexalo
