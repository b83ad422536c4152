#pragma once

#include "duplicates/records.h"

#include <QString>

namespace vexalo::dupdetect {

// What a finished multi-file run shows: the status line and the two result links.
struct DetectOutcome {
    QString status;
    QString textLink;   // the link's new text; null: it keeps its text
    bool textLinkVisible = false;
    QString imageLink;
    bool imageLinkVisible = false;
};
DetectOutcome detectOutcome(const DuplicateResult& result);

// The text of a result link: text inside a link to "view".
QString resultLinkText(const QString& text);

// What a finished folder scan shows: the status line and whether the pair preview (else the empty
// page) is shown. pairCount counts only when ok.
struct ScanOutcome {
    QString status;
    bool showPreview = false;
};
ScanOutcome scanOutcome(bool ok, int validImageCount, int pairCount);

} // namespace vexalo::dupdetect
